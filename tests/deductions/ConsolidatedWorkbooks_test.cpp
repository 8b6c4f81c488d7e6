// The creditors' workbooks read back by xlrd, a reader we did not write:
// sheets, merges, widths, number formats and totals.

#include "ConsolidatedTestSupport.h"

#include "deductions/ConsolidatedWorkbooks.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QDir>
#include <QJsonObject>

using namespace consolidatedtest;

namespace {

// Turns a workbook into JSON: for each sheet its name, row count, merges, the widths of its first
// eight columns and its filled cells keyed "row,column" from 0. formatting_info=True is needed,
// since xlrd gives merges, widths and number formats only with it. Widths come in 1/256 of a
// character and are divided back; a column without width information gives 0. Empty and blank
// cells are left out, so a missing key means nothing was written there. Merges are sorted, which
// makes comparisons independent of the order in the file.
const char *const DescribeBook = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = []
for sheet in book.sheets():
    cells = {}
    for r in range(sheet.nrows):
        for c in range(sheet.row_len(r)):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[cell.xf_index]
            cells['%d,%d' % (r, c)] = {'value': cell.value, 'h': xf.alignment.hor_align,
                                       'format': book.format_map[xf.format_key].format_str}
    out.append({'name': sheet.name, 'rows': sheet.nrows, 'merges': sorted([list(m) for m in sheet.merged_cells]),
                'widths': [sheet.colinfo_map[c].width / 256.0 if c in sheet.colinfo_map else 0 for c in range(8)],
                'cells': cells})
print(json.dumps(out, ensure_ascii=False))
)";

