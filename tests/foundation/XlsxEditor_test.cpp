#include "PythonTool.h"
#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsxEditor.h"
#include "foundation/workbook/XlsxPackage.h"

#include <QFile>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using testsupport::TempFolder;

namespace {

using Parts = std::vector<std::pair<QByteArray, QByteArray>>; // name, bytes

// A sheet's name and its XML.
using SheetXml = std::pair<QByteArray, QByteArray>;

// What a package holds beyond its sheets: the workbook's defined names, and
// parts added as they are (a table with the relationship naming it from the
// sheet "Data", say).
struct PackageExtras
{
    QByteArray definedNames; // the elements inside <definedNames>
    Parts parts;
};

// A package of the parts an editor needs (and openpyxl reads): the sheet "Data"
// with the XML given, then the other sheets.
void writePackage(const QString &path, const QByteArray &sheetXml, const std::vector<SheetXml> &others = {},
                  const PackageExtras &extras = {})
{
    const QByteArray ns = "http://schemas.openxmlformats.org/";
    std::vector<SheetXml> sheets{{"Data", sheetXml}};
    sheets.insert(sheets.end(), others.begin(), others.end());
    QByteArray types, names, targets;
    for (size_t i = 1; i <= sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(static_cast<qulonglong>(i));
        types += "<Override PartName=\"/xl/worksheets/sheet" + n
                 + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        names += "<sheet name=\"" + sheets[i - 1].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        targets += "<Relationship Id=\"rId" + n + "\" Type=\"" + ns
                   + "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    Parts parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types xmlns=\"" + ns
             + "package/2006/content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/xl/workbook.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             + types
             + "<Override PartName=\"/xl/styles.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + ns
                            + "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns
                            + "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + ns
                                + "spreadsheetml/2006/main\" xmlns:r=\"" + ns
                                + "officeDocument/2006/relationships\"><sheets>" + names + "</sheets>"
                                + (extras.definedNames.isEmpty() ? QByteArray()
                                                                 : "<definedNames>" + extras.definedNames + "</definedNames>")
                                + "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + ns + "package/2006/relationships\">"
             + targets + "<Relationship Id=\"rIdStyles\" Type=\"" + ns
             + "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"" + ns
                              + "spreadsheetml/2006/main\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                                "formatCode=\"dd/mm/yyyy\"/></numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf "
                                "numFmtId=\"164\" fontId=\"1\"/></cellXfs></styleSheet>"},
    };
    for (size_t i = 1; i <= sheets.size(); ++i)
        parts.emplace_back("xl/worksheets/sheet" + QByteArray::number(static_cast<qulonglong>(i)) + ".xml", sheets[i - 1].second);
    parts.insert(parts.end(), extras.parts.begin(), extras.parts.end());
    zip_t *zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, bytes] : parts) {
        zip_source_t *source = zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Every part of a saved package, in its order.
Parts partsOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray file = f.readAll();
    workbook::xlsx::Package pkg(file);
    Parts parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(pkg.handle(), 0); ++i) {
        const QByteArray name = zip_get_name(pkg.handle(), static_cast<zip_uint64_t>(i), 0);
        parts.emplace_back(name, pkg.part(QString::fromUtf8(name)).value_or(QByteArray("missing")));
    }
    return parts;
}

// What a merge does to a sheet, and more: titles above the rows, texts that need
// escaping or keep their blanks, numbers of every kind, a column written left of
// the last, a cell written twice (once without a format), the ID column written
// over, a row the sheet does not hold and one above all of them.
void edit(workbook::XlsxEditor &editor)
{
    const QString money = QStringLiteral("###,###,###,##0.00");
    const QString whole = QStringLiteral("########0");
    const QString text = QStringLiteral("@");
    const QStringList texts{QStringLiteral("สมชาย ใจดี"),
                            QStringLiteral("a & b < c > d \"q\" 's'"),
                            QStringLiteral(" leading"),
                            QStringLiteral("trailing "),
                            QStringLiteral("ctl\x01\x1f end"),
                            QStringLiteral("tab\there\nline\rreturn"),
                            QString(),
                            QStringLiteral("😀 ") + QChar(0xD800),
                            QStringLiteral("]]> &amp; café ß € ") + QChar(0x07FF) + QChar(0x0800) + QChar(0xFFFD) + QChar(0xFEFF) + QChar(0xFFFE) + QChar(0xFFFF)};
    const double numbers[] = {1234.5, -7, 0, 1e20, 1e-7, std::numeric_limits<double>::quiet_NaN(), -0.5, 99999999999.99};
    for (int column = 1; column <= 6; ++column)
        editor.setText(0, column, QStringLiteral("หัวข้อ ") + QString::number(column));
    for (int row = 1; row <= 9; ++row) {
        editor.setText(row, 1, texts[row - 1]);
        editor.setNumber(row, 2, numbers[(row - 1) % 8], money);
        editor.setText(row, 3, QStringLiteral("0042"), text);
        editor.setNumber(row, 9, numbers[row % 8], whole);
        editor.setNumber(row, 5, numbers[(row + 3) % 8]);
        editor.setText(row, 2, texts[row % 9]);
        editor.setNumber(row, 3, 1.25, money);
        if (row % 3 == 0)
            editor.setText(row, 0, QStringLiteral("3100500123456"), text);
    }
    editor.setNumber(14, 4, 5, money);
    editor.setText(12, 2, QStringLiteral("between"));
    editor.setNumber(3, 30, 1, money); // back to rows done before, far to the right
    editor.setNumber(6, 30, 2, money);
    editor.setColumnWidth(2, 25);
    editor.setColumnWidth(9, 12);
}

// The cells written and the sheet saved to target; false when the save was
// refused, as it must be exactly when `refused` is given: the message naming the
// sheet and then `refused`, and no file written.
bool savedOrRefused(workbook::XlsxEditor &editor, const QString &target, const char *refused)
{
    try {
        editor.save(target);
        EXPECT_EQ(refused, nullptr);
        return true;
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(refused && e.message().contains(QStringLiteral("แผ่นงาน \"Data\" ") + QString::fromUtf8(refused)))
            << e.message().toStdString();
        EXPECT_FALSE(QFile::exists(target));
        return false;
    }
}

