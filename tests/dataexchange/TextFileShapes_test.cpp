// Text files in the shapes officers send, run into a pay column two ways: from
// the text page's grid, and from the grid sent to a workbook ("ส่ง Excel") and
// read back; then a seeded stream of generated files.  Each person ends with
// the whole amount his line holds, or keeps his own and his line is listed.

#include "foundation/ThaiText.h"

#include "TextFileTestSupport.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <algorithm>
#include <numeric>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>

using namespace exchangetest;

namespace {

const char *const Ids[] = {"3100110000001", "3100110000002", "3100110000003",
                           "3100110000004", "3100110000005", "3100110000006"};

// Layout 1: the amount in satang; layout 2: the amount as text; layout 3:
// the amount in satang last.
const char *const Layouts = "[columns]\ncount=3\n1=3\n2=3\n3=3\n[title]\n1=สตางค์\n2=บาท\n3=สตางค์ท้าย\n"
                            "[pid]\n1=1\n2=1\n3=1\n"
                            "[col 1]\n1=C:เลขประชาชน\n2=N:เงิน\n3=C:หมายเหตุ\n"
                            "[col 2]\n1=C:เลขประชาชน\n2=C:เงิน\n3=C:หมายเหตุ\n"
                            "[col 3]\n1=C:เลขประชาชน\n2=C:หมายเหตุ\n3=N:เงิน\n";

// The lines joined by line, "{k}" standing for person k's ID.
QByteArray fileOf(std::initializer_list<const char *> lines, const char *end = "\n")
{
    QStringList out;
    for (const char *line : lines) {
        QString text = u(line);
        for (int k = 1; k <= 6; ++k)
            text.replace(QStringLiteral("{%1}").arg(k), u(Ids[k - 1]));
        out << text;
    }
    return out.join(u(end)).toUtf8();
}

QString spaces(int n)
{
    return QString(n, u' ');
}

struct ShapeCase
{
    const char *name;
    QByteArray bytes;
    int layout;   // 0: none
    int column;   // read into PAY12
    QStringList pay12;                // each person's after the run
    std::map<int, const char *> told; // line of the file → words of its reason
};

using TextShapesTest = TextGridRunTest;

// One file per shape, with and without a layout, from the grid and through the
// workbook "ส่ง Excel" writes: the same amounts written and the same lines
// listed, each for the reason named; none writes part of an amount, an amount
// a unit or a decimal comma leaves unclear, or 0 for a field that holds none.
TEST_F(TextShapesTest, EveryShapeWritesTheWholeAmountOrListsTheLineFromTheGridAndThroughExcel)
{
    std::vector<std::int64_t> persons;
    for (const char *id : Ids)
        persons.push_back(person(u(id), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}}));
    const QString kept = u("9.00");
    const char *const cut = "ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพัน";
    const char *const twoWays = "อ่านได้สองแบบ คือ";
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // Heads a fixed-width export pads with zeros: every line can be two
    // fields, beside a line that groups only its last thousands, which no
    // written amount does: two numbers.
    const QByteArray padded =
        fileOf({"{1},000,001,234.50", "{2},01,234.50", "{3},0,750", "{4},-0,500.00", "{5},๐,๕๐๐.๐๐", "{6},1234,567.00"});
    const std::map<int, const char *> paddedTold{{1, twoWays}, {2, twoWays}, {3, twoWays}, {4, twoWays}, {5, twoWays}};
    const ShapeCase cases[] = {
        {"plain, quoted and Thai digits",
         fileOf({"{1},1234.50", "{2},\"1,234.50\"", "{3},\"25,000\"", "{4},๑๒๓๔.๕๐", "{5},-", "{6},   750.25   "}),
         0, 2,
         {u("1234.50"), u("1234.50"), u("25000.00"), u("1234.50"), kept, u("750.25")},
         {{5, "ไม่มีเงินนำเข้า"}}},
        {"blanks and tabs before a cut",
         fileOf({"{1},                    1,234.50", "{2},\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t2,500", "{3},250.00"}),
         0, 2,
         {kept, kept, u("250.00"), kept, kept, kept},
         {{1, cut}, {2, cut}}},
        {"right-aligned columns, the second read",
         (u(Ids[0]) + u(",") + spaces(16) + u("22.50,") + spaces(16) + u("372.00\n") + u(Ids[1]) + u(",") + spaces(16)
          + u("1,234.50,") + spaces(16) + u("372.00\n") + u(Ids[2]) + u(",") + spaces(20) + u("3,100.00,") + spaces(17)
          + u("22.50\n"))
             .toUtf8(),
         0, 3,
         {u("372.00"), kept, kept, kept, kept, kept},
         {{2, cut}, {3, cut}}},
        {"a point or a unit after the amount",
         fileOf({"{1},1,234.", "{2},1,234.50 บาท", "{3},2,345.00บาท", "{4},25,000 THB", "{5},500.00", "{6},750 บาท"}),
         0, 2,
         {kept, kept, kept, kept, u("500.00"), kept},
         {{1, cut}, {2, cut}, {3, cut}, {4, cut}, {6, "ไม่ใช่จำนวนเงิน"}}},
        {"a sign before or after a cut",
         fileOf({"{1},-1,234.50", "{2},2,500-", "{3},(3,100.00)", "{4},250.00"}),
         0, 2,
         {kept, kept, kept, u("250.00"), kept, kept},
         {{1, "จำนวนเงินนี้ติดลบ"}, {2, "จำนวนเงินนี้ติดลบ"}, {3, "จำนวนเงินนี้ติดลบ"}}},
        // No written amount groups its thousands so: numbers of their own.
        {"groups of another size",
         fileOf({"{1},1,2345.00", "{2},12,34.00", "{3},1,23,456.00", "{4},300.00"}),
         0, 2,
         {u("1.00"), u("12.00"), u("1.00"), u("300.00"), kept, kept},
         {}},
        {"every line alike beside a title, a lone ID and a remark",
         fileOf({"รายการเงินเดือน มกราคม", "{1},22,350.00", "{2}", "{3},3,150.00", "หมายเหตุ: ตรวจแล้ว, 2 รายการ"}),
         0, 2,
         {kept, kept, kept, kept, kept, kept},
         {{1, "ไม่ถึงคอลัมน์ B"}, {2, twoWays}, {3, "ไม่ถึงคอลัมน์ B"}, {4, twoWays}, {5, "เลขประชาชนเกิน 13 หลัก"}}},
        {"decimal commas after a semicolon",
         fileOf({"{1};1234,50", "{2};1.234,50", "{3};1,500", "{4};1500", "{5};1.500", "{6};250.00"}),
         0, 2,
         {kept, kept, kept, u("1500.00"), kept, u("250.00")},
         {{1, "จุลภาคเป็นจุดทศนิยม"}, {2, "จุลภาคเป็นจุดทศนิยม"}, {3, "อ่านได้สองแบบ"}, {5, "อ่านได้สองแบบ"}}},
        {"decimal commas in quotes",
         fileOf({"{1},\"1234,50\"", "{2},\"1.234,50\"", "{3},250.00", "{4},\"2,500\""}),
         0, 2,
         {kept, kept, u("250.00"), kept, kept, kept},
         {{1, "จุลภาคเป็นจุดทศนิยม"}, {2, "จุลภาคเป็นจุดทศนิยม"}, {4, "อ่านได้สองแบบ"}}},
        {"CR alone ends a line",
         fileOf({"{1},100.00", "{2},\"2,000.50\"", "{3},3,000", ""}, "\r"),
         0, 2,
         {u("100.00"), u("2000.50"), kept, kept, kept, kept},
         {{3, cut}}},
        {"UTF-16 with its mark",
         QByteArray(utf16.encode(QString::fromUtf8(fileOf({"{1},\"1,234.50\",นาย ก", "{2},2,500,นาย ข"}, "\r\n")))),
         0, 2,
         {u("1234.50"), kept, kept, kept, kept, kept},
         {{2, cut}}},
        {"satang fields that hold no satang",
         fileOf({"{1},123450,x", "{2},๑๒๓๔๕,x", "{3},abc,x", "{4},12345-6,x", "{5},1e3,x", "{6},12.5,x"}),
         1, 2,
         {u("1234.50"), u("123.45"), kept, kept, kept, kept},
         {{3, "ไม่ใช่จำนวนเงินเป็นสตางค์"}, {4, "ไม่ใช่จำนวนเงินเป็นสตางค์"}, {5, "ไม่ใช่จำนวนเงินเป็นสตางค์"},
          {6, "ไม่ใช่จำนวนเงินเป็นสตางค์"}}},
        {"a cut in a satang layout",
         fileOf({"{1},1,234.50,x", "{2},25,000,x", "{3},250000,x", "{4},000-500,x"}),
         1, 2,
         {kept, kept, u("2500.00"), kept, kept, kept},
         {{1, "เช่น 123450)"}, {2, "ไม่ตรงกับ 3 คอลัมน์"}, {4, "จำนวนเงินติดลบ"}}},
        {"a cut in a layout of text",
         fileOf({"{1},1,234.50,x", "{2},\"1,234.50\",x", "{3},1234,x"}),
         2, 2,
         {kept, u("1234.50"), u("1234.00"), kept, kept, kept},
         {{1, "เช่น \"1,234.50\""}}},
        {"heads led by zeros or of four digits, the first part read", padded, 0, 2,
         {kept, kept, kept, kept, kept, u("1234.00")}, paddedTold},
        {"heads led by zeros or of four digits, the second part read", padded, 0, 3,
         {kept, kept, kept, kept, kept, u("567.00")}, paddedTold},
        {"a zero-led cut beside lines without one",
         fileOf({"{1},000,001,234.50", "{2},250.00", "{3},0,750", "{4},1234,567.00"}),
         0, 2,
         {kept, u("250.00"), kept, u("1234.00"), kept, kept},
         {{1, "000,001,234.50 ไม่อยู่ในเครื่องหมายคำพูด"}, {3, "0,750 ไม่อยู่ในเครื่องหมายคำพูด"}}},
        // A group led by 0 after a number no cut holds is a thousands group.
        {"a group led by 0 after a head of four digits",
         fileOf({"{1},1234,045.50", "{2},250.00", "{3},1500,750.00"}),
         0, 2,
         {kept, u("250.00"), u("1500.00"), kept, kept, kept},
         {{1, "ขึ้นต้นด้วย 0 จึงเป็นหลักพันของจำนวนเงิน"}}},
        {"thousands points before a decimal comma",
         fileOf({"{1},1.500,00", "{2},12.000,00", "{3},250.00", "{4},\"1.500,00\""}),
         0, 2,
         {kept, kept, u("250.00"), kept, kept, kept},
         {{1, "อาจเป็นจำนวนเงินที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม"}, {2, "อาจเป็นจำนวนเงินที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม"},
          {4, "จุลภาคเป็นจุดทศนิยม"}}},
        {"a remark beside lines of an amount alone",
         fileOf({"{1},20,400.00,ลาป่วย 1 วัน", "{2},350.00", "{3},1,200.00"}),
         0, 2,
         {kept, u("350.00"), kept, kept, kept, kept},
         {{1, twoWays}, {3, "เช่น \"1,200.00\""}}},
        {"a blank satang field amid the line",
         fileOf({"{1},,x", "{2},   ,x", "{3},123450,x", "{4},\u00A0,x"}),
         1, 2,
         {kept, kept, u("1234.50"), kept, kept, kept},
         {{1, "ไม่มีเงินนำเข้า"}, {2, "ไม่มีเงินนำเข้า"}, {4, "ไม่มีเงินนำเข้า"}}},
        {"a blank satang field last",
         fileOf({"{1},x,", "{2},x,   ", "{3},x,123450"}),
         3, 3,
         {kept, kept, u("1234.50"), kept, kept, kept},
         {{1, "ไม่มีเงินนำเข้า"}, {2, "ไม่มีเงินนำเข้า"}}},
        {"a cut and a decimal comma after the column read",
         fileOf({"{1},250.00,1,234.50", "{2},300.00,750.00", "{3},400.00,1.500,00"}),
         0, 2,
         {u("250.00"), u("300.00"), u("400.00"), kept, kept, kept},
         {}},
        {"a decimal comma in a column nobody reads",
         fileOf({"{1};250.00;1234,50", "{2};300.00;x", "{3};1,500;y"}),
         0, 2,
         {u("250.00"), u("300.00"), kept, kept, kept, kept},
         {{3, "อ่านได้สองแบบ"}}},
    };
    const ImportLayouts layouts = ImportLayouts::FromText(QByteArray(Layouts));
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TextGrid grid =
            gridOf(writeFile(QStringLiteral("shape.txt"), c.bytes), c.layout > 0 ? layouts : ImportLayouts(), c.layout);
        ASSERT_EQ(grid.layout, c.layout);
        const int first = c.layout > 0 ? 2 : 1;
        for (const bool excel : {false, true}) {
            SCOPED_TRACE(excel ? "through Excel" : "from the grid");
            conn().execute(QStringLiteral("update TB_SALARY set PAY12 = 9"));
            const ColumnImportSource source =
                excel ? this->source(sentToExcel(grid, c.layout), first, static_cast<int>(grid.rows.size()) - 1)
                      : gridSource(grid, first);
            const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P12", c.column}}), source, options());
            for (std::size_t i = 0; i < persons.size(); ++i)
                EXPECT_EQ(at(QStringLiteral("PAY12"), persons[i]), c.pay12[static_cast<qsizetype>(i)]) << Ids[i];
            const std::map<int, QString> listed = listedLines(r, c.layout);
            std::set<int> lines, told;
            for (const auto &[line, reason] : listed)
                lines.insert(line);
            for (const auto &[line, words] : c.told)
                told.insert(line);
            EXPECT_EQ(lines, told);
            // The workbook lists the lines, its own words aside.
            if (excel)
                continue;
            for (const auto &[line, words] : c.told)
                EXPECT_TRUE(listed.count(line) && listed.at(line).contains(u(words)))
                    << line << ": " << (listed.count(line) ? listed.at(line).toStdString() : std::string());
            // A line read two ways is never advised an amount it may not hold,
            // nor any line one the run refuses.
            for (const auto &[line, reason] : listed) {
                EXPECT_FALSE(reason.contains(u("อ่านได้สองแบบ"))
                             && (reason.contains(u("ในเครื่องหมายคำพูด เช่น")) || reason.contains(u("จุดทศนิยม เช่น"))))
                    << reason.toStdString();
                EXPECT_FALSE(reason.contains(u("เช่น -")) || reason.contains(u("เช่น \"-"))) << reason.toStdString();
            }
        }
    }
}

