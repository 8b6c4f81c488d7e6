// The form 4111 workbook read back by xlrd, a reader we did not write: the
// head, the rows of each person, the subtotals and the total, and the file.

#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/Form4111Workbook.h"

#include "../foundation/PythonTool.h"
#include "Form4111Fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Run with the workbook's path, it prints one JSON object that the tests look values up in.
// Without formatting_info xlrd would not load the fonts, borders and formats read here. Cells are
// keyed by a single column letter and a row from 1, enough for the form's 20 columns. A blank cell
// is kept only when it has a border. xlrd counts widths in 1/256 of a character, hence the
// division.
const char *const Describe = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
cells = {}
for r in range(sheet.nrows):
    for c in range(sheet.row_len(r)):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        b = xf.border
        sides = ('L' if b.left_line_style else '') + ('R' if b.right_line_style else '') + \
                ('T' if b.top_line_style else '') + ('B' if b.bottom_line_style else '')
        if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) and not sides:
            continue
        cells['%s%d' % (chr(65 + c), r + 1)] = {
            'value': cell.value, 'h': xf.alignment.hor_align, 'v': xf.alignment.vert_align,
            'bold': bool(book.font_list[xf.font_index].bold), 'borders': sides,
            'format': book.format_map[xf.format_key].format_str}
print(json.dumps({'sheets': book.sheet_names(), 'rows': sheet.nrows,
                  'widths': [sheet.colinfo_map[c].width / 256.0 for c in range(20)],
                  'merges': sorted([list(m) for m in sheet.merged_cells]), 'cells': cells}, ensure_ascii=False))
)";

using form4111fixture::entry;
using form4111fixture::u;