bool writtenAndSaved(const QString &source, const QString &target, const std::vector<std::pair<int, int>> &cells,
                     double value, const char *refused)
{
    QFile::remove(target);
    workbook::XlsxEditor editor(source, QStringLiteral("Data"));
    for (const auto &[row, column] : cells)
        editor.setNumber(row, column, value);
    return savedOrRefused(editor, target, refused);
}

} // namespace

// Cells kept out of the sheet's document are saved as the document would have
// saved them: every part of the package the same, byte for byte, whatever the
// rows held before.
TEST(XlsxEditor, StreamedCellsSaveTheBytesOfCellsBuiltIntoTheDocument)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    struct Case
    {
        const char *name;
        QByteArray sheet;
    };
    const Case cases[] = {
        {"a column of IDs with spans",
         head + "<worksheet " + main + "><dimension ref=\"A1:A10\"/><sheetData>"
             + "<row r=\"1\" spans=\"1:1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ID</t></is></c></row>"
             + "<row r=\"2\" spans=\"1:1\"><c r=\"A2\" s=\"1\"><v>1</v></c></row>"
             + "<row r=\"3\" spans=\"1:1\"><c r=\"A3\"><v>2</v></c></row>"
             + "<row r=\"4\" spans=\"1:1\" ht=\"20\"><c r=\"A4\"><v>3</v></c></row>"
             + "<row r=\"6\"><c r=\"A6\"><v>5</v></c></row><row r=\"7\"><c r=\"A7\"><v>6</v></c></row>"
             + "<row r=\"10\"><c r=\"A10\"><v>9</v></c></row></sheetData><pageMargins left=\"0.7\"/></worksheet>"},
        {"rows of every odd shape",
         head + "<worksheet " + main + "><sheetData>"
             + "<row r=\"2\"><c><v>1</v></c><c s=\"1\"><v>2</v></c></row>"          // cells without references
             + "<row r=\"3\"><c r=\"D3\"><v>1</v></c><c r=\"B3\"><v>2</v></c></row>" // out of order
             + "<row r=\"4\"/>"                                                    // empty
             + "<row><c r=\"A5\"><v>4</v></c></row>"                               // no row number
             + "<row r=\"6\"> </row>"                                              // only a blank
             + "<row r=\"7\" spans=\"1:26\"><c r=\"A7\"/><c r=\"C7\"><f>1+1</f><v>2</v></c><c r=\"Z7\"><v>1</v></c></row>"
             + "<row r=\"8\"><c r=\"\"><v>1</v></c><c r=\"B8\" t=\"s\" cm=\"1\"><v>0</v></c></row>"
             + "<row r=\"9\"><c r=\"A9\"><v>1</v></c><extLst/></row>"
             + "</sheetData></worksheet>"},
        {"a prefixed sheet",
         head + "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
             + "<x:row r=\"2\"><x:c r=\"A2\"><x:v>1</x:v></x:c></x:row><x:row r=\"5\"><x:c r=\"F5\"><x:v>1</x:v></x:c></x:row>"
             + "</x:sheetData></x:worksheet>"},
        {"a sheet holding the marker's byte",
         head + "<worksheet " + main + "><sheetData><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\x01" "b</t></is></c></row>"
             + "</sheetData></worksheet>"},
    };
    TempFolder dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.file(QStringLiteral("source.xlsx"));
        writePackage(source, c.sheet);
        Parts saved[2];
        int i = 0;
        for (const auto writing : {workbook::XlsxEditor::CellWriting::InDocument, workbook::XlsxEditor::CellWriting::Streamed}) {
            workbook::XlsxEditor editor(source, QStringLiteral("Data"), writing);
            edit(editor);
            const QString target = dir.file(QStringLiteral("saved%1.xlsx").arg(i));
            editor.save(target);
            saved[i++] = partsOf(target);
        }
        ASSERT_EQ(saved[0].size(), 6u);
        ASSERT_EQ(saved[1].size(), saved[0].size());
        for (size_t p = 0; p < saved[0].size(); ++p) {
            EXPECT_EQ(saved[1][p].first, saved[0][p].first);
            EXPECT_EQ(saved[1][p].second.toStdString(), saved[0][p].second.toStdString()) << saved[0][p].first.constData();
        }
        // No formula left reads a written cell: the workbook is not marked to
        // be calculated on opening, its part kept as it was.
        for (const auto &[name, bytes] : saved[0])
            if (name == "xl/workbook.xml") {
                EXPECT_FALSE(bytes.contains("calcPr")) << bytes.constData();
            }
    }
}

