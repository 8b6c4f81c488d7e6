/*
 * Checks how TExcel reads workbooks that other programs made. Two Python scripts, held as strings,
 * write an .xls and an .xlsx with nearly the same cells; the ReadFromPeer fixture runs one of them
 * and opens the result for tests of sheet names, texts, numbers, dates and row counts. Three more
 * tests stand outside the fixture: one opens .xls content under an .xlsx name, one makes opening
 * fail over a workbook already held, and one builds packages by hand around a damaged sheet part.
 * Through TExcel, sheets, columns and rows count from 1.
 */
#include "PythonTool.h"
#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/ThaiDate.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookError.h"

#include <QDate>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// The literals here hold UTF-8 bytes; reading them as Latin-1 would turn each Thai letter into
// three wrong characters.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The same cells through both writers.  xlwt and openpyxl store no result for a
// formula, so the scripts put one in afterwards, as Excel would have left it.
const char *XlwtScript = R"PY(
import sys, struct, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet(u'ข้อมูล')
row1 = [u'เลขประจำตัว', u'  abc  ', u'1,234.56', u'-', u'1-2', u'15/7/2567', 15072567, u'01011800', True]
for c, v in enumerate(row1):
    ws.write(0, c, v)
ws.write(1, 0, 3100500123456)
ws.write(1, 1, 1250.5)
ws.write(1, 2, datetime.date(2024, 7, 15), xlwt.easyxf(num_format_str='D/M/YYYY'))
ws.write(1, 3, xlwt.Formula('B2*2'))
ws.write(1, 4, 0.1 + 0.2)
ws.write(1, 5, -42)
ws.write(1, 6, 1e20)
ws.write(1, 8, xlwt.Formula('B2+1'))
ws.write(4, 0, u'last')
ws2 = wb.add_sheet('Sheet2')
ws2.write(2, 1, 'x')
ws2.write(3, 1, 'y')
wb.save(sys.argv[1])
data = bytearray(open(sys.argv[1], 'rb').read())
pos = 0
while True:
    pos = data.find(b'\x06\x00', pos)
    if pos < 0:
        sys.exit('formula record not found')
    size, row, col = struct.unpack_from('<HHH', data, pos + 2)
    if row == 1 and col == 3 and 20 <= size < 100:
        data[pos + 10:pos + 18] = struct.pack('<d', 2501.0)
        break
    pos += 1
open(sys.argv[1], 'wb').write(bytes(data))
)PY";

const char *OpenpyxlScript = R"PY(
import sys, datetime, zipfile, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = u'ข้อมูล'
row1 = [u'เลขประจำตัว', u'  abc  ', u'1,234.56', u'-', u'1-2', u'15/7/2567', 15072567, u'01011800', True]
for c, v in enumerate(row1):
    ws.cell(row=1, column=c + 1, value=v)
ws['A2'] = 3100500123456
ws['B2'] = 1250.5
ws['C2'] = datetime.date(2024, 7, 15)
ws['C2'].number_format = 'd/m/yyyy'
ws['D2'] = '=B2*2'
ws['E2'] = 0.1 + 0.2
ws['F2'] = -42
ws['G2'] = 1e20
ws['H2'] = '=A1&"x"'
ws['I2'] = '=B2+1'
ws['A5'] = u'last'
ws2 = wb.create_sheet('Sheet2')
ws2['B3'] = 'x'
ws2['B4'] = 'y'
wb.create_sheet(u'สรุป')
wb.save(sys.argv[1])
zin = zipfile.ZipFile(sys.argv[1])
parts = {n: zin.read(n) for n in zin.namelist()}
zin.close()
sheet = parts['xl/worksheets/sheet1.xml'].decode('utf-8')
sheet = sheet.replace('<f>B2*2</f><v></v>', '<f>B2*2</f><v>2501</v>')
sheet = sheet.replace('<c r="H2"><f>A1&amp;"x"</f><v></v>',
                      '<c r="H2" t="str"><f>A1&amp;"x"</f><v>\u0e40\u0e25\u0e02x</v>')
parts['xl/worksheets/sheet1.xml'] = sheet.encode('utf-8')
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as zout:
    for n, d in parts.items():
        zout.writestr(n, d)
)PY";

