/*
 * Records a report page by page into metafiles, then prints them or hands them to the preview.
 * BeginDoc clears the old pages, takes the geometry from the device or from an A4 fallback and
 * opens the first page; NewPage finishes one page with its header, footer and number before
 * opening the next; EndDoc closes the last, sends the pages on and frees them. Drawing goes to
 * m_canvas, positions are inches from the paper's edge, and the margins are also kept in pixels.
 * The block checks run a drawing on a measuring canvas swapped into m_canvas to learn how deep it
 * reaches, then restore the control's state. No page may be started while that swap lasts.
 */
#include "printengine/PrintControl.h"

#include "printengine/PrintServices.h"
#include "printengine/TextFit.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The fallback when no printer is usable: A4, as Thai offices print on it.
constexpr int DefaultDpi = 300;

// A product of float inches and a resolution may land a hair below a whole
// pixel that it stands for (pixels -> inches -> pixels); the tolerance keeps
// such round trips exact without moving any real position.
constexpr double PixelTolerance = 1e-3;

// 89.9999 becomes 90, while 89.99 stays 89; negative values are nudged away from zero in the same
// way.
int truncPixels(double value)
{
    value += value >= 0 ? PixelTolerance : -PixelTolerance;
    return static_cast<int>(std::trunc(value));
}

} // namespace

// Without a device factory m_device stays null, and the pages are set up on the A4 fallback.
TPrintControl::TPrintControl(QObject *owner)
    : QObject(owner)
{
    if (printServices().makeDevice)
        m_device = printServices().makeDevice();
    init();
}

TPrintControl::TPrintControl(std::shared_ptr<PrinterDevice> device, QObject *owner)
    : QObject(owner)
    , m_device(std::move(device))
{
    init();
}

// An open document gets its last page finished, and the canvas goes before the pages because it
// draws on one of them.
TPrintControl::~TPrintControl()
{
    finish();
    m_canvas.reset();
    m_pages.Clear();
}

// The paper name is read before PageSetup, which compares it with the device's, and PageSetup runs
// before SetMargins, which needs the resolution and the unprintable edges.
void TPrintControl::init()
{
    m_font = TPrintFont{QStringLiteral("Courier New"), 10, 0, Qt::black};
    m_title = QStringLiteral("Paymora");
    // Alignment 1 goes to WriteRight, so the number stands at the right, half an inch down.
    SetPageNumberFormat(QString(), 1, 0.5f, QStringLiteral("Arial"), 10, 0, Qt::black);
    if (m_device && m_device->hasPrinter())
        m_paperSize = m_device->paperName();
    PageSetup();
    ApplyFont(m_font);
    SetMargins(PixelToInchY(m_minTop), PixelToInchY(m_minBottom), PixelToInchX(m_minLeft),
               PixelToInchX(m_minRight));
}

// ---------------------------------------------------------------- properties

void TPrintControl::SetOrientation(TPrinterOrientation value)
{
    if (m_orientation == value)
        return;
    m_orientation = value;
    PageSetup();
}

void TPrintControl::SetTitle(const QString &value)
{
    if (m_title != value)
        m_title = value;
}

void TPrintControl::SetPaperSize(const QString &value)
{
    if (value == m_paperSize)
        return;
    // A refused name leaves the paper and geometry as they were. Without a usable printer, any
    // name other than the current one is refused.
    if (m_device && m_device->hasPrinter() && m_device->paperNames().contains(value)) {
        m_paperSize = value;
        PageSetup();
        return;
    }
    if (printServices().showMessage)
        printServices().showMessage(QStringLiteral("Paper ") + value + QStringLiteral(" not support."));
}

// ---------------------------------------------------------------- page set-up