// A data table (what-if table) as Excel keeps it: F1 =D1*2+1 worked out for
// D1 taking each of E2:E4, the results in F2:F4.  Written beside it, the table
// keeps its results, in this program's reader and in LibreOffice, and the
// workbook is marked to be calculated on opening only where a formula reads a
// written cell (a total of the written column), its part kept as it was
// otherwise; the values the table is worked out from written, its results go
// as every changed formula's do.
TEST(XlsxEditor, ADataTableBesideTheWrittenCellsKeepsItsResults)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const QByteArray rows =
        "<row r=\"1\"><c r=\"A1\"><v>0</v></c><c r=\"D1\"><v>3</v></c><c r=\"F1\"><f>D1*2+1</f><v>7</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"E2\"><v>1</v></c>"
        "<c r=\"F2\"><f t=\"dataTable\" ref=\"F2:F4\" dt2D=\"0\" dtr=\"0\" r1=\"D1\"/><v>3</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"E3\"><v>2</v></c><c r=\"F3\"><v>5</v></c></row>"
        "<row r=\"4\"><c r=\"A4\"><v>3</v></c><c r=\"E4\"><v>3</v></c><c r=\"F4\"><v>7</v></c></row>";
    const QByteArray total = "<row r=\"6\"><c r=\"B6\"><f>SUM(B2:B4)</f><v>0</v></c></row>";
    const QByteArray tail = "</sheetData></worksheet>";
    const std::vector<std::pair<int, int>> column{{1, 1}, {2, 1}, {3, 1}};
    const struct
    {
        const char *what;
        QByteArray more; // rows after the table's
        std::vector<std::pair<int, int>> written;
        const char *results; // F1:F4 read back, "-" for none
        bool marked;         // the workbook to be calculated on opening
    } cases[] = {
        {"beside the written column", {}, column, "7 3 5 7", false},
        {"beside a written column a total reads", total, column, "7 3 5 7", true},
        {"its values written", {}, {{1, 4}, {2, 4}, {3, 4}}, "7 - - -", true},
        {"its input cell written", {}, {{0, 3}}, "- - - -", true},
    };
    TempFolder dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = dir.file(QStringLiteral("table.xlsx"));
        const QString target = dir.file(QStringLiteral("saved.xlsx"));
        QFile::remove(target);
        writePackage(source, head + rows + c.more + tail);
        {
            workbook::XlsxEditor editor(source, QStringLiteral("Data"));
            for (const auto &[row, col] : c.written)
                editor.setNumber(row, col, 10 * (row + 1));
            editor.save(target);
        }
        const workbook::Workbook back = workbook::ReadWorkbook(target);
        QStringList results;
        for (int row = 0; row < 4; ++row) {
            const workbook::Cell *cell = back.sheet(0).cell(row, 5);
            results << (cell && cell->type == workbook::CellType::Number ? QString::number(cell->number) : QStringLiteral("-"));
        }
        EXPECT_EQ(results.join(u' ').toStdString(), c.results);
        std::map<QByteArray, QByteArray> saved, before;
        for (auto &[name, bytes] : partsOf(target))
            saved[name] = bytes;
        for (auto &[name, bytes] : partsOf(source))
            before[name] = bytes;
        EXPECT_EQ(saved["xl/workbook.xml"].contains("fullCalcOnLoad=\"1\""), c.marked);
        if (!c.marked) {
            EXPECT_EQ(saved["xl/workbook.xml"], before["xl/workbook.xml"]);
        }
    }

    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is missing: the results were checked in this program's reader only";
    // LibreOffice shows what the merge kept: the first case again.
    const QString source = dir.file(QStringLiteral("table.xlsx"));
    const QString target = dir.file(QStringLiteral("shown.xlsx"));
    writePackage(source, head + rows + tail);
    {
        workbook::XlsxEditor editor(source, QStringLiteral("Data"));
        for (const auto &[row, col] : column)
            editor.setNumber(row, col, 10 * (row + 1));
        editor.save(target);
    }
    TempFolder converted;
    const QString csv = wbfixture::officeConvert(target, QStringLiteral("csv"), converted.path(), QStringLiteral("csv"));
    QFile shown(csv);
    ASSERT_TRUE(!csv.isEmpty() && shown.open(QIODevice::ReadOnly)) << "LibreOffice did not convert the book";
    EXPECT_EQ(shown.readAll().replace("\r\n", "\n").toStdString(), "0,,,3,,7\n1,20,,,1,3\n2,30,,,2,5\n3,40,,,3,7\n");
}

// A data table as Excel keeps it (the formula in its first cell, the range as its
// reference) and an array formula: a range written in part is refused naming the
// sheet and the range, and nothing is written; one written whole is saved.
TEST(XlsxEditor, DataTablesAndArraysAreWrittenWholeOrRefused)
{
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                             "<row r=\"1\"><c r=\"A1\"><v>3</v></c><c r=\"C1\"><f>A1*2</f><v>6</v></c></row>"
                             "<row r=\"2\"><c r=\"B2\"><f t=\"dataTable\" ref=\"B2:B4\" dt2D=\"0\" dtr=\"0\" r1=\"A1\"/>"
                             "<v>2</v></c><c r=\"D2\"><f t=\"array\" ref=\"D2:E2\">A1:A2*2</f><v>6</v></c><c r=\"E2\"><v>0</v></c></row>"
                             "<row r=\"3\"><c r=\"B3\"><v>4</v></c></row><row r=\"4\"><c r=\"B4\"><v>6</v></c></row>"
                             "</sheetData></worksheet>";
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("table.xlsx"));
    writePackage(source, sheet);
    struct Case
    {
        std::vector<std::pair<int, int>> cells;
        const char *refused;
    };
    const Case cases[] = {{{{2, 1}}, "ช่วง B2:B4 เป็นตารางข้อมูล"},
                          {{{1, 4}}, "ช่วง D2:E2 เป็นสูตรอาร์เรย์"},
                          {{{1, 1}, {2, 1}, {3, 1}, {1, 3}, {1, 4}}, nullptr},
                          {{{0, 0}, {0, 2}}, nullptr}};
    for (const Case &c : cases)
        writtenAndSaved(source, dir.file(QStringLiteral("saved.xlsx")), c.cells, 1, c.refused);
}

namespace {

// Each formula cell of the saved sheet as openpyxl reads it, a shared formula's
// other cells moved from the cell holding its text: "G3=…" lines.
const char *const FormulasScript = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Data']
for row in ws.iter_rows():
    for c in row:
        if isinstance(c.value, str) and c.value.startswith('='):
            print(c.coordinate + c.value)
)PY";

QByteArray sheetPart(const QString &path)
{
    for (const auto &[name, bytes] : partsOf(path))
        if (name == "xl/worksheets/sheet1.xml")
            return bytes;
    return {};
}

} // namespace

