/*
 * Checks how TPrintControl lays out, records and prints pages, using a fake printer so that no
 * window or real job is needed. A control reads its metrics from the device, records drawing
 * operations page by page after BeginDoc, and then hands the pages to a preview or plays them back
 * as sheets that the fake device keeps. The print services are global state shared by the tests,
 * so each fixture resets them and collects messages and errors in lists. Positions are checked in
 * pixels at 600 dpi, measured from the paper edge in the control but from the printable area in
 * the recorded operations. The later fixture opens a page first and checks that blocks can be
 * measured without drawing and moved whole to a new page.
 */
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// The reset member clears the global services before SetUp installs its handlers and again on
// destruction. Those handlers capture this, so they must not stay installed once the fixture is
// gone.
class PrintControlTest : public ::testing::Test
{
protected:
    ServicesReset reset;
    std::shared_ptr<FakePrinterDevice> device = letter600();
    QStringList messages;
    QStringList errors;

    void SetUp() override
    {
        printServices().showMessage = [this](const QString &text) { messages.append(text); };
        printServices().showError = [this](const QString &text) { errors.append(text); };
    }

    // A document of count pages, each with its number written at the top.
    void recordPages(TPrintControl &pc, int count)
    {
        // BeginDoc already opens page 1, so NewPage is called only from the second page on. The
        // document is left open with its pages held, because EndDoc would release them before a
        // caller could print or inspect them.
        pc.BeginDoc();
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                pc.NewPage();
            pc.WriteLeft(QStringLiteral("page %1").arg(i));
        }
    }

    // Gives the first text drawn on the page, or a null string if it has none. Page numbers,
    // headers and footers are off by default, so for recordPages this is the "page N" line.
    static QString firstText(const TMetaFile &page)
    {
        for (const TDrawOp &op : page.Ops()) {
            if (op.kind == TDrawOp::Text)
                return op.text;
        }
        return QString();
    }
};

TEST_F(PrintControlTest, ConvertsByTruncation)
{
    TPrintControl pc(device);
    struct Case
    {
        float inches;
        int pixels;
    };
    // The fraction is dropped towards zero: 0.4999 in is 299.94 px and gives 299, and -0.001 in is
    // -0.6 px and gives 0, where rounding down would give -1.
    const Case cases[] = {{0.5f, 300}, {0.4999f, 299}, {-0.001f, 0}, {1.0f, 600}, {8.5f, 5100},
                          {0.0f, 0},   {-0.5f, -300}};
    for (const Case &c : cases) {
        EXPECT_EQ(pc.InchToPixelX(c.inches), c.pixels) << c.inches;
        EXPECT_EQ(pc.InchToPixelY(c.inches), c.pixels) << c.inches;
    }
    EXPECT_FLOAT_EQ(pc.PixelToInchX(300), 0.5f);
    EXPECT_FLOAT_EQ(pc.PixelToInchY(150), 0.25f);
    // A pixel position survives the trip through inches.
    for (int px = 0; px < 6000; ++px)
        ASSERT_EQ(pc.InchToPixelX(pc.PixelToInchX(px)), px);
}

TEST_F(PrintControlTest, CreateReadsThePrinter)
{
    TPrintControl pc(device);
    EXPECT_EQ(pc.XDPI(), 600);
    EXPECT_EQ(pc.YDPI(), 600);
    EXPECT_EQ(pc.PenScale(), 2);
    EXPECT_EQ(pc.PaperWidthPx(), 5100);
    EXPECT_EQ(pc.PaperHeightPx(), 6600);
    // The device has unprintable edges of 0.2, 0.25, 0.3 and 0.35 in, which at 600 dpi are 120,
    // 150, 180 and 210 px. No two are equal, so a mixed-up side shows at once.
    EXPECT_EQ(pc.MinLeft(), 120);
    EXPECT_EQ(pc.MinTop(), 150);
    EXPECT_EQ(pc.MinRight(), 180);
    EXPECT_EQ(pc.MinBottom(), 210);
    // The page is the printable part of the paper: 4800 px wide and 6240 px high here.
    EXPECT_EQ(pc.PageWidthPx(), 5100 - 120 - 180);
    EXPECT_EQ(pc.PageHeightPx(), 6600 - 150 - 210);
    EXPECT_FLOAT_EQ(pc.PaperWidth(), 8.5f);
    EXPECT_FLOAT_EQ(pc.PaperHeight(), 11.0f);

    // Until SetMargins is called, the margins equal the unprintable edges.
    EXPECT_EQ(pc.LeftPx(), 120);
    EXPECT_EQ(pc.TopPx(), 150);
    EXPECT_EQ(pc.RightPx(), 180);
    EXPECT_EQ(pc.BottomPx(), 210);
    EXPECT_EQ(pc.Font().Name, u("Courier New"));
    EXPECT_EQ(pc.Font().Size, 10);
    EXPECT_TRUE(pc.AutoPaging());
    EXPECT_EQ(pc.PrintMode(), tdPreview);
    EXPECT_EQ(pc.Orientation(), poPortrait);
    EXPECT_TRUE(pc.ShowProgress());
    EXPECT_TRUE(pc.Closed());
    EXPECT_EQ(pc.PageCount(), 0);
    EXPECT_EQ(pc.PaperSize(), u("A4"));

    const TPageNumberRecord &line = pc.PageNumberLine();
    EXPECT_EQ(line.Caption, QString());
    EXPECT_EQ(line.Alignment, 1);
    EXPECT_FLOAT_EQ(line.Y, 0.5f);
    EXPECT_EQ(line.FontName, u("Arial"));
    EXPECT_EQ(line.Size, 10);
}

