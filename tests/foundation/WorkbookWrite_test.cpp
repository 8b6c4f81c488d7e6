/*
 * Checks the workbook and CSV writers from the outside. One sample book goes through SaveXls and
 * SaveXlsx, and the file is then read by xlrd or openpyxl, whose findings come back as JSON, by
 * the project's own readers, and by LibreOffice when it is installed. Other tests look at the
 * shared-string table, at what a failed save leaves on disk, at how sheet names are corrected, and
 * at CSV quoting. The sample and the expected long texts come from the same function, so a change
 * there moves both sides together.
 */
#include "PythonTool.h"
#include "support/TestSupport.h"

#include "foundation/workbook/CsvDocument.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsWriter.h"
#include <QtEndian>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <QStandardPaths>

#include <gtest/gtest.h>

using testsupport::TempFolder;
using namespace workbook;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Texts long enough, and many enough, that the shared strings run over several
// CONTINUE records, with strings cut at the records' ends in both character widths.
// The huge ones span three records.
std::vector<QString> longTexts(bool huge = true)
{
    // Each of the 300 texts has 160 Thai characters and a number. At two bytes a character they
    // pass 90,000 bytes, while a BIFF8 record holds at most 8,224, so the table must be continued
    // many times.
    std::vector<QString> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back(u("ชื่อพนักงานลำดับที่ ").repeated(8) + QString::number(i));
    // Accented Latin letters still fit one byte each, so this text of 4,000 characters can be
    // stored narrow, next to the Thai one that needs two bytes a character.
    texts.push_back(u("é and ü ").repeated(500));
    texts.push_back(u("ข").repeated(3000));
    if (huge) {
        texts.push_back(QString(10000, u'x'));
        texts.push_back(u("ก").repeated(9000));
        texts.push_back(u("é and ü ").repeated(1500));
    }
    return texts;
}

// Builds a book whose first sheet has a cell of each kind the readers are asked about, with fonts,
// borders, formats, a merge and widths, and whose second sheet holds the long texts in column A.
// Rows and columns count from 0 here. Pass false to leave out the three largest texts.
Workbook sampleBook(bool huge = true)
{
    Workbook book;
    Sheet &sheet = book.addSheet(u("รายงานเงินเดือน"));
    // Starts from a default style, applies one change and has the book turn the result into an
    // index, which is what a cell keeps.
    const auto style = [&](auto change) {
        CellStyle s;
        change(s);
        return book.styleIndex(s);
    };
    // Row comes before column. Style 0 is passed where a cell asks for nothing special.
    const auto put = [&](int row, int col, CellType type, double number, const QString &text, std::uint32_t st) {
        Cell &c = sheet.cellAt(row, col);
        c.type = type;
        c.number = number;
        c.text = text;
        c.style = st;
    };
    put(0, 0, CellType::Text, 0, u("หัวรายงาน"), style([](CellStyle &s) {
            s.font.bold = true;
            s.font.name = u("AngsanaUPC");
            s.font.size = 16;
            s.horizontal = HAlign::Center;
        }));
    // Covers columns A to D of the first row; xlrd and openpyxl each report the same range in a
    // notation of their own.
    sheet.addMerge({0, 0, 0, 3});
    put(1, 0, CellType::Text, 0, u("เลขประจำตัว"), style([](CellStyle &s) { s.bottom = BorderStyle::Thin; }));
    put(2, 0, CellType::Text, 0, u("3100500123456"), style([](CellStyle &s) { s.numberFormat = u("@"); }));
    put(2, 1, CellType::Number, 1500, {}, style([](CellStyle &s) { s.numberFormat = u("###,###,###,##0.00"); }));
    // Days counted from 30 December 1899: 45488 is 15 July 2024. The number alone does not say
    // that it is a date; the type and the format do.
    put(2, 2, CellType::Date, 45488, {}, style([](CellStyle &s) { s.numberFormat = u("d/m/yyyy"); }));
    put(2, 3, CellType::Boolean, 1, {}, 0);
    put(2, 4, CellType::Error, 0, u("#DIV/0!"), 0);
    put(2, 5, CellType::Number, -0.5, {}, 0);
    // Has a border but no value, so a writer that drops empty cells would lose the border.
    put(2, 6, CellType::Empty, 0, {}, style([](CellStyle &s) { s.top = BorderStyle::Double; }));
    sheet.setColumnWidth(0, 20);
    sheet.setColumnWidth(1, 12);

    // The first sheet is finished before this call, so the reference to it is not used after the
    // book has grown.
    Sheet &texts = book.addSheet(u("Sheet2"));
    const auto all = longTexts(huge);
    for (size_t i = 0; i < all.size(); ++i) {
        Cell &c = texts.cellAt(static_cast<int>(i), 0);
        c.type = CellType::Text;
        c.text = all[i];
    }
    return book;
}