// Excel keeps a formula filled down a column once, in the column's first cell;
// the cells below name it and read it moved to their place.  Writing that first
// cell hands the formula on to the next cell not written, moved (relative parts
// only), the range cut to the cells left; writing another cell leaves it a value.
// A formula that cannot be moved for sure is refused, with nothing written.
TEST(XlsxEditor, SharedFormulaOfAWrittenFirstCellGoesToTheNextCell)
{
    const QByteArray formula = "IF(M2&gt;0,M2*3+$A$1+$M2*M$1+SUM(M2:$M$4),&quot;M2&quot;)";
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                             "<row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"M1\"><v>10</v></c></row>"
                             "<row r=\"2\"><c r=\"G2\"><f t=\"shared\" ref=\"G2:G4\" si=\"0\">" + formula + "</f><v>1</v></c>"
                             "<c r=\"H2\"><f t=\"shared\" ref=\"H2:I3\" si=\"1\">M2+$A$1</f><v>1</v></c>"
                             "<c r=\"I2\"><f t=\"shared\" si=\"1\"/><v>1</v></c>"
                             "<c r=\"J2\"><f t=\"shared\" ref=\"J2:J3\" si=\"2\">Table1[Amount]*2</f><v>1</v></c>"
                             "<c r=\"M2\"><v>100</v></c></row>"
                             "<row r=\"3\"><c r=\"G3\"><f t=\"shared\" si=\"0\"/><v>1</v></c>"
                             "<c r=\"H3\"><f t=\"shared\" si=\"1\"/><v>1</v></c><c r=\"I3\"><f t=\"shared\" si=\"1\"/><v>1</v></c>"
                             "<c r=\"J3\"><f t=\"shared\" si=\"2\"/><v>1</v></c><c r=\"M3\"><v>200</v></c></row>"
                             "<row r=\"4\"><c r=\"G4\"><f t=\"shared\" si=\"0\"/><v>1</v></c><c r=\"M4\"><v>300</v></c></row>"
                             "</sheetData></worksheet>";
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("shared.xlsx"));
    writePackage(source, sheet);
    const auto g = [](int row) {
        const QString r = QString::number(row);
        return QStringLiteral("=IF(M%1>0,M%1*3+$A$1+$M%1*M$1+SUM(M%1:$M$4),\"M2\")").arg(r);
    };
    // What the template's formula cells read when nothing of theirs is written.
    const std::map<QString, QString> untouched{{QStringLiteral("G2"), g(2)},
                                               {QStringLiteral("G3"), g(3)},
                                               {QStringLiteral("G4"), g(4)},
                                               {QStringLiteral("H2"), QStringLiteral("=M2+$A$1")},
                                               {QStringLiteral("I2"), QStringLiteral("=N2+$A$1")},
                                               {QStringLiteral("H3"), QStringLiteral("=M3+$A$1")},
                                               {QStringLiteral("I3"), QStringLiteral("=N3+$A$1")},
                                               {QStringLiteral("J2"), QStringLiteral("=Table1[Amount]*2")},
                                               {QStringLiteral("J3"), QStringLiteral("=Table1[Amount]*2")}};
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> cells;
        std::vector<QByteArray> xml; // in the saved sheet
        const char *refused;
    };
    const Case cases[] = {
        {"the column's first cell",
         {{1, 6}},
         {"<c r=\"G2\"><v>5</v></c>",
          "<c r=\"G3\"><f t=\"shared\" ref=\"G3:G4\" si=\"0\">IF(M3&gt;0,M3*3+$A$1+$M3*M$1+SUM(M3:$M$4),\"M2\")</f><v>1</v></c>",
          "<c r=\"G4\"><f t=\"shared\" si=\"0\"/><v>1</v></c>"},
         nullptr},
        {"a cell after the first",
         {{2, 6}},
         {"<c r=\"G2\"><f t=\"shared\" ref=\"G2:G4\" si=\"0\">IF(M2&gt;0,", "<c r=\"G3\"><v>5</v></c>",
          "<c r=\"G4\"><f t=\"shared\" si=\"0\"/><v>1</v></c>"},
         nullptr},
        {"the first two cells",
         {{1, 6}, {2, 6}},
         {"<c r=\"G4\"><f t=\"shared\" ref=\"G4\" si=\"0\">IF(M4&gt;0,M4*3+$A$1+$M4*M$1+SUM(M4:$M$4),\"M2\")</f><v>1</v></c>"},
         nullptr},
        {"every cell of the column", {{1, 6}, {2, 6}, {3, 6}}, {"<c r=\"G4\"><v>5</v></c>"}, nullptr},
        {"the first of a block",
         {{1, 7}},
         {"<c r=\"I2\"><f t=\"shared\" ref=\"I2:I3\" si=\"1\">N2+$A$1</f><v>1</v></c>",
          "<c r=\"H3\"><f>M3+$A$1</f><v>1</v></c>", "<c r=\"I3\"><f t=\"shared\" si=\"1\"/><v>1</v></c>"},
         nullptr},
        {"the first of a table's column", {{1, 9}}, {}, "ช่วง J2:J3 ใช้สูตรเดียวกันที่เก็บไว้ในช่อง J2"},
        {"a table's column after its first", {{2, 9}}, {"<c r=\"J3\"><v>5</v></c>"}, nullptr},
    };
    const bool openpyxl = pythonHas({QStringLiteral("openpyxl")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.file(QStringLiteral("saved.xlsx"));
        if (!writtenAndSaved(source, target, c.cells, 5, c.refused))
            continue;
        const QByteArray saved = sheetPart(target);
        for (const QByteArray &x : c.xml)
            EXPECT_TRUE(saved.contains(x)) << x.constData() << "\n" << saved.constData();
        if (!openpyxl)
            continue;
        // Every formula cell not written reads as it did; a written one holds no formula.
        std::map<QString, QString> expected = untouched;
        for (const auto &[row, column] : c.cells)
            expected.erase(QChar(u'A' + column) + QString::number(row + 1));
        const PythonResult r = runPython(QString::fromUtf8(FormulasScript), {target});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        std::map<QString, QString> read;
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(u'=');
            read[line.left(eq)] = line.mid(eq);
        }
        EXPECT_EQ(read, expected);
    }
    if (!openpyxl)
        GTEST_SKIP() << "openpyxl is not installed for /usr/bin/python3: the formulas were checked in the XML only";
}

namespace {

// The values LibreOffice shows in a book's formula cells, calculated as it opens
// it with a profile of its own: "Sheet!A1=value" lines, in the book's order.
const char *const ShownValuesScript = R"PY(
import sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])
shown = openpyxl.load_workbook(sys.argv[2], data_only=True)
for ws in formulas:
    for row in ws.iter_rows():
        for c in row:
            if c.data_type == 'f':
                print(ws.title + '!' + c.coordinate + '=' + str(shown[ws.title][c.coordinate].value))
)PY";

QStringList shownByLibreOffice(const QString &book, const QString &folder)
{
    const QString converted = wbfixture::officeConvert(book, QStringLiteral("xlsx"), folder, QStringLiteral("xlsx"));
    if (converted.isEmpty())
        return {QStringLiteral("LibreOffice did not convert ") + book};
    const PythonResult r = runPython(QString::fromUtf8(ShownValuesScript), {converted, converted});
    return r.exitCode == 0 ? r.out.split(u'\n', Qt::SkipEmptyParts) : QStringList{r.err};
}

} // namespace

