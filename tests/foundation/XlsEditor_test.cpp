#include "PythonTool.h"
#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/CompoundFile.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsEditor.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsWriter.h"
#include "foundation/workbook/XlsxEditor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

using testsupport::TempFolder;
using workbook::CompoundFile;
using workbook::XlsEditor;

namespace {

const QString Money = QStringLiteral("###,###,###,##0.00");

// A workbook with what an office's template holds: formulas (a SUM over the
// column the merge writes), a merged range, bold and coloured cells, a date, a
// comment, a picture, a defined name, a frozen pane, print titles, a wide
// column, a tall row and a second sheet that refers to the first.
const char *const TemplateScript = R"PY(
import sys, datetime, openpyxl
from openpyxl.styles import Font, PatternFill
from openpyxl.comments import Comment
from openpyxl.drawing.image import Image
from openpyxl.workbook.defined_name import DefinedName
from PIL import Image as Picture
out, png = sys.argv[1], sys.argv[2]
Picture.new('RGB', (40, 30), (200, 30, 30)).save(png)
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'ข้อมูล'
ws.append(['เลขประชาชน', 'ชื่อ', 'วันที่', 'หมายเหตุ', 'เงินเดือน', 'สองเท่า'])
for c in ws[1]:
    c.font = Font(bold=True, color='FFC00000')
    c.fill = PatternFill('solid', fgColor='FFFFFF00')
for i in range(5):
    ws.append(['31001100000%02d' % i, 'นาย ก %d' % i, datetime.date(2024, 7, 15 + i), 'เดิม', 100 * (i + 1), '=E%d*2' % (i + 2)])
    ws.cell(row=i + 2, column=3).number_format = 'dd/mm/yyyy'
ws['E7'] = '=SUM(E2:E6)'
ws['E7'].font = Font(bold=True)
ws.merge_cells('A8:C8')
ws['A8'] = 'รวมทั้งสิ้น'
ws['B2'].comment = Comment('ข้อความกำกับ', 'ผู้ใช้')
ws.add_image(Image(png), 'H2')
ws.freeze_panes = 'A2'
ws.print_title_rows = '1:1'
ws.column_dimensions['B'].width = 30
ws.row_dimensions[3].height = 30
wb.defined_names.append(DefinedName('ยอดรวม', attr_text="'ข้อมูล'!$E$7"))
other = wb.create_sheet('อื่น')
other['A1'] = 'ยอด'
other['B1'] = "='ข้อมูล'!E7"
other['A2'] = 3.5
wb.save(out)
)PY";

// What LibreOffice read from two workbooks (each saved again as .xlsx), told
// apart cell by cell, but for the cells given ("sheet!A1 ...") whose values
// may differ.  Prints one line for each difference.
const char *const CompareScript = R"PY(
import sys, openpyxl
a, b = sys.argv[1], sys.argv[2]
skip = set(sys.argv[3].split()) if len(sys.argv) > 3 else set()
skipValue = set(sys.argv[4].split()) if len(sys.argv) > 4 else set()
for only in (False, True):
    wa = openpyxl.load_workbook(a, data_only=only)
    wb = openpyxl.load_workbook(b, data_only=only)
    if wa.sheetnames != wb.sheetnames:
        print('sheets', wa.sheetnames, wb.sheetnames)
    if not only:
        na = sorted((d.name, d.attr_text) for d in wa.defined_names.definedName)
        nb = sorted((d.name, d.attr_text) for d in wb.defined_names.definedName)
        if na != nb:
            print('names', na, nb)
    for name in wa.sheetnames:
        sa, sb = wa[name], wb[name]
        for row in sa.iter_rows(min_row=1, max_row=max(sa.max_row, 10), max_col=max(sa.max_column, 8)):
            for ca in row:
                key = name + '!' + ca.coordinate
                if key in skip:
                    continue
                cb = sb[ca.coordinate]
                if ca.value != cb.value and not (only and key in skipValue):
                    print('value', key, repr(ca.value), repr(cb.value))
                if only:
                    continue
                for what in ('number_format',):
                    if getattr(ca, what) != getattr(cb, what):
                        print(what, key, getattr(ca, what), getattr(cb, what))
                if (ca.font.b, ca.font.color and ca.font.color.rgb) != (cb.font.b, cb.font.color and cb.font.color.rgb):
                    print('font', key)
                if (ca.fill.fgColor.rgb, ca.fill.fill_type) != (cb.fill.fgColor.rgb, cb.fill.fill_type):
                    print('fill', key)
                if (ca.comment and ca.comment.text) != (cb.comment and cb.comment.text):
                    print('comment', key, ca.comment and ca.comment.text, cb.comment and cb.comment.text)
        if only:
            continue
        if sorted(map(str, sa.merged_cells.ranges)) != sorted(map(str, sb.merged_cells.ranges)):
            print('merged', name)
        if len(sa._images) != len(sb._images):
            print('pictures', name, len(sa._images), len(sb._images))
        if sa.freeze_panes != sb.freeze_panes:
            print('pane', name, sa.freeze_panes, sb.freeze_panes)
        if sa.print_title_rows != sb.print_title_rows:
            print('titles', name, sa.print_title_rows, sb.print_title_rows)
        for letter, dim in sa.column_dimensions.items():
            if name + '!' + letter not in skip and dim.width != sb.column_dimensions[letter].width:
                print('width', name, letter, dim.width, sb.column_dimensions[letter].width)
        for r, dim in sa.row_dimensions.items():
            if dim.height != sb.row_dimensions[r].height:
                print('height', name, r, dim.height, sb.row_dimensions[r].height)
)PY";

