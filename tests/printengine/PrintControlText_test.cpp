/*
 * Checks how a print control turns text, columns, boxes and images placed in inches into drawing
 * operations recorded in device pixels. Most tests start on a page that is already open, call a
 * writer, then read the page's operations and the X and Y the control is left with. Expected
 * places come from the control's own conversions and text measurements, so few of them depend on
 * exact glyph widths. The font mapping is tested by itself, and the last test draws with no
 * document begun.
 */
#include "PrintTestSupport.h"

#include "printengine/FontResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace printtest;

namespace {

// Recorded operations count from the corner of the printable area, not of the paper, so pageX and
// pageY take the unprintable minimum off the converted inches. With 600 dpi and minimums of 120
// and 150 pixels, pageX(1) is 600 - 120 = 480 and pageY(1) is 600 - 150 = 450.
class PrintTextTest : public OpenPageTest
{
protected:
    size_t opCount() const { return page().Ops().size(); }
    int pageX(float inches) const { return pc.InchToPixelX(inches) - pc.MinLeft(); }
    int pageY(float inches) const { return pc.InchToPixelY(inches) - pc.MinTop(); }
};

TEST(FontResolver, WindowsFontsHaveStandIns)
{
    const char *cases[][2] = {
        {"AngsanaUPC", "Laksaman"},
        {"Angsana New", "Laksaman"},
        {"Arial", "Liberation Sans"},
        {"Trebuchet MS", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Laksaman", "Laksaman"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveFontFamily(u(c[0])), u(c[1])) << c[0];
    // The size given here is in pixels, not points, and the style bits are combined in one
    // argument.
    const QFont font = MakePrintFont(u("Arial"), 50, fsBold | fsItalic | fsUnderline | fsStrikeOut);
    EXPECT_EQ(font.pixelSize(), 50);
    EXPECT_TRUE(font.bold() && font.italic() && font.underline() && font.strikeOut());
}

// Angsana's layouts keep their lines in the taller stand-in face; other faces
// keep their sizes.
TEST(StandInFont, AngsanaSizesShrinkToTheStandInOnly)
{
    // These sizes agree with five eighths rounded to the nearest whole point: 14 gives 8.75 and so
    // 9, 20 gives 12.5 and so 13.
    EXPECT_EQ(StandInPoints(u("AngsanaUPC"), 16), 10);
    EXPECT_EQ(StandInPoints(u("Angsana New"), 14), 9);
    EXPECT_EQ(StandInPoints(u("angsanaupc"), 20), 13);
    // A size of 1 must not shrink to 0, which would leave no usable font.
    EXPECT_EQ(StandInPoints(u("AngsanaUPC"), 1), 1);
    EXPECT_EQ(StandInPoints(u("Arial"), 16), 16);
    EXPECT_EQ(StandInPoints(u("Laksaman"), 16), 16);
    EXPECT_EQ(StandInPoints(u("Courier New"), 12), 12);
}

TEST_F(PrintTextTest, FontMetricsAtPrinterResolution)
{
    // AngsanaUPC 16 points drawn in its stand-in Laksaman at 10 points, 600 dpi:
    // 83 pixels of character height.
    pc.WriteLeft(u("ก"));
    const TDrawOp &op = lastOp(page());
    EXPECT_EQ(op.font.family(), u("Laksaman"));
    // 10 points are 10 * 600 / 72 = 83.3 pixels, cut to 83.
    EXPECT_EQ(op.font.pixelSize(), 83);
    EXPECT_GT(pc.LineHeightPixels(), 83);
    EXPECT_FLOAT_EQ(pc.LineHeight(), pc.LineHeightPixels() / 600.0f);
    EXPECT_NEAR(pc.RowInset(), pc.LineHeight() / 3, 1e-6);
    EXPECT_GT(pc.CellInset(), 0.0f);
    // Every new page starts in the current font.
    pc.NewPage();
    pc.WriteLeft(u("ข"));
    EXPECT_EQ(lastOp(page()).font.family(), u("Laksaman"));
}

TEST_F(PrintTextTest, ThaiMarksHaveNoAdvance)
{
    const char16_t marks[] = {0x0E31, 0x0E34, 0x0E35, 0x0E37, 0x0E38, 0x0E39, 0x0E3A,
                              0x0E47, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D};
    const int base = pc.TextWidthThai(u("ก"));
    ASSERT_GT(base, 0);
    for (char16_t mark : marks) {
        // The braces matter: with QChar(mark) in parentheses this line would declare a function
        // instead of a string.
        const QString alone(QChar{mark});
        EXPECT_EQ(RemoveThaiMarks(u("ก") + alone + u("ข")), u("กข")) << int(mark);
        EXPECT_EQ(pc.TextWidthThai(alone + alone), 0) << int(mark);
        EXPECT_EQ(pc.TextWidthThai(u("ก") + alone), base) << int(mark);
    }
    // U+0E36 and the vowels that take room stay.
    const QString kept = u("ก\u0E36\u0E32\u0E33\u0E40\u0E44\u0E46\u0E4E\u0E2F");
    EXPECT_EQ(RemoveThaiMarks(kept), kept);
    // Going through the whole Thai range proves the list in both directions: a character is
    // removed exactly when it is in marks.
    for (char16_t c = 0x0E01; c <= 0x0E5B; ++c) {
        const bool removed = RemoveThaiMarks(QString(QChar{c})).isEmpty();
        EXPECT_EQ(removed, std::find(std::begin(marks), std::end(marks), c) != std::end(marks))
            << int(c);
    }
    // The Thai width is the plain width of the text once its marks are taken out.
    EXPECT_EQ(pc.TextWidthThai(u("บัญชีจ่ายเงินเดือน")), pc.TextWidth(u("บญชจายเงนเดอน")));
}

TEST_F(PrintTextTest, TextOutKeepsOutOfTheUnprintableMargin)
{
    const size_t before = opCount();
    pc.SetXY(1, 2);
    // Empty text draws nothing and leaves the position alone, even though another place was
    // passed.
    pc.TextOut(QString(), 3, 3);
    EXPECT_EQ(opCount(), before);
    EXPECT_FLOAT_EQ(pc.GetX(), 1.0f);

    // X = 0 on a printer with a 0.2 inch left minimum.
    pc.TextOut(u("abc"), 0, 0);
    const TDrawOp &op = lastOp(page());
    // 0 inches would land at -120, left of the printable area, so the text is moved to 0.
    EXPECT_EQ(op.p1, QPoint(0, 0));
    // X goes on from the place asked for, not from the moved one, with 0.001 inch added after the
    // text. TextOut leaves Y at 2, whereas WriteAt below takes over its own Y.
    EXPECT_NEAR(pc.GetX(), pc.PixelToInchX(pc.TextWidthThai(u("abc"))) + 0.001f, 1e-6);
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);

    pc.WriteAt(u("x"), 2, 3);
    EXPECT_EQ(lastOp(page()).p1, QPoint(pageX(2), pageY(3)));
    EXPECT_FLOAT_EQ(pc.GetY(), 3.0f);
    const float x = pc.GetX();
    // Write has no place of its own and starts at the X the previous text left behind.
    pc.Write(u("y"));
    EXPECT_EQ(lastOp(page()).p1.x(), pageX(x));
}

TEST_F(PrintTextTest, WritersBetweenTheMargins)
{
    // The third and fourth values are the left and right margins: 1.5 inches are 900 pixels and
    // 0.75 inch is 450, on a page 5100 pixels wide.
    pc.SetMargins(1, 1, 1.5f, 0.75f);
    const QString text = u("ชื่อ สกุล");
    const int w = pc.TextWidthThai(text);
    pc.SetY(2);
    pc.WriteLeft(text);
    EXPECT_EQ(lastOp(page()).p1, QPoint(900 - pc.MinLeft(), pageY(2)));
    pc.WriteRight(text);
    EXPECT_EQ(lastOp(page()).p1.x(), 5100 - 450 - w - pc.MinLeft());
    // The middle is taken between the margins, not across the paper: (4650 + 900) / 2 = 2775
    // pixels. None of the three writers moves Y, so they can share a row.
    pc.WriteCenter(text);
    EXPECT_EQ(lastOp(page()).p1.x(), (5100 - 450 + 900) / 2 - w / 2 - pc.MinLeft());
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);
}

TEST_F(PrintTextTest, TextInWidthAlignments)
{
    const QString text = u("1,234.50");
    const int w = pc.TextWidthThai(text);
    struct Case
    {
        int alignment;
        int x;
    };
    // The box starts at 2 inches, 1200 pixels, and is 900 wide. 0 is left, 1 right and 2 centred;
    // an unknown value such as 7 falls back to left.
    const Case cases[] = {{0, 1200}, {1, 1200 + 900 - w}, {2, 1200 + 450 - w / 2}, {7, 1200}};
    for (const Case &c : cases) {
        pc.TextInWidth(text, 2, 3, 1.5f, c.alignment, false);
        EXPECT_EQ(lastOp(page()).p1, QPoint(c.x - pc.MinLeft(), pageY(3))) << c.alignment;
    }

    // Underlined: a dotted fill-in line 0.05 in above the line's foot; X after the box.
    pc.TextInWidth(text, 2, 3, 1.5f, 0, true);
    const TDrawOp &line = lastOp(page());
    ASSERT_EQ(line.kind, TDrawOp::Line);
    EXPECT_EQ(line.pen.style(), Qt::DotLine);
    const float lineY = 3 + pc.LineHeight() - 0.1f + 0.05f;
    EXPECT_EQ(line.p1, QPoint(pageX(2.01f), pageY(lineY)));
    EXPECT_EQ(line.p2, QPoint(pageX(3.49f), pageY(lineY)));
    EXPECT_FLOAT_EQ(pc.GetX(), 3.5f);
    // The pen is solid again for the next line.
    pc.DrawLine(1, 1, 1, 2, 1);
    EXPECT_EQ(lastOp(page()).pen.style(), Qt::SolidLine);
}

TEST_F(PrintTextTest, TextBoxOfSeveralLines)
{
    pc.SetColumns({1.0f});
    pc.SetY(1);
    // Backslash and n, two characters, separate the lines; each is centred.
    pc.TextBox(u("a\\nbb"), 2, 3, 2, 0, false);
    const auto texts = opsOf(page(), TDrawOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, u("a"));
    EXPECT_EQ(texts[1]->text, u("bb"));
    // The lines are stacked from the box's own top at 3 inches, while the advance of Y below
    // counts from the current Y of 1. Centring uses the box's middle, 1200 + 600 pixels, although
    // the alignment passed is 0.
    const float lh = pc.LineHeight();
    EXPECT_EQ(texts[0]->p1.y(), pageY(3 + pc.RowOffset()));
    EXPECT_EQ(texts[1]->p1.y(), pageY(3 + lh + pc.RowOffset()));
    EXPECT_EQ(texts[0]->p1.x(), 1200 + 600 - pc.TextWidthThai(u("a")) / 2 - pc.MinLeft());
    EXPECT_EQ(texts[1]->p1.x(), 1200 + 600 - pc.TextWidthThai(u("bb")) / 2 - pc.MinLeft());
    EXPECT_NEAR(pc.GetY(), 1 + 2 * lh, 1e-5);
    EXPECT_FLOAT_EQ(pc.GetX(), pc.LeftMargin());

    pc.SetY(1);
    // With the last argument true Y stays where it was. The separator at the end adds no empty
    // text: two more operations make four.
    pc.TextBox(u("a\\nb\\n"), 2, 3, 2, 0, true);
    EXPECT_FLOAT_EQ(pc.GetY(), 1.0f);
    EXPECT_EQ(opsOf(page(), TDrawOp::Text).size(), 4u);

    const size_t before = opCount();
    pc.TextBox(QString(), 2, 3, 2, 0, false);
    EXPECT_EQ(opCount(), before);
    EXPECT_FLOAT_EQ(pc.GetY(), 1.0f);
}

TEST_F(PrintTextTest, TextBoxOfOneLineWraps)
{
    const QString text = u("เงินเดือนประจำเดือนมกราคม ๒๕๖๗");
    const int w = pc.TextWidth(text);
    const float lh = pc.LineHeight();
    // 2.5 box widths: three lines at least, and as many as breaking at
    // words really makes, so that no line is clipped at the box's foot.
    const float width = pc.PixelToInchX(w * 2 / 5);
    // This is a division rounded up: a text of 1000 pixels in a box of 400 gives 1399 / 400 = 3.
    // It guards the test's own premise, since the width has gone through inches and back.
    ASSERT_EQ((w + pc.InchToPixelX(width) - 1) / pc.InchToPixelX(width), 3);
    pc.SetY(1);
    pc.TextBox(text, 2, 3, width, 2, false);
    // The number of lines is read back from how far Y moved, because breaking at words can need
    // more lines than the division says.
    const float lines = std::round((pc.GetY() - 1) / lh);
    EXPECT_GE(lines, 3.0f);
    EXPECT_NEAR(pc.GetY(), 1 + lines * lh, 1e-5);
    const TDrawOp &op = lastOp(page());
    ASSERT_EQ(op.kind, TDrawOp::TextRect);
    EXPECT_EQ(op.text, text);
    // A text without separators is recorded as one rectangle that wraps when painted, not as one
    // operation per line. Alignment 2 becomes centred, and 1 below becomes right.
    EXPECT_EQ(op.flags, Qt::AlignTop | Qt::TextWordWrap | Qt::AlignHCenter);
    EXPECT_EQ(op.p1, QPoint(pageX(2.03f), pageY(3.075f)));
    // A line that fills its box is laid out short of the box's right edge,
    // and the box is as deep as the wrapped lines.
    EXPECT_LE(op.p2.x(), pageX(2 + 0.03f + width));
    // The rectangle is one line deeper than the advance of Y, which leaves room for the inset at
    // its top.
    EXPECT_EQ(op.p2.y(), pageY(3 + (lines + 1) * lh));

    pc.SetXY(4, 1);
    pc.TextBox(text, 2, 3, width, 1, true);
    EXPECT_FLOAT_EQ(pc.GetY(), 1.0f);
    EXPECT_FLOAT_EQ(pc.GetX(), 4.0f);
    EXPECT_EQ(lastOp(page()).flags, Qt::AlignTop | Qt::TextWordWrap | Qt::AlignRight);
}

TEST_F(PrintTextTest, BoxesNarrowerThanAPixelHoldOneLine)
{
    // Dividing the text's width by such a box gives no usable number of lines, so exactly one line
    // is expected.
    for (float width : {0.001f, 0.0f, -1.0f}) {
        pc.SetY(1);
        const size_t before = opCount();
        pc.TextBox(u("ข้อความ"), 2, 3, width, 0, false);
        EXPECT_EQ(opCount(), before + 1) << width;
        EXPECT_NEAR(pc.GetY(), 1 + pc.LineHeight(), 1e-5) << width;
    }
    // A column outside the table is a column of no width.
    pc.SetColumns({1, 1});
    // Columns are numbered from 1, so with two columns all four of these are outside; 51 is also
    // beyond the most a table can hold.
    for (int column : {0, 3, 51, -1}) {
        pc.SetY(1);
        pc.ColumnTextBox(column, 0, u("ข้อความ"), false);
        EXPECT_NEAR(pc.GetY(), 1 + pc.LineHeight(), 1e-5) << column;
        EXPECT_EQ(pc.ColumnLeft(column), 0.0f);
        EXPECT_EQ(pc.ColumnRight(column), 0.0f);
        pc.WriteColumnLeft(column, u("x"));
        // The missing column begins at 0 inches, so its text starts at the cell inset less the
        // unprintable minimum, and not below 0.
        EXPECT_EQ(lastOp(page()).p1.x(), std::max(0, pc.InchToPixelX(pc.CellInset()) - pc.MinLeft()));
    }
}

TEST_F(PrintTextTest, FillToWidth)
{
    EXPECT_EQ(pc.FillToWidth(QLatin1Char(' '), 0), QString());
    EXPECT_EQ(pc.FillToWidth(QLatin1Char(' '), -1), QString());
    const QString blanks = pc.FillToWidth(QLatin1Char(' '), 0.5f);
    ASSERT_FALSE(blanks.isEmpty());
    // The run is the shortest that reaches the width: with one blank fewer it falls short.
    EXPECT_GE(pc.PixelToInchX(pc.TextWidthThai(blanks)), 0.5f);
    EXPECT_LT(pc.PixelToInchX(pc.TextWidthThai(blanks.mid(1))), 0.5f);
    // A mark adds no width: the run stops instead of growing for ever.
    EXPECT_EQ(pc.FillToWidth(QChar{char16_t(0x0E48)}, 1.0f), QString());
}

TEST_F(PrintTextTest, CheckBoxIsDrawnWithLines)
{
    pc.SaveFont();
    for (bool ticked : {false, true}) {
        const size_t before = opCount();
        pc.DrawCheckBox(u("ข้าราชการ"), ticked, 2, 4);
        const auto &ops = page().Ops();
        // An empty box is a rectangle and its label; a tick adds two operations between them.
        ASSERT_EQ(ops.size(), before + (ticked ? 4 : 2));
        const TDrawOp &box = ops[before];
        EXPECT_EQ(box.kind, TDrawOp::Rectangle);
        EXPECT_EQ(box.p1.x(), pageX(2));
        // The box sits a little below the label's top, and the next check requires it to be
        // square.
        EXPECT_GT(box.p1.y(), pageY(4));
        EXPECT_EQ(box.p2.x() - box.p1.x(), box.p2.y() - box.p1.y());
        EXPECT_EQ(box.brush.style(), Qt::NoBrush);
        const TDrawOp &label = ops.back();
        EXPECT_EQ(label.text, u("ข้าราชการ"));
        EXPECT_EQ(label.p1, QPoint(pageX(2.25f), pageY(4)));
        EXPECT_EQ(label.font.family(), u("Laksaman"));
    }
    EXPECT_FLOAT_EQ(pc.GetY(), 4.0f);
    EXPECT_NEAR(pc.GetX(), 2.25f + pc.PixelToInchX(pc.TextWidthThai(u("ข้าราชการ"))) + 0.001f, 1e-5);
}

TEST_F(PrintTextTest, Columns)
{
    // An empty list is allowed and leaves a table with no columns, where column 1 is already
    // outside.
    pc.SetColumns({});
    EXPECT_EQ(pc.ColumnCount(), 0);
    EXPECT_EQ(pc.ColumnLeft(1), 0.0f);

    // Columns follow each other from the left margin at 0.5 inch: 0.5 to 1, 1 to 3 and 3 to 4.25.
    pc.SetColumns({0.5f, 2.0f, 1.25f});
    EXPECT_EQ(pc.ColumnCount(), 3);
    EXPECT_FLOAT_EQ(pc.ColumnLeft(1), 0.5f);
    EXPECT_FLOAT_EQ(pc.ColumnRight(1), 1.0f);
    EXPECT_FLOAT_EQ(pc.ColumnLeft(3), 3.0f);
    EXPECT_FLOAT_EQ(pc.ColumnRight(3), 4.25f);
    EXPECT_FLOAT_EQ(pc.RowOffset(), pc.RowInset());
    EXPECT_EQ(pc.Columns(2).Alignment, 2);
    EXPECT_EQ(pc.TableHeader().FontName, u("AngsanaUPC"));
    // 255 is the grey that FillRectangle draws without a fill.
    EXPECT_EQ(pc.TableHeader().Grey, 255);

    std::vector<float> many(50, 0.1f);
    EXPECT_NO_THROW(pc.SetColumns(many));
    EXPECT_EQ(pc.ColumnCount(), 50);
    // 50 columns are the limit. The message is checked as well as the type, hence the catch, and a
    // refused list must leave the table of 50 in place.
    many.push_back(0.1f);
    try {
        pc.SetColumns(many);
        FAIL() << "51 columns accepted";
    } catch (const EPrintError &e) {
        EXPECT_EQ(e.message(), u("SetColumns: more than 50 columns"));
    }
    EXPECT_EQ(pc.ColumnCount(), 50);
}

TEST_F(PrintTextTest, ColumnWriters)
{
    pc.SetColumns({0.5f, 2.0f, 1.25f});
    pc.SetY(2);
    const QString money = u("12,345.00");
    const QString thai = u("นายสมชื่อ ใจดี");
    const int rowY = pageY(2 + pc.RowOffset());

    pc.WriteColumnLeft(2, thai);
    EXPECT_EQ(lastOp(page()).p1, QPoint(pageX(1.0f + pc.CellInset()), rowY));
    pc.WriteColumnRight(3, money);
    EXPECT_EQ(lastOp(page()).p1.x(),
              pc.InchToPixelX(4.25f - pc.CellInset()) - pc.TextWidth(money) - pc.MinLeft());
    // Column 2 runs from 1 to 3 inches, so its middle is 600 + 600 = 1200 pixels; the cell inset
    // plays no part in centring.
    pc.WriteColumnCenter(2, thai);
    EXPECT_EQ(lastOp(page()).p1.x(), 1200 / 2 + 600 - pc.TextWidthThai(thai) / 2 - pc.MinLeft());
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);