// A formula keeps the result it showed unless a written cell can change it:
// straight, through a defined name, through another formula (on its sheet or
// another, an array's cells too) or through INDIRECT, whose reach cannot be
// told.  LibreOffice shows a kept result as it is, so that XLOOKUP and LET,
// which it cannot calculate, still show theirs, and calculates every formula
// whose result was dropped.  A sheet that reads no written cell is copied as
// it was stored, and one that does loses those results and not one byte more:
// a carriage return in a text stays one.  A shared formula spelled with its
// sheet on both sides of a range moves as one range of that sheet.
TEST(XlsxEditor, OnlyFormulasOverWrittenCellsLoseTheirResults)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const QByteArray tail = "</sheetData></worksheet>";
    const QByteArray data = head
        + "<row r=\"2\"><c r=\"B2\"><v>100</v></c><c r=\"C2\"><f>B2*2</f><v>200</v></c>"
          "<c r=\"D2\" t=\"str\"><f>\"B2=\"&amp;B2</f><v>B2=100</v></c>"
          "<c r=\"E2\"><f>_xlfn.XLOOKUP(2,Data_2!B2:B6,Data_2!B2:B6)</f><v>2</v></c>"
          "<c r=\"F2\"><f>SUM(Total)</f><v>300</v></c><c r=\"G2\"><f>Rate*2</f><v>14</v></c>"
          "<c r=\"H2\"><f>INDIRECT(\"Plain!A1\")</f><v>7</v></c>"
          "<c r=\"K2\"><f t=\"shared\" ref=\"K2:K4\" si=\"0\">SUM(Data_2!B2:Data_2!B4)</f><v>6</v></c></row>"
          "<row r=\"3\"><c r=\"B3\"><v>100</v></c><c r=\"K3\"><f t=\"shared\" si=\"0\"/><v>9</v></c></row>"
          "<row r=\"4\"><c r=\"B4\"><v>100</v></c><c r=\"K4\"><f t=\"shared\" si=\"0\"/><v>12</v></c></row>"
          "<row r=\"5\"><c r=\"B5\"><f>SUM(B2:B4)</f><v>300</v></c><c r=\"C5\" t=\"b\"><f>B5&gt;1000</f><v>0</v></c></row>"
          "<row r=\"6\"><c r=\"G6\"><f t=\"array\" ref=\"G6:G7\">B2:B3*2</f><v>200</v></c><c r=\"H6\"><f>G7+1</f><v>201</v></c></row>"
          "<row r=\"7\"><c r=\"G7\"><v>200</v></c></row>"
          "<row r=\"9\"><c r=\"A9\" t=\"inlineStr\"><is><t>a&#13;b</t></is></c></row>"
        + tail;
    const QByteArray other = head
        + "<row r=\"1\"><c r=\"C1\"><f>SUM(Data!B2:B4)</f><v>300</v></c><c r=\"D1\"><f>SUM(B2:B6)</f><v>15</v></c>"
          "<c r=\"E1\" t=\"inlineStr\"><is><t>line&#13;two\r\n</t></is></c></row>"
          "<row r=\"2\"><c r=\"B2\"><v>1</v></c><c r=\"C2\"><f>C1*2</f><v>600</v></c></row>"
          "<row r=\"3\"><c r=\"B3\"><v>2</v></c></row><row r=\"4\"><c r=\"B4\"><v>3</v></c></row>"
          "<row r=\"5\"><c r=\"B5\"><v>4</v></c></row><row r=\"6\"><c r=\"B6\"><v>5</v></c></row>"
          "<row r=\"7\"><c r=\"E7\"><f t=\"array\" ref=\"E7:F8\">Data!B2:B3*{1,3}</f><v>100</v></c>"
          "<c r=\"F7\"><v>300</v></c></row><row r=\"8\"><c r=\"E8\"><v>200</v></c><c r=\"F8\" t=\"str\"><v>x</v></c>"
          "<c r=\"G8\"><v>8</v></c></row>"
        + tail;
    const QByteArray lookup = head
        + "<row r=\"1\"><c r=\"A1\"><f>_xlfn.XLOOKUP(3,B1:B3,C1:C3)</f><v>30</v></c><c r=\"B1\"><v>1</v></c>"
          "<c r=\"C1\"><v>10</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>x&#13;y</t></is></c></row>"
          "<row r=\"2\"><c r=\"A2\"><f>_xlfn.LET(_xlpm.x,B1,_xlpm.x*2)</f><v>2</v></c><c r=\"B2\"><v>2</v></c>"
          "<c r=\"C2\"><v>20</v></c></row>"
          "<row r=\"3\"><c r=\"B3\"><v>3</v></c><c r=\"C3\"><v>30</v></c></row>"
        + tail;
    const QByteArray plain = head + "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>" + tail;
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("book.xlsx"));
    writePackage(source, data, {{"Data_2", other}, {"Lookup", lookup}, {"Plain", plain}},
                 {"<definedName name=\"Total\">Data!$B$2:$B$4</definedName>"
                  "<definedName name=\"Rate\">Plain!$A$1</definedName>",
                  {}});
    const QString target = dir.file(QStringLiteral("saved.xlsx"));
    {
        workbook::XlsxEditor editor(source, QStringLiteral("Data"));
        editor.setNumber(1, 1, 1000);
        editor.setNumber(2, 1, 2000);
        editor.setNumber(3, 1, 3000);
        editor.setNumber(1, 10, 5); // the shared formula's first cell
        editor.save(target);
    }
    std::map<QByteArray, QByteArray> saved;
    for (auto &[name, bytes] : partsOf(target))
        saved[name] = bytes;
    const QByteArray &savedData = saved["xl/worksheets/sheet1.xml"];
    const std::pair<const char *, bool> cells[] = {
        {"<c r=\"C2\"><f>B2*2</f></c>", true},
        {"<c r=\"D2\"><f>\"B2=\"&amp;B2</f></c>", true},
        {"<c r=\"E2\"><f>_xlfn.XLOOKUP(2,Data_2!B2:B6,Data_2!B2:B6)</f><v>2</v></c>", false},
        {"<c r=\"F2\"><f>SUM(Total)</f></c>", true},
        {"<c r=\"G2\"><f>Rate*2</f><v>14</v></c>", false},
        {"<c r=\"H2\"><f>INDIRECT(\"Plain!A1\")</f></c>", true},
        {"<c r=\"K3\"><f t=\"shared\" ref=\"K3:K4\" si=\"0\">SUM(Data_2!B3:Data_2!B5)</f><v>9</v></c>", false},
        {"<c r=\"K4\"><f t=\"shared\" si=\"0\"/><v>12</v></c>", false},
        {"<c r=\"B5\"><f>SUM(B2:B4)</f></c>", true},
        {"<c r=\"C5\"><f>B5&gt;1000</f></c>", true},
        {"<c r=\"G6\"><f t=\"array\" ref=\"G6:G7\">B2:B3*2</f></c>", true},
        {"<c r=\"G7\"/>", true}, // the array's other cell
        {"<c r=\"H6\"><f>G7+1</f></c>", true},
        {"<c r=\"A9\" t=\"inlineStr\"><is><t>a&#13;b</t></is></c>", false},
    };
    for (const auto &[cell, dropped] : cells)
        EXPECT_TRUE(savedData.contains(cell)) << (dropped ? "dropped: " : "kept: ") << cell << "\n" << savedData.constData();
    // The other sheet reading a written cell: its results dropped, every cell of
    // the array's included, every other byte as it was.
    QByteArray expectedOther = other;
    expectedOther.replace("SUM(Data!B2:B4)</f><v>300</v>", "SUM(Data!B2:B4)</f>")
        .replace("C1*2</f><v>600</v>", "C1*2</f>")
        .replace("{1,3}</f><v>100</v>", "{1,3}</f>")
        .replace("<c r=\"F7\"><v>300</v>", "<c r=\"F7\">")
        .replace("<c r=\"E8\"><v>200</v>", "<c r=\"E8\">")
        .replace("<c r=\"F8\" t=\"str\"><v>x</v>", "<c r=\"F8\">");
    EXPECT_EQ(saved["xl/worksheets/sheet2.xml"].toStdString(), expectedOther.toStdString());
    EXPECT_EQ(saved["xl/worksheets/sheet3.xml"], lookup);
    EXPECT_EQ(saved["xl/worksheets/sheet4.xml"], plain);
    // Read back, the arrays' cells show no result of before.
    const workbook::Workbook back = workbook::ReadWorkbook(target);
    for (const auto &[sheet, row, column] : {std::tuple(0, 6, 6), std::tuple(1, 6, 5), std::tuple(1, 7, 4), std::tuple(1, 7, 5)}) {
        const workbook::Cell *c = back.sheet(sheet).cell(row, column);
        EXPECT_TRUE(!c || c->type == workbook::CellType::Empty) << sheet << " " << row << " " << column;
    }
    EXPECT_EQ(back.sheet(1).cell(7, 6)->number, 8);

    if (wbfixture::office().isEmpty() || !pythonHas({QStringLiteral("openpyxl")}))
        GTEST_SKIP() << "LibreOffice or openpyxl is missing: the formulas were checked in the XML only";
    TempFolder converted;
    EXPECT_EQ(shownByLibreOffice(target, converted.path()).join(u' ').toStdString(),
              "Data!C2=2000 Data!D2=B2=1000 Data!E2=2 Data!F2=6000 Data!G2=14 Data!H2=7 Data!K3=9 Data!K4=12 "
              "Data!B5=6000 Data!C5=True Data!G6=2000 Data!H6=4001 Data_2!C1=6000 Data_2!D1=15 Data_2!C2=12000 "
              "Data_2!E7=1000 "
              "Lookup!A1=30 Lookup!A2=2");
}