void TPrintControl::PageSetup()
{
    // Takes the geometry from the device when it can, else from the fallback below, so the fields
    // end up filled either way. Only EPrinterError leads to the fallback; other exceptions pass to
    // the caller.
    bool usable = false;
    if (m_device) {
        try {
            if (m_prnCtrl)
                m_device->setA4(m_orientation != poPortrait);
            else if (!m_paperSize.isEmpty() && m_device->paperName() != m_paperSize)
                m_device->setPaperName(m_paperSize);
            m_device->setOrientation(m_orientation);
            m_device->setJobTitle(m_title);
            const PageMetrics m = m_device->pageMetrics();
            // Checked before the first field is assigned, so a bad report leaves no mixture of two
            // geometries. The throw lands in the catch below.
            if (m.dpiX <= 0 || m.dpiY <= 0 || m.paper.isEmpty() || m.printable.isEmpty())
                throw EPrinterError(QStringLiteral("The printer reports no page"));
            m_xdpi = m.dpiX;
            m_ydpi = m.dpiY;
            m_paperWidthPx = m.paper.width();
            m_paperHeightPx = m.paper.height();
            m_pageWidthPx = m.printable.width();
            m_pageHeightPx = m.printable.height();
            m_minLeft = m.printable.left();
            m_minTop = m.printable.top();
            usable = true;
        } catch (const EPrinterError &) {
            usable = false;
        }
    }
    if (!usable) {
        // Without a printer the document is still recorded for the preview and
        // the PDF file, on A4 in the orientation the report asked for.
        const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        // 210 x 297 mm at 300 dpi gives 2480 x 3508 pixels, swapped for the landscape
        // orientations.
        QSize paper(qRound(mm.width() / 25.4 * DefaultDpi), qRound(mm.height() / 25.4 * DefaultDpi));
        if (m_orientation == poLandscape || m_orientation == poReverseLandscape)
            paper.transpose();
        m_xdpi = DefaultDpi;
        m_ydpi = DefaultDpi;
        m_paperWidthPx = paper.width();
        m_paperHeightPx = paper.height();
        // The whole sheet counts as printable, so the four unprintable edges come out as 0.
        m_pageWidthPx = m_paperWidthPx;
        m_pageHeightPx = m_paperHeightPx;
        m_minLeft = 0;
        m_minTop = 0;
    }

    // The device reports the printable area's place and size; the far edges are what remains.
    // Paper 2480 wide with 2400 printable from 40 leaves 40 on the right.
    m_minRight = m_paperWidthPx - m_pageWidthPx - m_minLeft;
    m_minBottom = m_paperHeightPx - m_pageHeightPx - m_minTop;
    m_paperWidth = float(m_paperWidthPx) / float(m_xdpi);
    m_paperHeight = float(m_paperHeightPx) / float(m_ydpi);
    // Integer division: 600 dpi gives 2, while 300 dpi and anything lower give 1.
    m_penScale = std::max(1, m_ydpi / 300);

    // Margins are only raised here, never lowered. The inch values m_topValue and m_bottomLine are
    // not touched; SetMargins renews them, which is why BeginDoc calls it after PageSetup.
    m_topPx = std::max(m_topPx, m_minTop);
    m_bottomPx = std::max(m_bottomPx, m_minBottom);
    m_leftPx = std::max(m_leftPx, m_minLeft);
    m_rightPx = std::max(m_rightPx, m_minRight);
}

// Takes inches from the paper's edges. A pair that would fill the paper falls back to the
// printer's minimum on both sides: on paper 8.27 wide, left 5 and right 4 are both replaced. A
// single margin of zero or less takes its own minimum.
void TPrintControl::SetMargins(float top, float bottom, float left, float right)
{
    const float minTop = PixelToInchY(m_minTop);
    const float minBottom = PixelToInchY(m_minBottom);
    const float minLeft = PixelToInchX(m_minLeft);
    const float minRight = PixelToInchX(m_minRight);

    if (left + right >= m_paperWidth) {
        left = minLeft;
        right = minRight;
    }
    if (left <= 0)
        left = minLeft;
    if (right <= 0)
        right = minRight;

    if (top + bottom >= m_paperHeight) {
        top = minTop;
        bottom = minBottom;
    }
    if (top <= 0)
        top = minTop;
    if (bottom <= 0)
        bottom = minBottom;

    m_topPx = std::max(InchToPixelY(top), m_minTop);
    m_bottomPx = std::max(InchToPixelY(bottom), m_minBottom);
    m_leftPx = std::max(InchToPixelX(left), m_minLeft);
    m_rightPx = std::max(InchToPixelX(right), m_minRight);

    // These keep the inches as passed or replaced above, while the pixel margins are also raised
    // to the minimum. Setting m_y moves the writing line, so a call in the middle of a page sends
    // the next text back to the top.
    m_topValue = top;
    m_bottomLine = m_paperHeight - bottom;
    m_y = top;
}