TEST_F(PrintControlTest, WithoutPrinterLaysOutOnA4At300Dpi)
{
    device->setNoPrinter(true);
    // At 300 dpi, 210 mm is 2480.3 px and 297 mm is 3507.9 px, so the fallback size is rounded to
    // the nearest pixel, unlike InchToPixelX, which truncates.
    const QSize a4(2480, 3508); // 210 x 297 mm
    for (auto orientation : {poPortrait, poLandscape}) {
        TPrintControl pc(device);
        pc.SetOrientation(orientation);
        EXPECT_EQ(pc.XDPI(), 300);
        EXPECT_EQ(pc.YDPI(), 300);
        const QSize expected = orientation == poPortrait ? a4 : a4.transposed();
        EXPECT_EQ(pc.PaperWidthPx(), expected.width());
        EXPECT_EQ(pc.PaperHeightPx(), expected.height());
        // Without a printer there are no unprintable edges, so page and paper are the same size.
        EXPECT_EQ(pc.PageWidthPx(), pc.PaperWidthPx());
        EXPECT_EQ(pc.PageHeightPx(), pc.PaperHeightPx());
        EXPECT_EQ(pc.MinLeft() + pc.MinTop() + pc.MinRight() + pc.MinBottom(), 0);
        // Still recorded, and nothing is printed.
        recordPages(pc, 2);
        pc.PrintAll();
        EXPECT_EQ(pc.PageCount(), 2);
    }
    EXPECT_EQ(device->jobsStarted(), 0);

    // A null device pointer is accepted and gives the same fallback page as a device that reports
    // no printer.
    TPrintControl none(std::shared_ptr<PrinterDevice>{});
    EXPECT_EQ(none.PaperWidthPx(), 2480);
    EXPECT_EQ(none.PaperHeightPx(), 3508);
}

TEST_F(PrintControlTest, MarginsKeepToTheMinimums)
{
    TPrintControl pc(device);

    // A margin below the unprintable edge is raised to it. The limits are positions from the top
    // left of the paper, so the right one is 8.5 - 0.3 = 8.2 in and the bottom one 11 - 0.35 =
    // 10.65 in.
    pc.SetMargins(0, 0, 0, 0);
    EXPECT_EQ(pc.TopPx(), pc.MinTop());
    EXPECT_EQ(pc.BottomPx(), pc.MinBottom());
    EXPECT_EQ(pc.LeftPx(), pc.MinLeft());
    EXPECT_EQ(pc.RightPx(), pc.MinRight());
    EXPECT_FLOAT_EQ(pc.LeftMargin(), 0.2f);
    EXPECT_FLOAT_EQ(pc.TopMargin(), 0.25f);
    EXPECT_FLOAT_EQ(pc.RightLimit(), 8.2f);
    EXPECT_FLOAT_EQ(pc.BottomLimit(), 10.65f);

    // 5 + 7 >= 11: top and bottom fall back to the minimums; left and right stay.
    pc.SetMargins(5, 7, 1, 1);
    // The arguments run top, bottom, left, right. Each pair is checked on its own, so a bad
    // vertical pair leaves the horizontal one in force.
    EXPECT_EQ(pc.TopPx(), pc.MinTop());
    EXPECT_EQ(pc.BottomPx(), pc.MinBottom());
    EXPECT_EQ(pc.LeftPx(), 600);
    EXPECT_EQ(pc.RightPx(), 600);
    // SetMargins also moves the current line to the new top margin, here 150 px or 0.25 in.
    EXPECT_FLOAT_EQ(pc.GetY(), 0.25f);

    // Left + right too wide.
    pc.SetMargins(1, 1, 5, 4);
    // 5 + 4 = 9 in exceeds the 8.5 in of paper, so both sides fall back together, while the top
    // margin of 1 in is kept.
    EXPECT_EQ(pc.LeftPx(), pc.MinLeft());
    EXPECT_EQ(pc.RightPx(), pc.MinRight());
    EXPECT_EQ(pc.TopPx(), 600);

    // A bottom margin under its minimum: the limit reports the minimum while
    // paging watches the value given.
    pc.SetMargins(0.5f, 0.1f, 0.5f, 0.5f);
    // The 0.1 in asked for is less than the 0.35 in edge. BottomLimit therefore stands at 10.65 in
    // but BottomLine at 11 - 0.1 = 10.9 in, and code that compares positions must choose between
    // the two knowingly.
    EXPECT_EQ(pc.BottomPx(), pc.MinBottom());
    EXPECT_FLOAT_EQ(pc.BottomLimit(), 11.0f - 0.35f);
    EXPECT_FLOAT_EQ(pc.BottomLine(), 10.9f);
    EXPECT_FLOAT_EQ(pc.TopValue(), 0.5f);
}