// What the script printed, as UTF-8 for the failure messages to show.
std::string python(const QString &script, const QStringList &args)
{
    const PythonResult r = runPython(script, args);
    return (r.exitCode == 0 ? r.out : QStringLiteral("failed: ") + r.err).toStdString();
}

// The values and formats xlrd reads from a sheet, with formatting, one line a cell.
const char *const XlrdScript = R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_name(sys.argv[2])
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            continue
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        print('%d %d %r %s' % (r, c, cell.value, fmt))
)PY";

// The merge's part of the test: amounts into the column the SUM adds up, its
// title, a text column, a width, and a cell in a row the sheet did not hold.
void mergeInto(XlsEditor &editor)
{
    editor.setText(0, 4, QStringLiteral("เงินเดือนใหม่"));
    for (int r = 1; r <= 5; ++r)
        editor.setNumber(r, 4, 1000.5 * r, Money);
    editor.setText(1, 6, QStringLiteral("ข้อความใหม่ที่ยังไม่มีในแฟ้ม"), QStringLiteral("@"));
    editor.setText(2, 6, QStringLiteral("นาย ก 1"), QStringLiteral("@")); // a string the table holds
    editor.setNumber(19, 1, 3100110000004.0, QStringLiteral("########0"));
    editor.setColumnWidth(4, 25);
    // The first cell of the shared formula "=E*2" down column F: the others keep it.
    editor.setNumber(1, 5, 7);
}

bool tools()
{
    return !wbfixture::office().isEmpty() && pythonHas({QStringLiteral("openpyxl"), QStringLiteral("xlrd"),
                                                        QStringLiteral("PIL")});
}

TEST(XlsEditor, MergeKeepsEverythingLibreOfficeWroteAndRecalculates)
{
    if (!tools())
        GTEST_SKIP() << "LibreOffice, openpyxl, xlrd or PIL missing";
    TempFolder dir;
    const QString fixture = dir.path() + QStringLiteral("/fixture.xlsx");
    ASSERT_EQ(python(QString::fromUtf8(TemplateScript), {fixture, dir.path() + QStringLiteral("/pic.png")}), "");
    const QStringList made = wbfixture::officeConvertAll({fixture}, QStringLiteral("xls"), dir.path(), QStringLiteral("xls"));
    ASSERT_EQ(made.size(), 1);
    const QString source = made.front();
    const QByteArray before = wbfixture::readAll(source);

    const QString merged = dir.path() + QStringLiteral("/merged.xls");
    {
        XlsEditor editor(source, QStringLiteral("ข้อมูล"));
        mergeInto(editor);
        editor.save(merged);
    }
    EXPECT_EQ(wbfixture::readAll(source), before);

    // Every stream but the workbook's is kept as it was.
    const CompoundFile a = CompoundFile::read(before), b = CompoundFile::read(wbfixture::readAll(merged));
    ASSERT_EQ(a.entries().size(), b.entries().size());
    for (size_t i = 0; i < a.entries().size(); ++i) {
        EXPECT_EQ(a.entries()[i].name, b.entries()[i].name);
        if (a.entries()[i].name != u"Workbook") {
            EXPECT_EQ(a.entries()[i].data, b.entries()[i].data) << a.entries()[i].name.toStdString();
        }
    }

    const QString read = dir.path() + QStringLiteral("/read");
    ASSERT_TRUE(QDir().mkpath(read));
    const QStringList again = wbfixture::officeConvertAll({source, merged}, QStringLiteral("xlsx"), read, QStringLiteral("xlsx"));
    ASSERT_EQ(again.size(), 2);
    const QString written = QStringLiteral("ข้อมูล!E1 ข้อมูล!E2 ข้อมูล!E3 ข้อมูล!E4 ข้อมูล!E5 ข้อมูล!E6 ข้อมูล!F2 ข้อมูล!G2 "
                                           "ข้อมูล!G3 ข้อมูล!B20 ข้อมูล!E");
    const QString dependent = QStringLiteral("ข้อมูล!E7 ข้อมูล!F3 ข้อมูล!F4 ข้อมูล!F5 ข้อมูล!F6 อื่น!B1");
    EXPECT_EQ(python(QString::fromUtf8(CompareScript), {again[0], again[1], written, dependent}), "");

    // The written cells and the totals LibreOffice calculated on opening.
    const QString check = QStringLiteral(R"PY(
import sys, openpyxl
v = openpyxl.load_workbook(sys.argv[1], data_only=True)
f = openpyxl.load_workbook(sys.argv[1])
s, t = v['ข้อมูล'], f['ข้อมูล']
print(s['E1'].value, [s['E%d' % r].value for r in range(2, 7)], t['E2'].number_format)
print(s['E7'].value, s['F3'].value, v['อื่น']['B1'].value, t['E7'].value)
print(s['G2'].value, t['G2'].number_format, s['G3'].value, s['B20'].value, t['B20'].number_format)
print(t.column_dimensions['E'].width > 20, s['F2'].value, t['F4'].value, s['F6'].value)
)PY");
    EXPECT_EQ(python(check, {again[1]}), "เงินเดือนใหม่ [1000.5, 2001, 3001.5, 4002, 5002.5] ###,###,###,##0.00\n"
                                         "15007.5 4002 15007.5 =SUM(E2:E6)\n"
                                         "ข้อความใหม่ที่ยังไม่มีในแฟ้ม @ นาย ก 1 3100110000004 ########0\n"
                                         "True 7 =E4*2 10005\n");

    // xlrd, formatting included, reads the written cells.
    const std::string cells = python(QString::fromUtf8(XlrdScript), {merged, QStringLiteral("ข้อมูล")});
    for (const char *line : {"1 4 1000.5 ###,###,###,##0.00\n", "19 1 3100110000004.0 ########0\n",
                             "1 6 'ข้อความใหม่ที่ยังไม่มีในแฟ้ม' @\n"})
        EXPECT_NE(cells.find(line), std::string::npos) << cells;
}