float TPrintControl::LeftMargin() const
{
    return float(m_leftPx) / float(m_xdpi);
}

float TPrintControl::TopMargin() const
{
    return float(m_topPx) / float(m_ydpi);
}

float TPrintControl::RightLimit() const
{
    return m_paperWidth - float(m_rightPx) / float(m_xdpi);
}

float TPrintControl::BottomLimit() const
{
    return m_paperHeight - float(m_bottomPx) / float(m_ydpi);
}

int TPrintControl::InchToPixelX(float inches) const
{
    return truncPixels(double(m_xdpi) * double(inches));
}

int TPrintControl::InchToPixelY(float inches) const
{
    return truncPixels(double(m_ydpi) * double(inches));
}

float TPrintControl::PixelToInchX(int pixels) const
{
    return float(pixels) / float(m_xdpi);
}

float TPrintControl::PixelToInchY(int pixels) const
{
    return float(pixels) / float(m_ydpi);
}

bool TPrintControl::PageFull() const
{
    return m_y + LineHeight() - 0.05f > m_bottomLine;
}

void TPrintControl::SetPageNumberFormat(const QString &caption, int alignment, float y,
                                        const QString &fontName, int size, int style,
                                        const QColor &color)
{
    m_pageNumberLine = TPageNumberRecord{y, caption, alignment, fontName, size, style, color};
}

// ---------------------------------------------------------------- document

void TPrintControl::BeginDoc()
{
    if (!m_closed)
        finish();
    // Drops the old canvas as well, so finishPage inside the coming NewPage finds nothing to
    // finish.
    freePages();
    // NewPage opens a page only while the document is not closed.
    m_closed = false;
    PageSetup();
    // Turns the pixel margins into inches and back, to renew the inch values for the new geometry;
    // truncPixels keeps the pixels from slipping by one on the way.
    SetMargins(PixelToInchY(m_topPx), PixelToInchY(m_bottomPx), PixelToInchX(m_leftPx),
               PixelToInchX(m_rightPx));
    setX(0);
    m_y = 0;
    NewPage();
}

// Finishes the page in hand and opens the next with the current font, the writing line at the top
// margin. On a closed document it opens nothing.
void TPrintControl::NewPage()
{
    // While measuring, m_canvas is the measuring canvas: going on would write the page's end onto
    // it and then destroy it under measureOn.
    if (m_measuring)
        throw std::logic_error("a block measured before it is drawn started a page");
    // Page end depths remembered by BlockFits hold for one page only.
    m_pageEndDepths.clear();
    if (!m_closed) {
        // Must come before Add: the number printed on the finished page is the page count at this
        // moment.
        finishPage();
        m_canvas.reset();
        TMetaFile &page = m_pages.Add();
        page.SetWidth(m_pageWidthPx);
        page.SetHeight(m_pageHeightPx);
        m_canvas = std::make_unique<TMetaFileCanvas>(page, m_xdpi, m_ydpi);
        m_openPage = &page;
        ApplyFont(m_font);
        m_y = m_topValue;
    }
}