// One program that writes workbooks, and what its file should look like once opened.
struct Source
{
    // Ends the name of each test made from this entry, so it must keep to letters, digits and
    // underscores.
    const char *name;
    const char *script;
    // The module the script imports; when Python lacks it, the tests of this entry are skipped,
    // not failed.
    const char *module;
    const char *file;
    TFileFormat format;
    // The openpyxl script adds an empty third sheet, so the two entries differ here: 2 against 3.
    int sheets;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; without it a failure
// would print the struct's raw bytes.
void PrintTo(const Source &s, std::ostream *os)
{
    *os << s.name;
}

// Gives each test a freshly written file, already open in excel, so a test may change the selected
// sheet without touching the next one.
class ReadFromPeer : public ::testing::TestWithParam<Source>
{
protected:
    // Both the skip and a failed ASSERT leave SetUp early, and GoogleTest then does not run the
    // test body, so no test meets an excel without its file.
    void SetUp() override
    {
        const Source &s = GetParam();
        if (!pythonHas({QString::fromLatin1(s.module)}))
            GTEST_SKIP() << s.module << " is not installed for /usr/bin/python3";
        path = folder.file(QString::fromLatin1(s.file));
        const PythonResult r = runPython(QString::fromUtf8(s.script), {path});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        excel.Connect(true);
        excel.Open(path);
    }