// A sheet the edit does not write that is no XML refuses the save, naming
// that sheet, with nothing written.
TEST(XlsxEditor, AnotherSheetThatIsNoXmlRefusesTheSave)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("book.xlsx"));
    writePackage(source, head + "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row></sheetData></worksheet>",
                 {{"ค่าจ้าง", head + "<row r=\"4\"><c r=\"A4\"><f>SUM(Data!B2)</f><v>1</v></c></row><row r=\"5\"><c r=\"A5\"><v>1</v"}});
    const QString target = dir.file(QStringLiteral("saved.xlsx"));
    workbook::XlsxEditor editor(source, QStringLiteral("Data"));
    editor.setNumber(1, 1, 5);
    try {
        editor.save(target);
        ADD_FAILURE() << "saved";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.message().contains(u"แฟ้มเสียหาย: แผ่นงาน \"ค่าจ้าง\" มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 5")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(target));
}

namespace {

// A book whose sheet "Data" holds the table "Pay" over A1:C4, its header in row 1.
void writeTableBook(const QString &path)
{
    const QByteArray ns = "http://schemas.openxmlformats.org/";
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + ns
        + "spreadsheetml/2006/main\" xmlns:r=\"" + ns + "officeDocument/2006/relationships\"><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ID</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Amount</t></is></c>"
          "<c r=\"C1\" t=\"inlineStr\"><is><t>Tax</t></is></c></row>"
          "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row><row r=\"4\"><c r=\"A4\"><v>3</v></c></row>"
          "</sheetData><tableParts count=\"1\"><tablePart r:id=\"rIdTable\"/></tableParts></worksheet>";
    writePackage(path, sheet, {},
                 {{},
                  {{"xl/worksheets/_rels/sheet1.xml.rels",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + ns
                        + "package/2006/relationships\"><Relationship Id=\"rIdTable\" Type=\"" + ns
                        + "officeDocument/2006/relationships/table\" Target=\"../tables/table1.xml\"/></Relationships>"},
                   {"xl/tables/table1.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table xmlns=\"" + ns
                        + "spreadsheetml/2006/main\" id=\"1\" name=\"Pay\" displayName=\"Pay\" ref=\"A1:C4\">"
                          "<tableColumns count=\"3\"><tableColumn id=\"1\" name=\"ID\"/><tableColumn id=\"2\" name=\"Amount\"/>"
                          "<tableColumn id=\"3\" name=\"Tax\"/></tableColumns></table>"}}});
}

} // namespace