// A workbook "ส่ง Excel" writes holds a listed line's ID as it reads, the
// fields its reason concerns (the cut and every field after it) as the file
// wrote them, marked so that no import reads them as amounts, and the reason
// after the last column; a line shorter than the widest is marked past its
// end, which a run reading there lists from the grid too.
TEST_F(TextShapesTest, TheExcelSendWritesAListedLineAsItsTextAndReason)
{
    if (!pythonHas({QStringLiteral("xlrd")}))
        GTEST_SKIP() << "python3-xlrd missing";
    const TextGrid grid = gridOf(writeFile(QStringLiteral("sent.txt"), fileOf({"{1},1,234.50,x", "{2},250.00,y"})),
                                 ImportLayouts(), 0);
    const QString path = folder.file(QStringLiteral("sent.xls"));
    WriteTextGridWorkbook(path, grid.rows, {}, grid.checks, 1);
    const PythonResult r = runPython(QStringLiteral("import sys, xlrd\n"
                                                    "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                    "for r in range(s.nrows):\n"
                                                    "  for c in range(s.ncols):\n"
                                                    "    x = s.cell(r, c)\n"
                                                    "    if x.ctype: print(r, c, x.ctype, x.value)\n"),
                                     {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed().split(u'\n'),
              (QStringList{u("0 0 1 ") + u(Ids[0]), u("0 1 1 1 (ไม่นำเข้า)"), u("0 2 1 234.50 (ไม่นำเข้า)"),
                           u("0 3 1 x (ไม่นำเข้า)"),
                           u("0 4 1 บรรทัดที่ 1 ของแฟ้ม จำนวนเงิน 1,234.50 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ "
                             "B ถึง C ไม่นำเข้า (ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"1,234.50\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)"),
                           u("1 0 1 ") + u(Ids[1]), u("1 1 2 250.0"), u("1 2 1 y"), u("1 3 1 (ไม่นำเข้า)"),
                           u("1 4 1 บรรทัดที่ 2 ของแฟ้มมี 3 ช่องข้อมูล ไม่ถึงคอลัมน์ D (ถ้านำเข้าคอลัมน์ D เป็นต้นไป บรรทัดนี้ไม่นำเข้า)")}));
}

// A text column read from a field the Excel send marked lists the line, as the
// text page does, and never takes the marked text; the same column of a line
// without a reason takes its text both ways.
TEST_F(TextShapesTest, AMarkedFieldListsItsLineForATextColumnToo)
{
    for (const char *id : Ids)
        person(u(id), u("ก"));
    const TextGrid grid = gridOf(writeFile(QStringLiteral("names.txt"), fileOf({"{1},1,234.50,นาย ก", "{2},250.00,นาย ข"})),
                                 ImportLayouts(), 0);
    const QStringList name{QStringLiteral("NAME")};
    const RunOutcome fromGrid = runGrid(grid, 0, pairs({{"T2", 3}}), name, false);
    EXPECT_EQ(fromGrid.listedLines(), std::set<int>{1});
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where PID = ?"), {u(Ids[1])}), u("นาย ข"));
    expectSameThroughExcel(grid, 0, pairs({{"T2", 3}}), name, fromGrid);
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where PID = ?"), {u(Ids[0])}), u("9"));
}

// A line whose reason covers it whole has its ID marked too by the Excel send;
// read back, the run and the ID check list its row for the mark under the ID
// before it, never as an ID too long or no one's.
TEST_F(TextShapesTest, AWholeLineMarkListsItsRowForTheMarkNotForItsId)
{
    std::vector<std::int64_t> persons;
    for (const char *id : Ids)
        persons.push_back(person(u(id), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}}));
    struct MarkedCase
    {
        const char *name;
        QByteArray bytes;
        int layout;
        int line;   // of the file, its whole line marked
        int person; // whose ID the line holds, from 1
    };
    const MarkedCase cases[] = {
        {"more fields than the satang layout's", fileOf({"{1},123450,x", "{2},25,000,x"}), 1, 2, 2},
        {"fewer fields than the satang layout's", fileOf({"{1},123450,x", "{3},250000"}), 1, 2, 3},
        {"more fields than the text layout's", fileOf({"{4},1,234.50,x", "{1},250.00,x"}), 2, 1, 4},
    };
    const ImportLayouts layouts = ImportLayouts::FromText(QByteArray(Layouts));
    for (const MarkedCase &c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QStringLiteral("update TB_SALARY set PAY12 = 9"));
        const TextGrid grid = gridOf(writeFile(QStringLiteral("marked.txt"), c.bytes), layouts, c.layout);
        ASSERT_EQ(grid.layout, c.layout);
        const QString id = u(Ids[c.person - 1]);
        const QString reason = u("คอลัมน์ A มีข้อความ \"") + id + u(" (ไม่นำเข้า)\" ที่ทำเครื่องหมายไว้ว่าไม่นำเข้า ไม่นำเข้า");
        const int sheetRow = c.line + 1;
        const ColumnImportSource sent = source(sentToExcel(grid, c.layout), 2, static_cast<int>(grid.rows.size()) - 1);
        const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P12", 2}}), sent, options());
        EXPECT_EQ(r.lines.mid(2), QStringList{QString::number(sheetRow) + u'|' + id + u("| ") + reason});
        EXPECT_EQ(at(QStringLiteral("PAY12"), persons[static_cast<std::size_t>(c.person - 1)]), u("9.00"));
        const QStringList checked = CheckSheetIds(conn(), sent);
        EXPECT_TRUE(checked.contains(QString::number(sheetRow) + u'|' + id + u'|' + reason)) << checked.join(u'\n').toStdString();
        EXPECT_TRUE(checked.filter(u("ไม่มีในแฟ้มข้อมูลในโปรแกรม")).isEmpty()) << checked.join(u'\n').toStdString();
        EXPECT_TRUE(checked.filter(id + u("|ไม่มีใน Excel")).isEmpty()) << checked.join(u'\n').toStdString();
    }
}