// Runs a script on the file and parses the JSON it prints. A failing script is recorded with its
// error text, but the test goes on with whatever was printed; with an empty object the comparisons
// that follow fail too.
QJsonObject runReader(const char *script, const QString &path)
{
    const PythonResult r = runPython(QString::fromUtf8(script), {path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

QStringList texts2(const QJsonObject &o)
{
    QStringList out;
    for (const auto &v : o[QStringLiteral("texts2")].toArray())
        out << v.toString();
    return out;
}

// Takes longTexts with its default, as sampleBook() does; a test that compares with this list must
// not have saved sampleBook(false).
QStringList expectedTexts2()
{
    QStringList out;
    for (const QString &t : longTexts())
        out << t;
    return out;
}

// xlrd loads fonts, borders and column widths only with formatting_info. Cells are keyed
// "row,column" from 0, as in sampleBook. Dates are turned into year, month and day with the book's
// own date mode, so the test compares a calendar day and not a serial number.
const char *XlrdReader = R"PY(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
cells = {}
for r in range(s.nrows):
    for c in range(s.ncols):
        cell = s.cell(r, c)
        xf = b.xf_list[cell.xf_index]
        font = b.font_list[xf.font_index]
        value = cell.value
        if cell.ctype == xlrd.XL_CELL_DATE:
            value = list(xlrd.xldate_as_tuple(cell.value, b.datemode)[:3])
        cells['%d,%d' % (r, c)] = {'type': cell.ctype, 'value': value,
            'format': b.format_map[xf.format_key].format_str, 'bold': font.bold,
            'font': font.name, 'height': font.height, 'bottom': xf.border.bottom_line_style,
            'top': xf.border.top_line_style, 'align': xf.alignment.hor_align}
print(json.dumps({'sheets': b.sheet_names(), 'cells': cells,
    'merged': [list(m) for m in s.merged_cells],
    'widths': {str(k): v.width for k, v in s.colinfo_map.items()},
    'texts2': [b.sheet_by_index(1).cell_value(r, 0) for r in range(b.sheet_by_index(1).nrows)]}, ensure_ascii=False))
)PY";

// Takes the sample through the .xls writer and compares values, types and formatting as xlrd
// reports them, in the codes of the .xls format.
TEST(WriteXls, ReadBackByXlrd)
{
    if (!pythonHas({QStringLiteral("xlrd")}))
        GTEST_SKIP() << "xlrd is not installed for /usr/bin/python3";
    TempFolder folder;
    const QString path = folder.file(u("เงินเดือน.xls"));
    SaveXls(sampleBook(), path);
    const QJsonObject o = runReader(XlrdReader, path);

    EXPECT_EQ(o[QStringLiteral("sheets")].toArray(), QJsonArray({u("รายงานเงินเดือน"), u("Sheet2")}));
    const QJsonObject cells = o[QStringLiteral("cells")].toObject();
    // A cell that is missing gives an empty object, whose fields read as 0 or "", so a lost cell
    // shows up as a failed comparison and not as a crash.
    const auto cell = [&](const char *at) { return cells[QString::fromLatin1(at)].toObject(); };
    // xlrd's types: 1 text, 2 number, 3 date, 4 boolean, 5 error, 6 blank.
    EXPECT_EQ(cell("0,0")[QStringLiteral("type")].toInt(), 1);
    EXPECT_EQ(cell("0,0")[QStringLiteral("value")].toString(), u("หัวรายงาน"));
    EXPECT_EQ(cell("0,0")[QStringLiteral("bold")].toInt(), 1);
    EXPECT_EQ(cell("0,0")[QStringLiteral("font")].toString(), u("AngsanaUPC"));
    // Font height is kept in twentieths of a point: 16 * 20 = 320.
    EXPECT_EQ(cell("0,0")[QStringLiteral("height")].toInt(), 320);
    // Code 2 is centred.
    EXPECT_EQ(cell("0,0")[QStringLiteral("align")].toInt(), 2);
    EXPECT_EQ(cell("1,0")[QStringLiteral("bold")].toInt(), 0);
    // Border codes: 1 is a thin line, and 6, checked for the blank cell below, a double one.
    EXPECT_EQ(cell("1,0")[QStringLiteral("bottom")].toInt(), 1);
    // The citizen id was written as text and must come back as text with its 13 digits, not as a
    // number.
    EXPECT_EQ(cell("2,0")[QStringLiteral("value")].toString(), u("3100500123456"));
    EXPECT_EQ(cell("2,0")[QStringLiteral("format")].toString(), u("@"));
    EXPECT_EQ(cell("2,1")[QStringLiteral("type")].toInt(), 2);
    EXPECT_EQ(cell("2,1")[QStringLiteral("value")].toDouble(), 1500);
    EXPECT_EQ(cell("2,1")[QStringLiteral("format")].toString(), u("###,###,###,##0.00"));
    EXPECT_EQ(cell("2,2")[QStringLiteral("type")].toInt(), 3);
    EXPECT_EQ(cell("2,2")[QStringLiteral("value")].toArray(), QJsonArray({2024, 7, 15}));
    EXPECT_EQ(cell("2,2")[QStringLiteral("format")].toString(), u("d/m/yyyy"));
    EXPECT_EQ(cell("2,3")[QStringLiteral("type")].toInt(), 4);
    EXPECT_EQ(cell("2,4")[QStringLiteral("type")].toInt(), 5);
    // The error text is stored as a code; 7 stands for #DIV/0!.
    EXPECT_EQ(cell("2,4")[QStringLiteral("value")].toInt(), 7);
    EXPECT_EQ(cell("2,5")[QStringLiteral("value")].toDouble(), -0.5);
    EXPECT_EQ(cell("2,6")[QStringLiteral("type")].toInt(), 6);
    EXPECT_EQ(cell("2,6")[QStringLiteral("top")].toInt(), 6);
    // xlrd gives the first row, the row after the last, the first column and the column after the
    // last, so row 0, columns 0 to 3 reads 0, 1, 0, 4.
    EXPECT_EQ(o[QStringLiteral("merged")].toArray(), QJsonArray({QJsonArray({0, 1, 0, 4})}));
    // Widths are stored in 1/256 of a character, so 20 characters make 5120.
    EXPECT_EQ(o[QStringLiteral("widths")].toObject()[QStringLiteral("0")].toInt(), 20 * 256);
    EXPECT_EQ(o[QStringLiteral("widths")].toObject()[QStringLiteral("1")].toInt(), 12 * 256);
    EXPECT_EQ(texts2(o), expectedTexts2());
}

// openpyxl counts from 1, so 1 is taken off to give the same "row,column" keys as the xlrd script.
// Dates arrive as datetime objects, which JSON cannot carry, and are sent as a list of year, month
// and day.
const char *OpenpyxlReader = R"PY(
import sys, json, datetime, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
s = b.worksheets[0]
cells = {}
for row in s.iter_rows():
    for cell in row:
        v = cell.value
        if isinstance(v, datetime.datetime):
            v = [v.year, v.month, v.day]
        cells['%d,%d' % (cell.row - 1, cell.column - 1)] = {'type': cell.data_type, 'value': v,
            'format': cell.number_format, 'bold': bool(cell.font.b), 'font': cell.font.name,
            'size': cell.font.sz, 'bottom': cell.border.bottom.style, 'align': cell.alignment.horizontal}
print(json.dumps({'sheets': b.sheetnames, 'cells': cells,
    'merged': [str(r) for r in s.merged_cells.ranges],
    'widths': {k: v.width for k, v in s.column_dimensions.items()},
    'texts2': [c.value for c in b.worksheets[1]['A']]}, ensure_ascii=False))
)PY";

// The same sample through the .xlsx writer. openpyxl names things where xlrd gives codes, so
// alignment and borders are compared as words and the font size in points.
TEST(WriteXlsx, ReadBackByOpenpyxl)
{
    if (!pythonHas({QStringLiteral("openpyxl")}))
        GTEST_SKIP() << "openpyxl is not installed for /usr/bin/python3";
    TempFolder folder;
    const QString path = folder.file(u("เงินเดือน.xlsx"));
    SaveXlsx(sampleBook(), path);
    const QJsonObject o = runReader(OpenpyxlReader, path);

    EXPECT_EQ(o[QStringLiteral("sheets")].toArray(), QJsonArray({u("รายงานเงินเดือน"), u("Sheet2")}));
    const QJsonObject cells = o[QStringLiteral("cells")].toObject();
    const auto cell = [&](const char *at) { return cells[QString::fromLatin1(at)].toObject(); };
    EXPECT_EQ(cell("0,0")[QStringLiteral("value")].toString(), u("หัวรายงาน"));
    EXPECT_TRUE(cell("0,0")[QStringLiteral("bold")].toBool());
    EXPECT_EQ(cell("0,0")[QStringLiteral("font")].toString(), u("AngsanaUPC"));
    EXPECT_EQ(cell("0,0")[QStringLiteral("size")].toDouble(), 16);
    EXPECT_EQ(cell("0,0")[QStringLiteral("align")].toString(), u("center"));
    EXPECT_FALSE(cell("1,0")[QStringLiteral("bold")].toBool());
    EXPECT_EQ(cell("1,0")[QStringLiteral("bottom")].toString(), u("thin"));
    // "s" is openpyxl's mark for text, "n" for a number and "b" for a boolean; the id must not
    // have become a number on the way.
    EXPECT_EQ(cell("2,0")[QStringLiteral("type")].toString(), u("s"));
    EXPECT_EQ(cell("2,0")[QStringLiteral("value")].toString(), u("3100500123456"));
    EXPECT_EQ(cell("2,0")[QStringLiteral("format")].toString(), u("@"));
    EXPECT_EQ(cell("2,1")[QStringLiteral("type")].toString(), u("n"));
    EXPECT_EQ(cell("2,1")[QStringLiteral("value")].toDouble(), 1500);
    EXPECT_EQ(cell("2,1")[QStringLiteral("format")].toString(), u("###,###,###,##0.00"));
    EXPECT_EQ(cell("2,2")[QStringLiteral("value")].toArray(), QJsonArray({2024, 7, 15}));
    EXPECT_EQ(cell("2,2")[QStringLiteral("format")].toString(), u("d/m/yyyy"));
    EXPECT_EQ(cell("2,3")[QStringLiteral("type")].toString(), u("b"));
    EXPECT_EQ(cell("2,5")[QStringLiteral("value")].toDouble(), -0.5);
    // The same merge as in the .xls test, here as a range with both corners included.
    EXPECT_EQ(o[QStringLiteral("merged")].toArray(), QJsonArray({u("A1:D1")}));
    // The writer adds the cell padding Excel keeps with a width.
    EXPECT_NEAR(o[QStringLiteral("widths")].toObject()[QStringLiteral("A")].toDouble(), 20, 1);
    EXPECT_NEAR(o[QStringLiteral("widths")].toObject()[QStringLiteral("B")].toDouble(), 12, 1);
    EXPECT_EQ(texts2(o), expectedTexts2());
}

// Our own readers take back what our writers wrote.
TEST(WriteWorkbook, RoundTripThroughOwnReaders)
{
    TempFolder folder;
    for (const QString &name : {u("round.xls"), u("round.xlsx")}) {
        const QString path = folder.file(name);
        // The extension picks the writer; both files then go through the one entry point,
        // ReadWorkbook.
        name.endsWith(u"x") ? SaveXlsx(sampleBook(), path) : SaveXls(sampleBook(), path);
        const Workbook back = ReadWorkbook(path);
        ASSERT_EQ(back.sheetCount(), 2) << name.toStdString();
        EXPECT_EQ(back.sheet(0).name(), u("รายงานเงินเดือน"));
        // A cell that is not there comes back as a null pointer, so this is asserted before the
        // type and number are read through it.
        const Cell *date = back.sheet(0).cell(2, 2);
        ASSERT_NE(date, nullptr);
        // An .xls cell holds a date as an ordinary number, so the reader has to work out the Date
        // type from the number format.
        EXPECT_EQ(date->type, CellType::Date);
        EXPECT_EQ(date->number, 45488);
        // Number formats come back with the cells.
        EXPECT_EQ(back.style(date->style).numberFormat, u("d/m/yyyy"));
        EXPECT_EQ(back.style(back.sheet(0).cell(2, 1)->style).numberFormat, u("###,###,###,##0.00"));
        EXPECT_EQ(back.sheet(0).cell(2, 4)->text, u("#DIV/0!"));
        // Goes through the texts one at a time and stops at the first that differs, naming its
        // index, which points at the text that was cut wrongly where two records meet.
        const auto all = longTexts();
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(back.sheet(1).cell(static_cast<int>(i), 0)->text, all[i]) << name.toStdString() << " " << i;
    }
}

// The shared-string table of a workbook stream: its count of uses and of
// distinct texts, read from the SST record.
std::pair<quint32, quint32> sharedStringCounts(const QByteArray &stream)
{
    // A record starts with a type and a size, two little-endian bytes each. The walk stops when
    // fewer than four bytes are left, and a stream without the record gives {0, 0}.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<quint16>(stream.constData() + at);
        const auto size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        // The record's data starts with two 32-bit numbers, uses first and distinct texts second,
        // so they lie 4 and 8 bytes from the record's start.
        if (type == 0x00FC)
            return {qFromLittleEndian<quint32>(stream.constData() + at + 4),
                    qFromLittleEndian<quint32>(stream.constData() + at + 8)};
        // The size leaves out the 4 bytes of header, so they are added to reach the next record.
        at += 4 + size;
    }
    return {0, 0};
}