TEST_F(PrintControlTest, PageFullWatchesTheBottomLine)
{
    TPrintControl pc(device);
    pc.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    pc.BeginDoc();
    EXPECT_FLOAT_EQ(pc.GetY(), 0.5f);
    const float lh = pc.LineHeight();
    ASSERT_GT(lh, 0.1f);
    // The page counts as full once the next line would end more than 0.05 in below the bottom line
    // at 10.5 in. The two positions lie 0.001 in on either side of that threshold.
    pc.SetY(10.5f - lh + 0.05f - 0.001f);
    EXPECT_FALSE(pc.PageFull());
    pc.SetY(10.5f - lh + 0.05f + 0.001f);
    EXPECT_TRUE(pc.PageFull());
}

TEST_F(PrintControlTest, AutoPagingStartsAPageWhenFull)
{
    TPrintControl pc(device);
    pc.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    pc.BeginDoc();
    int lines = 0;
    // The cap of 1000 ends the loop even if no page is ever started.
    while (pc.PageCount() == 1 && lines < 1000) {
        pc.NewLine();
        ++lines;
    }
    EXPECT_EQ(pc.PageCount(), 2);
    EXPECT_FLOAT_EQ(pc.GetY(), 0.5f);
    EXPECT_FLOAT_EQ(pc.GetX(), pc.LeftMargin());
    EXPECT_GT(lines, 20);

    pc.SetAutoPaging(false);
    // Twice the number of lines that filled a page must run past the foot, yet the count stays at
    // 2 because automatic paging is off.
    for (int i = 0; i < 2 * lines; ++i)
        pc.NewLine();
    EXPECT_EQ(pc.PageCount(), 2);

    pc.NewLines(0);
    const float y = pc.GetY();
    pc.NewLines(3);
    EXPECT_NEAR(pc.GetY(), y + 3 * pc.LineHeight(), 1e-4);
    // One and a half lines on top of the three above make 4.5 line heights from y.
    pc.NewLineAndHalf();
    EXPECT_NEAR(pc.GetY(), y + 4.5f * pc.LineHeight(), 1e-4);
}

TEST_F(PrintControlTest, DocumentLifeCycle)
{
    std::vector<int> previewed;
    // The handler sees the document already closed but its pages still present, since EndDoc frees
    // them only after the preview returns.
    printServices().showPreview = [&](TPrintControl &pc) {
        previewed.push_back(pc.PageCount());
        EXPECT_TRUE(pc.Closed());
    };
    TPrintControl pc(device);
    // With no document open there is no page to draw on, and the font change is not taken either.
    // Fonts therefore have to be set after BeginDoc.
    pc.WriteLeft(u("before"));
    pc.SetFont(u("Arial"), 20, 0, Qt::black);
    EXPECT_EQ(pc.Font().Name, u("Courier New"));

    pc.BeginDoc();
    EXPECT_FALSE(pc.Closed());
    EXPECT_EQ(pc.PageCount(), 1);
    const TMetaFile *page = pc.PageMetaFile(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Empty());
    EXPECT_EQ(page->Width(), pc.PageWidthPx());
    EXPECT_EQ(page->Height(), pc.PageHeightPx());
    // The width is in hundredths of a millimetre. 4800 px at 600 dpi is 8 in or 203.2 mm, so the
    // result is 20320; adding 300, half the divisor, rounds to the nearest unit.
    EXPECT_EQ(page->MMWidth(), (4800 * 2540 + 300) / 600);
    pc.NewPage();
    pc.NewPage();
    EXPECT_EQ(pc.PageCount(), 3);
    // Pages are numbered from 1. PageMetaFile answers an index outside the document with null,
    // whereas the page list itself throws.
    EXPECT_EQ(pc.PageMetaFile(0), nullptr);
    EXPECT_EQ(pc.PageMetaFile(4), nullptr);
    EXPECT_THROW(pc.Pages().Pages(0), std::out_of_range);

    // BeginDoc again discards the pages.
    pc.BeginDoc();
    EXPECT_EQ(pc.PageCount(), 1);

    // The default mode is preview, so EndDoc calls the handler, starts no job on the device and
    // then empties the document.
    pc.EndDoc();
    EXPECT_EQ(previewed, std::vector<int>{1});
    EXPECT_EQ(pc.PageCount(), 0);
    EXPECT_TRUE(pc.Closed());
    EXPECT_EQ(device->jobsStarted(), 0);

    // Nothing to show: no page.
    pc.EndDoc();
    EXPECT_EQ(previewed.size(), 1u);

    // In printer mode the same call sends both pages as one job, skips the preview and still frees
    // the pages.
    pc.SetPrintMode(tdPrinter);
    recordPages(pc, 2);
    pc.EndDoc();
    EXPECT_EQ(device->sheets().size(), 2u);
    EXPECT_EQ(device->jobsEnded(), 1);
    EXPECT_EQ(pc.PageCount(), 0);
    EXPECT_EQ(previewed.size(), 1u);
}