// A compound file as another writer lays it out: the workbook stream, two
// small streams in the small-block area and a storage holding a stream.
QByteArray otherWritersFile(const QByteArray &workbookStream)
{
    using wbfixture::putStream;
    return wbfixture::gsfCompoundFile([&](GsfOutfile *root) {
        putStream(root, "Workbook", workbookStream);
        putStream(root, "\x05SummaryInformation", QByteArray(300, 'S'));
        putStream(root, "\x05DocumentSummaryInformation", QByteArray(70, 'D'));
        GsfOutfile *storage = GSF_OUTFILE(gsf_outfile_new_child(root, "_VBA_PROJECT_CUR", TRUE));
        putStream(storage, "VBA", QByteArray(5000, 'V'));
        gsf_output_close(GSF_OUTPUT(storage));
        g_object_unref(storage);
    });
}

workbook::Workbook smallBook()
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูล"));
    workbook::CellStyle bold;
    bold.font.bold = true;
    const auto style = book.styleIndex(bold);
    for (int r = 0; r < 40; ++r) {
        workbook::Cell &id = sheet.cellAt(r, 0);
        id.type = workbook::CellType::Text;
        id.text = QStringLiteral("คนที่ ") + QString::number(r);
        id.style = style;
        workbook::Cell &amount = sheet.cellAt(r, 2);
        amount.type = workbook::CellType::Number;
        amount.number = 10.25 * r;
    }
    sheet.addMerge({40, 0, 40, 2});
    sheet.setColumnWidth(0, 20);
    book.addSheet(QStringLiteral("อื่น")).cellAt(1, 1).type = workbook::CellType::Boolean;
    return book;
}

// Each entry's name, type and bytes.
void expectSameEntries(const CompoundFile &a, const CompoundFile &b, const QString &except = {})
{
    ASSERT_EQ(a.entries().size(), b.entries().size());
    for (size_t i = 0; i < a.entries().size(); ++i) {
        const auto &x = a.entries()[i], &y = b.entries()[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.type, y.type);
        if (x.name != except) {
            EXPECT_EQ(x.data, y.data) << x.name.toStdString();
        }
    }
}

TEST(CompoundFile, KeepsItsTreeWhenAStreamGrowsPastTheHeadersFatListAndShrinksIntoSmallBlocks)
{
    const QByteArray stream = workbook::WorkbookStream(workbook::XlsFile(smallBook()));
    const QByteArray source = otherWritersFile(stream);
    const CompoundFile read = CompoundFile::read(source);
    EXPECT_EQ(std::count_if(read.entries().begin(), read.entries().end(),
                            [](const CompoundFile::Entry &e) { return e.type != CompoundFile::Unused; }),
              6);
    const int book = read.topStream(QStringLiteral("workbook"));
    ASSERT_GE(book, 0);
    EXPECT_EQ(read.entries()[static_cast<size_t>(book)].data, stream);
    EXPECT_EQ(read.topStream(QStringLiteral("VBA")), -1); // inside its storage, not under the root

    // As read, saved and read again; libgsf reads the same stream from it.
    expectSameEntries(read, CompoundFile::read(read.save()));
    EXPECT_EQ(workbook::WorkbookStream(read.save()), stream);

    // Over 109 FAT sectors (7 MB) the FAT's list goes on in DIFAT sectors.
    for (const qsizetype size : {qsizetype(9) << 20, qsizetype(100), qsizetype(4096), qsizetype(0)}) {
        QByteArray grown(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            grown[i] = static_cast<char>((i * 131) >> 5);
        CompoundFile changed = read;
        changed.setData(book, grown);
        const QByteArray saved = changed.save();
        const CompoundFile again = CompoundFile::read(saved);
        expectSameEntries(changed, again);
        if (size > 0) {
            EXPECT_EQ(workbook::WorkbookStream(saved), grown) << size;
        }
    }
}

// Mutated and cut-short copies of a workbook: each is refused in Thai naming
// the file or edited and saved, never a crash, and the file is never changed.
void expectRefusedOrEdited(const QByteArray &seed, int rounds, unsigned seedNumber)
{
    TempFolder dir;
    const QString path = dir.path() + QStringLiteral("/ลอง.xls");
    const QString out = dir.path() + QStringLiteral("/ผล.xls");
    std::mt19937 random(seedNumber);
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray bytes = seed;
        switch (round % 4) {
        case 0:
            bytes.truncate(static_cast<qsizetype>(random() % static_cast<unsigned>(seed.size())));
            break;
        case 1:
            for (int k = 0; k < 1 + static_cast<int>(random() % 8); ++k)
                bytes[random() % static_cast<unsigned>(bytes.size())] = static_cast<char>(random());
            break;
        case 2: {
            const qsizetype at = random() % static_cast<unsigned>(bytes.size() - 4);
            for (int k = 0; k < 4; ++k)
                bytes[at + k] = static_cast<char>(random() % 2 ? 0xFF : 0x7F);
            break;
        }
        default:
            // A record's size in the workbook stream, past its header.
            bytes[512 + static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size() - 512))] ^= 0x40;
            break;
        }
        ASSERT_TRUE(wbfixture::writeAll(path, bytes));
        try {
            XlsEditor editor(path, QStringLiteral("ข้อมูล"));
            editor.setNumber(3, 2, 99.5, Money);
            editor.setText(5, 7, QStringLiteral("ใหม่"));
            editor.setColumnWidth(2, 15);
            editor.save(out);
        } catch (const WorkbookError &e) {
            ++refused;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + path + u'\n'))
                << e.message().toStdString();
        }
        EXPECT_EQ(wbfixture::readAll(path), bytes);
    }
    EXPECT_GT(refused, 0);
}