    // Right alignment measures the marks, centring does not.
    const QString marked = u("กี่ที่นี่");
    pc.WriteColumnRight(3, marked);
    EXPECT_EQ(lastOp(page()).p1.x(),
              pc.InchToPixelX(4.25f - pc.CellInset()) - pc.TextWidth(marked) - pc.MinLeft());
}

TEST_F(PrintTextTest, WriteColumnWrapped)
{
    pc.SetColumns({1.0f, 0.3f});
    pc.SetY(2);
    const float lh = pc.LineHeight();
    // One word wider than its column: one line, no blank line before it.
    size_t before = opCount();
    pc.WriteColumnWrapped(2, 0, u("ประกันสังคมประจำเดือน"), false);
    EXPECT_EQ(opCount(), before + 1);
    EXPECT_EQ(lastOp(page()).p1.y(), pageY(2 + pc.RowOffset()));
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);

    const QString text = u("aaa bbb ccc ddd");
    const int wordWidth = pc.TextWidth(u("aaa bbb "));
    // The extra 0.001 inch lets the first two words and the blank after them fit after rounding,
    // so the break falls before the third word.
    pc.SetColumns({1.0f, pc.PixelToInchX(wordWidth) + 0.001f});
    before = opCount();
    pc.WriteColumnWrapped(2, 1, text, false);
    ASSERT_EQ(opCount(), before + 2);
    EXPECT_EQ(page().Ops()[before].text, u("aaa bbb "));
    EXPECT_EQ(page().Ops()[before + 1].text, u("ccc ddd"));
    // Y moves down once for each line after the first and ends on the last line's row. TextBox
    // differs: it ends below its last line.
    EXPECT_NEAR(pc.GetY(), 2 + lh, 1e-5);

    pc.SetY(2);
    pc.WriteColumnWrapped(2, 2, text, true);
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);
}