TEST_F(PrintControlTest, PreviewWithoutAWindowKeepsThePages)
{
    TPrintControl pc(device);
    recordPages(pc, 2);
    // With no preview handler installed, ShowPreview just closes the document. Unlike EndDoc it
    // keeps the pages, which is why other tests use it to finish a page and then look at it.
    pc.ShowPreview();
    EXPECT_TRUE(pc.Closed());
    EXPECT_EQ(pc.PageCount(), 2);
    EXPECT_EQ(firstText(*pc.PageMetaFile(2)), u("page 2"));
}

TEST_F(PrintControlTest, PageNumberLine)
{
    TPrintControl pc(device);
    pc.SetPageNumber(true);
    pc.BeginDoc();
    pc.NewPage();
    pc.NewPage();
    pc.EndDoc(); // no preview window: the pages are freed, look before
    pc.SetPageNumberFormat(u("หน้า"), 1, 0.5f, u("Arial"), 10, 0, Qt::black);
    pc.BeginDoc();
    pc.NewPage();
    pc.NewPage();
    // The number line is drawn when a page is finished. NewPage finishes the first two pages and
    // ShowPreview the last, so the line is the final operation on each.
    pc.ShowPreview();
    std::vector<TDrawOp> lines;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_FALSE(pc.PageMetaFile(n)->Empty());
        // The operations are copied because the next BeginDoc discards the pages that hold them.
        lines.push_back(lastOp(*pc.PageMetaFile(n)));
    }

    pc.BeginDoc(); // measured in the line's font
    pc.SetFont(u("Arial"), 10, 0, Qt::black);
    for (int n = 1; n <= 3; ++n) {
        const TDrawOp &op = lines[size_t(n - 1)];
        const QString text = u("หน้า ") + QString::number(n);
        EXPECT_EQ(op.text, text);
        // The requested Arial is recorded as the substitute family, so the width must be measured
        // through the control and not with a font of that name.
        EXPECT_EQ(op.font.family(), u("Liberation Sans"));
        // Right-aligned at the right margin, its top at 0.5 inch.
        const int width = pc.TextWidthThai(text);
        // Recorded positions start at the printable area, hence the subtraction of MinLeft from a
        // position on the paper. Vertically, 0.5 in is 300 px, less 150 px of unprintable edge,
        // which gives 150.
        EXPECT_EQ(op.p1.x(), pc.PaperWidthPx() - pc.RightPx() - width - pc.MinLeft());
        EXPECT_EQ(op.p1.y(), 300 - pc.MinTop());
    }

    // The caption of Create is empty: a blank, then the number.
    TPrintControl plain(device);
    plain.SetPageNumber(true);
    plain.BeginDoc();
    plain.NewPage();
    plain.NewPage();
    plain.ShowPreview();
    EXPECT_EQ(lastOp(*plain.PageMetaFile(3)).text, u(" 3"));
}

TEST_F(PrintControlTest, PageNumberAlignments)
{
    // 0 is left, 1 right and 2 centred. 9 stands for an unknown value, which is treated as left.
    for (int alignment : {0, 1, 2, 9}) {
        TPrintControl pc(device);
        pc.SetMargins(1, 1, 1, 1);
        pc.SetPageNumber(true);
        pc.SetPageNumberFormat(u("Page"), alignment, 10.5f, u("Arial"), 12, fsBold, Qt::black);
        pc.BeginDoc();
        pc.ShowPreview();
        const TDrawOp op = lastOp(*pc.PageMetaFile(1));
        pc.BeginDoc(); // a page to measure on with the line's font
        pc.SetFont(u("Arial"), 12, fsBold, Qt::black);
        const int w = pc.TextWidthThai(u("Page 1"));
        // The left margin of 1 in is 600 px, and alignments 0 and 9 keep it. Centring uses the
        // midpoint between the margins, (4500 + 600) / 2 = 2550, less half the text width.
        int x = 600;
        if (alignment == 1)
            x = 5100 - 600 - w;
        else if (alignment == 2)
            x = (5100 - 600 + 600) / 2 - w / 2;
        EXPECT_EQ(op.p1.x(), x - pc.MinLeft()) << alignment;
        // 10.5 in is 6300 px on the paper and 6150 px from the top of the printable area.
        EXPECT_EQ(op.p1.y(), 6300 - pc.MinTop());
        EXPECT_TRUE(op.font.bold());
    }
}

TEST_F(PrintControlTest, PageFinishOverwritesTheSavedFont)
{
    TPrintControl pc(device);
    pc.SetPageNumber(true);
    pc.BeginDoc();
    pc.SetFont(u("Arial"), 14, 0, Qt::black);
    pc.SaveFont();
    pc.SetFont(u("AngsanaUPC"), 16, fsBold, Qt::black);
    // Finishing the page to write its number saves the current font in the same single slot that
    // SaveFont uses. The Arial 14 saved above is lost, and RestoreFont brings back AngsanaUPC 16
    // bold. A saved font must not be relied on across a page change.
    pc.NewPage();
    pc.RestoreFont();
    EXPECT_EQ(pc.Font().Name, u("AngsanaUPC"));
    EXPECT_EQ(pc.Font().Size, 16);
    EXPECT_EQ(pc.Font().Style, fsBold);
}

