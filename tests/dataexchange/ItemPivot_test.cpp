/*
 * Checks the pivot that turns a sheet of repeated name and amount groups, one row per ID, into a
 * table with one column per item. Sheets are given in memory through a CellReader and a
 * PivotLayout says which rows and columns to read, so PivotItems needs no workbook. Its PivotTable
 * carries the titles, the formatted rows and the cells whose amount could not be read, from which
 * the problem list and the closing text are made. Further tests cover the check of typed layouts,
 * the width limit, and the saved .xls file, read back with a separate reader.
 */
#include "dataexchange/ItemPivot.h"

#include "../registers/XlsSheetReader.h"
#include "../support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMap>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A sheet as rows of cells from column A; the IDs stand in column A, the groups from column B on.
CellReader sheetOf(const std::vector<QStringList> &rows)
{
    // The rows are captured by value, so the reader stays valid after the caller's vector is gone.
    // Rows and columns count from 1, and a position outside the sheet reads as empty, which lets
    // rows be of unequal length.
    return [rows](int column, int row) {
        if (row < 1 || row > static_cast<int>(rows.size()))
            return QString();
        const QStringList &cells = rows[static_cast<size_t>(row - 1)];
        return column >= 1 && column <= cells.size() ? cells[column - 1] : QString();
    };
}

// Both ends are included: layoutOf(2, 5) reads rows 1 and 2, with the IDs in column A and the
// groups in B to E.
PivotLayout layoutOf(int rows, int lastColumn, bool backPay = false)
{
    PivotLayout layout;
    layout.idColumn = 1;
    layout.firstRow = 1;
    layout.lastRow = rows;
    layout.firstColumn = 2;
    layout.lastColumn = lastColumn;
    layout.backPay = backPay;
    return layout;
}

// Titles come first, then one line per row. Empty cells keep their bar, so "11|1,000.00|" is a row
// whose last item is empty.
QStringList lines(const PivotTable &table)
{
    QStringList out{table.titles.join(u'|')};
    for (const QStringList &row : table.rows)
        out << row.join(u'|');
    return out;
}

// The expected table is written in the form lines() gives, and what names the case when it fails.
struct Case
{
    const char *what;
    std::vector<QStringList> sheet;
    int lastColumn;
    bool backPay;
    QStringList table;
};

TEST(ItemPivot, OneColumnPerItemInOrderOfFirstAppearance)
{
    // A repeated item is replaced, not summed: 100 then 250.5 gives 250.50. With 5 in column B the
    // reading moves on one cell and finds the name in C and its amount in D. With last column 4, a
    // name in D would have its amount in E, outside the range, so that group adds no item. With
    // back pay a group is three cells wide, and a zero amount does not stop its back pay of 7 from
    // being kept.
    const Case cases[] = {
        {"an item twice in a row keeps the later amount",
         {{u("1"), u("ออมสิน"), u("100"), u("ออมสิน"), u("250.5")}},
         5,
         false,
         {u("PID|ออมสิน"), u("1|250.50")}},
        {"a later item adds a column at the right, earlier rows empty",
         {{u(" 11 "), u("ออมสิน"), u("1,000")}, {u("12"), u("สหกรณ์"), u("20"), u("ออมสิน"), u("30")}},
         5,
         false,
         {u("PID|ออมสิน|สหกรณ์"), u("11|1,000.00|"), u("12|30.00|20.00")}},
        {"a numeric cell where a name stands shifts the reading by one",
         {{u("1"), u("5"), u("ออมสิน"), u("40"), u("สหกรณ์"), u("60")}},
         6,
         false,
         {u("PID|ออมสิน|สหกรณ์"), u("1|40.00|60.00")}},
        {"empty cells are passed over one at a time",
         {{u("1"), u(""), u("ออมสิน"), u("40")}},
         4,
         false,
         {u("PID|ออมสิน"), u("1|40.00")}},
        {"a group whose name is the last item column is not read",
         {{u("1"), u("ออมสิน"), u("40"), u("สหกรณ์"), u("60")}},
         4,
         false,
         {u("PID|ออมสิน"), u("1|40.00")}},
        {"a zero amount leaves the cell empty", {{u("1"), u("ออมสิน"), u("0")}}, 3, false, {u("PID|ออมสิน"), u("1|")}},
        {"back pay: each item followed by its back-pay column",
         {{u("1"), u("ออมสิน"), u("100"), u("15"), u("สหกรณ์"), u("200"), u("")}, {u("2"), u("สหกรณ์"), u("0"), u("7")}},
         7,
         true,
         {u("PID|ออมสิน|ออมสินตกเบิก|สหกรณ์|สหกรณ์ตกเบิก"), u("1|100.00|15.00|200.00|"), u("2||||7.00")}},
    };
    for (const Case &c : cases) {
        const PivotTable table
            = PivotItems(sheetOf(c.sheet), layoutOf(static_cast<int>(c.sheet.size()), c.lastColumn, c.backPay));
        EXPECT_EQ(lines(table), c.table) << c.what;
    }
}