// A table's header row names its columns: a header cell written with anything
// but its column's name would make Excel take the table for damaged, so the
// save is refused, naming the sheet, the cell and the table; the same name is
// no change, and the cells below are the table's own to write.
TEST(XlsxEditor, ATablesHeaderKeepsItsColumnsNames)
{
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("table.xlsx"));
    writeTableBook(source);
    {
        const workbook::XlsxEditor editor(source, QStringLiteral("Data"));
        const std::pair<std::pair<int, int>, bool> headers[] = {
            {{0, 0}, true}, {{0, 2}, true}, {{0, 3}, false}, {{1, 1}, false}, {{3, 2}, false}};
        for (const auto &[cell, header] : headers)
            EXPECT_EQ(editor.isTableHeader(cell.first, cell.second), header) << cell.first << "," << cell.second;
    }
    struct Case
    {
        const char *name;
        std::function<void(workbook::XlsxEditor &)> write;
        const char *refused;
    };
    const Case cases[] = {
        {"the column's own name", [](workbook::XlsxEditor &e) { e.setText(0, 1, QStringLiteral("Amount")); }, nullptr},
        {"the rows below", [](workbook::XlsxEditor &e) { e.setNumber(1, 1, 5); e.setNumber(3, 2, 7); }, nullptr},
        {"another title",
         [](workbook::XlsxEditor &e) { e.setText(0, 1, QStringLiteral("อัตราเงินเดือน")); },
         "ช่อง B1 เป็นหัวคอลัมน์ \"Amount\" ของตาราง \"Pay\""},
        {"a number", [](workbook::XlsxEditor &e) { e.setNumber(0, 2, 5); }, "ช่อง C1 เป็นหัวคอลัมน์ \"Tax\" ของตาราง \"Pay\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.file(QStringLiteral("saved.xlsx"));
        QFile::remove(target);
        workbook::XlsxEditor editor(source, QStringLiteral("Data"));
        c.write(editor);
        savedOrRefused(editor, target, c.refused);
    }
}

// Thousands of small arrays down the columns written: each written cell finds
// the few arrays over its row, and one written in part among them is still
// refused by its own range.
TEST(XlsxEditor, SmallArraysAreFoundByTheirRows)
{
    QByteArray rows;
    for (int r = 1; r <= 10000; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"B" + n + "\">";
        if (r % 2 == 1)
            rows += "<f t=\"array\" ref=\"B" + n + ":B" + QByteArray::number(r + 1) + "\">ROW()</f>";
        rows += "<v>" + n + "</v></c><c r=\"C" + n + "\"><f t=\"array\" ref=\"C" + n + ":D" + n + "\">{1,2}</f><v>1</v></c>"
            + "<c r=\"D" + n + "\"><v>2</v></c></row>";
    }
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("small.xlsx"));
    writePackage(source, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                         + rows + "</sheetData></worksheet>");
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> left; // of every cell of B1:D10000
        const char *refused;
    };
    const Case cases[] = {
        {"every cell", {}, nullptr},
        {"one of a two-row array left", {{7001, 1}}, "ช่วง B7001:B7002 เป็นสูตรอาร์เรย์"},
        {"one of a one-row array left", {{4999, 3}}, "ช่วง C5000:D5000 เป็นสูตรอาร์เรย์"},
        {"both of a two-row array left", {{9998, 1}, {9999, 1}}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < 10000; ++r)
            for (int column = 1; column <= 3; ++column)
                if (std::find(c.left.begin(), c.left.end(), std::make_pair(r, column)) == c.left.end())
                    cells.emplace_back(r, column);
        writtenAndSaved(source, dir.file(QStringLiteral("saved.xlsx")), cells, 1, c.refused);
    }
}