TEST_F(PrintTextTest, PrintColumnArray)
{
    pc.SetColumns({1.0f, 1.0f, 1.5f});
    pc.SetY(2);
    // Here 0 is left, 1 centred and 2 right, unlike TextBox and TextInWidth, where 1 is right and
    // 2 centred. The empty cell draws nothing, so three columns give two boxes.
    pc.PrintColumnArray({1, 2, 3}, {0, 1, 2}, {u("a"), QString(), u("c")});
    const auto boxes = opsOf(page(), TDrawOp::TextRect);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->text, u("a"));
    EXPECT_TRUE(boxes[0]->flags & Qt::AlignLeft);
    EXPECT_EQ(boxes[0]->p1, QPoint(pageX(0.53f), pageY(2.075f)));
    // Column 3 starts at 2.5 inches and is 1.5 wide. Its box starts 0.03 further in and is 1.45
    // wide, which puts its right edge at 3.98.
    EXPECT_EQ(boxes[1]->text, u("c"));
    EXPECT_TRUE(boxes[1]->flags & Qt::AlignRight);
    // Right cells keep 0.05 inch from the column's right edge.
    EXPECT_EQ(boxes[1]->p2.x(), pageX(2.53f + 1.45f));
    EXPECT_NEAR(pc.GetY(), 2 + pc.LineHeight(), 1e-5);

    pc.PrintColumnArray({2}, {1}, {u("b")});
    EXPECT_TRUE(lastOp(page()).flags & Qt::AlignHCenter);

    // The row ends at its deepest cell.
    pc.SetY(2);
    const QString longText = u("ข้อความยาวมากที่ต้องตัดคำขึ้นบรรทัดใหม่หลายบรรทัดในช่องแคบ");
    const int w = pc.TextWidth(longText);
    const int b = pc.InchToPixelX(1.0f);
    // Rounded up, this is the least number of lines; breaking at words may add more, so Y is
    // checked as a lower bound. The short cell in column 1 must not pull Y back up.
    const int lines = (w + b - 1) / b;
    ASSERT_GT(lines, 1);
    pc.PrintColumnArray({1, 2}, {0, 0}, {u("x"), longText});
    EXPECT_GE(pc.GetY(), 2 + lines * pc.LineHeight() - 1e-5);

    const size_t before = opCount();
    pc.SetY(5);
    try {
        pc.PrintColumnArray({1, 2}, {0}, {u("a"), u("b")});
        FAIL() << "unequal arrays accepted";
    } catch (const EPrintError &e) {
        EXPECT_EQ(e.message(), u("PrintColumnArray: Column count not match"));
    }
    // Here the texts are one short instead of the alignments. Both refusals must come before
    // anything is drawn or Y moves, so no half row is left on the page.
    EXPECT_THROW(pc.PrintColumnArray({1, 2}, {0, 0}, {u("a")}), EPrintError);
    EXPECT_EQ(opCount(), before);
    EXPECT_FLOAT_EQ(pc.GetY(), 5.0f);
}