TEST(ItemPivot, TypedRowsAndColumnsAreCheckedBeforeAnyReading)
{
    // The refusal is a short key, "rows" or "columns", turned into the full text in the loop; an
    // empty key means the layout is accepted.
    struct Typed
    {
        PivotTyped typed;
        const char *refusal;
    };
    const QString rows = u("การระบุบรรทัดข้อมูลไม่ถูกต้อง ระบุใหม่");
    const QString columns = u("การระบุคอลัมน์ข้อมูลไม่ถูกต้อง ระบุใหม่");
    // The values are the ID column, first row, last row, first item column and last item column. A
    // range of a single row or column is accepted; a range that runs backwards, row 0, an empty
    // column and a column with a digit in it are refused.
    const Typed cases[] = {
        {{u("C"), 2, 40, u("D"), u("AZ")}, ""},
        {{u("C"), 2, 2, u("D"), u("D")}, ""},
        {{u("C"), 41, 40, u("D"), u("AZ")}, "rows"},
        {{u("C"), 0, 40, u("D"), u("AZ")}, "rows"},
        {{u(""), 2, 40, u("D"), u("AZ")}, "columns"},
        {{u("C"), 2, 40, u("D1"), u("AZ")}, "columns"},
        {{u("C"), 2, 40, u("E"), u("D")}, "columns"},
    };
    for (const Typed &c : cases) {
        PivotLayout layout;
        // The keys are compared as std::string because == on two char pointers would compare
        // addresses. QString() equals any empty text, so it stands for no refusal.
        const QString expected = std::string(c.refusal) == "rows" ? rows
            : std::string(c.refusal) == "columns"                 ? columns
                                                                  : QString();
        EXPECT_EQ(PivotLayoutRefusal(c.typed, layout), expected) << c.typed.firstRow << "-" << c.typed.lastRow;
    }
    PivotLayout layout;
    // Spaces around a letter and lower case are accepted. Columns become numbers from 1, so AZ is
    // 1 * 26 + 26 = 52.
    ASSERT_TRUE(PivotLayoutRefusal({u(" c "), 2, 40, u("d"), u("az")}, layout).isEmpty());
    EXPECT_EQ(layout.idColumn, 3);
    EXPECT_EQ(layout.firstRow, 2);
    EXPECT_EQ(layout.lastRow, 40);
    EXPECT_EQ(layout.firstColumn, 4);
    EXPECT_EQ(layout.lastColumn, 52);
}

// Where a name is looked for, a number by the grammar every amount is read
// with is passed over ("1,000", Thai digits, "1.005"); "1e3" and "(250.00)"
// are no numbers, so they name items.  An amount is never rounded: "1.005" is
// named by its row and column and its cell left empty.
TEST(ItemPivot, NamesAndAmountsAreReadByTheGrammarOfEveryAmount)
{
    // In row 1 B is passed over, C and D give 1,234.50, E is passed over, and F names an item
    // whose amount in G is unread. In row 2 the text "1e3" fails as an amount in D, yet in E it
    // names an item with the amount 7 from F.
    const PivotTable table = PivotItems(
        sheetOf({{u("1"), u("1,000"), u("ออมสิน"), u("๑,๒๓๔.๕๐"), u("๒๕๐"), u("สหกรณ์"), u("1.005")},
                 {u("2"), u("1.005"), u("ออมสิน"), u("1e3"), u("1e3"), u("7")}}),
        layoutOf(2, 7));
    EXPECT_EQ(lines(table), (QStringList{u("PID|ออมสิน|สหกรณ์|1e3"), u("1|1,234.50||"), u("2|||7.00")}));
    // The size is asserted first because the lines below index into the vector. Entries follow the
    // reading order, and their rows and columns are those of the sheet, not of the pivoted table:
    // column 7 is told as G.
    ASSERT_EQ(table.unread.size(), 2u);
    EXPECT_EQ(table.unread[0].row, 1);
    EXPECT_EQ(table.unread[0].column, 7);
    EXPECT_EQ(table.unread[0].item, u("สหกรณ์"));
    EXPECT_EQ(table.unread[0].reason, u("คอลัมน์ G มีจำนวน \"1.005\" ทศนิยมเกิน 2 ตำแหน่ง"));
    EXPECT_EQ(table.unread[1].row, 2);
    EXPECT_EQ(table.unread[1].column, 4);
    EXPECT_EQ(table.unread[1].reason, u("คอลัมน์ D มีข้อความ \"1e3\" ไม่ใช่จำนวนเงิน"));
    // After its first entry and the headings, the list has one line per unread cell: row, item,
    // reason.
    EXPECT_EQ(PivotUnreadList(table),
              (QStringList{u("3|15|25|60"), u("บรรทัดใน Excel|รายการ|ความผิดพลาด"),
                           u("1|สหกรณ์|คอลัมน์ G มีจำนวน \"1.005\" ทศนิยมเกิน 2 ตำแหน่ง"),
                           u("2|ออมสิน|คอลัมน์ D มีข้อความ \"1e3\" ไม่ใช่จำนวนเงิน")}));
    // The second sentence with the count appears only when some amount was unread; the table
    // below, read in full, gets the first sentence alone.
    EXPECT_EQ(PivotDoneText(table),
              u("คำนวณจัดคอลัมน์ข้อมูลเสร็จแล้ว\nอ่านจำนวนเงินไม่ได้ 2 ช่อง ช่องเหล่านั้นเว้นว่างไว้ในตาราง"));
    EXPECT_EQ(PivotDoneText(PivotItems(sheetOf({{u("1"), u("ออมสิน"), u("5")}}), layoutOf(1, 3))),
              u("คำนวณจัดคอลัมน์ข้อมูลเสร็จแล้ว"));
}