// A field of a generated line and the amount it was written for; none for a
// blank field or "-", which leave the column as it is.
struct Written
{
    Written() = default;
    Written(QString written, std::optional<Currency> meant, std::shared_ptr<Written> following = {})
        : text(std::move(written)), amount(meant), next(std::move(following))
    {
    }

    QString text;
    std::optional<Currency> amount;
    // A field that follows it as written, its comma a separator: "1234,567.00"
    // is the two numbers 1234 and 567.00.
    std::shared_ptr<Written> next;

    // The amount as a sheet's cell formatted with two decimals saves it.
    Written withDecimals(bool decimals) const
    {
        return decimals ? Written{QString::fromStdString(amount->toString(2)), amount} : *this;
    }
};

QString thaiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(0x0E50 + (c.unicode() - u'0'));
    return out;
}

QString grouped(const QString &whole)
{
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += u',';
        out += whole[i];
    }
    return out;
}

// The whole baht padded with zeros to whole groups of three, as a
// fixed-width export writes them, grouped: "000,001,234" for "1234".
QString zeroPadded(const QString &whole, int groups)
{
    return grouped(whole.rightJustified(std::max<qsizetype>(groups * 3, (whole.size() + 2) / 3 * 3), u'0'));
}

// An amount in one of the shapes files hold: plain, whole (a sheet's whole
// baht of General format: a deduction of 50 to 2,000, a salary of four or
// five digits), one decimal,
// grouped with or without quotes, Thai digits, blanks and tabs around, signs
// before and after, parentheses, a unit after it, a decimal comma (only where
// the separator is no comma or the field is quoted), a decimal too many; and
// unquoted in any file: zeros padding grouped thousands, a head of zero, only
// the last thousands grouped (a head of four digits for millions, which no
// written amount groups so: two numbers, the first its second field), thousands
// points before a decimal comma.
Written generatedAmount(QRandomGenerator &random, QChar separator, int forced = -1)
{
    const int shape = forced >= 0 ? forced : static_cast<int>(random.bounded(22));
    if (shape == 0)
        return {random.bounded(2) ? QString() : u("-"), std::nullopt};
    std::int64_t satang = forced >= 0          ? random.bounded(100000, 250000000)
                          : random.bounded(6) == 0 ? random.bounded(1000)
                                                   : random.bounded(1, 250000000);
    if (shape >= 20)
        satang = (shape == 20 ? random.bounded(100, 2001) : random.bounded(1000, 100000)) * std::int64_t{100};
    if (random.bounded(4) == 0)
        satang -= satang % 100;
    const QString whole = QString::number(satang / 100);
    const QString cents = QString::number(satang % 100).rightJustified(2, u'0');
    QString text = whole + u'.' + cents;
    bool negative = false;
    const bool commaSeparator = separator == u',';
    switch (shape) {
    case 1: if (satang % 100 == 0) text = whole; break;
    case 2: if (satang % 10 == 0) text = whole + u'.' + cents.left(1); break;
    case 3: text = grouped(whole) + u'.' + cents; break;
    case 4: text = u'"' + grouped(whole) + (satang % 100 ? u'.' + cents : QString()) + u'"'; break;
    case 5: text = thaiDigits(random.bounded(2) ? grouped(whole) + u'.' + cents : text); break;
    case 6: text = QString(static_cast<int>(random.bounded(1, 30)), random.bounded(2) ? u' ' : u'\t') + text; break;
    case 7: text = spaces(static_cast<int>(random.bounded(20))) + grouped(whole) + u'.' + cents + spaces(static_cast<int>(random.bounded(3))); break;
    case 8: text = u'-' + text; negative = true; break;
    case 9: text = text + u'-'; negative = true; break;
    case 10: text = u'(' + grouped(whole) + u'.' + cents + u')'; negative = true; break;
    case 11: text = text + (random.bounded(2) ? u(" บาท") : u("THB")); break;
    case 12: {
        QString comma = (random.bounded(2) ? grouped(whole).replace(u',', u'.') : whole) + u',' + cents;
        text = commaSeparator ? u'"' + comma + u'"' : comma;
        break;
    }
    case 13: text = text + QString::number(random.bounded(1, 10)); break;
    case 14: text = u(" \"") + grouped(whole) + u'.' + cents + u'"'; break;
    case 16: text = zeroPadded(whole, 3) + u'.' + cents; break;
    case 17:
        text = u("0,") + zeroPadded(whole, 1) + u'.' + cents;
        if (random.bounded(2))
            text = thaiDigits(text);
        if (random.bounded(3) == 0) {
            text = u'-' + text;
            negative = true;
        }
        break;
    case 18:
        if (whole.size() > 6) {
            // As written: the thousands before the comma, then the rest.
            const Written rest{whole.right(3) + u'.' + cents, Currency::fromRaw((satang % 100000) * (Currency::Scale / 100))};
            return {whole.chopped(3), Currency::baht(whole.chopped(3).toLongLong()),
                    std::make_shared<Written>(rest)};
        }
        if (whole.size() > 3)
            text = whole.chopped(3) + u',' + whole.right(3) + u'.' + cents;
        break;
    case 20:
    case 21: text = whole; break;
    case 19: {
        // Below a thousand no point tells the decimal comma: quoted where the
        // comma separates, as case 12.
        const QString comma = grouped(whole).replace(u',', u'.') + u',' + cents;
        text = commaSeparator && whole.size() <= 3 ? u'"' + comma + u'"' : comma;
        break;
    }
    default: break;
    }
    const Currency amount = Currency::fromRaw(satang * (Currency::Scale / 100));
    return {text, negative ? -amount : amount};
}