void TPrintControl::EndDoc()
{
    if (!m_closed)
        finish();
    // Frees the pages on each way out, exceptions included. Printing and preview therefore have
    // the pages only until their call returns.
    struct FreePages
    {
        TPrintControl *control;
        ~FreePages() { control->freePages(); }
    } freeAfterwards{this};
    // A document without pages has nothing to print or show.
    if (PageCount() == 0)
        return;
    if (m_printMode == tdPrinter)
        PrintAll();
    else
        ShowPreview();
}

// Index is 1-based; null is returned outside 1..PageCount. The pointer is good only until the
// pages are freed.
TMetaFile *TPrintControl::PageMetaFile(int index) const
{
    if (index <= 0 || index > PageCount())
        return nullptr;
    return &m_pages.Pages(index);
}

void TPrintControl::finish()
{
    if (m_closed)
        return;
    // Has to precede m_closed = true, since finishPage does nothing on a closed document.
    finishPage();
    m_canvas.reset();
    m_openPage = nullptr;
    m_closed = true;
}

void TPrintControl::freePages()
{
    m_canvas.reset();
    // The next document may be set up for another printer.
    m_measureCanvas.reset();
    m_openPage = nullptr;
    m_pages.Clear();
}

// Writes header, footer and page number onto the open page, each between SaveFont and RestoreFont,
// so the report's font carries over to the next page. The writing line is left where the last of
// them put it.
void TPrintControl::finishPage()
{
    if (m_closed || !m_canvas)
        return;
    if (m_headers) {
        SaveFont();
        drawFrame(m_headerBox);
        writeBlock(m_headerLines);
        RestoreFont();
    }
    if (m_footers) {
        // Automatic paging is off for texts at the foot, so that writing this low does not start a
        // page from inside the finishing of one.
        const bool autoPaging = m_autoPaging;
        m_autoPaging = false;
        SaveFont();
        drawFrame(m_footerBox);
        writeBlock(m_footerLines);
        RestoreFont();
        m_autoPaging = autoPaging;
    }
    if (m_pageNumber) {
        // The caption "Page" on the third page gives "Page 3".
        const QString text = m_pageNumberLine.Caption + QLatin1Char(' ') + QString::number(PageCount());
        SaveFont();
        SetFont(m_pageNumberLine.FontName, m_pageNumberLine.Size, m_pageNumberLine.Style,
                m_pageNumberLine.Color);
        const bool autoPaging = m_autoPaging;
        m_autoPaging = false;
        m_y = m_pageNumberLine.Y;
        writeAligned(text, m_pageNumberLine.Alignment);
        RestoreFont();
        m_autoPaging = autoPaging;
    }
}

void TPrintControl::drawFrame(const TBoxRecord &box)
{
    if (!box.Visible)
        return;
    if (box.Grey > 0)
        FillRectangle(box.PenWidth, box.Grey, box.X1, box.Y1, box.X2, box.Y2, true);
    else
        DrawRectangle(box.PenWidth, true, box.X1, box.Y1, box.X2, box.Y2);
}

// Each line brings its own height and font, so an empty one can be skipped without moving the
// others. The font is not restored here; the caller does that.
void TPrintControl::writeBlock(const std::array<THeaderRecord, 5> &lines)
{
    for (const THeaderRecord &line : lines) {
        if (line.Text.isEmpty())
            continue;
        m_y = line.Y;
        SetFont(line.FontName, line.Size, line.Style, line.Color);
        writeAligned(line.Text, line.Alignment);
    }
}

void TPrintControl::writeAligned(const QString &text, int alignment)
{
    if (alignment == 1)
        WriteRight(text);
    else if (alignment == 2)
        WriteCenter(text);
    else
        WriteLeft(text);
}

// ---------------------------------------------------------------- printing

bool TPrintControl::PrintAll()
{
    return printPages(1, PageCount());
}

bool TPrintControl::PrintRange(int fromPage, int toPage)
{
    return printPages(fromPage, toPage);
}

// Reports a missing printer itself, so a caller that gets false has no message left to show.
bool TPrintControl::CheckPrinter()
{
    if (m_device && m_device->hasPrinter())
        return true;
    return reportPrintFailure(NoPrinterText());
}