TEST(XlsEditor, CraftedOrCutShortWorkbooksAreRefusedInThai)
{
    expectRefusedOrEdited(otherWritersFile(workbook::WorkbookStream(workbook::XlsFile(smallBook()))), 400, 86);

    TempFolder dir;
    const QString path = dir.path() + QStringLiteral("/book.xls");
    // Not a compound file, a compound file without a workbook, and a sheet not there.
    for (const QByteArray &bytes : {QByteArray("plain text"), wbfixture::encryptedContainer(),
                                    workbook::XlsFile(smallBook())}) {
        ASSERT_TRUE(wbfixture::writeAll(path, bytes));
        try {
            XlsEditor editor(path, QStringLiteral("ไม่มี"));
            ADD_FAILURE() << "opened";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + path + u'\n'))
                << e.message().toStdString();
        }
    }
    XlsEditor editor(path, QStringLiteral("ข้อมูล"));
    EXPECT_THROW(editor.save(path), WorkbookError); // never onto the file opened
    EXPECT_THROW(editor.setNumber(65536, 0, 1), WorkbookError);
}

// Strings enough to carry the shared-string table over many CONTINUE records,
// one longer than a record, Thai and Latin, into a table already continued.
TEST(XlsEditor, NewStringsGoOnOverContinueRecordsAndEveryReaderReadsThem)
{
    TempFolder dir;
    workbook::Workbook book = smallBook();
    for (int r = 0; r < 3000; ++r) {
        workbook::Cell &c = book.sheet(0).cellAt(100 + r, 1);
        c.type = workbook::CellType::Text;
        c.text = QStringLiteral("มีอยู่แล้ว %1 ").arg(r).repeated(3);
    }
    const QString source = dir.path() + QStringLiteral("/source.xls");
    workbook::SaveXls(book, source);
    std::vector<QString> written;
    {
        XlsEditor editor(source, QStringLiteral("ข้อมูล"));
        for (int r = 0; r < 2500; ++r) {
            written.push_back(r % 3 ? QStringLiteral("ข้อความใหม่ลำดับที่ %1").arg(r) : QStringLiteral("latin %1").arg(r));
            editor.setText(100 + r, 3, written.back());
        }
        written.push_back(QStringLiteral("ยาวมาก").repeated(3000));
        editor.setText(4000, 3, written.back());
        editor.setText(101, 1, QStringLiteral("มีอยู่แล้ว 7 ").repeated(3)); // one the table holds
        editor.save(dir.path() + QStringLiteral("/out.xls"));
    }
    const workbook::Workbook out = workbook::ReadWorkbook(dir.path() + QStringLiteral("/out.xls"));
    const workbook::Sheet &sheet = out.sheet(0);
    const auto text = [&sheet](int row, int column) {
        const workbook::Cell *c = sheet.cell(row, column);
        return c ? c->text : QStringLiteral("<none>");
    };
    for (int r = 0; r < 2500; ++r)
        ASSERT_EQ(text(100 + r, 3), written[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(text(4000, 3), written.back());
    EXPECT_EQ(text(101, 1), QStringLiteral("มีอยู่แล้ว 7 ").repeated(3));
    EXPECT_EQ(text(2999 + 100, 1), QStringLiteral("มีอยู่แล้ว 2999 ").repeated(3));
    EXPECT_EQ(text(5, 0), QStringLiteral("คนที่ 5"));

    if (pythonHas({QStringLiteral("xlrd")})) {
        const QString script = QStringLiteral("import sys, xlrd\n"
                                              "s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
                                              "print(s.cell_value(2598, 3), s.cell_value(3099, 1), len(s.cell_value(4000, 3)))\n");
        EXPECT_EQ(python(script, {dir.path() + QStringLiteral("/out.xls")}),
                  "ข้อความใหม่ลำดับที่ 2498 มีอยู่แล้ว 2999 มีอยู่แล้ว 2999 มีอยู่แล้ว 2999  18000\n");
    }
}

// A workbook made by python3-xlwt, which lays its records out its own way
// (no row-block index, its own styles): values, formulas, merges and styles stay.
TEST(XlsEditor, XlwtWorkbookKeepsItsCellsAndStyles)
{
    if (!pythonHas({QStringLiteral("xlwt"), QStringLiteral("xlrd")}))
        GTEST_SKIP() << "python3-xlwt or python3-xlrd missing";
    TempFolder dir;
    const QString source = dir.path() + QStringLiteral("/xlwt.xls");
    ASSERT_EQ(python(QStringLiteral("import sys, xlwt\n"
                                    "wb = xlwt.Workbook(encoding='utf-8')\n"
                                    "ws = wb.add_sheet('ข้อมูล')\n"
                                    "bold = xlwt.easyxf('font: bold on, colour red; pattern: pattern solid, fore_colour yellow')\n"
                                    "for r in range(1, 60):\n"
                                    "    ws.write(r, 0, '31001%08d' % r)\n"
                                    "    ws.write(r, 1, r * 10.5, bold)\n"
                                    "ws.write(60, 1, xlwt.Formula('SUM(B2:B60)'))\n"
                                    "ws.write_merge(61, 62, 0, 2, 'รวม', bold)\n"
                                    "ws.col(0).width = 5000\n"
                                    "wb.add_sheet('อื่น').write(0, 0, xlwt.Formula(\"'ข้อมูล'!B61*2\"))\n"
                                    "wb.save(sys.argv[1])\n"),
                     {source}),
              "");
    const QString merged = dir.path() + QStringLiteral("/merged.xls");
    {
        XlsEditor editor(source, QStringLiteral("ข้อมูล"));
        for (int r = 1; r < 60; ++r)
            editor.setNumber(r, 1, r, Money);
        editor.setText(0, 1, QStringLiteral("ยอด"));
        editor.setColumnWidth(1, 12);
        editor.save(merged);
    }
    const QString script = QStringLiteral(
        "import sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
        "s = b.sheet_by_index(0)\n"
        "xf = b.xf_list[s.cell_xf_index(5, 1)]\n"
        "font = b.font_list[xf.font_index]\n"
        "print(s.cell_value(0, 1), s.cell_value(5, 0), s.cell_value(5, 1), b.format_map[xf.format_key].format_str,\n"
        "      font.bold, font.colour_index, xf.background.pattern_colour_index, s.merged_cells,\n"
        "      s.colinfo_map[0].width, s.colinfo_map[1].width, b.sheet_names())\n");
    EXPECT_EQ(python(script, {merged}),
              "ยอด 3100100000005 5.0 ###,###,###,##0.00 1 10 13 [(61, 63, 0, 3)] 5000 3072 ['ข้อมูล', 'อื่น']\n");

    if (wbfixture::office().isEmpty() || !pythonHas({QStringLiteral("openpyxl")}))
        return;
    const QString read = dir.path() + QStringLiteral("/read");
    ASSERT_TRUE(QDir().mkpath(read));
    const QStringList again = wbfixture::officeConvertAll({merged}, QStringLiteral("xlsx"), read, QStringLiteral("xlsx"));
    ASSERT_EQ(again.size(), 1);
    // LibreOffice calculates the SUM of the written amounts, and the other sheet's formula on it.
    EXPECT_EQ(python(QStringLiteral("import sys, openpyxl\n"
                                    "b = openpyxl.load_workbook(sys.argv[1], data_only=True)\n"
                                    "print(b['ข้อมูล']['B61'].value, b['อื่น']['A1'].value)\n"),
                     {again.front()}),
              "1770 3540\n");
}


// A template LibreOffice keeps (written by hand in its flat format), rows 1 to 4:
// B2:B4 the inputs of the array {=B2:B4*10} in D2:D4; C2:C4 the array
// {=M2:M4*2} over M2:M4; E2:E4 the inputs of the data table F2:F4 of F1 =B1*C1+1
// over C1; G2:G4 =M2*3 down the rows, which the .xls keeps as a shared formula.
const char *const ArrayTemplate = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="ข้อมูล">
<table:table-row><table:table-cell office:value-type="string"><text:p>เลข</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="3"/><table:table-cell office:value-type="float" office:value="0"/>
 <table:table-cell/><table:table-cell/><table:table-cell table:formula="of:=[.B1]*[.C1]+1" office:value-type="float" office:value="1"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>ก</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="5"/>
 <table:table-cell table:formula="of:=[.M2:.M4]*2" table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="3" office:value-type="float" office:value="1000"/>
 <table:table-cell table:formula="of:=[.B2:.B4]*10" table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="3" office:value-type="float" office:value="50"/>
 <table:table-cell office:value-type="float" office:value="1"/>
 <table:table-cell table:formula="of:=MULTIPLE.OPERATIONS([.$F$1];[.$C$1];[.$E2])" office:value-type="float" office:value="4"/>
 <table:table-cell table:formula="of:=[.M2]*3" office:value-type="float" office:value="1500"/>
 <table:table-cell table:number-columns-repeated="5"/><table:table-cell office:value-type="float" office:value="500"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>ข</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="6"/><table:table-cell office:value-type="float" office:value="1200"/>
 <table:table-cell office:value-type="float" office:value="60"/><table:table-cell office:value-type="float" office:value="2"/>
 <table:table-cell table:formula="of:=MULTIPLE.OPERATIONS([.$F$1];[.$C$1];[.$E3])" office:value-type="float" office:value="7"/>
 <table:table-cell table:formula="of:=[.M3]*3" office:value-type="float" office:value="1800"/>
 <table:table-cell table:number-columns-repeated="5"/><table:table-cell office:value-type="float" office:value="600"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>ค</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="7"/><table:table-cell office:value-type="float" office:value="1400"/>
 <table:table-cell office:value-type="float" office:value="70"/><table:table-cell office:value-type="float" office:value="3"/>
 <table:table-cell table:formula="of:=MULTIPLE.OPERATIONS([.$F$1];[.$C$1];[.$E4])" office:value-type="float" office:value="10"/>
 <table:table-cell table:formula="of:=[.M4]*3" office:value-type="float" office:value="2100"/>
 <table:table-cell table:number-columns-repeated="5"/><table:table-cell office:value-type="float" office:value="700"/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)XML";

// The cells the cases look at and what the template shows in them.
const std::vector<std::pair<std::string, double>> TemplateResults = {
    {"B2", 5},    {"B3", 6},    {"B4", 7},    {"C2", 1000}, {"C3", 1200}, {"C4", 1400}, {"D2", 50},   {"D3", 60},
    {"D4", 70},   {"E2", 1},    {"E3", 2},    {"E4", 3},    {"F2", 4},    {"F3", 7},    {"F4", 10},   {"G2", 1500},
    {"G3", 1800}, {"G4", 2100}, {"M2", 500},  {"M3", 600},  {"M4", 700}};

// A cell "C3" as row and column from 0.
std::pair<int, int> cellOf(const std::string &name)
{
    return {std::stoi(name.substr(1)) - 1, name[0] - 'A'};
}

struct ArrayCase
{
    const char *name;
    std::vector<std::pair<std::string, double>> writes;
    const char *refusedXls;  // the range named when the .xls is refused, or null
    const char *refusedXlsx; // the same for the .xlsx, where LibreOffice keeps the table as plain formulas
    std::map<std::string, double> changed; // the results that differ from the template's after recalculation
};

// Merges into the template's .xls and .xlsx: a range of an array or a data table
// written in part is refused naming the sheet and the range, and nothing is
// written; every other merge leaves each cell not written showing the result it
// showed, or its new one where it is calculated from a written cell, once
// LibreOffice has calculated the workbook again.
TEST(XlsEditor, ArrayFormulasAndDataTablesAreWrittenWholeOrRefused)
{
    if (!tools())
        GTEST_SKIP() << "LibreOffice, openpyxl, xlrd or PIL missing";
    const std::vector<ArrayCase> cases = {
        {"array over the written rows, a row left out", {{"C2", 1}, {"C4", 3}}, "C2:C4", "C2:C4", {}},
        {"array over the written rows, its first row left out", {{"C3", 2}}, "C2:C4", "C2:C4", {}},
        {"array over the written rows, every row", {{"C2", 1}, {"C3", 2}, {"C4", 3}}, nullptr, nullptr,
         {{"C2", 1}, {"C3", 2}, {"C4", 3}}},
        {"array beside the written rows", {{"B2", 8}, {"B4", 9}}, nullptr, nullptr,
         {{"B2", 8}, {"B4", 9}, {"D2", 80}, {"D4", 90}}},
        {"data table, a row of its results written", {{"F3", 5}}, "F2:F4", nullptr, {{"F3", 5}}},
        {"shared formula's first cell written", {{"G2", 5}}, nullptr, nullptr, {{"G2", 5}}},
        // Two cases of the .xls alone: the .xlsx is marked for its formulas to be
        // calculated on opening (checked below), which Excel does and LibreOffice,
        // as it is set up here, does not: it shows a plain formula's stored result.
        {"data table's inputs written", {{"E2", 10}, {"E4", 20}}, nullptr, "",
         {{"E2", 10}, {"E4", 20}, {"F2", 31}, {"F4", 61}}},
        {"shared formula's first cell written, and the input of another and of the array",
         {{"G2", 5}, {"M3", 1000}}, nullptr, "", {{"G2", 5}, {"M3", 1000}, {"G3", 3000}, {"C3", 2000}}},
    };

    TempFolder dir;
    const QString fods = dir.path() + QStringLiteral("/แม่แบบ.fods");
    ASSERT_TRUE(wbfixture::writeAll(fods, ArrayTemplate));
    const QString made = dir.path() + QStringLiteral("/made");
    ASSERT_TRUE(QDir().mkpath(made));
    const QString xls = wbfixture::officeConvertAll({fods}, QStringLiteral("xls"), made, QStringLiteral("xls")).value(0);
    const QString xlsx = wbfixture::officeConvertAll({fods}, QStringLiteral("xlsx"), made, QStringLiteral("xlsx")).value(0);
    ASSERT_FALSE(xls.isEmpty());
    ASSERT_FALSE(xlsx.isEmpty());

    QStringList saved;
    std::vector<std::string> expected;
    std::string marks;
    int outputs = 0;
    for (const ArrayCase &c : cases) {
        for (const bool asXls : {true, false}) {
            const std::string label = std::string(c.name) + (asXls ? " (.xls)" : " (.xlsx)");
            const QString out = dir.path() + QStringLiteral("/ผล%1.%2").arg(outputs++).arg(asXls ? u"xls" : u"xlsx");
            const char *refused = asXls ? c.refusedXls : c.refusedXlsx;
            if (refused && !*refused)
                continue; // not a case of this format
            auto edit = [&](auto &editor) {
                for (const auto &[cell, value] : c.writes)
                    editor.setNumber(cellOf(cell).first, cellOf(cell).second, value);
                editor.save(out);
            };
            try {
                if (asXls) {
                    XlsEditor editor(xls, QStringLiteral("ข้อมูล"));
                    edit(editor);
                } else {
                    workbook::XlsxEditor editor(xlsx, QStringLiteral("ข้อมูล"));
                    edit(editor);
                }
                EXPECT_EQ(refused, nullptr) << label << ": saved";
            } catch (const WorkbookError &e) {
                const QString range = QString::fromLatin1(refused ? refused : "");
                EXPECT_TRUE(refused && e.message().contains(QStringLiteral("แผ่นงาน \"ข้อมูล\" ช่วง ") + range + u' '))
                    << label << ": " << e.message().toStdString();
            }
            if (refused) {
                EXPECT_FALSE(QFile::exists(out)) << label;
                continue;
            }
            if (!QFile::exists(out))
                continue;
            saved << out;
            // The .xlsx is marked to be calculated on opening where a formula
            // reads a written cell: where a cell not written shows another result.
            if (!asXls)
                marks += std::any_of(c.changed.begin(), c.changed.end(), [&c](const auto &changed) {
                    return std::none_of(c.writes.begin(), c.writes.end(),
                                        [&changed](const auto &w) { return w.first == changed.first; });
                }) ? "True " : "False ";
            std::string line = label + ":";
            for (const auto &[cell, value] : TemplateResults) {
                // LibreOffice reads its own TABLE records back as results of 1
                // (the unchanged template as well): the .xls table is checked below.
                if (asXls && cell[0] == 'F') {
                    line += " " + cell + "=-";
                    continue;
                }
                const auto changed = c.changed.find(cell);
                line += " " + cell + "=" + std::to_string(static_cast<long long>(changed == c.changed.end() ? value : changed->second));
            }
            expected.push_back(line + "\n");
        }
    }
    const QString read = dir.path() + QStringLiteral("/read");
    ASSERT_TRUE(QDir().mkpath(read));
    const QStringList again = wbfixture::officeConvertAll(saved, QStringLiteral("xlsx"), read, QStringLiteral("xlsx"));
    ASSERT_EQ(again.size(), saved.size());
    QStringList cells;
    for (const auto &[cell, value] : TemplateResults)
        cells << QString::fromStdString(cell);
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
cells = sys.argv[1].split()
for path, source in zip(sys.argv[2::2], sys.argv[3::2]):
    s = openpyxl.load_workbook(path, data_only=True)['ข้อมูล']
    print(' '.join('%s=%s' % (c, '-' if c[0] == 'F' and source.endswith('.xls') else
                              'none' if s[c].value is None else int(round(s[c].value))) for c in cells))
)PY");
    QStringList pairs;
    for (qsizetype i = 0; i < again.size(); ++i)
        pairs << again[i] << saved[i];
    const std::string lines = python(script, QStringList{cells.join(u' ')} + pairs);
    std::string want;
    for (const std::string &e : expected)
        want += e.substr(e.find(':') + 1).substr(1);
    EXPECT_EQ(lines, want) << [&] {
        std::string names;
        for (const std::string &e : expected)
            names += e.substr(0, e.find(':')) + "\n";
        return names;
    }();

    // The .xls data table kept whole wherever it was not refused: its formulas
    // with the results they held, for Excel to calculate again.
    const QString table = QStringLiteral(R"PY(
import sys, xlrd
for path in sys.argv[1:]:
    s = xlrd.open_workbook(path).sheet_by_name('ข้อมูล')
    print([s.cell_value(r, 5) for r in (1, 2, 3)], end=' ')
print()
)PY");
    QStringList xlsSaved = saved.filter(QStringLiteral(".xls"));
    xlsSaved.erase(std::remove_if(xlsSaved.begin(), xlsSaved.end(), [](const QString &p) { return p.endsWith(u"x"); }),
                   xlsSaved.end());
    std::string tables;
    for (qsizetype i = 0; i < xlsSaved.size(); ++i)
        tables += "[4.0, 7.0, 10.0] ";
    EXPECT_EQ(python(table, xlsSaved), tables + "\n");

    const QString calc = QStringLiteral(R"PY(
import sys, zipfile, re
for path in sys.argv[1:]:
    book = zipfile.ZipFile(path).read('xl/workbook.xml').decode()
    print(re.findall(r'<calcPr[^>]*fullCalcOnLoad="1"', book) != [], end=' ')
print()
)PY");
    const QStringList xlsxSaved = saved.filter(QStringLiteral(".xlsx"));
    EXPECT_EQ(python(calc, xlsxSaved), marks + "\n");
}


