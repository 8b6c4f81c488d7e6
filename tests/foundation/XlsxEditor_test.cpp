#include "support/TestSupport.h"

#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsxEditor.h"
#include "foundation/workbook/XlsxPackage.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using testsupport::TempFolder;

namespace {

using Parts = std::vector<std::pair<QByteArray, QByteArray>>; // name, bytes

// A package of the parts an editor needs, the sheet's XML as given.
void writePackage(const QString &path, const QByteArray &sheetXml)
{
    const QByteArray ns = "http://schemas.openxmlformats.org/";
    const Parts parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types xmlns=\"" + ns
             + "package/2006/content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + ns
                            + "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns
                            + "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + ns
                                + "spreadsheetml/2006/main\" xmlns:r=\"" + ns
                                + "officeDocument/2006/relationships\"><sheets><sheet name=\"Data\" sheetId=\"1\" "
                                  "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + ns
             + "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns
             + "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
               "Type=\""
             + ns + "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"" + ns
                              + "spreadsheetml/2006/main\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                                "formatCode=\"dd/mm/yyyy\"/></numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf "
                                "numFmtId=\"164\" fontId=\"1\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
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
        // The workbook marked for every formula to be calculated on opening, in its place.
        for (const auto &[name, bytes] : saved[0])
            if (name == "xl/workbook.xml") {
                EXPECT_TRUE(bytes.contains("</sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>")) << bytes.constData();
            }
    }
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
    const Case cases[] = {{{{2, 1}}, "B2:B4 เป็นตารางข้อมูล"},
                          {{{1, 4}}, "D2:E2 เป็นสูตรอาร์เรย์"},
                          {{{1, 1}, {2, 1}, {3, 1}, {1, 3}, {1, 4}}, nullptr},
                          {{{0, 0}, {0, 2}}, nullptr}};
    for (const Case &c : cases) {
        const QString target = dir.file(QStringLiteral("saved.xlsx"));
        QFile::remove(target);
        workbook::XlsxEditor editor(source, QStringLiteral("Data"));
        for (const auto &[row, column] : c.cells)
            editor.setNumber(row, column, 1);
        try {
            editor.save(target);
            EXPECT_EQ(c.refused, nullptr);
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(c.refused && e.message().contains(QStringLiteral("แผ่นงาน \"Data\" ช่วง ") + QString::fromUtf8(c.refused)))
                << e.message().toStdString();
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}