class Form4111Test : public ::testing::Test
{
protected:
    // Writes the form, has the script read it and keeps the answer in sheet for the helpers below.
    // Each call overwrites form.xls and replaces sheet, so checks belong to the latest write. When
    // the script fails, sheet ends up an empty object.
    QJsonObject write(const std::vector<Form4111Entry> &entries, int tag)
    {
        Form4111Head head{u("สำนักงานเขต"), u("ขอนแก่น"), 5, 2567, u("กบข.")};
        const QString path = dir.filePath(QStringLiteral("form.xls"));
        workbook::SaveXls(Form4111Workbook(entries, tag, head), path);
        const PythonResult r = runPython(QString::fromUtf8(Describe), {path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        sheet = QJsonDocument::fromJson(r.out.toUtf8()).object();
        return sheet;
    }
    // A cell the script left out gives an empty object, which reads as an empty text, the number 0
    // and no borders.
    QJsonObject cell(const char *name) const { return sheet[u("cells")].toObject()[u(name)].toObject(); }
    QString text(const char *name) const { return cell(name)[u("value")].toVariant().toString(); }
    double number(const char *name) const { return cell(name)[u("value")].toDouble(); }
    QString borders(const char *name) const { return cell(name)[u("borders")].toString(); }
    // Bounds as xlrd gives them: counted from 0, with the end row and column not included. (3, 5,
    // 0, 1) is A4:A5.
    bool merged(int r1, int r2, int c1, int c2) const
    {
        return sheet[u("merges")].toArray().contains(QJsonArray{r1, r2, c1, c2});
    }

    QTemporaryDir dir;
    QJsonObject sheet;
};

TEST_F(Form4111Test, HeadOfTheForm)
{
    write({}, 2);
    EXPECT_EQ(sheet[u("sheets")].toArray(), QJsonArray{u("Data")});
    // In characters; a stored width moves in steps of 1/256, about 0.004, which the tolerance of
    // 0.01 covers.
    const double widths[] = {7, 10, 35, 14, 30, 7, 12, 12, 12, 7, 12, 12, 12, 15, 15, 15, 16, 14, 16, 14};
    for (int c = 0; c < 20; ++c)
        EXPECT_NEAR(sheet[u("widths")].toArray().at(c).toDouble(), widths[c], 0.01) << c;
    EXPECT_TRUE(merged(0, 1, 0, 19));
    EXPECT_EQ(text("A1"), u("แบบแสดงรายการเงินเดือนตกเบิก"));
    EXPECT_TRUE(cell("A1")[u("bold")].toBool());
    // The file's alignment codes: horizontally 2 is centred and 3 is right, vertically 1 is
    // centred.
    EXPECT_EQ(cell("A1")[u("h")].toInt(), 2);
    EXPECT_EQ(text("T1"), u("แบบ 4111"));
    // Tag 2 marks the box in G2 and leaves the one in K2 open; with tag 0, further down, G2 is
    // open too.
    EXPECT_EQ(text("G2"), u("[ / ]  เงินเดือน"));
    EXPECT_EQ(text("K2"), u("[    ]  ค่าจ้างประจำ"));
    EXPECT_TRUE(merged(2, 3, 0, 18));
    EXPECT_EQ(text("A3"), u("ส่วนราชการ     สำนักงานเขต    จังหวัดขอนแก่น    ประจำเดือน    พฤษภาคม  2567"));
    EXPECT_TRUE(merged(3, 5, 0, 1));
    EXPECT_EQ(borders("A4"), u("LRTB"));
    // The upper cell lacks its bottom line and the lower its top line, so B4 and B5 look like one
    // box, as do Q4 and Q5.
    EXPECT_EQ(borders("B4"), u("LRT"));
    EXPECT_EQ(borders("B5"), u("LRB"));
    EXPECT_EQ(borders("Q4"), u("LRT"));
    EXPECT_EQ(borders("Q5"), u("LRB"));
    EXPECT_EQ(borders("K5"), u("LRTB"));
    EXPECT_TRUE(cell("K5")[u("bold")].toBool());
    EXPECT_TRUE(merged(3, 5, 2, 3));
    EXPECT_TRUE(merged(3, 4, 5, 9));
    EXPECT_TRUE(merged(3, 4, 9, 13));
    EXPECT_TRUE(merged(3, 4, 14, 16));
    EXPECT_TRUE(merged(3, 5, 18, 19));
    EXPECT_EQ(text("S4"), u("กบข."));
    EXPECT_EQ(text("C4"), u("ชื่อ - นามสกุล"));
    EXPECT_EQ(cell("C4")[u("v")].toInt(), 1);
    // An empty list: the closing row 6 with the total of nobody on it.
    EXPECT_EQ(borders("A6"), u("LRB"));
    EXPECT_EQ(text("Q6"), u("รวมเบิก (0 ราย)"));
    EXPECT_EQ(number("R6"), 0);
    EXPECT_EQ(borders("S6"), u("LRTB"));
    EXPECT_EQ(cell("R6")[u("format")].toString(), u("###,###,###,##0.00"));

    write({}, 0);
    EXPECT_EQ(text("G2"), u("[    ]  เงินเดือน"));
}

TEST_F(Form4111Test, PersonsSubtotalsAndTotal)
{
    // Tag 1 keeps the entries whose staff type, the third value, is 1. Below the five head rows
    // the first person takes rows 6 and 7, the second rows 8 and 9, the subtotal row 10 and the
    // total row 11.
    write({entry("1", "นายหนึ่ง", "1", "6000", "180"), entry("2", "นายสอง", "1", "1000", "30"),
           entry("2", "นายสอง", "1", "500", "15"), entry("3", "นายสาม", "2", "700", "21")},
          1);
    EXPECT_EQ(text("A6"), u("1."));
    EXPECT_EQ(text("C6"), u("นายหนึ่ง"));
    EXPECT_EQ(number("R6"), 6000);
    EXPECT_EQ(cell("R6")[u("format")].toString(), u("###,###,###,##0.00"));
    EXPECT_EQ(text("T6"), u("7/2567 ลว.1 เม.ย.67"));
    EXPECT_EQ(text("H6"), u("1"));
    EXPECT_EQ(cell("G6")[u("h")].toInt(), 2);
    EXPECT_EQ(borders("T6"), u("LR"));
    // One entry: a bordered empty row before the next person.
    EXPECT_EQ(borders("A7"), u("LR"));
    EXPECT_EQ(text("C7"), u(""));
    EXPECT_EQ(text("A8"), u("2."));
    EXPECT_EQ(text("C9"), u(""));
    EXPECT_EQ(number("R9"), 500);
    // Two entries: the subtotal, the last person's, shares the closing row.
    EXPECT_EQ(text("Q10"), u("รวมเงินของ นายสอง"));
    EXPECT_EQ(cell("Q10")[u("h")].toInt(), 3);
    // 1000 + 500 in column R and 30 + 15 in column S, the second person's two entries.
    EXPECT_EQ(number("R10"), 1500);
    EXPECT_EQ(number("S10"), 45);
    EXPECT_TRUE(cell("S10")[u("bold")].toBool());
    EXPECT_EQ(borders("R10"), u("LRTB"));
    EXPECT_EQ(borders("A11"), u("LRB"));
    EXPECT_EQ(text("Q11"), u("รวมเบิก (2 ราย)"));
    EXPECT_EQ(number("R11"), 7500);
    EXPECT_EQ(number("S11"), 225);
    // Staff type 2 was left out.
    EXPECT_EQ(sheet[u("rows")].toInt(), 11);
}

TEST_F(Form4111Test, SubtotalBetweenPersonsAndEntriesWithoutTypeOnlyForAll)
{
    // Tag 0 takes the entries with an empty staff type too. The first two entries fill rows 6 and
    // 7, their subtotal row 8, and the next person starts in row 10 after an empty row.
    write({entry("2", "นายสอง", "", "1000", "30"), entry("2", "นายสอง", "", "500", "15"),
           entry("3", "นายสาม", "1", "700", "21")},
          0);
    EXPECT_EQ(text("Q8"), u("รวมเงินของ นายสอง"));
    // Row 9 is the empty row; its top line in column R closes the subtotal's box above, while
    // column A has side lines only.
    EXPECT_EQ(borders("R9"), u("LRT"));
    EXPECT_EQ(borders("A9"), u("LR"));
    EXPECT_EQ(text("A10"), u("2."));
    // The last person had one entry: the total stands below the closing row.
    EXPECT_EQ(borders("A11"), u("LRB"));
    EXPECT_EQ(text("Q12"), u("รวมเบิก (2 ราย)"));

    write({entry("2", "นายสอง", "", "1000", "30"), entry("3", "นายสาม", "1", "700", "21")}, 1);
    EXPECT_EQ(text("C6"), u("นายสาม"));
    EXPECT_EQ(text("Q8"), u("รวมเบิก (1 ราย)"));
}

TEST(Form4111File, AlwaysTheOldFormat)
{
    EXPECT_EQ(Form4111FileName(u("/tmp/a.xlsx")), u("/tmp/a.xls"));
    EXPECT_EQ(Form4111FileName(u("/tmp/a.xls")), u("/tmp/a.xls"));
    EXPECT_EQ(Form4111FileName(u("/tmp/a")), u("/tmp/a"));
}

TEST(Form4111File, AFailedWriteLeavesTheOldWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xls"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old workbook");
    old.close();
    // A sheet the old format cannot hold fails while it is written.
    workbook::Workbook book = Form4111Workbook({}, 0, {});
    // Row index XlsMaxRows + 10 lies past the last row of the format, so the sheet can be built in
    // memory but not saved.
    workbook::Cell &far = book.sheet(0).cellAt(workbook::XlsMaxRows + 10, 0);
    far.type = workbook::CellType::Text;
    far.text = u("x");
    EXPECT_ANY_THROW(workbook::SaveXls(book, path));
    // No second file is listed beside the old workbook, and its bytes are unchanged.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.xls")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old workbook"));
}

} // namespace