// The records of a workbook stream, each its type and data; the padding after
// the last EOF left out.
std::vector<std::pair<std::uint16_t, QByteArray>> records(const QByteArray &stream)
{
    std::vector<std::pair<std::uint16_t, QByteArray>> out;
    workbook::biff::Record rec;
    for (qsizetype pos = 0; workbook::biff::recordAt(stream, pos, rec); pos = rec.next)
        if (rec.type != 0)
            out.emplace_back(rec.type, rec.data.toByteArray());
    return out;
}

// A workbook this program wrote, merged into by it: its records come through in
// their order and unchanged but for the cells written, the sheet's extent and
// positions, the strings and the formats added; no row record is added, so
// LibreOffice shows every row at the height it showed.
TEST(XlsEditor, OwnWorkbookKeepsItsRecordsAndRowHeights)
{
    TempFolder dir;
    const QString source = dir.path() + QStringLiteral("/ของโปรแกรม.xls");
    workbook::SaveXls(smallBook(), source);
    const QString merged = dir.path() + QStringLiteral("/ของโปรแกรม_2.xls");
    std::set<std::pair<int, int>> written;
    {
        XlsEditor editor(source, QStringLiteral("ข้อมูล"));
        for (int r = 1; r < 40; r += 3) {
            editor.setNumber(r, 3, 1000.5 * r, Money);
            written.insert({r, 3});
        }
        editor.setText(2, 2, QStringLiteral("แทนจำนวน"), QStringLiteral("@"));
        editor.setNumber(45, 1, 7);
        written.insert({2, 2});
        written.insert({45, 1});
        editor.save(merged);
    }
    using namespace workbook::biff;
    const auto before = records(workbook::WorkbookStream(wbfixture::readAll(source)));
    const auto after = records(workbook::WorkbookStream(wbfixture::readAll(merged)));
    const auto cellAt = [](const std::pair<std::uint16_t, QByteArray> &r) {
        return std::make_pair(int(get16(r.second, 0)), int(get16(r.second, 2)));
    };
    const auto isCell = [](std::uint16_t type) {
        return type == RecNumber || type == RecLabelSst || type == RecRk || type == RecBlank || type == RecBoolErr;
    };
    // What may change: positions and extent, the string table, the mark for
    // calculation on opening, new formats.
    const std::set<std::uint16_t> remade = {RecBoundSheet, RecDimensions, RecSst, RecExtSst, RecContinue, 0x01C1};
    size_t at = 0;
    for (const auto &r : before) {
        if (remade.count(r.first) || (isCell(r.first) && written.count(cellAt(r))))
            continue;
        while (at < after.size() && after[at] != r) {
            const auto &extra = after[at];
            EXPECT_TRUE(remade.count(extra.first) || extra.first == RecXf || extra.first == RecFormat
                        || (isCell(extra.first) && written.count(cellAt(extra))))
                << "record added: " << std::hex << extra.first << " at " << std::dec << at;
            ++at;
        }
        ASSERT_LT(at, after.size()) << "record lost or changed: " << std::hex << r.first;
        ++at;
    }
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const auto &r) { return r.first == 0x0208; }), 0);

    if (!tools())
        return;
    const QString read = dir.path() + QStringLiteral("/read");
    ASSERT_TRUE(QDir().mkpath(read));
    const QStringList again = wbfixture::officeConvertAll({source, merged}, QStringLiteral("xlsx"), read, QStringLiteral("xlsx"));
    ASSERT_EQ(again.size(), 2);
    QStringList skip;
    for (const auto &[row, column] : written)
        skip << QStringLiteral("ข้อมูล!") + ColumnLetters(column + 1) + QString::number(row + 1);
    EXPECT_EQ(python(QString::fromUtf8(CompareScript), {again[0], again[1], skip.join(u' ')}), "");
    const QString heights = QStringLiteral("import sys, openpyxl\n"
                                           "s = openpyxl.load_workbook(sys.argv[1])['ข้อมูล']\n"
                                           "print(sorted(set(d.height for d in s.row_dimensions.values())))\n");
    EXPECT_EQ(python(heights, {again[1]}), python(heights, {again[0]}));
}