TEST_F(PrintTextTest, LinesAndColumnRules)
{
    // The first value is the pen width, followed by the two end points. The line lands 0.05 inch
    // lower than asked, at 2.05.
    pc.DrawLine(1, 1, 2, 5, 2);
    const TDrawOp &line = lastOp(page());
    EXPECT_EQ(line.p1, QPoint(pageX(1), pageY(2.05f)));
    EXPECT_EQ(line.p2, QPoint(pageX(5), pageY(2.05f)));
    EXPECT_EQ(line.pen.width(), 2); // one pen unit at 600 dpi
    EXPECT_EQ(line.pen.color(), QColor(Qt::black));

    pc.SetColumns({1, 2});
    pc.SetY(3);
    const size_t before = opCount();
    // Two columns have three edges, so three upright rules are drawn and then one across the foot.
    // The uprights run from 2 to the current Y of 3, which is also returned, and share the 0.05
    // inch shift of DrawLine.
    EXPECT_FLOAT_EQ(pc.DrawColumnLines(1, 2, 2, true), 3.0f);
    const auto &ops = page().Ops();
    ASSERT_EQ(ops.size(), before + 4);
    EXPECT_EQ(ops[before].p1, QPoint(pageX(0.5f), pageY(2.05f)));
    EXPECT_EQ(ops[before].p2, QPoint(pageX(0.5f), pageY(3.05f)));
    EXPECT_EQ(ops[before + 2].p1.x(), pageX(3.5f));
    EXPECT_EQ(ops[before + 3].p1, QPoint(pageX(0.5f), pageY(3.05f)));
    EXPECT_EQ(ops[before + 3].p2, QPoint(pageX(3.5f), pageY(3.05f)));
}

