// Text files split into the import grid, the layouts file "Payroll.dat", and the
// grid written as a workbook read back by xlrd.

#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "dataexchange/TextImport.h"
#include "foundation/DelimitedFields.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/WorkbookError.h"

#include "../foundation/PythonTool.h"
#include "../support/TestSupport.h"

#include <QFile>
#include <QStringEncoder>

#include <map>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The bytes written to a file of the folder; its path.
QString writeFile(testsupport::TempFolder &folder, const QString &name, const QByteArray &bytes)
{
    QFile f(folder.file(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

const char *const TwoLayouts = "[columns]\nCOUNT=2\n1=5\n2=6\n"
                               "[Title]\n1=ห้าช่อง\n2=หกช่อง\n"
                               "[pid]\n2=2\n"
                               "[Col 1]\n1=C:ชื่อ\n"
                               "[col 2]\n1=c:ลำดับ\n2=C:เลขประชาชน\n3=N:เงินเดือน\n4=D:วันที่\n5=N\n6=X:อื่น\n";

TEST(TextImport, SeparatorIsGuessedFromTheFirstLine)
{
    EXPECT_EQ(GuessSeparator(QStringLiteral("a|b|c")), u'|');
    EXPECT_EQ(GuessSeparator(QStringLiteral("a|b;c")), u';');
    EXPECT_EQ(GuessSeparator(QStringLiteral("a,b$c")), u'$');
    EXPECT_EQ(GuessSeparator(QStringLiteral("abc")), QChar());
    EXPECT_EQ(CountColumns({}, u','), -1);
    EXPECT_EQ(CountColumns({QStringLiteral("a,b,"), QStringLiteral("a,b,c,d")}, u','), 4);
}

TEST(TextImport, ShortLinesKeepTheirFieldsInPlace)
{
    const TextGrid grid = SplitTextLines({QStringLiteral("1,2,3,4"), QStringLiteral("1,2,3,4,5"), QStringLiteral("a,b,c")},
                                         u',', ImportLayouts(), 0);
    EXPECT_EQ(grid.columns, 5);
    ASSERT_EQ(grid.rows.size(), 4u);
    EXPECT_EQ(grid.rows[0], (QStringList{u("บรรทัดที่"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                         QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(grid.rows[3], (QStringList{QStringLiteral("3"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                         QString(), QString()}));
    EXPECT_EQ(grid.rows[1][4], QStringLiteral("4"));
    EXPECT_TRUE(grid.message.isEmpty());
}

TEST(TextImport, QuotedFieldsAreTheirContent)
{
    const struct
    {
        const char *line;
        QStringList fields;
        int counted;
    } cases[] = {
        {"3100110000004,\"21,474,836.48\"", {u("3100110000004"), u("21,474,836.48")}, 2},
        {"a,\"b,c\",d", {u("a"), u("b,c"), u("d")}, 3},
        {"\"say \"\"hi\"\"\",x", {u("say \"hi\""), u("x")}, 2},
        {"\"\",\"\"\"\"", {QString(), u("\"")}, 2},
        {"\"a\"b,c", {u("ab"), u("c")}, 2},
        {"\"never closed,x", {u("\"never closed"), u("x")}, 2},
        {"a,b,", {u("a"), u("b"), QString()}, 2},
        {"\"a,\",", {u("a,"), QString()}, 1},
        {"abc", {u("abc")}, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SplitDelimitedFields(u(c.line), u','), c.fields) << c.line;
        EXPECT_EQ(CountFields(u(c.line), u','), c.counted) << c.line;
    }
    EXPECT_EQ(CountColumns({u("1,\"2,3\""), u("\"a|b\"|c")}, u','), 2);
    // Which fields were quoted: a quote never closed, or after a blank, quotes nothing.
    QList<bool> quoted;
    EXPECT_EQ(SplitDelimitedFields(u("\"22\",350.00, \"1\",\"x,,"), u',', &quoted).size(), 6);
    EXPECT_EQ(quoted, (QList<bool>{true, false, false, false, false, false}));
}

// The rows a run reading columns up to lastColumn would list, with the reason.
std::map<int, QString> listedRows(const TextGrid &grid, int lastColumn)
{
    std::map<int, QString> listed;
    QList<int> amounts;
    for (int column = 2; column <= lastColumn; ++column)
        amounts << column;
    for (int row = 0; row < static_cast<int>(grid.rows.size()); ++row)
        if (const QString problem = grid.checks.problem(row, ColumnsRead{1, lastColumn, amounts}); !problem.isEmpty())
            listed[row] = problem;
    return listed;
}

// A line of more or fewer fields than its layout's columns is told by its line
// in the file, whatever columns are read; a closing separator is neither.
// Without a layout what most lines hold decides nothing: a line is told when it
// has no field in a column read.
TEST(TextImport, LinesOfAnotherFieldCountAreTold)
{
    const ImportLayouts two = ImportLayouts::FromText(
        QByteArray("[columns]\ncount=1\n1=2\n[title]\n1=สองช่อง\n[pid]\n1=1\n[col 1]\n1=C:เลขประชาชน\n2=C:เงิน\n"));
    TextGrid grid = SplitTextLines({u("3100110000004,21,474,836.47"), u("3100110000004,\"21,474,836.47\""),
                                    u("1100000000022,5,"), u("1100000000033")},
                                   u',', two, 1);
    EXPECT_EQ(grid.layout, 1);
    EXPECT_EQ(grid.rows[3], (QStringList{u("3"), u("3100110000004"), u("21,474,836.47"), QString(), QString()}));
    const std::map<int, QString> byLayout{
        {2, u("บรรทัดที่ 1 ของแฟ้มมี 4 ช่องข้อมูล ไม่ตรงกับ 2 คอลัมน์ ไม่นำเข้า (ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น "
              "\"21,474,836.47\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 21474836.47)")},
        {5, u("บรรทัดที่ 4 ของแฟ้มมี 1 ช่องข้อมูล ไม่ตรงกับ 2 คอลัมน์ ไม่นำเข้า")}};
    EXPECT_EQ(listedRows(grid, 2), byLayout);
    EXPECT_EQ(listedRows(grid, 1), byLayout);
    // Two possible cuts, or one that does not make the fields too many: no amount named.
    grid = SplitTextLines({u("1,100,2,500.00"), u("3100110000004,1,234,7")}, u',', two, 1);
    EXPECT_EQ(listedRows(grid, 2),
              (std::map<int, QString>{{2, u("บรรทัดที่ 1 ของแฟ้มมี 4 ช่องข้อมูล ไม่ตรงกับ 2 คอลัมน์ ไม่นำเข้า "
                                            "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)")},
                                      {3, u("บรรทัดที่ 2 ของแฟ้มมี 4 ช่องข้อมูล ไม่ตรงกับ 2 คอลัมน์ ไม่นำเข้า "
                                            "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)")}}));

    grid = SplitTextLines({u("a,1"), u("b,2,3"), u(""), u("c,3"), u("d,\"4,000\""), u("e,5,")}, u',', ImportLayouts(), 0);
    EXPECT_TRUE(listedRows(grid, 2).empty());
    EXPECT_EQ(listedRows(grid, 3),
              (std::map<int, QString>{{1, u("บรรทัดที่ 1 ของแฟ้มมี 2 ช่องข้อมูล ไม่ถึงคอลัมน์ C ที่ต้องอ่าน ไม่นำเข้า")},
                                      {4, u("บรรทัดที่ 4 ของแฟ้มมี 2 ช่องข้อมูล ไม่ถึงคอลัมน์ C ที่ต้องอ่าน ไม่นำเข้า")},
                                      {5, u("บรรทัดที่ 5 ของแฟ้มมี 2 ช่องข้อมูล ไม่ถึงคอลัมน์ C ที่ต้องอ่าน ไม่นำเข้า")}}));
    EXPECT_EQ(grid.rows[5][2], u("4,000"));
}

// Amounts a comma separator may have cut: found whole, sign and decimals
// included, each field judged without the blanks, a sign or parentheses around
// it however long, heads of any digits, whole groups alone as well as
// decimals, a group followed by a unit or a point, groups of another size, and
// thousands points before a decimal comma; a quoted field after the head, the citizen ID, a
// lone short group or another separator none.  Read two ways when each part
// is a number of its own and the line's fields do not show the cut: an ID line
// without one holds exactly as many fewer; a title or a lone word shows
// nothing, nor does a line that may hold a cut itself.
TEST(TextImport, AmountsSplitAtTheirThousandsCommasAreFound)
{
    struct Line
    {
        std::vector<SplitAmount> found;
        std::vector<bool> twoWays; // per amount found
    };
    const struct
    {
        QStringList lines;
        QChar separator;
        std::vector<Line> expected; // per line
    } cases[] = {
        {{u("3100110000004,1,234.50"), u("3100110000005,-12,345,678.05,7"), u("3100110000006,250.00")},
         u',',
         {{{{2, 3, u("1,234.50")}}, {false}}, {{{2, 4, u("-12,345,678.05")}}, {true}}, {}}},
        // A line that may hold a cut itself shows nothing of the others' fields.
        {{u("3100110000004,1,234.50"), u("3100110000005,-12,345,678.05,7")},
         u',',
         {{{{2, 3, u("1,234.50")}}, {true}}, {{{2, 4, u("-12,345,678.05")}}, {true}}}},
        {{u("3100110000004,500,250"), u("3100110000005,1,234")},
         u',',
         {{{{2, 3, u("500,250")}}, {true}}, {{{2, 3, u("1,234")}}, {true}}}},
        {{u("3100110000004,1,234"), u("3100110000005,500")}, u',', {{{{2, 3, u("1,234")}}, {false}}, {}}},
        {{u("a,1,234,500.00,12,345"), u("b")},
         u',',
         {{{{2, 4, u("1,234,500.00")}, {5, 6, u("12,345")}}, {true, true}}, {}}},
        {{u("a,\"1,234.50\",12345,1.5,250.00"), u("b,2")}, u',', {{}, {}}},
        {{u("a;1,234.50"), u("b;2")}, u';', {{}, {}}},
        // Blanks and signs around the fields hide no head.
        {{u("a, 1,234.50"), u("b,1,234.50-"), u("c,(1,234.50)"), u("d, - 1 , 234.50 "), u("e, 25 ,000"), u("f,x")},
         u',',
         {{{{2, 3, u("1,234.50")}}, {true}},
          {{{2, 3, u("1,234.50-")}}, {false}},
          {{{2, 3, u("(1,234.50)")}}, {false}},
          {{{2, 3, u("- 1,234.50")}}, {false}},
          {{{2, 3, u("25,000")}}, {true}},
          {}}},
        // A quote after a blank quotes nothing; a quoted head of digits is one,
        // a quoted field after it never.
        {{u("a, \"1,234.50\""), u("b,\"1\",234.50"), u("c,\"22\",\"350.00\""), u("e,๑,๒๓๔.๕๐"), u("f"),
          u("g,1,\"234.50\"")},
         u',',
         {{{{2, 3, u("1,234.50")}}, {true}}, {{{2, 3, u("1,234.50")}}, {true}}, {}, {{{2, 3, u("๑,๒๓๔.๕๐")}}, {true}}, {}, {}}},
        // However many blanks or tabs stand before the head.
        {{u("a,") + QString(16, u' ') + u("1,234.50"), u("b,\t\t\t2,500"), u("c,") + QString(40, u' ') + u("3") + QString(20, u' ') + u(",100.00   ")},
         u',',
         {{{{2, 3, u("1,234.50")}}, {true}}, {{{2, 3, u("2,500")}}, {true}}, {{{2, 3, u("3,100.00")}}, {true}}}},
        // A group of three followed by a point, a unit or text ends an amount.
        {{u("a,1,234."), u("b,1,234.50 บาท"), u("c,2,345.00บาท"), u("d,25,000 THB"), u("e,1,234,5")},
         u',',
         {{{{2, 3, u("1,234.")}}, {true}},
          {{{2, 3, u("1,234.50 บาท")}}, {false}},
          {{{2, 3, u("2,345.00บาท")}}, {false}},
          {{{2, 3, u("25,000 THB")}}, {false}},
          {{{2, 3, u("1,234")}}, {true}}}},
        // Groups of another size are numbers of their own; a head of four
        // digits or more heads nothing ("15000,100" is a salary and a
        // deduction); an amount beyond what a pay row holds ends before the
        // group that carries it there.
        {{u("a,1,2345.00"), u("b,12,34.00"), u("c,1,23,456.00"), u("d,3,12.50"), u("e,1,2"), u("f,12,50"), u("g,1,2345"),
          u("h,1,2,345"), u("i,15000,100"), u("j,35197,512.5"), u("k,42,003,200"), u("l,21,474,836.48")},
         u',',
         {{},
          {},
          {{{3, 4, u("23,456.00")}}, {true}},
          {},
          {},
          {},
          {},
          {{{3, 4, u("2,345")}}, {true}},
          {},
          {},
          {{{2, 3, u("42,003")}}, {true}},
          {{{2, 3, u("21,474")}}, {true}}}},
        // Heads led by zeros, as fixed-width exports pad them (never one of
        // four digits); thousands points before a decimal comma; blanks
        // nobody sees around a head.  A citizen ID heads none.
        {{u("3100110000001,000,001,234.50"), u("3100110000002,01,234.50"), u("3100110000003,0,750"),
          u("3100110000004,-0,500.00"), u("3100110000005,๐,๕๐๐.๐๐"), u("3100110000006,1234,567.00"),
          u("3100110000007,1.500,00"), u("3100110000008,12.000,00"), u("3100110000009,250.00"),
          u("3100110000010,\u00A01,234.50\u200B"), u("3100110000011,1.234.567,89-")},
         u',',
         {{{{2, 4, u("000,001,234.50")}}, {false}},
          {{{2, 3, u("01,234.50")}}, {false}},
          {{{2, 3, u("0,750")}}, {false}},
          {{{2, 3, u("-0,500.00")}}, {false}},
          {{{2, 3, u("๐,๕๐๐.๐๐")}}, {false}},
          {},
          {{{2, 3, u("1.500,00"), true}}, {false}},
          {{{2, 3, u("12.000,00"), true}}, {false}},
          {},
          {{{2, 3, u("1,234.50")}}, {false}},
          {{{2, 3, u("1.234.567,89-"), true}}, {false}}}},
        // Thousands points before one decimal or a dash for no satang, never
        // before an amount of its own; neither a point of another group nor
        // three digits after the comma.  A short group after a head of zero
        // is a head of its own.
        {{u("a,1.50,00"), u("b,1.5000,00"), u("c,1.500,5"), u("d,1.500,000"), u("e,\"1.500\",00"), u("f,1.500,-"),
          u("g,12.000,77.00"), u("h,0,12,345.00"), u("i,0,12")},
         u',',
         {{}, {}, {{{2, 3, u("1.500,5"), true}}, {true}}, {}, {}, {{{2, 3, u("1.500,-"), true}}, {false}}, {},
          {{{3, 4, u("12,345.00")}}, {true}}, {}}},
        // A title, a lone ID and a remark line hold no fewer fields that count.
        {{u("รายการเงินเดือน"), u("3100110000004,22,350.00"), u("3100110000005"), u("หมายเหตุ,ตรวจแล้ว"),
          u("3100110000006,3,150.00")},
         u',',
         {{}, {{{2, 3, u("22,350.00")}}, {true}}, {}, {}, {{{2, 3, u("3,150.00")}}, {true}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u(" / ")).toStdString());
        const TextGrid grid = SplitTextLines(c.lines, c.separator, ImportLayouts(), 0);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const TextLineShape &shape = grid.checks.lines.at(static_cast<int>(i) + 1);
            const std::vector<SplitAmount> cuts = grid.checks.cuts(shape, 1);
            EXPECT_EQ(cuts, c.expected[i].found) << i;
            std::vector<bool> twoWays;
            for (const SplitAmount &amount : cuts)
                twoWays.push_back(grid.checks.readTwoWays(shape, amount, 1, 0));
            EXPECT_EQ(twoWays, c.expected[i].twoWays) << i;
        }
    }
}

// A possible cut is no cut when the line's values look like the columns of
// the ID lines on which no cut could be meant: each part of as many whole
// digits as that column's numbers, with their decimals where they all hold
// as many, led by 0 only where they are; and the amount the cut makes would
// not look like them.  Blanks, "-", text, a closing separator and a short
// line tell nothing.  In a file whose every ID line may hold a cut, when all
// hold as many fields and none of its cuts is written as one amount is.  An
// amount of thousands points and a decimal comma never.
TEST(TextImport, LinesThatLineUpAreReadAsTheirColumns)
{
    const struct
    {
        QStringList lines;
        std::vector<int> columns; // per line: its first cut read as columns (1) or not (0); -1: none found
    } cases[] = {
        // Whole salaries of five digits head no cut.
        {{u("3100110000001,20252,100"), u("3100110000002,18672,50")}, {-1, -1}},
        // Deductions side by side, beside lines that show both columns.
        {{u("3100110000001,15000,100,250"), u("3100110000002,18672,50,1500"), u("3100110000003,20252,120,75")},
         {1, -1, -1}},
        // A blank cell, "-", a closing separator and a remark tell nothing.
        {{u("3100110000001,15000,100,250"), u("3100110000002,18672,50,1500"), u("3100110000003,16000,"),
          u("3100110000004,16000,100,ลาป่วย"), u("3100110000005,-,75,-"), u("3100110000006,20252,120,75")},
         {1, -1, -1, -1, -1, -1}},
        // Deductions with satang on some: the amount the cut makes is no deduction.
        {{u("3100110000001,35197,100,512.5"), u("3100110000002,20252,512.5,1000"), u("3100110000003,18672,1250.75,100"),
          u("3100110000004,15000,1000,250.25")},
         {1, -1, -1, -1}},
        // A line one amount short whose parts have the columns' shapes but
        // not their digits: whole salaries beside satang deductions, and
        // whole baht beside four-digit deductions (the group led by 0).
        {{u("3100110000001,26,373.00,1880.62"), u("3100110000002,26373,1880.62,500.00"),
          u("3100110000003,18672,100.00,75.25")},
         {0, -1, -1}},
        {{u("3100110000001,42,003,200"), u("3100110000002,42000,3200,1500"), u("3100110000003,18672,1250,2000")},
         {0, -1, -1}},
        // A head of another number of decimals than its column's.
        {{u("3100110000001,1,234.50,100.00"), u("3100110000002,100.00,200.00,300.00")}, {0, -1}},
        // Columns of mixed shapes: the amount read as one would fit as well.
        {{u("3100110000001,1,234.50,100.00"), u("3100110000002,1500,1200.00,300.00"), u("3100110000003,5.00,200.00,1.00")},
         {0, -1, -1}},
        // A blank nobody sees at a number's edge is no decimal of it.
        {{u("3100110000001,1,234.50,100.00"), u("3100110000002,9\u00A0,\u200B1200.00\u00A0,300.00"),
          u("3100110000003,2500,345.50,1.00")},
         {1, -1, -1}},
        // A code column led by zeros: the amount before it has too few digits.
        {{u("3100110000001,500,006"), u("3100110000002,8279,006"), u("3100110000003,36522,210")}, {0, -1, -1}},
        // Every line may hold a cut: the count they share decides, unless
        // the cut is written as one amount is.
        {{u("3100110000001,100,250"), u("3100110000002,210,365")}, {1, 1}},
        {{u("3100110000001,100,250"), u("3100110000002,210,365,x")}, {0, 0}},
        {{u("3100110000001,22,350.00"), u("3100110000002,3,150.00")}, {0, 0}},
        {{u("3100110000001,25,000"), u("3100110000002,2,500")}, {0, 0}},
        {{u("3100110000001,1.500,00"), u("3100110000002,250.00,300.00")}, {0, -1}},
        {{u("รายการ,1,234.50"), u("3100110000002,250.00")}, {0, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u(" / ")).toStdString());
        const TextGrid grid = SplitTextLines(c.lines, u',', ImportLayouts(), 0);
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            const TextLineShape &shape = grid.checks.lines.at(static_cast<int>(i) + 1);
            const std::vector<SplitAmount> cuts = grid.checks.cuts(shape, 1);
            ASSERT_EQ(cuts.empty(), c.columns[i] < 0) << i;
            if (!cuts.empty()) {
                EXPECT_EQ(grid.checks.readAsColumns(shape, cuts.front(), 1), c.columns[i] == 1) << i;
            }
        }
    }
}

// The advice names the amount the line holds in a form its column reads back
// the same: satang for an amount column of a layout, and only an amount
// written with decimals, which a whole number of satang never has; quotes
// only where the quoted cut reads.  A cut that reads as no amount, with its
// commas or without, names none, nor does one the run refuses (negative, or
// beyond what a pay row holds).
TEST(TextImport, AdviceNamesOnlyAnAmountTheColumnReadsBack)
{
    const struct
    {
        const char *amount, *type, *advice;
    } cases[] = {
        // An amount the run refuses whatever its form: none is advised.
        {"(1,234.50)", "C", "(จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)"},
        {"2,500-", "C", "(จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)"},
        {"-0,500.00", "C", "(จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)"},
        {"(1,234.05)", "N", "(จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)"},
        {"21,474,836.48", "C", "(จำนวนเงินนี้เกินขนาดที่เก็บได้ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)"},
        {"0021474,836.48", "N", "(จำนวนเงินนี้เกินขนาดที่เก็บได้ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)"},
        {"21,474,836.47", "C", "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"21,474,836.47\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 21474836.47)"},
        {"๑,๒๓๔.๕๐", "C", "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"1,234.50\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)"},
        {"1,234.", "C", "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"1,234\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234)"},
        {"1,234.50 บาท", "C", "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)"},
        {"1,2345.00", "C", "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)"},
        {"1,234.505", "C", "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)"},
        // Quotes lend a head of zeros or of four digits no reading.
        {"000,001,234.50", "C", "(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)"},
        {"0,750", "C", "(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 750)"},
        {"1234,567.00", "C", "(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234567.00)"},
        {"0,12,345.00", "C", "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)"},
        {"000,001,234.50", "N", "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม เช่น 123450)"},
        {"1,234.50", "N", "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม เช่น 123450)"},
        {"25,000", "N", "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม)"},
        {"25,000 THB", "N", "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitAmountAdvice(u(c.amount), u(c.type)), u(c.advice)) << c.amount << " " << c.type;
    // The satang advised reads back to the amount the line shows.
    EXPECT_EQ(ConvertTextField(u("123450"), u("N"), false), u("1234.50"));
    EXPECT_EQ(ConvertTextField(u("-123405"), u("N"), false), u("-1234.05"));
}

// Each line's reason in full, as the run lists it when it reads column B as
// an amount (C as well where named): decimal commas, a field of a satang
// column that holds no satang, a cut in a satang layout; and what the Excel
// send asks of the same lines, whichever columns a run reads later.
TEST(TextImport, LinesThatReadTwoWaysOrHoldNoAmountAreToldWhy)
{
    const ColumnsRead b{1, 2, {2}};
    const auto listed = [&](const TextGrid &grid, const ColumnsRead &read) {
        std::map<int, QString> out;
        for (const auto &[row, shape] : grid.checks.lines)
            if (const QString problem = grid.checks.problem(row, read); !problem.isEmpty())
                out[shape.line] = problem;
        return out;
    };
    TextGrid grid = SplitTextLines({u("3100110000001;1234,50"), u("3100110000002;1,500"), u("3100110000003;1500"),
                                    u("3100110000004;250.00"), u("3100110000005;\"1.234,50\""), u("3100110000006;1.500;x,5")},
                                   u';', ImportLayouts(), 0);
    EXPECT_EQ(grid.checks.decimalComma.line, 1);
    const QString twoReadings = u(" อ่านได้สองแบบ เพราะแฟ้มนี้ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม (เช่น \"1234,50\" ในบรรทัดที่ 1) ไม่นำเข้า "
                                  "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน)");
    EXPECT_EQ(listed(grid, b),
              (std::map<int, QString>{
                  {1, u("บรรทัดที่ 1 ของแฟ้ม คอลัมน์ B มีจำนวน \"1234,50\" ที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม ไม่นำเข้า "
                        "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน)")},
                  {2, u("บรรทัดที่ 2 ของแฟ้ม คอลัมน์ B มีจำนวน \"1,500\"") + twoReadings},
                  {5, u("บรรทัดที่ 5 ของแฟ้ม คอลัมน์ B มีจำนวน \"1.234,50\" ที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม ไม่นำเข้า "
                        "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน)")},
                  {6, u("บรรทัดที่ 6 ของแฟ้ม คอลัมน์ B มีจำนวน \"1.500\"") + twoReadings}}));
    // A text column read as text is not judged; the send judges every column.
    EXPECT_TRUE(grid.checks.problem(2, ColumnsRead{1, 2, {}}).isEmpty());
    EXPECT_EQ(grid.checks.workbookProblems(3, 1),
              (std::vector<LineProblem>{{u("บรรทัดที่ 3 ของแฟ้มมี 2 ช่องข้อมูล ไม่ถึงคอลัมน์ C "
                                           "(ถ้านำเข้าคอลัมน์ C เป็นต้นไป บรรทัดนี้ไม่นำเข้า)"),
                                         3,
                                         LineProblem::ToTheEnd, false}}));
    EXPECT_EQ(grid.checks.workbookProblems(6, 1), (std::vector<LineProblem>{{listed(grid, b)[6], 2, 2, true}}));
    // Without a decimal comma in the file "1,500" and "1.500" read one way.
    grid = SplitTextLines({u("3100110000001;1,500"), u("3100110000002;1.500")}, u';', ImportLayouts(), 0);
    EXPECT_TRUE(listed(grid, b).empty());

    const ImportLayouts satang = ImportLayouts::FromText(
        QByteArray("[columns]\ncount=1\n1=3\n[title]\n1=สตางค์\n[pid]\n1=1\n[col 1]\n1=C:เลขประชาชน\n2=N:เงิน\n3=C:หมายเหตุ\n"));
    grid = SplitTextLines({u("3100110000001,abc,x"), u("3100110000002,12.5,x"), u("3100110000003,1,234.50,x"),
                           u("3100110000004,25,000,x"), u("3100110000005,-,x"), u("3100110000006,123450,1e3")},
                          u',', satang, 1);
    const auto row = [&](int line) { return line + 1; }; // below the captions
    EXPECT_EQ(grid.rows[row(6)][2], u("1234.50"));
    EXPECT_EQ(grid.rows[row(2)][2], u("12.5"));
    EXPECT_EQ(grid.checks.problem(row(1), b),
              u("บรรทัดที่ 1 ของแฟ้ม คอลัมน์ B มีข้อความ \"abc\" ไม่ใช่จำนวนเงินเป็นสตางค์ ไม่นำเข้า "
                "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม)"));
    EXPECT_EQ(grid.checks.problem(row(2), b),
              u("บรรทัดที่ 2 ของแฟ้ม คอลัมน์ B มีข้อความ \"12.5\" ไม่ใช่จำนวนเงินเป็นสตางค์ ไม่นำเข้า "
                "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม)"));
    EXPECT_EQ(grid.checks.problem(row(3), b),
              u("บรรทัดที่ 3 ของแฟ้มมี 4 ช่องข้อมูล ไม่ตรงกับ 3 คอลัมน์ ไม่นำเข้า "
                "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม เช่น 123450)"));
    EXPECT_EQ(grid.checks.problem(row(4), b),
              u("บรรทัดที่ 4 ของแฟ้มมี 4 ช่องข้อมูล ไม่ตรงกับ 3 คอลัมน์ ไม่นำเข้า "
                "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม)"));
    // "-" is no value to the run; a column read as text is not judged as satang.
    EXPECT_TRUE(grid.checks.problem(row(5), b).isEmpty());
    EXPECT_TRUE(grid.checks.problem(row(1), ColumnsRead{1, 3, {3}}).isEmpty());
    EXPECT_EQ(grid.checks.workbookProblems(row(2), 1),
              (std::vector<LineProblem>{{grid.checks.problem(row(2), b), 2, 2, true}}));
}

// An "N" field is a whole number of satang read by the one reading of an
// amount (Thai digits, commas in whole groups); zeros padding a field before
// its sign are dropped, other text before a "-" is not.  A field it refuses
// stays as it is, never 0.00; a blank field (invisible characters too) is
// empty in every type, never 0.00 or a date of slashes.
TEST(TextImport, FieldTypesConvert)
{
    struct Case
    {
        const char *field, *type;
        bool last;
        const char *shown;
    } cases[] = {
        {"123456", "N", false, "1234.56"}, {"125", "N", true, "1.25"},        {"000-500", "N", false, "-5.00"},
        {"-500", "N", true, "-5.00"},      {"๑๒๓๔๕", "N", false, "123.45"},  {"123,456", "N", false, "123,456"},
        {"  7 ", "N", true, "0.07"},       {"", "N", false, ""},             {"AB-500", "N", false, "AB-500"},
        {"   ", "N", false, ""},           {"\u00A0\u200B", "N", true, ""},  {"", "D", false, ""},
        {" ", "C", false, ""},
        {"12345-6", "N", false, "12345-6"}, {"12345-6", "N", true, "12345-6"}, {"500-", "N", false, "500-"},
        {"000-500", "N", true, "000-500"}, {"abc", "N", false, "abc"},       {"1e3", "N", true, "1e3"},
        {"12.5", "N", false, "12.5"},      {"1234.00", "N", false, "1234.00"}, {"1234,50", "N", false, "1234,50"},
        {"1042566", "D", false, "01/04/2566"}, {"01/04/2566", "D", true, "01/04/2566"}, {"x y", "C", false, "x y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvertTextField(u(c.field), u(c.type), c.last), u(c.shown)) << c.field;
}

TEST(TextImport, LayoutsFileReadsWithoutRegardToCase)
{
    const ImportLayouts layouts = ImportLayouts::FromText(QByteArray(TwoLayouts));
    EXPECT_EQ(layouts.count(), 2);
    EXPECT_EQ(layouts.columns(2), 6);
    EXPECT_EQ(layouts.pidColumn(2), 2);
    EXPECT_EQ(layouts.pidColumn(1), 0);
    EXPECT_EQ(layouts.columnType(2, 3), QStringLiteral("N"));
    EXPECT_EQ(layouts.columnCaption(2, 3), u("เงินเดือน"));
    EXPECT_EQ(layouts.columnCaption(2, 5), QString());
    EXPECT_EQ(layouts.listTexts(),
              (QStringList{u("ข้อมูลทั่วไป"), u("ห้าช่อง (5 ช่อง)"), u("หกช่อง (6 ช่อง)")}));
    // The same file as another system writes it, in Windows-874.
    const ImportLayouts thai = ImportLayouts::FromText(Utf8ToTis620(QString::fromUtf8(TwoLayouts)));
    EXPECT_EQ(thai.title(2), u("หกช่อง"));
    EXPECT_THROW(ImportLayouts::FromText("[Columns]\nCount=100000\n"), std::runtime_error);
    EXPECT_FALSE(ImportLayouts::Load(QStringLiteral("/nonexistent/Payroll.dat")).present());
}

TEST(TextImport, ALayoutThatDoesNotFitIsReplaced)
{
    const ImportLayouts layouts = ImportLayouts::FromText(QByteArray(TwoLayouts));
    const QStringList six{QStringLiteral("1,3100500123456,123456,1042566,50,x")};
    TextGrid grid = SplitTextLines(six, u',', layouts, 1);
    EXPECT_EQ(grid.layout, 2);
    EXPECT_EQ(grid.firstLine, QStringLiteral("2"));
    EXPECT_EQ(grid.idColumn, QStringLiteral("B"));
    EXPECT_EQ(grid.message, u("จำนวนคอลัมน์ข้อมูลไม่ตรงกับ \"ห้าช่อง (5 ช่อง)\" ที่เลือก\nโปรแกรมจะเลือกเป็น \"หกช่อง (6 ช่อง)\""));
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[1][3], u("เงินเดือน"));
    EXPECT_EQ(grid.rows[2], (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3100500123456"),
                                         QStringLiteral("1234.56"), QStringLiteral("01/04/2566"), QStringLiteral("0.50"),
                                         QStringLiteral("x")}));

    grid = SplitTextLines({QStringLiteral("a,b,c")}, u',', layouts, 1);
    EXPECT_EQ(grid.layout, 1);
    EXPECT_EQ(grid.firstLine, QStringLiteral("1"));
    EXPECT_EQ(grid.message, u("จำนวนคอลัมน์ข้อมูลไม่ตรงกับ \"ห้าช่อง (5 ช่อง)\" ที่เลือก\nโปรแกรมจะเลือกเป็น \"ห้าช่อง (5 ช่อง)\""));
    EXPECT_TRUE(SplitTextLines(six, u',', layouts, 2).message.isEmpty());
    EXPECT_TRUE(SplitTextLines(six, u',', ImportLayouts(), 0).message.isEmpty());
}

TEST(TextImport, FilesAreBoundedAndReadInEitherEncoding)
{
    testsupport::TempFolder folder;
    const auto write = [&](const QString &name, const QByteArray &bytes) { return writeFile(folder, name, bytes); };
    EXPECT_EQ(LoadTextLines(write(QStringLiteral("a.txt"), Utf8ToTis620(u("  ชื่อ|ก  \r\nข|ค\r\n\r\n")))),
              (QStringList{u("ชื่อ|ก"), u("ข|ค")}));
    EXPECT_EQ(LoadTextLines(write(QStringLiteral("b.txt"), u("ชื่อ;1\n").toUtf8())), QStringList{u("ชื่อ;1")});
    EXPECT_THROW(LoadTextLines(write(QStringLiteral("empty.txt"), QByteArray())), std::runtime_error);
    EXPECT_THROW(LoadTextLines(folder.file(QStringLiteral("none.txt"))), std::runtime_error);
    EXPECT_THROW(LoadTextLines(write(QStringLiteral("long.txt"), QByteArray(70000, 'x'))), std::runtime_error);
    EXPECT_THROW(SplitTextLines({QString(250, u',') + u'x'}, u',', ImportLayouts(), 0), std::runtime_error);

    // Random and cut bytes: a clear error or a grid, never a crash.
    QRandomGenerator random(46);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(static_cast<int>(random.bounded(1, 3000)), '\0');
        // Half without a NUL, which alone refuses a file.
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(i % 2, 256));
        const QString path = write(QStringLiteral("r.txt"), bytes);
        try {
            // Lines with bytes their encoding cannot read stay in the grid, listed.
            const TextFileLines file = LoadTextFile(path);
            const QStringList &lines = file.lines;
            const QChar guess = GuessSeparator(lines.first()).isNull() ? u',' : GuessSeparator(lines.first());
            const TextGrid grid = SplitTextLines(lines, guess, ImportLayouts(), 0, {}, file.unreadable);
            EXPECT_EQ(grid.rows.size(), static_cast<std::size_t>(lines.size() + 1));
            for (const auto &[line, reason] : file.unreadable) {
                EXPECT_FALSE(grid.checks.problem(line, ColumnsRead{1, 1, {}}).isEmpty()) << line;
            }
            const TextGrid laid = SplitTextLines(lines, guess, ImportLayouts::FromText(bytes.left(200)), 1);
            EXPECT_EQ(laid.rows.size(), static_cast<std::size_t>(lines.size() + (laid.layout > 0 ? 2 : 1)));
        } catch (const std::runtime_error &) {
        }
    }
}

// CR LF, LF and CR alone each end a line, in one file as well; a file with a
// byte-order mark reads in its encoding; UTF-16 written without one, and bytes
// its mark does not match, are refused in a sentence naming the encoding,
// never read as the Thai code page with NULs or the mark's bytes as letters.
TEST(TextImport, LinesEndAtAnyLineEndAndMarkedFilesReadInTheirEncoding)
{
    testsupport::TempFolder folder;
    const auto write = [&](const QString &name, const QByteArray &bytes) { return writeFile(folder, name, bytes); };
    const QString text = u("3100110000004,ก,1234.50\r3100110000005,ข,250\r\n3100110000006,ค,1\n\r\n3100110000007,ง,2\r");
    const QStringList lines{u("3100110000004,ก,1234.50"), u("3100110000005,ข,250"), u("3100110000006,ค,1"), QString(),
                            u("3100110000007,ง,2")};
    const auto encoded = [&](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
    } readable[] = {
        {"Windows-874", Utf8ToTis620(text)},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", encoded(QStringConverter::Utf8, true)},
        {"UTF-16LE", encoded(QStringConverter::Utf16LE, true)},
        {"UTF-16BE", encoded(QStringConverter::Utf16BE, true)},
        {"UTF-32LE", encoded(QStringConverter::Utf32LE, true)},
    };
    for (const auto &c : readable) {
        const QStringList read = LoadTextLines(write(QStringLiteral("f.txt"), c.bytes));
        EXPECT_EQ(read, lines) << c.name;
        EXPECT_EQ(SplitTextLines(read, u',', ImportLayouts(), 0).rows.size(), 6u) << c.name;
    }
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *refusal;
    } refused[] = {
        {"UTF-16LE without its mark", encoded(QStringConverter::Utf16LE, false),
         "\" เข้ารหัสแบบ UTF-16 โดยไม่มีเครื่องหมายลำดับไบต์ (BOM) อ่านไม่ได้ กรุณาบันทึกเป็น UTF-8 หรือ UTF-16 ที่มี BOM แล้วเปิดใหม่"},
        {"UTF-16BE without its mark", encoded(QStringConverter::Utf16BE, false),
         "\" เข้ารหัสแบบ UTF-16 โดยไม่มีเครื่องหมายลำดับไบต์ (BOM) อ่านไม่ได้ กรุณาบันทึกเป็น UTF-8 หรือ UTF-16 ที่มี BOM แล้วเปิดใหม่"},
        {"UTF-16 cut in a character", encoded(QStringConverter::Utf16LE, true) + 'x',
         "\" เข้ารหัสแบบ UTF-16 แต่บรรทัดที่ 6 มีอักขระที่อ่านไม่ได้ ไม่สามารถนำเข้าได้"},
        {"UTF-8's mark before Windows-874", QByteArray("\xEF\xBB\xBF") + Utf8ToTis620(text),
         "\" บรรทัดที่ 1 มีไบต์ 0xA1 ที่ตัวที่ 15 ของบรรทัด ซึ่งอ่านเป็น UTF-8 ไม่ได้ (แฟ้มนี้เข้ารหัสแบบ UTF-8) "
         "ไม่สามารถนำเข้าได้"},
        {"a NUL in Windows-874", Utf8ToTis620(u("3100110000004,ก")) + QByteArray(1, '\0') + "1\r\n",
         "\" มีอักขระ NUL ไม่ใช่แฟ้มข้อความที่นำเข้าได้"},
    };
    for (const auto &c : refused) {
        const QString path = write(QStringLiteral("r.txt"), c.bytes);
        try {
            LoadTextLines(path);
            ADD_FAILURE() << c.name << " read";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), u("แฟ้ม \"") + path + u(c.refusal)) << c.name;
        }
    }
    // The layouts file as well.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const ImportLayouts layouts =
        ImportLayouts::FromText(QByteArray(utf16.encode(u("[Columns]\rCount=1\r1=2\r[Title]\r1=สองช่อง\r"))));
    EXPECT_EQ(layouts.columns(1), 2);
    EXPECT_EQ(layouts.title(1), u("สองช่อง"));
    // A layout is never read without a byte its file holds.
    const std::pair<QByteArray, const char *> unreadable[] = {
        {QByteArray("\xEF\xBB\xBF") + Utf8ToTis620(u("[Title]\r\n1=สองช่อง\r\n")),
         "แฟ้ม Payroll.dat บรรทัดที่ 2 มีไบต์ 0xCA ที่ตัวที่ 3 ของบรรทัด ซึ่งอ่านเป็น UTF-8 ไม่ได้ (แฟ้มนี้เข้ารหัสแบบ UTF-8) "
         "ไม่สามารถใช้ได้"},
        {Utf8ToTis620(u("[Title]\r\n1=สอง\r\n[Col 1]\r\n1=N")) + "\xFF" + Utf8ToTis620(u(":เงิน\r\n")),
         "แฟ้ม Payroll.dat บรรทัดที่ 4 มีไบต์ 0xFF ที่ตัวที่ 4 ของบรรทัด ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874) "
         "ไม่สามารถใช้ได้"},
    };
    for (const auto &[bytes, refusal] : unreadable) {
        try {
            ImportLayouts::FromText(bytes);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), u(refusal));
        }
    }
}

TEST(TextImport, GridWorkbookKeepsTextAndNumbersApart)
{
    if (!pythonHas({QStringLiteral("xlrd")}))
        GTEST_SKIP() << "python3-xlrd missing";
    testsupport::TempFolder folder;
    const std::vector<QStringList> rows{
        {QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        {QStringLiteral("1"), QStringLiteral("0123456789"), QStringLiteral("1234.56"), QStringLiteral("1234.56")},
        {QStringLiteral("2"), QString(), QStringLiteral("---"), u("ก")},
    };
    const QString path = folder.file(QStringLiteral("out.xls"));
    WriteTextGridWorkbook(path, rows, {QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("C")});
    const PythonResult r = runPython(
        QStringLiteral("import sys, xlrd\n"
                       "b = xlrd.open_workbook(sys.argv[1], formatting_info=True); s = b.sheet_by_index(0)\n"
                       "print(s.name)\n"
                       "for r in range(s.nrows):\n"
                       "  for c in range(s.ncols):\n"
                       "    x = s.cell(r, c)\n"
                       "    if x.ctype: print(r, c, x.ctype, repr(x.value), b.format_map[b.xf_list[x.xf_index].format_key].format_str)\n"),
        {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed().split(u'\n'),
              (QStringList{QStringLiteral("Data"), QStringLiteral("0 0 1 '0123456789' General"),
                           QStringLiteral("0 1 2 1234.56 ###,###,###,##0.00"), QStringLiteral("0 2 1 '1234.56' General"),
                           QStringLiteral("1 1 1 '---' General"), QStringLiteral("1 2 1 'ก' General")}));
    // Without a layout an amount is a number in any column.
    WriteTextGridWorkbook(path, rows, {});
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