// EXPECT is used because a function that returns a value cannot hold an ASSERT. After a failed run
// the output does not parse and the array is empty, so the size check in the calling test stops it
// there.
QJsonArray describe(const QString &path)
{
    const PythonResult r = runPython(QString::fromUtf8(DescribeBook), {path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

// Row and column count from 0. A cell that was not written gives an empty object, not an error, so
// textOf() returns an empty text for it.
QJsonObject cellOf(const QJsonValue &sheet, int row, int column)
{
    return sheet[u("cells")].toObject()[QStringLiteral("%1,%2").arg(row).arg(column)].toObject();
}

// Numbers are shown plainly, with up to six significant digits: 300.00 reads "300". The number
// format therefore has to be checked apart, through cellOf().
QString textOf(const QJsonValue &sheet, int row, int column)
{
    const QJsonValue v = cellOf(sheet, row, column)[u("value")];
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

// xlrd gives a merge as first row, row after the last, first column, column after the last.
// merge(0, 6) is therefore [0, 1, 0, 7]: row 0 over columns 0 to 6.
QJsonArray merge(int row, int lastColumn)
{
    return QJsonArray{row, row + 1, 0, lastColumn + 1};
}

// Builds creditors' workbooks from pay records or from imported rows, saves them as .xls and
// checks what describe() reads back. Going through a file and a foreign reader means that an error
// made alike in writing and reading by our own code cannot hide. The tests share the headings from
// heads() and the division and office set up here, whose names appear joined in the sheets.
class ConsolidatedWorkbooksTest : public ConsolidatedTest
{
protected:
    void SetUp() override
    {
        ConsolidatedTest::SetUp();
        // The skip returns from SetUp, so the inserts below are not made when the reader is
        // missing.
        if (!pythonHas({u("xlrd")}))
            GTEST_SKIP() << "python3-xlrd missing";
        insert("TB_DISTRICT", {{"DCODE", u("01")}, {"NAME", u("กองคลัง")}});
        insert("TB_SCHOOL", {{"DCODE", u("01")}, {"SCODE", u("01")}, {"NAME", u("งานเงินเดือน")}});
    }
    // The month number and the date differ on purpose for the checks: the workbook by pay record
    // column is headed May, from the 5, and the one by expense type June, from the date 15 June
    // 2567.
    CreditorHeadings heads() const { return {u("สำนักงานทดสอบ"), money("30"), 5, cardtest::day(2567, 6, 15)}; }
    // Stores one imported row directly, without an import. PRICE is the amount asked for and
    // BALANCE what was deducted of it; the sheets show the difference as a third amount. SALID and
    // PAY are 0 in every such row, so what the tests find comes from the other fields.
    std::int64_t sumRow(std::int64_t gid, int column, const char *pid, const char *name, const char *bid,
                        const char *price, const char *balance, int flags = 0)
    {
        return insert("TB_SUMARYTB", {{"SALID", std::int64_t(0)},
                                      {"GID", gid},
                                      {"PAYID", std::int64_t(column)},
                                      {"PID", u(pid)},
                                      {"NAME", u(name)},
                                      {"BID", u(bid)},
                                      {"PRICE", money(price)},
                                      {"PAY", money("0")},
                                      {"BALANCE", money(balance)},
                                      {"FLAGS", std::int64_t(flags)}});
    }
};

TEST_F(ConsolidatedWorkbooksTest, EveryColumnWithACaptionAndARequestedAmountGetsItsSheet)
{
    // The slash cannot stay in a sheet name but must stay in the heading. An empty caption for
    // column 9 keeps that column out, although someone has 5 requested there.
    ExpenseCaptions[7] = u("ก/ข");
    ExpenseCaptions[9] = QString();
    // Added in the reverse order of their IDs, so the expected order can come only from sorting.
    // T_107 is the requested amount, PAY7 the deducted one and P_107 the reduction: 300 = 200 +
    // 100.
    person("3000000000002", "บี", "20000", "0", {{"T_107", money("300")}, {"PAY7", money("200")}, {"P_107", money("100")}});
    person("3000000000001", "เอ", "20000", "0", {{"T_107", money("50")}, {"PAY7", money("50")}, {"T_112", money("10")}});
    person("3000000000003", "สำรอง", "20000", "0", {{"T_107", money("999")}, {"BACKTAX", std::int64_t(1)}});
    person("3000000000004", "ว่าง", "20000", "0", {{"T_109", money("5")}});

    int steps = 0;
    BatchProgress progress;
    progress.step = [&steps] { ++steps; };
    const QString path = folder.file(u("cols.xls"));
    workbook::SaveXls(PayRecordColumnWorkbook(*module, 0, heads(), progress), path);
    // Four steps for a book of two sheets: progress is not counted by sheets written.
    EXPECT_EQ(steps, 4);
    const QJsonArray book = describe(path);
    // Columns 7 and 12 remain. Column 9 has a request but no caption, and the columns nobody
    // requested anything in get no sheet.
    ASSERT_EQ(book.size(), 2);
    const QJsonValue s7 = book[0];
    EXPECT_EQ(s7[u("name")].toString(), u("กข"));
    EXPECT_EQ(book[1][u("name")].toString(), u("C12"));
    EXPECT_EQ(textOf(s7, 0, 0), u("หักและปรับลดหนี้ให้มีเงินเดือนคงเหลือไม่น้อยกว่า 30%  ของ ก/ข"));
    EXPECT_EQ(textOf(s7, 1, 0), u("สำนักงานทดสอบ"));
    EXPECT_EQ(textOf(s7, 2, 0), u("ประจำเดือน   พฤษภาคม  2567"));
    // The three heading lines span the seven columns of the table. The eighth width below is 0
    // because the table ends at column 6.
    EXPECT_EQ(s7[u("merges")].toArray(), (QJsonArray{merge(0, 6), merge(1, 6), merge(2, 6)}));
    EXPECT_EQ(s7[u("widths")].toArray(), (QJsonArray{6, 35, 14, 30, 13, 13, 13, 0}));
    EXPECT_EQ(textOf(s7, 3, 6), u("ปรับลดหนี้"));
    // By citizen ID; the reserved person is left out.
    EXPECT_EQ(textOf(s7, 4, 0), u("1"));
    EXPECT_EQ(cellOf(s7, 4, 0)[u("h")].toInt(), 2);
    EXPECT_EQ(textOf(s7, 4, 1), u("นายเอ"));
    EXPECT_EQ(textOf(s7, 4, 3), u("กองคลัง-งานเงินเดือน"));
    EXPECT_EQ(textOf(s7, 5, 1), u("นายบี"));
    EXPECT_EQ(textOf(s7, 5, 4) + u("/") + textOf(s7, 5, 5) + u("/") + textOf(s7, 5, 6), u("300/200/100"));
    EXPECT_EQ(cellOf(s7, 5, 4)[u("format")].toString(), u("###,###,###,##0.00"));
    EXPECT_EQ(textOf(s7, 6, 3), u("รวมทั้งสิ้น"));
    // The totals cover the two listed people only: 300 + 50 = 350 requested and 200 + 50 = 250
    // deducted. The reserved person's 999 would show here at once.
    EXPECT_EQ(textOf(s7, 6, 4) + u("/") + textOf(s7, 6, 5) + u("/") + textOf(s7, 6, 6), u("350/250/100"));
    // Three heading lines, one line of column captions, two people and the total make seven rows,
    // with nothing after the total.
    EXPECT_EQ(s7[u("rows")].toInt(), 7);
}

TEST_F(ConsolidatedWorkbooksTest, ByExpenseTypeFromTheRows)
{
    // Asked before any row exists: the result is then no workbook at all, not one with no sheets.
    // The later call may be dereferenced because rows have been added.
    EXPECT_FALSE(ConsolidatedTypeWorkbook(conn(), CreditorRowOrder::ByPid, heads()).has_value());
    const std::int64_t g = insert("TB_GROUPTB", {{"FILENAME", u("a.xls")}, {"SHEETNAME", u("S")}});
    sumRow(g, 8, "2", "บี", "22", "200", "150");
    sumRow(g, 8, "1", "เอ", "11", "100", "0", 1);
    // Column 6 is inserted last but its sheet comes first, so the sheets go by column number and
    // column 8 is book[1].
    sumRow(g, 6, "3", "ซี", "33", "10", "10");
    const QString path = folder.file(u("type.xls"));
    workbook::SaveXls(*ConsolidatedTypeWorkbook(conn(), CreditorRowOrder::ByPid, heads()), path);
    const QJsonArray book = describe(path);
    ASSERT_EQ(book.size(), 2);
    const QJsonValue s8 = book[1];
    EXPECT_EQ(s8[u("name")].toString(), u("C8"));
    EXPECT_EQ(textOf(s8, 1, 0), u("ประจำเดือน มิถุนายน 2567"));
    EXPECT_EQ(textOf(s8, 2, 0), u("ประเภทรายจ่าย C8"));
    EXPECT_EQ(s8[u("widths")].toArray(), (QJsonArray{15, 35, 15, 10, 13, 13, 13, 13}));
    EXPECT_EQ(textOf(s8, 4, 0), u("1"));
    // The note belongs to the row stored with flag 1, which sorts first by ID though it was
    // inserted second.
    EXPECT_EQ(textOf(s8, 4, 7), u("ไม่มีเงินได้"));
    EXPECT_EQ(textOf(s8, 5, 6), u("50"));
    // The row without the flag must have no cell value at all. textOf() could not tell that from
    // an empty text, so the key itself is looked for.
    EXPECT_FALSE(cellOf(s8, 5, 7).contains(u("value")));
    EXPECT_EQ(textOf(s8, 6, 0), u("รวมทั้งสิ้น"));
    // Price, balance and the difference between them: 100 + 200 = 300, 0 + 150 = 150 and 100 + 50
    // = 150.
    EXPECT_EQ(textOf(s8, 6, 4) + u("/") + textOf(s8, 6, 5) + u("/") + textOf(s8, 6, 6), u("300/150/150"));
    // The total's caption spans columns 0 to 3, leaving column 4 and the ones after it for the
    // sums.
    EXPECT_EQ(s8[u("merges")].toArray(), (QJsonArray{merge(0, 7), merge(1, 7), merge(2, 7), QJsonArray{6, 7, 0, 4}}));
}

TEST_F(ConsolidatedWorkbooksTest, BySourceFileOneWorkbookEachNamedAfterTheChosenName)
{
    // Three groups from two source files. Dropping the colon and slash turns "x:y/z" into "xyz",
    // which is the name of the next sheet of the same file.
    const std::int64_t a1 = insert("TB_GROUPTB", {{"FILENAME", u("a.xls")}, {"SHEETNAME", u("x:y/z")}});
    insert("TB_GROUPTB", {{"FILENAME", u("a.xls")}, {"SHEETNAME", u("xyz")}});
    const std::int64_t b1 = insert("TB_GROUPTB", {{"FILENAME", u("b.xls")}, {"SHEETNAME", u("ธนาคาร")}});
    sumRow(a1, 8, "1", "เอ", "11", "100", "40");
    sumRow(b1, 12, "2", "บี", "22", "70", "70");
    const auto books = ConsolidatedSourceWorkbooks(conn(), CreditorRowOrder::ByImport, heads());
    // One workbook for each file, not for each group: a.xls brings two sheets and b.xls one.
    ASSERT_EQ(books.size(), 2u);

    EXPECT_EQ(SourceWorkbookBase(u("/x/result.xlsx")), u("/x/result_"));
    EXPECT_EQ(XlsFileName(u("/x/result.xlsx")), u("/x/result.xls"));
    const QString chosen = folder.file(u("result.xlsx"));
    // The chosen extension is dropped and a number from 1 is added before .xls, so result.xlsx
    // becomes result_1.xls and result_2.xls. The paths come back in the order of the books.
    const QStringList written = SaveSourceWorkbooks(books, chosen);
    EXPECT_EQ(written, (QStringList{folder.file(u("result_1.xls")), folder.file(u("result_2.xls"))}));
    const QJsonArray first = describe(written[0]);
    ASSERT_EQ(first.size(), 2);
    // Names that collide once the characters are dropped are made unique.
    EXPECT_EQ(first[0][u("name")].toString(), u("xyz"));
    EXPECT_EQ(first[1][u("name")].toString(), u("xyz (2)"));
    EXPECT_EQ(first[0][u("widths")].toArray(), (QJsonArray{17, 35, 17, 10, 15, 15, 15, 15}));
    // The heading keeps the full source name; only the sheet's own name loses characters.
    EXPECT_EQ(textOf(first[0], 2, 0), u("ประเภท x:y/z"));
    EXPECT_EQ(textOf(first[0], 7, 0), u("จากไฟล์: a.xls  รายจ่าย: C8"));
    // A sheet without rows has its headings only.
    EXPECT_EQ(first[1][u("rows")].toInt(), 4);
    const QJsonArray second = describe(written[1]);
    EXPECT_EQ(textOf(second[0], 7, 0), u("จากไฟล์: b.xls  รายจ่าย: C12"));

    // Excel allows 31 characters in a sheet name, so 40 are cut to the first 31.
    const QString longName(40, QLatin1Char('n'));
    workbook::Workbook book;
    book.addSheet(CreditorSheetName(longName));
    EXPECT_EQ(book.sheet(0).name(), QString(31, QLatin1Char('n')));
}

} // namespace