TEST_F(PrintTextTest, Boxes)
{
    pc.DrawRectangle(1, true, 1, 2, 5, 3);
    // This is a copy, so that it can be assigned again after each later call. Rectangles, unlike
    // lines, are not shifted down.
    TDrawOp op = lastOp(page());
    EXPECT_EQ(op.kind, TDrawOp::Rectangle);
    EXPECT_EQ(op.p1, QPoint(pageX(1), pageY(2)));
    EXPECT_EQ(op.p2, QPoint(pageX(5), pageY(3)));
    EXPECT_EQ(op.brush.style(), Qt::NoBrush);
    EXPECT_EQ(op.pen.color(), QColor(Qt::black));

    // With a pen of 0 the outline takes the fill's grey and so does not show as a frame.
    pc.FillRectangle(0, 210, 1, 2, 5, 3, true);
    op = lastOp(page());
    EXPECT_EQ(op.brush.color(), QColor(210, 210, 210));
    EXPECT_EQ(op.pen.color(), QColor(210, 210, 210));
    EXPECT_EQ(op.pen.width(), 0);

    // Grey 255 means no fill at all, so what lies beneath stays visible, and false at the end asks
    // for rounded corners.
    pc.FillRectangle(1, 255, 1, 2, 5, 3, false);
    op = lastOp(page());
    EXPECT_EQ(op.kind, TDrawOp::RoundRect);
    EXPECT_EQ(op.ellipse, 35);
    EXPECT_EQ(op.brush.style(), Qt::NoBrush);
    EXPECT_EQ(op.pen.color(), QColor(Qt::black));

    // Left of the printable area: a negative corner, cut off when drawn.
    pc.DrawRectangle(1, true, 0.05f, 0.1f, 2, 2);
    op = lastOp(page());
    // Both come to -90. The corner is not moved to 0 as text is, since that would change the box's
    // size or place.
    EXPECT_EQ(op.p1, QPoint(30 - 120, 60 - 150));
}