// The result is false in each case, so a caller can report and return in one statement.
bool TPrintControl::reportPrintFailure(const QString &text)
{
    if (printServices().showError)
        printServices().showError(text);
    return false;
}

// The one print routine of the preview's print command and of EndDoc in the
// printer mode, so that both tell the officer alike when the pages cannot go out.
bool TPrintControl::printPages(int fromPage, int toPage)
{
    if (!m_closed)
        finish();
    // Nothing to print counts as success. Of 5 pages, 4..9 prints 4 and 5, while 4..2 or a start
    // at 6 prints nothing and returns true.
    if (PageCount() == 0 || fromPage < 1 || fromPage > PageCount())
        return true;
    // A range past the last page ends at the last page; a reversed range is empty.
    toPage = std::min(toPage, PageCount());
    if (toPage < fromPage)
        return true;
    if (!CheckPrinter())
        return false;

    // The device's own reason is shown when it has one, else the general refusal text.
    const auto refused = [this] {
        const QString why = m_device->failure();
        return reportPrintFailure(why.isEmpty() ? PrintRefusedText(QString()) : why);
    };
    m_device->setJobTitle(m_title);
    if (!m_device->beginJob(m_title))
        return refused();
    m_aborted = false;
    if (m_showProgress)
        startProgress(toPage - fromPage + 1);

    // Closes the progress window first, then either completes the job, where the device still has
    // the last word, or abandons it and reports false.
    const auto endJob = [this](bool complete) {
        m_progress.reset();
        if (complete)
            return m_device->endJob();
        m_device->abandonJob();
        return false;
    };
    bool taken = false;
    try {
        taken = sendSheets(fromPage, toPage);
    } catch (...) {
        // The job must not stay open when an exception leaves; the result is dropped because the
        // exception tells the caller.
        endJob(false);
        throw;
    }
    // The job is ended also after a refusal, so that the printer is free again.
    if (!endJob(taken)) {
        m_aborted = false;
        return refused();
    }

    // A cancelled run also arrives here: sendSheets stops early but returns true, so the job is
    // completed with the sheets already sent, the officer is told, and the result is true.
    if (m_aborted) {
        if (printServices().showMessage)
            printServices().showMessage(QStringLiteral("Printing query to be cancel!"));
        m_aborted = false;
    }
    return true;
}

// Printing goes on without a window when the factory is absent or returns none.
void TPrintControl::startProgress(int count)
{
    if (!printServices().makeProgress)
        return;
    if (!m_progress)
        m_progress = printServices().makeProgress();
    if (!m_progress)
        return;
    m_progress->setOnCancel([this] { CancelPrinting(); });
    m_progress->setMax(count);
    m_progress->setTitle(QStringLiteral("Prepare printing"));
    m_progress->show();
}

// False when the printer refused a sheet or gave the job up.
bool TPrintControl::sendSheets(int fromPage, int toPage)
{
    const QSize printable = m_device->printableSize();
    // Used when the printer's width differs from the recorded one. A 2400 x 3300 area at 300 dpi
    // with margins 0.2 left and 0.5 top loses 0.5 and 0.3 inch, leaving 2250 x 3210.
    const QRect stretchRect(0, 0, printable.width() - InchToPixelX(LeftMargin() + 0.3f),
                            printable.height() - InchToPixelY(TopMargin() - 0.2f));
    // The first page's width stands for the whole document in choosing between drawing at recorded
    // size and stretching.
    const int firstWidth = m_pages.Pages(1).Width();
    // m_aborted is read only at the loop's head, so a cancel that comes during stepIt still lets
    // the current page go out.
    for (int page = fromPage; page <= toPage && !m_aborted; ++page) {
        if (m_progress)
            m_progress->stepIt();
        // A new sheet is asked for only between pages; the first page goes on the sheet the job
        // starts with.
        if (page != fromPage && !m_device->newSheet())
            return false;
        const TMetaFile &metafile = m_pages.Pages(page);
        if (printable.width() == firstWidth)
            m_device->printPage(metafile, QRect(0, 0, metafile.Width(), metafile.Height()));
        else
            m_device->printPage(metafile, stretchRect);
        if (m_device->jobAborted())
            return false;
    }
    return true;
}