TEST(ItemPivot, TheWorkbookAsXlrdReadsIt)
{
    testsupport::TempFolder dir;
    const QString path = dir.file(u("pivot.xls"));
    // The second person has an ID and no items, so the table still has that row, with both item
    // cells empty.
    const PivotTable table = PivotItems(
        sheetOf({{u("3100000000011"), u("ออมสิน"), u("1,234.5"), u("สหกรณ์"), u("๒๐")}, {u("3100000000022")}}),
        layoutOf(2, 5));
    SavePivotWorkbook(table, path);
    const QJsonObject sheet = xlsread::describe(path);
    EXPECT_EQ(sheet[u("sheets")].toArray(), QJsonArray{u("Data")});
    // The title row and two persons make three rows. The reader keys cells as "row,column" counted
    // from 0, so "1,1" is the first person's first item.
    EXPECT_EQ(sheet[u("rows")].toInt(), 3);
    const QJsonObject widths = sheet[u("widths")].toObject();
    for (const char *c : {"0", "1", "2"})
        EXPECT_DOUBLE_EQ(widths[QLatin1String(c)].toDouble(), 15.0) << c;
    const QJsonObject cells = sheet[u("cells")].toObject();
    const auto cell = [&](const char *at) { return cells[QLatin1String(at)].toObject(); };
    EXPECT_EQ(cell("0,0")[u("value")].toString(), u("PID"));
    EXPECT_EQ(cell("0,1")[u("value")].toString(), u("ออมสิน"));
    EXPECT_EQ(cell("0,2")[u("value")].toString(), u("สหกรณ์"));
    // The ID is stored as text, so its 13 digits stay as they were given, while amounts are stored
    // as numbers that can be summed and get their commas from the cell format.
    EXPECT_EQ(cell("1,0")[u("type")].toInt(), 1); // text
    EXPECT_EQ(cell("1,0")[u("value")].toString(), u("3100000000011"));
    EXPECT_EQ(cell("1,1")[u("type")].toInt(), 2); // number
    EXPECT_DOUBLE_EQ(cell("1,1")[u("value")].toDouble(), 1234.5);
    EXPECT_EQ(cell("1,1")[u("format")].toString(), u("###,###,###,##0.00"));
    EXPECT_DOUBLE_EQ(cell("1,2")[u("value")].toDouble(), 20.0);
    EXPECT_EQ(cell("2,0")[u("value")].toString(), u("3100000000022"));
    // An empty amount writes no value, so the reader has nothing at that place, rather than a
    // zero.
    EXPECT_TRUE(cell("2,1").isEmpty());
}

TEST(ItemPivot, TooManyItemsForAnExcel97SheetAreRefusedAndNothingIsWritten)
{
    PivotTable table;
    table.titles << u("PID");
    // PID and 255 items make exactly 256 columns, the most the format takes; the next title makes
    // 257 and is refused.
    for (int i = 1; i <= 255; ++i)
        table.titles << QString::number(i);
    EXPECT_TRUE(PivotWidthRefusal(table).isEmpty());
    table.titles << u("256");
    EXPECT_EQ(PivotWidthRefusal(table), u("รายการมี 257 คอลัมน์ เกินกว่าที่ Excel 97-2003 รับได้ (256 คอลัมน์)"));
}

TEST(ItemPivot, AFailedWriteLeavesTheEarlierFile)
{
    testsupport::TempFolder dir;
    const QString path = dir.file(u("pivot.xls"));
    {
        // The inner block closes the file, which flushes it to disk before the save is tried on
        // the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // An Excel 97 sheet ends at row 65,536, so 70,000 rows cannot fit.
    PivotTable table;
    table.titles << u("PID");
    // More rows than the format holds: the writer refuses before the rename.
    table.rows.resize(70000, QStringList{u("1")});
    EXPECT_ANY_THROW(SavePivotWorkbook(table, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    // The earlier file must be the only one in the folder: a failed save leaves no half-written
    // file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u("pivot.xls")});
}

} // namespace
