#include "PythonTool.h"
#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/workbook/CompoundFile.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsEditor.h"
#include "foundation/workbook/XlsReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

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

QString python(const QString &script, const QStringList &args)
{
    const PythonResult r = runPython(script, args);
    return r.exitCode == 0 ? r.out : QStringLiteral("failed: ") + r.err;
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
    ASSERT_EQ(python(QString::fromUtf8(TemplateScript), {fixture, dir.path() + QStringLiteral("/pic.png")}), QString());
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
    const QString written = QStringLiteral("ข้อมูล!E1 ข้อมูล!E2 ข้อมูล!E3 ข้อมูล!E4 ข้อมูล!E5 ข้อมูล!E6 ข้อมูล!G2 "
                                           "ข้อมูล!G3 ข้อมูล!B20 ข้อมูล!E");
    const QString dependent = QStringLiteral("ข้อมูล!E7 ข้อมูล!F2 ข้อมูล!F3 ข้อมูล!F4 ข้อมูล!F5 ข้อมูล!F6 อื่น!B1");
    EXPECT_EQ(python(QString::fromUtf8(CompareScript), {again[0], again[1], written, dependent}), QString());

    // The written cells and the totals LibreOffice calculated on opening.
    const QString check = QStringLiteral(R"PY(
import sys, openpyxl
v = openpyxl.load_workbook(sys.argv[1], data_only=True)
f = openpyxl.load_workbook(sys.argv[1])
s, t = v['ข้อมูล'], f['ข้อมูล']
print(s['E1'].value, [s['E%d' % r].value for r in range(2, 7)], t['E2'].number_format)
print(s['E7'].value, s['F3'].value, v['อื่น']['B1'].value, t['E7'].value)
print(s['G2'].value, t['G2'].number_format, s['G3'].value, s['B20'].value, t['B20'].number_format)
print(t.column_dimensions['E'].width > 20)
)PY");
    EXPECT_EQ(python(check, {again[1]}),
              QStringLiteral("เงินเดือนใหม่ [1000.5, 2001, 3001.5, 4002, 5002.5] ###,###,###,##0.00\n"
                             "15007.5 4002 15007.5 =SUM(E2:E6)\n"
                             "ข้อความใหม่ที่ยังไม่มีในแฟ้ม @ นาย ก 1 3100110000004 ########0\n"
                             "True\n"));

    // xlrd, formatting included, reads the written cells.
    const QString cells = python(QString::fromUtf8(XlrdScript), {merged, QStringLiteral("ข้อมูล")});
    EXPECT_TRUE(cells.contains(QStringLiteral("1 4 1000.5 ###,###,###,##0.00\n"))) << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("19 1 3100110000004.0 ########0\n"))) << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("1 6 'ข้อความใหม่ที่ยังไม่มีในแฟ้ม' @\n"))) << cells.toStdString();
}

} // namespace