// Only raises the flag; the job itself is ended by printPages once the loop has seen it.
void TPrintControl::CancelPrinting()
{
    if (m_progress)
        m_progress->hide();
    m_aborted = true;
}

// Closes an open document first, so drawing further pages needs a new BeginDoc.
void TPrintControl::ShowPreview()
{
    if (!m_closed)
        finish();
    if (PageCount() == 0)
        return;
    if (printServices().showPreview)
        printServices().showPreview(*this);
}

// ---------------------------------------------------------------- blocks

namespace {

// A static inside the function is made on first use, whatever the order in which other statics are
// initialised.
TPrintControl::RoomCheck &defaultRoomCheck()
{
    static TPrintControl::RoomCheck check = TPrintControl::RoomCheck::Fast;
    return check;
}

} // namespace

void TPrintControl::SetDefaultRoomCheck(RoomCheck check)
{
    defaultRoomCheck() = check;
}

TPrintControl::RoomCheck TPrintControl::DefaultRoomCheck()
{
    return defaultRoomCheck();
}

// Returns the lowest inch the block reaches, or the line it leaves if that is lower, and puts the
// writing line back. draw is really run, and run again when the block is drawn, so it must not
// change things outside the control that a second run would upset.
float TPrintControl::BlockBottom(const std::function<void()> &draw)
{
    if (!canDraw() || m_measuring) {
        // Nothing to measure on: the block is as deep as where it leaves the line.
        const float y = m_y;
        draw();
        const float bottom = m_y;
        m_y = y;
        return bottom;
    }
    return m_roomCheck == RoomCheck::Measured ? measureOnScratch(draw) : measureOnKept(draw, -1);
}

// Builds a page and canvas for this one call; the page is declared first so that it outlives the
// canvas drawing on it.
float TPrintControl::measureOnScratch(const std::function<void()> &draw)
{
    TMetaFile scratch;
    scratch.SetWidth(m_pageWidthPx);
    scratch.SetHeight(m_pageHeightPx);
    auto measuring = std::make_unique<TMetaFileCanvas>(scratch, m_xdpi, m_ydpi);
    measuring->setMeasuring(true);
    return measureOn(measuring, draw);
}

// Reuses one canvas for many blocks, until freePages drops it; startMeasure begins a new
// measurement each time. exactBelow is the pixel depth from which boxed texts are laid out exactly
// rather than counted by their box.
float TPrintControl::measureOnKept(const std::function<void()> &draw, int exactBelow, float *endY)
{
    if (!m_measureCanvas) {
        m_measurePage.SetWidth(m_pageWidthPx);
        m_measurePage.SetHeight(m_pageHeightPx);
        m_measureCanvas = std::make_unique<TMetaFileCanvas>(m_measurePage, m_xdpi, m_ydpi);
    }
    m_measureCanvas->startMeasure(exactBelow);
    return measureOn(m_measureCanvas, draw, endY);
}