// Each person's amounts of a run's rows by his ID.
std::map<std::int64_t, QStringList> byPerson(const RunOutcome &outcome)
{
    std::map<std::int64_t, QStringList> out;
    for (const QString &row : outcome.amounts) {
        const QStringList cells = row.split(u'|');
        out[cells.first().toLongLong()] = cells.mid(1);
    }
    return out;
}

// The shapes of an amount of a thousand or more that write its thousands
// with an unquoted comma: grouped, in Thai digits, after blanks, in
// parentheses, padded with zeros, after a head of zero, only the last
// thousands grouped.
const int CutShapes[] = {3, 5, 7, 10, 16, 17, 18};

// A generated file: its separator, the amount columns read (B on), its
// lines, each ID line's person and fields as written, and the lines like the
// file's others, which never are listed where they hold an amount.
struct GeneratedFile
{
    QChar separator = u',';
    int amounts = 1;
    QStringList lines;
    std::map<int, std::pair<int, std::vector<Written>>> byLine; // line → person, fields
    std::set<int> alike;
};

// A number of a sheet in General format: whole baht of low to high, or with
// one or two decimals now and then.
Written generalNumber(QRandomGenerator &random, int low, int high, int satangEvery)
{
    const std::int64_t baht = random.bounded(low, high);
    if (satangEvery == 0 || random.bounded(satangEvery) != 0)
        return {QString::number(baht), Currency::baht(baht)};
    const bool one = random.bounded(2) == 0;
    const int cents = one ? static_cast<int>(random.bounded(1, 10)) * 10 : static_cast<int>(random.bounded(1, 100));
    const QString text = QString::number(baht) + u'.'
                         + (one ? QString::number(cents / 10) : QString::number(cents).rightJustified(2, u'0'));
    return {text, Currency::fromRaw((baht * 100 + cents) * (Currency::Scale / 100))};
}