// Written cells kept by row lay out the bytes the plain way (each in the map of
// the cells read) lays out: in the program's own workbook (no row records) and
// in one of xlwt's (row records, blank cells in MULBLANK records cut around a
// written one), with cells read written over, cells written twice, columns
// written out of order and rows the sheet did not hold.
TEST(XlsEditor, CellsWrittenByRowSaveTheBytesOfThePlainWay)
{
    TempFolder dir;
    QStringList sources{dir.path() + QStringLiteral("/own.xls")};
    workbook::SaveXls(smallBook(), sources.front());
    if (pythonHas({QStringLiteral("xlwt")})) {
        sources << dir.path() + QStringLiteral("/xlwt.xls");
        ASSERT_EQ(python(QStringLiteral("import sys, xlwt\n"
                                        "wb = xlwt.Workbook(encoding='utf-8')\n"
                                        "ws = wb.add_sheet('ข้อมูล')\n"
                                        "grey = xlwt.easyxf('pattern: pattern solid, fore_colour gray25')\n"
                                        "for r in range(0, 70):\n"
                                        "    ws.write(r, 0, '31001%08d' % r)\n"
                                        "    ws.write(r, 1, r * 10.5)\n"
                                        "    for c in range(2, 8):\n"
                                        "        ws.write(r, c, '', grey)\n"
                                        "ws.write(70, 1, xlwt.Formula('SUM(B1:B70)'))\n"
                                        "wb.save(sys.argv[1])\n"),
                         {sources.back()}),
                  "");
    }
    for (const QString &source : sources) {
        QByteArray saved[2];
        for (const auto writing : {XlsEditor::CellWriting::InCellMap, XlsEditor::CellWriting::ByRow}) {
            XlsEditor editor(source, QStringLiteral("ข้อมูล"), writing);
            for (int r = 0; r < 90; r += (r < 40 ? 1 : 7))
                for (const int c : {9, 4, 1, 6, 0, 3}) {
                    if ((r + c) % 3 == 0)
                        editor.setText(r, c, QStringLiteral("แถว %1 คอลัมน์ %2").arg(r).arg(c), QStringLiteral("@"));
                    else
                        editor.setNumber(r, c, r * 100.25 + c, c == 4 ? Money : QString());
                }
            editor.setNumber(5, 4, 1.5);                         // written twice
            editor.setText(6, 9, QStringLiteral("อีกครั้ง"));      // written twice, text over text
            editor.setNumber(300, 2, 8);                         // a row far below
            editor.setColumnWidth(4, 20);
            const QString out = dir.path() + QStringLiteral("/out.xls");
            editor.save(out);
            saved[writing == XlsEditor::CellWriting::ByRow] = wbfixture::readAll(out);
        }
        EXPECT_FALSE(saved[0].isEmpty());
        EXPECT_TRUE(saved[0] == saved[1]) << source.toStdString();
    }
}

} // namespace