// Swaps canvas into m_canvas, runs draw and reads how deep it went. The destructor of Kept undoes
// the swap and restores the state on return and on exceptions alike, so callers see the control
// unchanged.
float TPrintControl::measureOn(std::unique_ptr<TMetaFileCanvas> &canvas, const std::function<void()> &draw,
                               float *endY)
{
    TMetaFileCanvas *measured = canvas.get();
    // Everything the block may change, given back however it ends; the page's
    // canvas waits in the measuring one's place meanwhile.
    struct Kept
    {
        TPrintControl &p;
        std::unique_ptr<TMetaFileCanvas> &other;
        float x, y;
        TextEnd textEnd;
        TPrintFont font, savedFont;
        MeasuredFont *measured;
        bool fontSaved, autoPaging;
        int columnCount;
        float rowOffset;
        TTableHeaderRecord tableHeader;
        FitWatch watch;
        ~Kept()
        {
            // The swap back comes first, because ApplyFont further down must act on the page's
            // canvas.
            std::swap(p.m_canvas, other);
            p.m_measuring = false;
            p.m_x = x;
            p.m_y = y;
            p.m_textEnd = textEnd;
            p.m_savedFont = savedFont;
            p.m_fontSaved = fontSaved;
            p.m_autoPaging = autoPaging;
            // The columns are copied back only if the flag, cleared before draw, was set while the
            // block ran.
            if (p.m_columnsKept) {
                p.m_columns = p.m_keptColumns;
                p.m_columnsKept = false;
            }
            p.m_columnCount = columnCount;
            p.m_rowOffset = rowOffset;
            p.m_tableHeader = tableHeader;
            // The page's canvas kept its font while the block was measured;
            // the control's own measures of it come back with it.
            const bool sameFont = p.m_measured == measured && p.m_font.Name == font.Name && p.m_font.Size == font.Size
                                  && p.m_font.Style == font.Style && p.m_font.Color == font.Color;
            p.m_font = font;
            if (!sameFont)
                p.ApplyFont(font);
            // Measured texts are no fitting of the page's.
            WatchFitting(std::move(watch));
        }
    } kept{*this,      canvas,     m_x,          m_y,           m_textEnd, m_font,
           m_savedFont, m_measured, m_fontSaved, m_autoPaging, m_columnCount, m_rowOffset,
           m_tableHeader, WatchFitting({})};
    std::swap(m_canvas, canvas);
    m_measuring = true;
    m_columnsKept = false;
    // A block running past the foot must show its full depth; a page break here would make NewPage
    // throw.
    m_autoPaging = false;
    // The measuring canvas needs the control's font too; metrics already at hand are passed on
    // instead of being worked out again.
    if (m_measured)
        m_canvas->setFont(m_qfont, m_font.Color, m_measured->canvasMetrics);
    else
        ApplyFont(m_font);
    draw();
    // Read now, since Kept puts the old m_y back on return.
    if (endY)
        *endY = m_y;
    // Pixels from the top of the printable area, so m_minTop is added to count from the paper's
    // edge: 2960 + 40 at 300 dpi is 10 inches. A negative value leaves the writing line as the
    // bottom.
    const int lowest = measured->lowest();
    float bottom = m_y;
    if (lowest >= 0)
        bottom = std::max(bottom, PixelToInchY(lowest + m_minTop));
    return bottom;
}

// Measures draw and pageEnd as one block, so pageEnd starts where draw leaves the line. A foot of
// zero or less means the bottom margin.
bool TPrintControl::fitsAboveFoot(const std::function<void()> &draw, const std::function<void()> &pageEnd, float foot)
{
    const auto block = [&] {
        draw();
        if (pageEnd)
            pageEnd();
    };
    if (!canDraw() || m_measuring || m_roomCheck == RoomCheck::Measured)
        return FitsAboveFoot(BlockBottom(block), foot);
    // Answers without running the block, so in this mode a block on a drawable page stays where it
    // is.
    if (m_roomCheck == RoomCheck::Floor)
        return true;
    // A boxed text whose box ends a little above the foot cannot pass it
    // whatever its lines: only boxes reaching that far are laid out, and the
    // answer is the one the whole layout gives.
    const int exactBelow = InchToPixelY(foot > 0 ? foot : BottomLimit()) - m_minTop - 2;
    // With the foot at 11 inches, 300 dpi and m_minTop 40, exactBelow is 3300 - 40 - 2 = 3258.
    return FitsAboveFoot(measureOnKept(block, exactBelow), foot);
}