TEST_F(PrintControlTest, HeaderAndFooterBlocks)
{
    TPrintControl pc(device);
    pc.SetHeaders(true);
    pc.SetFooters(true);
    pc.HeaderLines(1) = THeaderRecord{u("หัวกระดาษ"), 0.4f, 2, u("AngsanaUPC"), 16, 0, Qt::black};
    pc.HeaderLines(3) = THeaderRecord{u("right"), 0.6f, 1, u("Arial"), 8, 0, Qt::black};
    pc.HeaderBox() = TBoxRecord{0.3f, 0.3f, 8.0f, 0.9f, true, 230, 1};
    pc.FooterLines(2) = TFooterRecord{u("ท้าย"), 10.4f, 0, u("Arial"), 8, 0, Qt::black};
    pc.BeginDoc();
    pc.ShowPreview();
    const TMetaFile &page = *pc.PageMetaFile(1);
    const auto texts = opsOf(page, TDrawOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    // Header lines come first in index order, then the footer lines, whatever order they were
    // filled in.
    EXPECT_EQ(texts[0]->text, u("หัวกระดาษ"));
    EXPECT_EQ(texts[0]->font.family(), u("Laksaman"));
    EXPECT_EQ(texts[1]->text, u("right"));
    EXPECT_EQ(texts[2]->text, u("ท้าย"));
    // The margins were not changed, so LeftPx equals MinLeft and left-aligned text starts at 0 in
    // the printable area.
    EXPECT_EQ(texts[2]->p1.x(), pc.LeftPx() - pc.MinLeft());
    const auto boxes = opsOf(page, TDrawOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->brush.color(), QColor(230, 230, 230));
    // The font after the blocks is the one before them.
    EXPECT_EQ(pc.Font().Name, u("Courier New"));
}

TEST_F(PrintControlTest, OrientationAndPaper)
{
    TPrintControl pc(device);
    pc.SetOrientation(poLandscape);
    EXPECT_EQ(device->orientation(), poLandscape);
    // Turning the page swaps the paper's 5100 by 6600 px, and the control takes the new metrics
    // over at once.
    EXPECT_EQ(pc.PaperWidthPx(), 6600);
    EXPECT_EQ(pc.PaperHeightPx(), 5100);

    // The current name again does nothing; an unknown name is refused with a message.
    pc.SetPaperSize(u("A4"));
    EXPECT_EQ(device->paperChanges(), 0);
    // Paper names are compared with case, so "a4" is unknown although "A4" is current. The refusal
    // leaves both the control and the device unchanged.
    pc.SetPaperSize(u("a4"));
    EXPECT_EQ(pc.PaperSize(), u("A4"));
    EXPECT_EQ(messages, QStringList{u("Paper a4 not support.")});
    EXPECT_EQ(device->paperChanges(), 0);
    pc.SetPaperSize(u("Legal"));
    EXPECT_EQ(pc.PaperSize(), u("Legal"));
    EXPECT_EQ(device->paperName(), u("Legal"));

    // A second control on the same device. Once SetPrnCtrl is on and the orientation has been set,
    // the device has been told to use A4 and holds the new orientation.
    TPrintControl a4(device);
    a4.SetPrnCtrl(true);
    a4.SetOrientation(poReverseLandscape);
    EXPECT_TRUE(device->a4Set());
    EXPECT_EQ(device->orientation(), poReverseLandscape);
}

TEST_F(PrintControlTest, PrintRangeOfATenPageDocument)
{
    TPrintControl pc(device);
    pc.SetTitle(u("ทะเบียน"));
    recordPages(pc, 10);

    struct Case
    {
        int from;
        int to;
        std::vector<int> pages;
    };
    // A first page below 1 or past the end, or a last page before the first, selects nothing. Only
    // the last page is clamped: 9..20 prints 9 and 10, but -2..3 prints nothing rather than 1..3.
    const Case cases[] = {
        {3, 5, {3, 4, 5}}, {0, 5, {}},         {11, 12, {}},        {5, 3, {}},
        {9, 20, {9, 10}},  {10, 10, {10}},    {1, 0, {}},          {-2, 3, {}},
    };
    for (const Case &c : cases) {
        device->clearSheets();
        const int jobs = device->jobsStarted();
        pc.PrintRange(c.from, c.to);
        // Dropping the five characters of "page " leaves the number written on the sheet, which
        // shows both which pages were printed and their order.
        std::vector<int> printed;
        for (const auto &sheet : device->sheets())
            printed.push_back(firstText(sheet.page).mid(5).toInt());
        EXPECT_EQ(printed, c.pages) << c.from << ".." << c.to;
        // An empty range must not even start a job, or a real printer could be given one with no
        // sheets.
        EXPECT_EQ(device->jobsStarted() - jobs, c.pages.empty() ? 0 : 1);
        EXPECT_EQ(device->jobsStarted(), device->jobsEnded());
    }
    EXPECT_EQ(device->jobTitle(), u("ทะเบียน"));

    device->clearSheets();
    pc.PrintAll();
    ASSERT_EQ(device->sheets().size(), 10u);
    // Same printer: each page at its own size.
    EXPECT_EQ(device->sheets()[0].target, QRect(0, 0, pc.PageWidthPx(), pc.PageHeightPx()));
    // Printing leaves the document intact, so the same pages can be printed again.
    EXPECT_EQ(pc.PageCount(), 10);
}

TEST_F(PrintControlTest, AnotherPrintableWidthStretchesThePages)
{
    TPrintControl pc(device);
    pc.SetMargins(1, 1, 1, 1);
    recordPages(pc, 2);
    // The pages were recorded 4800 px wide. Changing the device afterwards makes its printable
    // width differ from that of the recording, which is what triggers stretching.
    device->setPrintableSizeNow(QSize(4000, 6000));
    pc.PrintAll();
    ASSERT_EQ(device->sheets().size(), 2u);
    // The target is the new printable size less 1.3 in across and 0.8 in down, about 3220 by 5520
    // px. The margins of 1 in set above do not enter into it.
    const QRect stretch(0, 0, 4000 - pc.InchToPixelX(1.3f), 6000 - pc.InchToPixelY(0.8f));
    EXPECT_EQ(device->sheets()[0].target, stretch);
    EXPECT_EQ(device->sheets()[1].target, stretch);
}

// A progress window that presses its own cancel button at a chosen step.
class FakeProgress : public PrintProgress
{
public:
    // The log is held by reference and must outlive the window. Steps are counted from 1, so a
    // cancelAt of 0 matches none and the window does not cancel.
    FakeProgress(int cancelAt, std::vector<QString> &log)
        : m_cancelAt(cancelAt)
        , m_log(log)
    {
    }
    void setTitle(const QString &title) override { m_log.push_back(u("title ") + title); }
    void setMax(int count) override { m_log.push_back(u("max ") + QString::number(count)); }
    void setOnCancel(std::function<void()> handler) override { m_cancel = std::move(handler); }
    void show() override { m_log.push_back(u("show")); }
    void hide() override { m_log.push_back(u("hide")); }
    // The handler is called from inside the step, so the print run learns of the cancel while it
    // is still in the middle of a page.
    void stepIt() override
    {
        m_log.push_back(u("step"));
        if (++m_steps == m_cancelAt && m_cancel)
            m_cancel();
    }
    // Logging the destruction lets a test see that the run released the window, and that it did so
    // after hiding it.
    ~FakeProgress() override { m_log.push_back(u("freed")); }

private:
    int m_cancelAt;
    std::vector<QString> &m_log;
    std::function<void()> m_cancel;
    int m_steps = 0;
};

TEST_F(PrintControlTest, CancelStopsAfterTheCurrentPage)
{
    std::vector<QString> log;
    printServices().makeProgress = [&log] { return std::make_unique<FakeProgress>(2, log); };
    TPrintControl pc(device);
    recordPages(pc, 5);
    pc.PrintRange(2, 5);
    // The cancel comes at the second step, while page 3 is in hand. That page is still completed,
    // so pages 2 and 3 come out and the job is ended in the normal way.
    EXPECT_EQ(device->sheets().size(), 2u);
    EXPECT_EQ(device->jobsEnded(), 1);
    EXPECT_EQ(messages, QStringList{u("Printing query to be cancel!")});
    // The abort flag is cleared again by the end of the run, so a cancelled run does not stop the
    // next one.
    EXPECT_FALSE(pc.Aborted());
    // The maximum is the number of pages in the range, 5 - 2 + 1 = 4, not the length of the
    // document. The window is filled in before it is shown.
    const std::vector<QString> expected = {u("max 4"), u("title Prepare printing"), u("show"),
                                           u("step"),  u("step"),  u("hide"),  u("freed")};
    EXPECT_EQ(log, expected);

    // Without the progress window nothing can cancel.
    log.clear();
    messages.clear();
    device->clearSheets();
    pc.SetShowProgress(false);
    pc.PrintAll();
    EXPECT_EQ(device->sheets().size(), 5u);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintControlTest, NoPrinterIsSaidOnEveryPrintPath)
{
    device->setNoPrinter(true);
    TPrintControl pc(device);
    recordPages(pc, 2);
    EXPECT_FALSE(pc.CheckPrinter());
    EXPECT_FALSE(pc.PrintAll());
    EXPECT_FALSE(pc.PrintRange(1, 1));
    // A range with nothing in it is no print job, so there is nothing to say.
    EXPECT_TRUE(pc.PrintRange(3, 4));
    pc.SetPrintMode(tdPrinter);
    pc.EndDoc();
    // One error each from CheckPrinter, PrintAll, PrintRange(1, 1) and EndDoc makes four. The
    // empty range succeeds and adds none.
    EXPECT_EQ(errors, QStringList(4, NoPrinterText()));
    EXPECT_EQ(device->jobsStarted(), 0);
    // EndDoc frees the pages even though they could not be printed, so a caller that wants to
    // retry has to use PrintAll first.
    EXPECT_EQ(pc.PageCount(), 0);

    // Nor with no printer device at all.
    errors.clear();
    TPrintControl none(std::shared_ptr<PrinterDevice>{});
    recordPages(none, 1);
    EXPECT_FALSE(none.PrintAll());
    EXPECT_EQ(errors, QStringList{NoPrinterText()});
}

TEST_F(PrintControlTest, RefusedJobIsSaidAndTheJobEnded)
{
    using R = FakePrinterDevice::Refusal;
    struct Case
    {
        R refusal;
        size_t sheets;   // sheets the printer took before it refused
        int jobsEnded;
    };
    // A refusal at the start leaves no job to end. Any later refusal still ends the job, which
    // keeps the device usable: refusing the second sheet leaves 1 sheet and 1 ended job, and
    // refusing at the end leaves all 3 sheets.
    const Case cases[] = {
        {R::None, 3, 1}, {R::Begin, 0, 0}, {R::NewSheet, 1, 1}, {R::Abort, 1, 1}, {R::End, 3, 1},
    };
    std::vector<QString> log;
    printServices().makeProgress = [&log] { return std::make_unique<FakeProgress>(0, log); };
    for (const Case &c : cases) {
        // The preview's print command and EndDoc in the printer mode alike.
        for (const bool direct : {false, true}) {
            auto refusing = letter600();
            refusing->setRefusal(c.refusal);
            TPrintControl pc(refusing);
            recordPages(pc, 3);
            errors.clear();
            log.clear();
            // EndDoc returns no result here, so printed keeps this value in the direct case and is
            // checked only for PrintAll.
            bool printed = true;
            if (direct) {
                pc.SetPrintMode(tdPrinter);
                pc.EndDoc();
            } else {
                printed = pc.PrintAll();
            }
            const bool refused = c.refusal != R::None;
            const auto which = ::testing::Message() << int(c.refusal) << (direct ? " direct" : " preview");
            EXPECT_EQ(errors, refused ? QStringList{PrintRefusedText(QString())} : QStringList()) << which;
            if (!direct) {
                EXPECT_EQ(printed, !refused) << which;
            }
            EXPECT_EQ(refusing->sheets().size(), c.sheets) << which;
            EXPECT_EQ(refusing->jobsEnded(), c.jobsEnded) << which;
            // The progress window goes away with the job; a refusal is no cancel.
            EXPECT_TRUE(log.empty() || log.back() == u("freed")) << which;
            EXPECT_TRUE(messages.isEmpty()) << which;
            EXPECT_FALSE(pc.Aborted());
        }
    }
}

TEST_F(PrintControlTest, DefaultDeviceComesFromTheServices)
{
    // A control built without a device asks this factory for one. The comparison with the
    // fixture's pointer shows that it uses that very object.
    printServices().makeDevice = [this] { return device; };
    TPrintControl pc;
    EXPECT_EQ(pc.Device(), device.get());
    EXPECT_EQ(pc.XDPI(), 600);
}

} // namespace