// Two decimals, the thousands grouped: "1,234.50".
QString groupedDecimals(const Currency &amount)
{
    const QString plain = QString::fromStdString(amount.toString(2));
    return grouped(plain.chopped(3)) + plain.right(3);
}

// The sheets officers save, designed: (0) General format, satang on some
// deductions; (1) whole baht with one odd line (a blank cell kept as a field,
// a closing separator, a remark, a short line, a zero, a four-digit deduction
// among deductions of three); (2) remarks holding a comma, quoted by the sheet
// or not; (3) tab or ";" with thousands commas inside the fields; (4) quoted
// amounts with one typed by hand, its commas unquoted; (5) lines one amount
// short whose cut parts have their columns' shapes: whole salaries before
// satang deductions, whole baht before four-digit deductions, a salary whose
// thousands group is led by 0.
GeneratedFile designedFile(QRandomGenerator &random, const QStringList &ids, int design)
{
    GeneratedFile file;
    const int persons = static_cast<int>(ids.size());
    const bool threeOnly = design == 1 && random.bounded(2) == 0;
    file.separator = design == 3 ? (random.bounded(2) ? u'\t' : u';') : u',';
    file.amounts = design == 5 ? 3 : threeOnly ? 2 : static_cast<int>(random.bounded(2, 4));
    const int odd = static_cast<int>(random.bounded(persons));
    const int oddKind = static_cast<int>(random.bounded(6));
    const int shortKind = static_cast<int>(random.bounded(3));
    for (int p = 0; p < persons; ++p) {
        std::vector<Written> fields;
        bool alike = true;
        for (int k = 0; k < file.amounts; ++k) {
            Written w;
            if (k == 0 && design == 5 && shortKind == 0)
                w = generalNumber(random, 1000, 100000, 0);
            else if (k == 0)
                w = generalNumber(random, 1000, 100000, design == 3 || design == 4 ? 1 : 0);
            else if (design == 5)
                w = shortKind == 0 ? generalNumber(random, 50, 3000, 1) : generalNumber(random, 1000, 10000, 0);
            else if (design == 3 || design == 4)
                w = generalNumber(random, 100, 2001, 1);
            else
                w = generalNumber(random, 100, threeOnly ? 1000 : 2001, design == 0 ? 3 : 0);
            if (design == 0 && random.bounded(12) == 0)
                w = {QString(), std::nullopt};
            if (design == 3 || design == 4) {
                // Two decimals, as a sheet's money cells save them.
                w.text = groupedDecimals(*w.amount);
                if (design == 4 && w.text.contains(u','))
                    w.text = u'"' + w.text + u'"';
            }
            if (design == 5 && shortKind == 0 && k > 0)
                w.text = QString::fromStdString(w.amount->toString(2));
            fields.push_back(w);
        }
        if (design == 1 && p == odd) {
            alike = false;
            switch (oddKind) {
            case 0: fields[1] = {QString(), std::nullopt}; break;
            case 1: break; // a closing separator, added below
            case 2: break; // a remark, added below
            case 3: fields.back() = {QString(), std::nullopt}; break;
            case 4: fields[1] = {u("0"), Currency()}; break;
            default: {
                const std::int64_t baht = random.bounded(1000, 10000);
                fields[1] = {QString::number(baht), Currency::baht(baht)};
            }
            }
        }
        if (design == 4 && p == odd) {
            // Typed by hand: one amount of a thousand or more, its commas bare.
            const std::int64_t baht = random.bounded(1000, 100000);
            fields[0] = {groupedDecimals(Currency::baht(baht)), Currency::baht(baht)};
            alike = false;
        }
        if (design == 5 && random.bounded(8) == 0) {
            // One amount short: the salary written with its thousands comma.
            std::int64_t baht = random.bounded(10000, 100000);
            if (shortKind == 2)
                baht -= baht % 1000 - random.bounded(100);
            fields[0] = {grouped(QString::number(baht)) + (shortKind == 0 ? u(".00") : QString()), Currency::baht(baht)};
            fields.back() = {QString(), std::nullopt};
            alike = false;
        }
        QString line = ids[p];
        for (qsizetype k = 0; k < static_cast<qsizetype>(fields.size()); ++k)
            if (!(k + 1 == static_cast<qsizetype>(fields.size()) && !fields[k].amount && design == 5 && !alike)
                && !(design == 1 && p == odd && oddKind == 3 && k + 1 == static_cast<qsizetype>(fields.size())))
                line += file.separator + fields[k].text;
        if (design == 1 && p == odd && oddKind == 1)
            line += file.separator;
        if ((design == 1 && p == odd && oddKind == 2) || (design == 2 && random.bounded(3) == 0))
            line += file.separator + (design == 2 && random.bounded(2) ? u("\"ลาป่วย, 2 วัน\"") : u("ลาป่วย, 2 วัน"));
        file.lines << line;
        file.byLine[static_cast<int>(file.lines.size())] = {p, fields};
        if (alike)
            file.alike.insert(static_cast<int>(file.lines.size()));
    }
    return file;
}