// For a foot at 10 inches, 10.0005 fits and 10.01 does not.
bool TPrintControl::FitsAboveFoot(float bottom, float foot) const
{
    // A thousandth of an inch: a block that ends on the foot itself fits.
    return bottom <= (foot > 0 ? foot : BottomLimit()) + 0.001f;
}

// Measures first, then lets continuation make room if needed, then draws. The measuring is over by
// the time continuation runs, so it may call NewPage. Returns true when continuation was called.
bool TPrintControl::KeepOnPage(const std::function<void()> &draw, const std::function<void()> &continuation,
                               float foot)
{
    const bool continues = !fitsAboveFoot(draw, {}, foot);
    if (continues)
        continuation();
    draw();
    return continues;
}

bool TPrintControl::BlockFits(const std::function<void()> &draw, const std::function<void()> &pageEnd)
{
    return fitsAboveFoot(draw, pageEnd, 0);
}

// A quick test for rows that share a page end. The page end's depth is measured once and
// remembered, then added to each row; only a clear fit is answered from that, and any doubt goes
// to the full measurement, so this shortcut never says no by itself.
bool TPrintControl::BlockFits(const std::function<void()> &draw, const std::function<void()> &pageEnd,
                              const QStringList &pageEndTexts)
{
    if (!canDraw() || m_measuring || m_roomCheck != RoomCheck::Fast || !pageEnd || !m_measured)
        return BlockFits(draw, pageEnd);
    // Every box counted as deep as its box: never shallower than the block
    // reaches wherever it stands, a pixel's rounding of each edge aside.
    constexpr int Whole = std::numeric_limits<int>::max();
    const float rounding = PixelToInchY(3);
    // Texts that differ only in digits share one entry, so a running total does not force a new
    // measurement. The separators keep "ab", "c" apart from "a", "bc", and the font is part of the
    // key because it changes the depth.
    QString shape = TextWidths::DigitsAsZero(pageEndTexts.join(QChar(0x1f)));
    shape += QChar(0x1e) + m_font.Name + QChar(0x1e) + QString::number(m_font.Size) + QChar(0x1e)
             + QString::number(m_font.Style);
    auto known = m_pageEndDepths.find(shape);
    if (known == m_pageEndDepths.end()) {
        std::vector<MeasuredFont *> fonts{m_measured};
        // Points at a local vector, so it has to be cleared on both ways out of the measurement.
        m_fontsSeen = &fonts;
        float depth = 0;
        try {
            depth = measureOnKept(pageEnd, Whole) - m_y;
        } catch (...) {
            m_fontsSeen = nullptr;
            throw;
        }
        m_fontsSeen = nullptr;
        // Texts alike but for their digits are as wide only in fonts whose
        // digits share their widths.
        const bool alike = std::all_of(fonts.begin(), fonts.end(),
                                       [](MeasuredFont *f) { return f->widths.digitsShareWidths(); });
        // Nothing is remembered in this case, so the next call measures the page end again.
        if (!alike)
            return BlockFits(draw, pageEnd);
        known = m_pageEndDepths.emplace(shape, depth).first;
    }
    float rowEnd = m_y;
    // Gives both the row's lowest point and, in rowEnd, the line on which the page end would
    // start.
    const float rowBottom = measureOnKept(draw, Whole, &rowEnd);
    // Row bottom 9.0, row end 9.1 and depth 0.8 give 9.9, plus 0.01 for three pixels at 300 dpi:
    // 9.91 fits above a foot at 10.
    if (FitsAboveFoot(std::max(rowBottom, rowEnd + known->second) + rounding))
        return true;
    // Near the foot: measured whole, as BlockFits does.
    return BlockFits(draw, pageEnd);
}

// pageEnd only claims room below the block; it is not drawn here, so the caller still has to draw
// it.
bool TPrintControl::KeepOnPage(const std::function<void()> &draw, const std::function<void()> &continuation,
                               const std::function<void()> &pageEnd)
{
    const bool continues = !BlockFits(draw, pageEnd);
    if (continues)
        continuation();
    draw();
    return continues;
}