namespace {

// A paragraph long enough to wrap onto several lines of a 2-inch box.
QString longParagraph()
{
    // Sixty words with the last space trimmed, 299 characters.
    return QStringLiteral("word ").repeated(60).trimmed();
}

// The control is declared here, after the base class's device, so the device exists when the
// control is built. Automatic paging is off so that measuring many lines cannot start a page by
// itself.
class PrintBlockTest : public PrintControlTest
{
protected:
    void SetUp() override
    {
        PrintControlTest::SetUp();
        pc.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
        pc.SetAutoPaging(false);
        pc.BeginDoc();
        pc.SetFont(QStringLiteral("Arial"), 12, 0);
    }

    int opsOnPage(int page) const { return static_cast<int>(pc.PageMetaFile(page)->Ops().size()); }

    QStringList texts(int page) const
    {
        QStringList all;
        for (const TDrawOp &op : pc.PageMetaFile(page)->Ops())
            if (op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect)
                all << op.text;
        return all;
    }

    TPrintControl pc{device};
};

TEST_F(PrintBlockTest, MeasuringABlockDrawsNothingAndLeavesTheControlAsItWas)
{
    pc.SetY(2.0f);
    pc.SetColumns({1.0f, 2.0f});
    pc.WriteAt(QStringLiteral("before"), 1.0f, 2.0f);
    const float x = pc.GetX();
    const int ops = opsOnPage(1);
    // BlockBottom runs the block for real to find its end, then undoes it. The block changes font,
    // columns and current line on purpose, so that the checks below cover all the state to be put
    // back.
    const float bottom = pc.BlockBottom([&] {
        pc.SetFont(QStringLiteral("Arial"), 20, fsBold);
        pc.SetColumns({3.0f});
        pc.TextBox(longParagraph(), 1.0f, pc.GetY(), 2.0f, 0, false);
    });
    EXPECT_EQ(opsOnPage(1), ops);
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);
    EXPECT_FLOAT_EQ(pc.GetX(), x);
    EXPECT_EQ(pc.Font().Size, 12);
    EXPECT_EQ(pc.Font().Style, 0);
    EXPECT_EQ(pc.ColumnCount(), 2);
    EXPECT_FLOAT_EQ(pc.ColumnRight(2) - pc.ColumnLeft(2), 2.0f);