// Seeded files of IDs and amounts in random shapes and separators, with
// titles, blank lines, lone IDs and lines one amount short (one of their
// amounts in each cut shape in turn, so that a cut may bring the line to the
// file's count) among them, run into PAY6 to PAY9 from the grid and through
// the workbook "ส่ง Excel" writes: every amount written is the whole amount
// written for that column on that person's line, every line not written is
// listed, a listed line writes nothing, and the workbook read back writes the
// same amounts and lists the same lines as the grid.  A file saved from a
// sheet (each column of plain digits in one format, whole baht or two
// decimals, blank cells among them) has no line listed, whole baht beside
// each other too.  Many seeds, each a stream of files.
TEST_F(TextShapesTest, GeneratedFilesWriteWholeAmountsOrListTheirLines)
{
    constexpr int Persons = 40;
    const QStringList columns{QStringLiteral("PAY6"), QStringLiteral("PAY7"), QStringLiteral("PAY8"), QStringLiteral("PAY9")};
    std::vector<std::int64_t> persons;
    QStringList ids;
    for (int i = 0; i < Persons; ++i) {
        ids << QStringLiteral("31001100001%1").arg(i, 2, 10, QChar(u'0'));
        persons.push_back(person(ids.last(), u("ก")));
    }
    // Runs a file from the grid and through Excel, holding every line to the
    // whole amounts it was written with or to being listed, and a line like
    // the others to being written; the lines written and listed.
    const auto check = [&](const GeneratedFile &generated) {
        int written = 0, listed = 0;
        const TextGrid grid = SplitTextLines(generated.lines, generated.separator, ImportLayouts(), 0);
        std::vector<ImportPair> paired;
        for (int k = 0; k < generated.amounts; ++k)
            paired.push_back({QStringLiteral("P%1").arg(6 + k), QString(), k + 2});
        const RunOutcome fromGrid = runGrid(grid, 0, paired, columns, false);
        const std::map<std::int64_t, QStringList> stored = byPerson(fromGrid);
        for (const auto &[line, written_] : generated.byLine) {
            const auto &[p, fields] = written_;
            const bool told = fromGrid.listed.count(line) > 0;
            const QString text = generated.lines[line - 1];
            for (int k = 0; k < generated.amounts; ++k) {
                const std::optional<Currency> &amount = fields[static_cast<std::size_t>(k)].amount;
                const QString expected = told || !amount ? u("9.00") : QString::fromStdString(amount->toString(2));
                EXPECT_EQ(stored.at(persons[static_cast<std::size_t>(p)]).value(k), expected)
                    << "line " << line << " \"" << text.toStdString() << "\" column " << k + 2
                    << (told ? " listed: " + fromGrid.listed.at(line).toStdString() : std::string());
            }
            // A line like the file's others means one thing as written; a
            // line of blank cells alone has nothing to write.
            if (generated.alike.count(line)
                && std::any_of(fields.begin(), fields.end(), [](const Written &w) { return w.amount.has_value(); })) {
                EXPECT_FALSE(told) << "line " << line << " \"" << text.toStdString()
                                   << "\" listed: " << fromGrid.listed.at(line).toStdString();
            }
            ++(told ? listed : written);
        }
        expectSameThroughExcel(grid, 0, paired, columns, fromGrid);
        return std::make_pair(written, listed);
    };
    for (const quint32 seed : {98u, 1u, 2u, 3u, 5u, 8u, 13u, 21u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        int linesWritten = 0, linesListed = 0, sheetLines = 0, shortLines = 0;
        std::size_t cutShape = 0;
        for (int file = 0; file < 60; ++file) {
            SCOPED_TRACE(file);
            const QChar separator = QStringLiteral(",,,;|").at(static_cast<qsizetype>(random.bounded(5)));
            const int amounts = static_cast<int>(random.bounded(1, 5));
            // A sheet's columns: whole baht (a salary or a deduction) or two decimals.
            const bool sheet = random.bounded(3) == 0;
            std::vector<int> formats;
            for (int k = 0; k < amounts; ++k)
                formats.push_back(static_cast<int>(random.bounded(3)));
            QStringList lines;
            std::map<int, std::pair<int, std::vector<Written>>> byLine; // line → person, fields
            std::vector<int> order(Persons);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), std::mt19937(random.generate()));
            for (const int p : order) {
                if (random.bounded(12) == 0)
                    lines << (random.bounded(2) ? u("รายการหักเงิน") : (random.bounded(2) ? QString() : ids[(p + 1) % Persons]));
                std::vector<Written> fields;
                QString line = random.bounded(8) == 0 ? u("  ") + ids[p].left(1) + QLatin1Char('-') + ids[p].mid(1) : ids[p];
                // Now and then a line one amount short, one of its amounts cut.
                const bool oneShort = !sheet && amounts > 1 && random.bounded(5) == 0;
                const int cut = oneShort ? static_cast<int>(random.bounded(amounts - 1)) : -1;
                for (int k = 0; k < amounts - (oneShort ? 1 : 0); ++k) {
                    if (sheet)
                        fields.push_back(random.bounded(10) == 0 ? Written{random.bounded(2) ? QString() : u("-"), std::nullopt}
                                                                 : generatedAmount(random, separator, 20 + formats[k] % 2)
                                                                       .withDecimals(formats[k] == 2));
                    else
                        fields.push_back(generatedAmount(random, separator,
                                                         k == cut ? CutShapes[cutShape++ % std::size(CutShapes)] : -1));
                    line += separator + fields.back().text;
                    if (const std::shared_ptr<Written> next = fields.back().next) {
                        fields.push_back(*next);
                        line += separator + next->text;
                    }
                }
                if (oneShort) {
                    fields.push_back({QString(), std::nullopt});
                    ++shortLines;
                }
                lines << line;
                byLine[static_cast<int>(lines.size())] = {p, fields};
            }
            GeneratedFile generated{separator, amounts, lines, byLine, {}};
            if (sheet)
                for (const auto &[line, written] : byLine)
                    generated.alike.insert(line);
            const std::pair<int, int> counted = check(generated);
            linesWritten += counted.first;
            linesListed += counted.second;
            if (sheet)
                sheetLines += static_cast<int>(generated.alike.size());
        }
        // The designed sheets, a stream of each.
        for (int file = 0; file < 24; ++file) {
            SCOPED_TRACE(file);
            const int design = file % 6;
            SCOPED_TRACE(design);
            check(designedFile(random, ids, design));
        }
        // Plainly written lines are written: the check is not met by listing all.
        EXPECT_GT(linesWritten, 600);
        EXPECT_GT(linesListed, 300);
        EXPECT_GT(sheetLines, 400);
        EXPECT_GT(shortLines, 50);
    }
}

} // namespace