TEST_F(PrintTextTest, Images)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    pc.DrawImage(picture, 1, 2, 1.5f, 0.75f);
    const TDrawOp &op = lastOp(page());
    EXPECT_EQ(op.kind, TDrawOp::Image);
    EXPECT_EQ(op.p1, QPoint(pageX(1), pageY(2)));
    // The size comes from the inches asked for, 900 by 450 pixels, whatever the picture's own 40
    // by 20.
    EXPECT_EQ(op.p2, QPoint(pageX(1) + 900, pageY(2) + 450));
    const size_t before = opCount();
    pc.DrawImage(QImage(), 1, 2, 1, 1);
    EXPECT_EQ(opCount(), before);
}

TEST(PrintClosed, DrawingWithoutADocumentIsIgnored)
{
    ServicesReset reset;
    // BeginDoc is left out on purpose: columns can be set and the writers called, but no page
    // appears, and NewPage does not begin a document by itself.
    TPrintControl pc(letter600());
    pc.SetColumns({1, 1});
    pc.WriteLeft(u("a"));
    pc.TextBox(u("a\\nb"), 1, 1, 1, 0, false);
    pc.DrawLine(1, 1, 1, 2, 2);
    pc.DrawRectangle(1, true, 1, 1, 2, 2);
    pc.DrawCheckBox(u("x"), true, 1, 1);
    pc.PrintColumnArray({1}, {0}, {u("a")});
    pc.WriteColumnWrapped(1, 0, u("a b"), false);
    EXPECT_EQ(pc.PageCount(), 0);
    pc.NewPage();
    EXPECT_EQ(pc.PageCount(), 0);
}

} // namespace