    // Drawn for good, the block ends where it was measured to end.
    pc.SetFont(QStringLiteral("Arial"), 20, fsBold);
    // The larger font has to be set again because measuring restored the 12 point one. The two
    // ends may differ by one pixel, 1/600 in.
    pc.TextBox(longParagraph(), 1.0f, pc.GetY(), 2.0f, 0, false);
    EXPECT_GT(bottom, 2.0f + 3 * pc.LineHeight()); // wrapped onto several lines
    EXPECT_NEAR(bottom, pc.GetY(), 1.0f / 600);
}

TEST_F(PrintBlockTest, ABlockReachesAsFarAsItsLowestInk)
{
    // Text written below the line the block leaves the control on counts.
    pc.SetY(3.0f);
    // The block puts the current line back to 3 in before it ends, so a result below 4 in can come
    // only from the text itself.
    const float bottom = pc.BlockBottom([&] {
        pc.WriteAt(QStringLiteral("low"), 1.0f, 4.0f);
        pc.SetY(3.0f);
    });
    EXPECT_GT(bottom, 4.0f);
    EXPECT_LE(bottom, 4.0f + pc.LineHeight());
    // A rule drawn further down counts as well, where the control draws it
    // (0.05 in under the y it is given).
    EXPECT_NEAR(pc.BlockBottom([&] { pc.DrawLine(1, 1.0f, 3.0f, 2.0f, 6.0f); }), 6.05f, 0.01f);
    // Nothing drawn: where the block leaves the current line.
    EXPECT_NEAR(pc.BlockBottom([&] { pc.NewLines(2); }), 3.0f + 2 * pc.LineHeight(), 1e-4);
}