// Texts equal in content share one entry however they were made; texts that
// differ in case, a trailing blank or one Thai mark keep entries of their own
// and come back each in its own cell.
TEST(WriteXls, SharedStringsByContent)
{
    // Some equal texts are joined from two pieces, so that they do not share one QString buffer
    // and a comparison by address would miss them.
    const std::vector<QString> texts = {u("สมชาย ใจดี"), QString(u("สมชาย")) + u(" ใจดี"), u("สมชาย ใจดี "),
                                        u("สมชาย ใจด"),  u("Name"),                           u("name"),
                                        QString(u("Na")) + u("me"), u("3100500123456"),       u("3100500123456")};
    Workbook book;
    Sheet &sheet = book.addSheet(u("Data"));
    for (size_t i = 0; i < texts.size(); ++i) {
        // Walks down the rows while the column goes 0, 1, 2, 0 and so on, so a text put back into
        // the wrong column is noticed.
        Cell &c = sheet.cellAt(static_cast<int>(i), static_cast<int>(i % 3));
        c.type = CellType::Text;
        c.text = texts[i];
    }
    const QByteArray stream = XlsWorkbookStream(book);
    // Nine cells, six entries: the full name twice, once more with a trailing blank and once
    // without its last vowel mark, "Name" twice, "name" once, and the id twice.
    EXPECT_EQ(sharedStringCounts(stream), std::make_pair(quint32{9}, quint32{6}));
    // The stream is bare records, while ReadXls expects the compound file around it, so it is
    // wrapped first.
    const Workbook back = ReadXls(WrapInCompoundFile(stream));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Cell *c = back.sheet(0).cell(static_cast<int>(i), static_cast<int>(i % 3));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->text, texts[i]) << i;
    }
}