// A sheet whose cells cannot be told apart for sure is refused as damaged when
// it is opened, naming the sheet and the place, before anything is written; the
// file itself is left as it was.  Cells out of order in a row are no damage:
// a written cell is the one its reference names.  A sheet's part that is not
// one XML document is refused so too: the edited sheet's when it is opened,
// another's when the book is saved.
TEST(XlsxEditor, DamagedSheetsAreRefusedWhenOpened)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const QByteArray total = "<row r=\"7\"><c r=\"B7\"><f>SUM(B2:B6)</f><v>3</v></c></row>";
    struct Case
    {
        const char *name;
        QByteArray rows;
        const char *refused; // after the sheet's name; null: opened, B5 written
        // The edited sheet's whole part in place of its rows; or, as another
        // sheet's part, beside the rows.
        std::optional<QByteArray> part = {};
        bool another = false;
    };
    const QByteArray noElement = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- no sheet -->";
    const QByteArray twoRoots = head + total + "</sheetData></worksheet>" + head + "</sheetData></worksheet>";
    const Case cases[] = {
        {"a row number twice",
         "<row r=\"5\"><c r=\"A5\"><v>1</v></c></row><row r=\"5\"><c r=\"B5\"><v>2</v></c></row>" + total,
         "มีบรรทัดที่ 5 ซ้ำหรืออยู่ผิดลำดับ"},
        {"a row number going back", total + "<row r=\"5\"><c r=\"B5\"><v>2</v></c></row>", "มีบรรทัดที่ 5 ซ้ำหรืออยู่ผิดลำดับ"},
        {"a cell of another row", "<row r=\"5\"><c r=\"A5\"><v>1</v></c><c r=\"B7\"><v>2</v></c></row>" + total,
         "บรรทัดที่ 5 มีช่อง B7 ซึ่งเป็นช่องของบรรทัดที่ 7"},
        {"a row without its number after the cells of the next",
         "<row r=\"4\"><c r=\"A4\"><v>1</v></c></row><row><c r=\"B7\"><v>2</v></c></row>" + total,
         "บรรทัดที่ 5 มีช่อง B7 ซึ่งเป็นช่องของบรรทัดที่ 7"},
        {"a reference not understood", "<row r=\"5\"><c r=\"b5\"><v>1</v></c></row>" + total,
         "บรรทัดที่ 5 มีช่องที่อ้างอิงเป็น \"b5\" ซึ่งอ่านไม่ได้"},
        {"a row number not understood", "<row r=\"5x\"><c r=\"B5\"><v>1</v></c></row>" + total,
         "มีเลขบรรทัด \"5x\" ซึ่งอ่านไม่ได้"},
        {"one cell twice in a row out of order",
         "<row r=\"5\"><c r=\"C5\"><v>1</v></c><c r=\"B5\"><v>2</v></c><c r=\"C5\"><v>3</v></c></row>" + total,
         "บรรทัดที่ 5 มีช่อง C5 สองช่อง"},
        {"a shared formula with two texts",
         "<row r=\"5\"><c r=\"B5\"><v>1</v></c><c r=\"G5\"><f t=\"shared\" ref=\"G5:G7\" si=\"0\">B5*2</f><v>2</v></c></row>"
         "<row r=\"6\"><c r=\"G6\"><f t=\"shared\" si=\"0\">B5*3</f><v>3</v></c></row>"
         "<row r=\"7\"><c r=\"G7\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>",
         "ช่อง G5 และช่อง G6 ต่างเก็บสูตรของกลุ่มสูตรเดียวกันไว้ไม่ตรงกัน (B5*2 และ B5*3)"},
        {"a shared formula's one text twice, the second not moved",
         "<row r=\"5\"><c r=\"G5\"><f t=\"shared\" ref=\"G5:G6\" si=\"0\">B5*2</f></c></row>"
         "<row r=\"6\"><c r=\"G6\"><f t=\"shared\" si=\"0\">B5*2</f></c></row>",
         "ช่อง G5 และช่อง G6 ต่างเก็บสูตรของกลุ่มสูตรเดียวกันไว้ไม่ตรงกัน (B5*2 และ B5*2)"},
        // Opened: the second text is the first moved to its place.
        {"a shared formula's text repeated where it is moved",
         "<row r=\"4\"><c r=\"G4\"><f t=\"shared\" ref=\"G4:G6\" si=\"0\">B4*2</f></c></row>"
         "<row r=\"5\"><c r=\"B5\"><v>1</v></c><c r=\"G5\"><f t=\"shared\" si=\"0\">B5*2</f></c></row>"
         "<row r=\"6\"><c r=\"G6\"><f t=\"shared\" si=\"0\"/></c></row>",
         nullptr},
        {"cells out of order", "<row r=\"5\"><c r=\"E5\"><v>1</v></c><c r=\"B5\"><v>2</v></c><c><v>3</v></c></row>" + total,
         nullptr},
        {"an empty part", {}, "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก", QByteArray()},
        {"text without any element", {}, "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก", QByteArray("not a sheet")},
        {"a declaration and a comment alone", {}, "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก", noElement},
        {"two root elements", {}, "มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 7", twoRoots},
        {"another sheet's empty part", total, "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก", QByteArray(), true},
        {"another sheet's text without any element", total, "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก", QByteArray("not a sheet"), true},
        {"another sheet's declaration and comment alone", total, "มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก", noElement, true},
        {"another sheet's two root elements", total, "มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 7", twoRoots, true},
    };
    TempFolder dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.file(QStringLiteral("damaged.xlsx"));
        const QByteArray sheet = head + c.rows + "</sheetData></worksheet>";
        if (!c.part)
            writePackage(source, sheet);
        else if (c.another)
            writePackage(source, sheet, {{"ค่าจ้าง", *c.part}});
        else
            writePackage(source, *c.part);
        const QByteArray before = wbfixture::readAll(source);
        const QString target = dir.file(QStringLiteral("saved.xlsx"));
        QFile::remove(target);
        try {
            workbook::XlsxEditor editor(source, QStringLiteral("Data"));
            // Another sheet's part is read when the book is saved.
            EXPECT_TRUE(c.refused == nullptr || c.another) << "opened";
            editor.setNumber(4, 1, 99);
            editor.save(target);
            EXPECT_EQ(c.refused, nullptr) << "saved";
        } catch (const WorkbookError &e) {
            ASSERT_NE(c.refused, nullptr) << e.message().toStdString();
            const QString sheetName = c.another ? QStringLiteral("ค่าจ้าง") : QStringLiteral("Data");
            EXPECT_TRUE(e.message().contains(QStringLiteral("แฟ้มเสียหาย: แผ่นงาน \"%1\" ").arg(sheetName) + QString::fromUtf8(c.refused)))
                << e.message().toStdString();
            EXPECT_FALSE(QFile::exists(target));
        }
        EXPECT_EQ(wbfixture::readAll(source), before);
        if (c.refused)
            continue;
        // The one B5, holding what was written.
        const QByteArray saved = sheetPart(target);
        EXPECT_EQ(saved.count("r=\"B5\""), 1) << saved.constData();
        EXPECT_TRUE(saved.contains("<c r=\"B5\"><v>99</v></c>")) << saved.constData();
    }
}

namespace {

// Bytes the program has taken from the heap and not given back.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// A hundred array formulas over whole columns cost the editor little: a range is
// kept as its corners and a written cell is looked for by its column and row.
// A range written in part is still refused, however far down the cell.
TEST(XlsxEditor, WholeColumnArraysAreKeptAsRanges)
{
    QByteArray row = "<row r=\"1\">";
    for (int column = 1; column <= 100; ++column) {
        const QByteArray letters = ColumnLetters(column).toLatin1();
        row += "<c r=\"" + letters + "1\"><f t=\"array\" ref=\"" + letters + "1:" + letters + "1048576\">ROW(" + letters
            + "1:" + letters + "1048576)</f><v>1</v></c>";
    }
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("arrays.xlsx"));
    writePackage(source, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                         + row + "</row></sheetData></worksheet>");
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> cells; // besides two columns of 2,000 rows right of the arrays
        const char *refused;
    };
    const Case cases[] = {
        {"beside the arrays", {}, nullptr},
        {"one cell far down an array", {{700000, 50}}, "ช่วง AY1:AY1048576 เป็นสูตรอาร์เรย์"},
        {"an array's first cell", {{0, 99}}, "ช่วง CV1:CV1048576 เป็นสูตรอาร์เรย์"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.file(QStringLiteral("saved.xlsx"));
        QFile::remove(target);
        const size_t before = heapInUse();
        workbook::XlsxEditor editor(source, QStringLiteral("Data"));
        for (int r = 1; r <= 2000; ++r)
            for (int column : {100, 101})
                editor.setNumber(r, column, r);
        for (const auto &[r, column] : c.cells)
            editor.setNumber(r, column, 1);
        const size_t used = heapInUse() - std::min(before, heapInUse());
        EXPECT_LT(used, size_t{32} << 20) << used;
        savedOrRefused(editor, target, c.refused);
    }
}