TEST_F(PrintBlockTest, KeepOnPageContinuesOnlyWhenTheBlockWouldPassTheFoot)
{
    int continued = 0;
    const auto continuation = [&] {
        ++continued;
        pc.NewPage();
        pc.WriteLeft(QStringLiteral("heading"));
        pc.NewLine();
    };
    const auto block = [&] { pc.TextBox(longParagraph(), 1.0f, pc.GetY(), 2.0f, 0, false); };
    // The depth is the measured bottom less the current line. It lets the test place the block
    // just above or just below the foot without knowing how the text wraps.
    const float depth = pc.BlockBottom(block) - pc.GetY();

    // Room for it: drawn where it stands.
    pc.SetY(pc.BottomLimit() - depth - 0.01f);
    // The block would end 0.01 in above the limit, so it is drawn in place. The result tells
    // whether the continuation was run.
    EXPECT_FALSE(pc.KeepOnPage(block, continuation));
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(pc.PageCount(), 1);
    EXPECT_LE(pc.GetY(), pc.BottomLimit());

    // A little less room: the form continues, then the block is drawn whole.
    pc.SetY(pc.BottomLimit() - depth + 0.05f);
    // Now the block would end 0.05 in past the limit. The continuation has to start the page and
    // write its heading before the block is drawn, because the block takes its position from the
    // current line at that moment.
    EXPECT_TRUE(pc.KeepOnPage(block, continuation));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(pc.PageCount(), 2);
    EXPECT_TRUE(pc.FitsAboveFoot(pc.GetY()));
    EXPECT_EQ(texts(2).constFirst(), QStringLiteral("heading"));

    // Room for the block alone, but not for the totals that must stand under it.
    pc.SetY(pc.BottomLimit() - depth - 0.01f);
    const auto totals = [&] { pc.NewLines(2); };
    // What must follow is measured together with the block: two more lines do not fit in the
    // remaining 0.01 in.
    EXPECT_TRUE(pc.KeepOnPage(block, continuation, totals));
    EXPECT_EQ(continued, 2);
    // A foot of the report's own, higher than the bottom limit.
    pc.SetY(3.0f);
    // The foot passed here lies halfway down the block, so it cannot fit even though the page
    // itself has plenty of room.
    EXPECT_TRUE(pc.KeepOnPage(block, continuation, 3.0f + depth / 2));
    EXPECT_EQ(continued, 3);
}

TEST_F(PrintBlockTest, ABlockThatStartsAPageWhileMeasuredIsRefusedAndNothingChanges)
{
    pc.SetY(2.0f);
    // Measuring can be undone only within one page, so NewPage throws while it runs. The font set
    // just before must be restored on this path too.
    EXPECT_THROW(pc.BlockBottom([&] {
        pc.SetFont(QStringLiteral("Arial"), 20, 0);
        pc.NewPage();
    }),
                 std::logic_error);
    EXPECT_EQ(pc.PageCount(), 1);
    EXPECT_FLOAT_EQ(pc.GetY(), 2.0f);
    EXPECT_EQ(pc.Font().Size, 12);
    // The control still draws, on its own page.
    pc.WriteLeft(QStringLiteral("after"));
    // Only the new text is on the page, so drawing goes to the real page again.
    EXPECT_EQ(texts(1), QStringList{QStringLiteral("after")});
    // The ban on new pages ends with the measurement, even one that ended in an exception.
    pc.NewPage();
    EXPECT_EQ(pc.PageCount(), 2);
}

} // namespace