// Provokes four failed saves, then checks that the earlier file still has its bytes and that the
// folder gained nothing.
TEST(WriteWorkbook, FailureLeavesTheOldFileAndNoTemporaryOne)
{
    TempFolder folder;
    const QString path = folder.file(u("old.xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content");
    f.close();

    Workbook tooWide;
    // Columns count from 0, so index XlsMaxColumns is the first one past the limit.
    tooWide.addSheet(u("a")).cellAt(0, XlsMaxColumns).type = CellType::Number;
    EXPECT_THROW(SaveXls(tooWide, path), WorkbookError);
    Workbook tooLong;
    Cell &c = tooLong.addSheet(u("a")).cellAt(0, 0);
    c.type = CellType::Text;
    // One character over the limit; .xls and .xlsx both have to refuse it.
    c.text = QString(MaxTextLength + 1, u'x');
    EXPECT_THROW(SaveXls(tooLong, path), WorkbookError);
    EXPECT_THROW(SaveXlsx(tooLong, folder.file(u("old.xlsx"))), WorkbookError);
    // The folder in this path does not exist, so here the book is valid and it is the writing that
    // fails.
    EXPECT_THROW(SaveXls(sampleBook(), folder.file(u("no/such/folder.xls"))), WorkbookError);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old content"));
    f.close();
    // Hidden files are listed too, since a temporary file may well have a dotted name. The list
    // also shows that the refused .xlsx left nothing behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("old.xls")});

    // A sound book then replaces the same file, so the failures above did not block the path. The
    // smaller sample is enough for this.
    SaveXls(sampleBook(false), path);
    EXPECT_EQ(ReadWorkbook(path).sheetCount(), 2);
}

// Characters a sheet name may not hold become underscores, a missing name is made from the sheet's
// position, and 31 characters are kept. Names are compared without regard to case: "A_B_C" clashes
// with the earlier "a_b_c" and gets " (2)".
TEST(WriteWorkbook, SheetNamesAreMadeValid)
{
    Workbook book;
    EXPECT_EQ(book.addSheet(u("a/b:c")).name(), u("a_b_c"));
    EXPECT_EQ(book.addSheet(u("A_B_C")).name(), u("A_B_C (2)"));
    EXPECT_EQ(book.addSheet(QString()).name(), u("Sheet3"));
    EXPECT_EQ(book.addSheet(u("ก").repeated(40)).name(), u("ก").repeated(31));
}

TEST(CsvDocument, QuotingDelimiterAndLineEnds)
{
    // setCell takes the column before the row. A field is quoted when it holds the delimiter, the
    // quote or a line break, and quotes inside are doubled. Row 1 ends after its one cell, whereas
    // row 2 gets empty fields before its third; the break inside a field stays "\n" although lines
    // end in "\r\n".
    CsvDocument doc;
    doc.setCell(0, 0, u("ชื่อ"));
    doc.setCell(1, 0, u("a,b"));
    doc.setCell(2, 0, u("say \"hi\""));
    doc.setCell(0, 1, u("two\nlines"));
    doc.setCell(2, 2, u("x"));
    EXPECT_EQ(doc.toBytes(), u("ชื่อ,\"a,b\",\"say \"\"hi\"\"\"\r\n\"two\nlines\"\r\n,,x\r\n").toUtf8());

    // Quoting follows the options and not fixed characters: with ';' and a single quote, "a,b"
    // stays bare while "it's" is quoted and its quote doubled. In the Ansi encoding a Thai letter
    // takes one byte, here A1 and A2.
    CsvDocument::Options o;
    o.delimiter = u';';
    o.quote = u'\'';
    o.lineEnd = "\n";
    o.encoding = CsvDocument::Encoding::Ansi;
    CsvDocument ansi(o);
    ansi.setCell(0, 0, u("ก;ข"));
    ansi.setCell(1, 0, u("it's"));
    ansi.setCell(2, 0, u("a,b"));
    EXPECT_EQ(ansi.toBytes(), QByteArray("'\xA1;\xA2';'it''s';a,b\n"));

    TempFolder folder;
    // The saved file must match toBytes() byte for byte, with no line-end translation and nothing
    // put in front.
    ansi.save(folder.file(u("out.csv")));
    QFile f(folder.file(u("out.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ansi.toBytes());
}

// LibreOffice is not needed to build or test; when it is there, it must open the file.
TEST(WriteXls, OpensInLibreOffice)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "libreoffice is not installed";
    TempFolder folder;
    SaveXls(sampleBook(), folder.file(u("office.xls")));
    QProcess p;
    p.setWorkingDirectory(folder.path());
    // A profile of its own: two runs sharing the user's profile lock each other out.
    const QString profile = QUrl::fromLocalFile(folder.file(u("profile"))).toString();
    p.start(office, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), folder.path(), folder.file(u("office.xls"))});
    // Allows three minutes, as a first start with a new profile can be slow. It is also false when
    // the program could not be started.
    ASSERT_TRUE(p.waitForFinished(180000));
    // The converted PDF is the proof that the workbook was opened; the exit code is not looked at.
    EXPECT_TRUE(QFile::exists(folder.file(u("office.pdf"))));
}

} // namespace