    // Declared before excel because members are destroyed in reverse order: the workbook object
    // goes first, the folder last.
    TempFolder folder;
    QString path;
    TExcel excel;
};

TEST_P(ReadFromPeer, SheetsAndFormat)
{
    EXPECT_EQ(excel.SheetCount(), GetParam().sheets);
    EXPECT_EQ(excel.SheetName(1), u("ข้อมูล"));
    EXPECT_EQ(excel.SheetName(2), u("Sheet2"));
    // Numbers just outside 1..SheetCount() give an empty name and no error. QString's == treats
    // null and empty alike, so this does not tell which of the two comes back.
    EXPECT_EQ(excel.SheetName(0), QString());
    EXPECT_EQ(excel.SheetName(excel.SheetCount() + 1), QString());
    EXPECT_EQ(excel.ActiveSheetName(), u("ข้อมูล"));
    EXPECT_EQ(excel.FileFormat(), GetParam().format);
    EXPECT_EQ(excel.FileName(), path);
}

TEST_P(ReadFromPeer, CellTexts)
{
    // Column first, then row, both from 1, which is the reverse of xlwt's write(row, column) from
    // 0: {4, 2} is D2, written there as (1, 3).
    struct Case
    {
        int col, row;
        const char *text;
    };
    // 0.1 + 0.2 is stored as 0.30000000000000004, so "0.3" shows that the text is rounded to fewer
    // digits than the double holds. The entries with a 0 and the one at column 300, row 70000 lie
    // outside the sheet or its used cells, and must give an empty text instead of failing.
    const Case cases[] = {
        {1, 1, "เลขประจำตัว"},
        {2, 1, "abc"}, // blanks around are dropped
        {3, 1, "1,234.56"},
        {7, 1, "15072567"},
        {9, 1, "TRUE"},
        {1, 2, "3100500123456"}, // a citizen id keeps all its digits
        {2, 2, "1250.5"},
        {3, 2, "15/7/2024"},
        {4, 2, "2501"}, // the formula's cached result
        {5, 2, "0.3"},
        {6, 2, "-42"},
        {7, 2, "1E20"},
        {9, 2, ""}, // a formula saved without a result
        {1, 3, ""},
        {1, 5, "last"},
        {0, 1, ""},
        {1, 0, ""},
        {300, 70000, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(excel.CellText(c.col, c.row), u(c.text)) << c.col << "," << c.row;
    // H2 is written by the openpyxl script alone; the .xls has no cell there.
    if (GetParam().format == ftDefault) {
        EXPECT_EQ(excel.CellText(8, 2), u("เลขx")); // a formula's text result
    }
}

TEST_P(ReadFromPeer, NumbersAndDates)
{
    // Raw Currency counts ten-thousandths: 1,234.56 is 12345600. The grouping comma in the text is
    // accepted, and CellInteger cuts the fraction, since rounding would give 1235.
    EXPECT_EQ(excel.CellMoney(3, 1), Currency::fromRaw(12345600));
    EXPECT_EQ(excel.CellInteger(3, 1), 1234);
    EXPECT_EQ(excel.CellMoney(4, 1), Currency{});
    EXPECT_EQ(excel.CellInteger(4, 1), 0);
    EXPECT_EQ(excel.CellMoney(5, 1), Currency{}); // "1-2" gives 0, the import goes on
    EXPECT_EQ(excel.CellInteger(5, 1), 0);
    EXPECT_EQ(excel.CellMoney(2, 2), Currency::fromRaw(12505000));
    EXPECT_EQ(excel.CellInteger(2, 2), 1250);
    EXPECT_EQ(excel.CellMoney(4, 2), Currency::baht(2501));

    const TDateTime july15 = DateTimeOf(QDate(2024, 7, 15));
    EXPECT_EQ(excel.CellDate(3, 2), july15); // a date cell
    // Text years are in the Buddhist era, 543 ahead: 2567 becomes 2024.
    EXPECT_EQ(excel.CellDate(6, 1), july15); // "15/7/2567"
    // The digits are split as day 15, month 07, year 2567, although the cell holds a plain number
    // and not a text.
    EXPECT_EQ(excel.CellDate(7, 1), july15); // 15072567 as a number
    EXPECT_EQ(excel.CellDate(8, 1), 0.0);    // 01011800: 30 December 1899
}

// Rows are counted from the first used one to the last, with gaps included: the first sheet has
// rows 1, 2 and 5 and gives 5, while Sheet2 starts at row 3 and gives 2. The count is therefore
// not the number of the last row, and CellText still takes the sheet's own numbering.
TEST_P(ReadFromPeer, RowCountIsTheUsedRange)
{
    EXPECT_EQ(excel.RowCount(), 5);
    excel.SelectSheet(2);
    EXPECT_EQ(excel.ActiveSheetName(), u("Sheet2"));
    EXPECT_EQ(excel.RowCount(), 2); // rows 3 and 4
    EXPECT_EQ(excel.CellText(2, 3), u("x"));
    // Neither file has a seventh sheet; the selection stays where it was.
    excel.SelectSheet(7);
    EXPECT_EQ(excel.ActiveSheetName(), u("Sheet2"));
}

// The lambda replaces the default numbering, so a failure reads as CellTexts/xlwt and not
// CellTexts/0.
INSTANTIATE_TEST_SUITE_P(Peers, ReadFromPeer,
                         ::testing::Values(Source{"xlwt", XlwtScript, "xlwt", "peer.xls", ftExcel972003, 2},
                                           Source{"openpyxl", OpenpyxlScript, "openpyxl", "peer.xlsx", ftDefault, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// The content decides, not the name.
TEST(ReadWorkbook, FormatIsToldBySignature)
{
    if (!pythonHas({QStringLiteral("xlwt")}))
        GTEST_SKIP() << "xlwt is not installed for /usr/bin/python3";
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("named.xlsx"));
    ASSERT_EQ(runPython(QString::fromUtf8(XlwtScript), {path}).exitCode, 0);
    TExcel excel;
    excel.Connect(true);
    excel.Open(path);
    EXPECT_EQ(excel.FileFormat(), ftExcel972003);
    EXPECT_EQ(excel.CellText(1, 2), u("3100500123456"));
}

// Tries two ways to fail, a file with CSV text under an .xls name and a file that does not exist,
// each over a workbook that already holds a cell.
TEST(ReadWorkbook, UnreadableFileNamesItselfAndKeepsTheWorkbook)
{
    TempFolder folder;
    const QString path = folder.file(u("ไม่ใช่.xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name,amount\r\nก,1\r\n");
    f.close();

    TExcel excel;
    excel.Connect(true);
    excel.NewWorkbook();
    excel.SetCellText(1, 1, u("เดิม"));
    for (const QString &name : {path, folder.file(QStringLiteral("missing.xlsx"))}) {
        try {
            excel.Open(name);
            // Records the failure without leaving the test, so the second name is tried as well.
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Open from file : (%1) error.").arg(name)));
            EXPECT_TRUE(e.message().contains(u("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + name)) << e.what();
        }
    }
    // The cell and the sheet name survive both failed openings, so Open must not replace the held
    // workbook before the new one has been read.
    EXPECT_EQ(excel.CellText(1, 1), u("เดิม"));
    EXPECT_EQ(excel.SheetName(1), u("Sheet1"));
}

// A sheet whose rows or cells cannot be told apart, or whose value cannot be
// read, refuses the book naming the sheet and the row, in the words the merge's
// editor uses, after the line every failed opening begins with.  So does a
// sheet's part that is not one XML document, however little it holds.
TEST(ReadWorkbook, ADamagedSheetIsNamedWithItsRow)
{
    const QByteArray ns = "http://schemas.openxmlformats.org/";
    // Leaves sheetData open after a good row 1, so the rows under test follow a row that was read.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + ns
        + "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const QByteArray tail = "</sheetData></worksheet>";
    const auto rowsOf = [&](const QByteArray &rows) { return head + rows + tail; };
    // Each sheet part comes with the end of the message it must cause. Index 9 in D6 points to a
    // shared string, but the package built below lists no strings part. Where the XML itself
    // breaks, the message gives the last row begun: the part cut inside row 9 says 9, and a second
    // root element after a finished sheet says 1, since its row 2 is not reached. With no row
    // begun it says "before the first row".
    const std::pair<QByteArray, const char *> cases[] = {
        {rowsOf("<row r=\"3\"><c r=\"A3\"><v>1</v></c></row><row r=\"3\"/>"), "มีบรรทัดที่ 3 ซ้ำหรืออยู่ผิดลำดับ"},
        {rowsOf("<row r=\"5x\"/>"), "มีเลขบรรทัด \"5x\" ซึ่งอ่านไม่ได้"},
        {rowsOf("<row r=\"4\"><c r=\"A4\"><v>1</v></c><c r=\"B7\"><v>1</v></c></row>"), "บรรทัดที่ 4 มีช่อง B7 ซึ่งเป็นช่องของบรรทัดที่ 7"},
        {rowsOf("<row r=\"4\"><c r=\"b4\"><v>1</v></c></row>"), "บรรทัดที่ 4 มีช่องที่อ้างอิงเป็น \"b4\" ซึ่งอ่านไม่ได้"},
        {rowsOf("<row r=\"5\"><c r=\"C5\"><v>1,5</v></c></row>"), "บรรทัดที่ 5 ช่อง C5 มีค่า \"1,5\" ซึ่งอ่านไม่ได้"},
        {rowsOf("<row r=\"6\"><c r=\"D6\" t=\"s\"><v>9</v></c></row>"), "บรรทัดที่ 6 ช่อง D6 มีค่า \"9\" ซึ่งอ่านไม่ได้"},
        {rowsOf("<row r=\"8\"><c r=\"A8\"><v>1</v></c></row><row r=\"9\"><c r=\"A9\"><v>1</v"), "มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 9"},
        {"", "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก"},
        {"not a sheet at all", "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- no element -->", "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก"},
        {rowsOf("") + "<worksheet><sheetData><row r=\"2\"><c r=\"A2\"><v>1</v></c></row>" + tail, "มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 1"},
    };
    TempFolder folder;
    for (const auto &[part, why] : cases) {
        // The loop runs many cases through the same lines, so a failure carries the expected words
        // and the last 60 bytes of the part.
        SCOPED_TRACE(std::string(why) + " <- " + part.right(60).toStdString());
        const QString path = folder.file(u("damaged.xlsx"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first sheet is sound and the damaged part belongs to the second, so the message must
        // follow the reader to the right sheet name instead of naming the first.
        f.write(wbfixture::zipParts(
            {{"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + ns
                                     + "spreadsheetml/2006/main\" xmlns:r=\"" + ns
                                     + "officeDocument/2006/relationships\"><sheets><sheet name=\"Data\" sheetId=\"1\" "
                                       "r:id=\"rId1\"/><sheet name=\"ค่าจ้าง\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + ns + "package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"" + ns + "officeDocument/2006/relationships/worksheet\" "
                  "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + ns
                  + "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
             {"xl/worksheets/sheet1.xml", head + tail},
             {"xl/worksheets/sheet2.xml", part}}));
        // Closing writes out what QFile still buffers; Open reads the file by its path.
        f.close();
        TExcel excel;
        excel.Connect(true);
        try {
            excel.Open(path);
            ADD_FAILURE() << "opened";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Open from file : (%1) error.").arg(path))) << e.what();
            EXPECT_TRUE(e.message().contains(u("แฟ้มเสียหาย: แผ่นงาน \"ค่าจ้าง\" ") + u(why))) << e.what();
        }
    }
}

} // namespace
