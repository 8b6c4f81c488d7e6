/*
 * Runs the preview dialog: the constructor builds the tool panel, thumbnail strip and scrollable
 * paint box, and the controls' events come back to the window's handlers. They share
 * m_currentPage, which navigation changes and the next repaint draws. Zooming only resizes the
 * paint box, since the page is drawn to fit it. The print control has to be set before the window
 * is shown; without one the handlers do nothing or count zero pages. While m_busy is set, closing
 * and starting another print or export are refused.
 */
#include "printengine/gui/PreviewWindow.h"

#include "foundation/gui/BoxDeclaration.h"
#include "printengine/PreviewPage.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "printengine/gui/PdfExportCommand.h"
#include "printengine/gui/PreviewIcons.h"
#include "printengine/gui/PrintCommand.h"
#include "printengine/gui/QtPrinterDevice.h"
#include "printengine/gui/ThumbControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int ThumbStripWidth = 230;
constexpr int PanelHeight = 34;
// Beyond this width an enlargement stops: the page is then far larger than
// any screen and the paint box would outgrow what a widget can be.
constexpr int MaxPreviewWidth = 20000;

// The lowest byte is red and the third is blue, the reverse of the usual RGB order: 0xDA9F89 gives
// red 0x89, green 0x9F, blue 0xDA.
QColor fromTColor(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The palette colour alone would not show on a plain child widget; auto-fill makes Qt paint it
// before the widget's own painting.
void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The paint box inside PreviewBox: its painting, clicks and wheel go to the window.
class PaintBox : public QWidget
{
public:
    std::function<void(QPainter &)> onPaint;
    std::function<void(Qt::MouseButton, QPoint)> onMouseDown;
    std::function<void(int)> onWheel;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (onPaint)
            onPaint(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (onMouseDown)
            onMouseDown(event->button(), event->position().toPoint());
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // The event stays accepted, so it does not travel on to the scroll area and scroll a
        // second time.
        if (onWheel)
            onWheel(event->angleDelta().y());
    }
};

// NoFocus keeps the keyboard where it was when a button is clicked. Buttons given left 0 are put
// in place later by FormResize.
QToolButton *speedButton(QWidget *panel, const char *name, PreviewGlyph glyph, int left, int width)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(PreviewIcon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setGeometry(left, 2, width, 30);
    return button;
}

} // namespace

// Disables the window's commands for the length of a print or an export, so
// that neither a second one nor a close can start while it runs (the print
// loop lets events through for its progress window).
class TPreview::BusyScope
{
public:
    // Scopes must not nest, because the inner one's end would clear the flag for the outer one.
    // The menu handlers keep to this by testing m_busy first.
    explicit BusyScope(TPreview *preview) : m_preview(preview) { m_preview->setBusy(true); }
    ~BusyScope() { m_preview->setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TPreview *m_preview;
};

TPreview::TPreview(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("ภาพตัวอย่างก่อนพิมพ์ . . ."));
    setBackground(this, fromTColor(0xE5E5E5));
    resize(715, 443);

    createPanel();

    Thumb = new TThumbControl(this);
    Thumb->setObjectName(QStringLiteral("Thumb"));
    Thumb->setCursor(Qt::PointingHandCursor);
    QFont thumbFont(QStringLiteral("Trebuchet MS"));
    thumbFont.setPixelSize(12);
    Thumb->setFont(thumbFont);
    Thumb->SetThumbWidth(160);
    Thumb->SetThumbHeight(180);
    Thumb->SetThumbDistance(4);
    Thumb->SetShowPictureFrame(true);
    Thumb->SetShowCaptions(true);
    connect(Thumb, &TThumbControl::OnSelectItem, this, &TPreview::ThumbSelectItem);
    connect(Thumb, &TThumbControl::OnClick, this, &TPreview::ThumbClick);
    connect(Thumb, &TThumbControl::OnKeyUp, this, &TPreview::ThumbKeyUp);

    PreviewBox = new QScrollArea(this);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    PreviewBox->setFrameShape(QFrame::NoFrame);
    // The canvas must keep the size setPreviewImgRect gives it; a resizable widget would be
    // stretched to the viewport instead.
    PreviewBox->setWidgetResizable(false);
    setBackground(PreviewBox->viewport(), fromTColor(0xF2E0DB));
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("PreviewCanvas"));
    // The scroll area takes ownership of the canvas here, which is why it was made without a
    // parent.
    PreviewBox->setWidget(m_canvas);
    setBackground(m_canvas, fromTColor(0xF2E0DB));
    PreviewBox->viewport()->installEventFilter(this);

    auto *img = new PaintBox(m_canvas);
    img->setObjectName(QStringLiteral("PreviewImg"));
    setBackground(img, Qt::white);
    // The hint is kept with the paint box but not shown, as the window shows no hints there.
    img->setAccessibleDescription(QStringLiteral("คลิ๊กซ้ายขยาย/คลิ๊กขวาย่อ"));
    img->onPaint = [this](QPainter &painter) { PreviewImgPaint(painter); };
    img->onMouseDown = [this](Qt::MouseButton button, QPoint pos) { PreviewImgMouseDown(button, pos); };
    img->onWheel = [this](int delta) { PreviewBoxMouseWheel(delta); };
    PreviewImg = img;

    PPop = new QMenu(this);
    PPop->setObjectName(QStringLiteral("PPop"));
    MenuItem1 = PPop->addAction(QStringLiteral("Print to printer"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PPop->addAction(QStringLiteral("Save to PDF file"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    connect(MenuItem1, &QAction::triggered, this, &TPreview::MenuItem1Click);
    connect(MenuItem2, &QAction::triggered, this, &TPreview::MenuItem2Click);

    // The window sees keys before its controls.
    const QList<QWidget *> children = findChildren<QWidget *>();
    // This has to follow the building of all controls, since findChildren sees only those that
    // exist by now. The viewport was given the filter above too, but Qt keeps one entry per filter
    // object, so it still runs once per event.
    for (QWidget *child : children)
        child->installEventFilter(this);

    FormCreate();
}

TPreview::~TPreview() = default;

void TPreview::createPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    setBackground(Panel1, fromTColor(0xDA9F89));

    FirstBtn = speedButton(Panel1, "FirstBtn", PreviewGlyph::First, 4, 30);
    PrevBtn = speedButton(Panel1, "PrevBtn", PreviewGlyph::Previous, 34, 30);
    PageNum = new QLineEdit(QStringLiteral("0"), Panel1);
    PageNum->setObjectName(QStringLiteral("PageNum"));
    {
        // A number is brought within the document (0 shows the first page, 99
        // the last); text that is no whole number ("๓" is 3, "3.5" and "abc"
        // are none) is told, never taken as page 0.  An empty box shows page 1.
        CountRule typed;
        // Negative numbers are let through, so that they too are brought to a page and not
        // refused. The bound, -2147483647, still fits the int that showTypedPage casts to.
        typed.least = -std::int64_t(std::numeric_limits<std::int32_t>::max());
        typed.blankAllowed = true;
        typed.noun = QStringLiteral("หน้า");
        DeclareCountBox(PageNum, typed, QStringLiteral("หน้า"));
    }
    PageNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PageNum->setGeometry(68, 6, 40, 22);
    PageCount = new QLabel(QStringLiteral("of 0 Page(s)."), Panel1);
    PageCount->setObjectName(QStringLiteral("PageCount"));
    PageCount->setGeometry(114, 6, 96, 22);
    NextBtn = speedButton(Panel1, "NextBtn", PreviewGlyph::Next, 212, 30);
    LastBtn = speedButton(Panel1, "LastBtn", PreviewGlyph::Last, 242, 30);
    // The four buttons share one handler, which tells them apart by this number; the values must
    // match the cases in FirstBtnClick.
    const std::pair<QToolButton *, int> tags[] = {{FirstBtn, 0}, {PrevBtn, 1}, {NextBtn, 2}, {LastBtn, 3}};
    for (const auto &[button, tag] : tags) {
        button->setProperty("Tag", tag);
        connect(button, &QToolButton::clicked, this, [this, button] { FirstBtnClick(button); });
    }

    FullBtn = speedButton(Panel1, "FullBtn", PreviewGlyph::FullPage, 286, 30);
    FullBtn->setToolTip(QStringLiteral("Show Full Page"));
    connect(FullBtn, &QToolButton::clicked, this, &TPreview::FullBtnClick);
    WidthBtn = speedButton(Panel1, "WidthBtn", PreviewGlyph::PageWidth, 316, 30);
    WidthBtn->setToolTip(QStringLiteral("Show page width"));
    connect(WidthBtn, &QToolButton::clicked, this, &TPreview::WidthBtnClick);
    GridBtn = speedButton(Panel1, "GridBtn", PreviewGlyph::Grid, 346, 30);
    GridBtn->setToolTip(QStringLiteral("Show grid"));
    connect(GridBtn, &QToolButton::clicked, this, &TPreview::GridBtnClick);

    PrintBtn = speedButton(Panel1, "PrintBtn", PreviewGlyph::Print, 0, 80);
    PrintBtn->setText(QStringLiteral("พิมพ์"));
    PrintBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(PrintBtn, &QToolButton::clicked, this, &TPreview::PrintBtnClick);
    CloseBtn = speedButton(Panel1, "CloseBtn", PreviewGlyph::Close, 0, 80);
    CloseBtn->setText(QStringLiteral("ยกเลิก"));
    CloseBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(CloseBtn, &QToolButton::clicked, this, &TPreview::CloseBtnClick);
}

void TPreview::FormCreate()
{
    m_currentPage = 1;
    m_grid = false;
    // Sized to the screen already, so that the first fit of the page sees the
    // maximised window even where the window manager maximises it later.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Each showing starts again at page 1 with the whole page fitted. The fit is repeated here because
// one made before the window was shown may have used other sizes.
void TPreview::FormShow()
{
    m_currentPage = 1;
    PageNum->setText(QStringLiteral("1"));
    const int count = m_printControl ? m_printControl->PageCount() : 0;
    PageCount->setText(QStringLiteral("of ") + QString::number(count) + QStringLiteral(" page(s)."));
    updateNavigation();
    FullBtnClick();
}

// Runs each time the window becomes active, not just the first time, so the thumbnails are loaded
// anew after another window had the focus. The thumbnail height is first matched to the shape of
// the control's pages.
void TPreview::FormActivate()
{
    if (!m_printControl)
        return;
    Thumb->SetThumbHeight(ThumbHeightFor(m_printControl->PageWidthPx(), m_printControl->PageHeightPx(),
                                         Thumb->ThumbWidth(), Thumb->ThumbHeight()));
    Thumb->LoadPages(m_printControl->Pages());
}

// Keeps both buttons at the right edge. Close moves first because Print is placed from its new
// position: on a panel 1000 wide, Close goes to 1000 - 80 - 6 = 914 and Print to 914 - 80 - 4 =
// 830.
void TPreview::FormResize()
{
    CloseBtn->move(Panel1->width() - CloseBtn->width() - 6, CloseBtn->y());
    PrintBtn->move(CloseBtn->x() - PrintBtn->width() - 4, PrintBtn->y());
}

// Testing the buttons ties the keys to the same limits as the mouse. A disabled panel disables its
// buttons too, so these keys also rest while the window is busy.
void TPreview::FormKeyDown(int key)
{
    if (key == Qt::Key_PageDown && NextBtn->isEnabled())
        FirstBtnClick(NextBtn);
    else if (key == Qt::Key_PageUp && PrevBtn->isEnabled())
        FirstBtnClick(PrevBtn);
}

void TPreview::ShowPage(int page)
{
    if (!m_printControl || page < 1 || page > m_printControl->PageCount())
        return;
    m_currentPage = page;
    updateNavigation();
    PageNum->setText(QString::number(page));
    // This only asks for a repaint; PreviewImgPaint draws whatever m_currentPage holds when the
    // paint event arrives.
    PreviewImg->update();
}

// On page 3 of 3 only the two backward buttons are enabled. With no control the count is 0, so the
// forward buttons are off as well.
void TPreview::updateNavigation()
{
    const int count = m_printControl ? m_printControl->PageCount() : 0;
    PrevBtn->setEnabled(m_currentPage != 1);
    FirstBtn->setEnabled(m_currentPage != 1);
    NextBtn->setEnabled(m_currentPage < count);
    LastBtn->setEnabled(m_currentPage < count);
}

// The strip counts from 0 and the window from 1, so page 1 is index 0.
void TPreview::selectThumb()
{
    Thumb->Loader().SetActiveIndex(m_currentPage - 1);
    Thumb->ScrollIntoView();
    Thumb->viewport()->update();
}

// Steps first and clamps afterwards, so a step past either end stays on the end page: Next on page
// 5 of 5 makes 6, which is brought back to 5. A null sender leaves the page alone but refreshes
// the display; a sender without a Tag reads as 0 and goes to the first page.
void TPreview::FirstBtnClick(QObject *sender)
{
    const int count = m_printControl ? m_printControl->PageCount() : 0;
    switch (sender ? sender->property("Tag").toInt() : -1) {
    case 0: m_currentPage = 1; break;
    case 1: --m_currentPage; break;
    case 2: ++m_currentPage; break;
    case 3: m_currentPage = count; break;
    default: break;
    }
    m_currentPage = ClampPreviewPage(m_currentPage, count);
    ShowPage(m_currentPage);
    selectThumb();
}

void TPreview::PageNumKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        showTypedPage();
}

// Serves both the typed number and a chosen thumbnail. When the box gives no value, it returns
// before the page, the box or the strip has changed.
void TPreview::showTypedPage()
{
    const int count = m_printControl ? m_printControl->PageCount() : 0;
    const std::optional<TypedValue> number = ReadTypedBox(PageNum, {}, QStringLiteral("แสดงหน้า"));
    if (!number)
        return;
    const int page = ClampPreviewPage(int(number->number), count);
    ShowPage(page);
    // ShowPage leaves the box untouched when it refuses a page, as in an empty document, so the
    // corrected number is written here as well. Typing 99 in a document of 12 pages leaves 12 in
    // the box.
    PageNum->setText(QString::number(page));
    m_currentPage = ClampPreviewPage(m_currentPage, count);
    selectThumb();
}

// Goes through the page box, so that a thumbnail and a typed number take the same path. Index()
// serves as the page number as it is, without the shift by one that selectThumb makes.
void TPreview::ThumbSelectItem(TThumbControl *, TThreadedImage *item)
{
    if (!item)
        return;
    PageNum->setText(QString::number(item->Index()));
    showTypedPage();
}

void TPreview::ThumbClick()
{
}

// No test of the buttons is needed here: FirstBtnClick clamps, so Down on the last page stays
// there.
void TPreview::ThumbKeyUp(int key)
{
    if (key == Qt::Key_Down)
        FirstBtnClick(NextBtn);
    else if (key == Qt::Key_Up)
        FirstBtnClick(PrevBtn);
}

// Only the sign of delta counts: -120 and -15 both scroll down by one single step.
void TPreview::PreviewBoxMouseWheel(int delta)
{
    QScrollBar *bar = PreviewBox->verticalScrollBar();
    bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                 : QAbstractSlider::SliderSingleStepSub);
}


// Scrolling moves the canvas to negative positions, so adding its position turns canvas
// coordinates into visible ones. A paint box at (50, 10) with the view scrolled down by 30 is
// reported at (50, -20).
QRect TPreview::PreviewImgRect() const
{
    return PreviewImg->geometry().translated(m_canvas->pos());
}

// Takes the rectangle in the coordinates PreviewImgRect answers in. With a viewport of 800 x 600
// and a rect at (-100, -50) sized 1000 x 900, the canvas becomes 1000 x 900, the paint box sits at
// its origin and the bars go to 100 and 50, which shows the box at (-100, -50) again.
void TPreview::setPreviewImgRect(const QRect &rect)
{
    // The canvas reaches over the paint box wherever it lies, also left of or
    // above the visible area, so that every part of an enlarged page can be
    // scrolled to; the visible area stays where it was.
    const QRect bounds = rect.united(QRect(QPoint(0, 0), PreviewBox->viewport()->size()));
    m_canvas->resize(bounds.size());
    PreviewImg->setGeometry(rect.translated(-bounds.topLeft()));
    // The canvas is resized before this because a scroll bar clips its value to the range that
    // follows from the canvas size. The united rectangle contains (0, 0), so neither value can be
    // negative.
    PreviewBox->horizontalScrollBar()->setValue(-bounds.left());
    PreviewBox->verticalScrollBar()->setValue(-bounds.top());
    PreviewImg->update();
}

void TPreview::FullBtnClick()
{
    if (!m_printControl)
        return;
    setPreviewImgRect(PreviewFullPageRect(TPreviewPaper::Of(*m_printControl), PreviewBox->height(),
                                          width(), Thumb->width()));
}

void TPreview::WidthBtnClick()
{
    if (!m_printControl)
        return;
    setPreviewImgRect(PreviewPageWidthRect(TPreviewPaper::Of(*m_printControl), Panel1->height(),
                                           width(), Thumb->width()));
}

// Left enlarges and right shrinks, both starting from where the paint box is now, scrolling
// included. The limit is tested before the step, so a box exactly 20000 wide is still enlarged
// once more and one of 20001 is not.
void TPreview::PreviewImgMouseDown(Qt::MouseButton button, QPoint position)
{
    const QRect current = PreviewImgRect();
    if (button == Qt::LeftButton) {
        if (current.width() > MaxPreviewWidth)
            return;
        setPreviewImgRect(PreviewZoomIn(current, position, size()));
    } else if (button == Qt::RightButton) {
        setPreviewImgRect(PreviewZoomOut(current, position, size()));
    }
}

void TPreview::GridBtnClick()
{
    m_grid = !m_grid;
    PreviewImg->update();
}

// The page is scaled to the paint box's current size, which is how zooming takes effect. Without a
// control or a recorded page only the white background remains.
void TPreview::PreviewImgPaint(QPainter &painter)
{
    if (!m_printControl)
        return;
    const TMetaFile *page = m_printControl->PageMetaFile(m_currentPage);
    if (!page)
        return;
    DrawPreviewPage(painter, TPreviewPaper::Of(*m_printControl), *page, PreviewImg->size(), m_grid);
    // The page number in the edit is left alone here: the user may be typing one.
    updateNavigation();
    // ShowPage does not touch the strip itself, so this is what moves the highlighted thumbnail
    // when a page was shown by a direct call.
    selectThumb();
}

void TPreview::PrintBtnClick()
{
    // popup returns at once; the printing or saving is done by the handler of the menu item
    // chosen.
    PPop->popup(QCursor::pos());
}

void TPreview::MenuItem1Click()
{
    if (!m_printControl || m_busy)
        return;
    // Without a printer the dialog could only print to nowhere; the officer is
    // told instead, and the PDF export stays at hand.
    if (!m_printControl->CheckPrinter())
        return;
    const int count = m_printControl->PageCount();
    // The program's printer, so that a printer chosen in the dialog is the one printed on.
    auto *qtDevice = dynamic_cast<QtPrinterDevice *>(m_printControl->Device());
    // Declared before the dialog so that it is destroyed after it, as the dialog keeps only a
    // plain pointer to the printer.
    std::unique_ptr<QPrinter> own;
    QPrinter *printer = qtDevice ? qtDevice->printer() : nullptr;
    if (!printer) {
        own = std::make_unique<QPrinter>();
        printer = own.get();
    }
    QPrintDialog dialog(printer, this);
    dialog.setObjectName(QStringLiteral("PrnDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Option . . ."));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Busy starts only after the dialog was accepted, so cancelling has nothing to undo, and it
    // ends on every way out of this handler.
    BusyScope busy(this);
    PrintChosenPages(*m_printControl, dialog.printRange(), dialog.fromPage(), dialog.toPage());
}

void TPreview::MenuItem2Click()
{
    if (!m_printControl || m_busy)
        return;
    BusyScope busy(this);
    SavePagesToPdf(this, *m_printControl);
}

void TPreview::CloseBtnClick()
{
    // close() passes through closeEvent, so the busy test there holds for this button too.
    close();
}

// Disabling the controls is not enough by itself, as the title bar can still ask to close; reject
// and closeEvent therefore read the flag. Enabling the panel again leaves off those buttons that
// updateNavigation had disabled.
void TPreview::setBusy(bool busy)
{
    m_busy = busy;
    Panel1->setEnabled(!busy);
    PPop->setEnabled(!busy);
    MenuItem1->setEnabled(!busy);
    MenuItem2->setEnabled(!busy);
}

void TPreview::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

bool TPreview::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not send the reader back to page 1.
    if (!event->spontaneous())
        FormShow();
}

// Lays out the window by hand: at 1280 x 720 the panel takes 1280 x 34, the strip 230 x 686 and
// the preview the remaining 1050 x 686. FormResize comes last because it reads the panel's new
// width.
void TPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, PanelHeight);
    Thumb->setGeometry(0, PanelHeight, ThumbStripWidth, h - PanelHeight);
    PreviewBox->setGeometry(ThumbStripWidth, PanelHeight, w - ThumbStripWidth, h - PanelHeight);
    FormResize();
}

void TPreview::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window from a control were seen by the filter already.
    QWidget *focus = focusWidget();
    // Without this test, a Page Down that a control passes on would turn two pages.
    if (!focus || focus == this)
        FormKeyDown(event->key());
    // Escape does not close the preview; its close button does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPreview::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TPreview::eventFilter(QObject *watched, QEvent *event)
{
    // An unhandled key travels from the focused control up through its parents, which carry this
    // filter as well; comparing with the focus widget counts the key once.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        auto *key = static_cast<QKeyEvent *>(event);
        FormKeyDown(key->key());
        if (watched == PageNum && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            PageNumKeyPress(key->key());
            // Return ends here, so the dialog cannot also take it as a press of a default button.
            return true;
        }
    }
    // Catches the wheel over the area around the paint box. Answering true stops the scroll area
    // from scrolling by its own step too.
    if (event->type() == QEvent::Wheel && watched == PreviewBox->viewport()) {
        PreviewBoxMouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The window lives on the stack and exec blocks until it closes, so the control's pointer is held
// only during this call. The control is set first because FullBtnClick does nothing without it.
void InstallQtPreview()
{
    printServices().showPreview = [](TPrintControl &control) {
        TPreview preview(QApplication::activeWindow());
        preview.SetPrintControl(&control);
        preview.FullBtnClick();
        preview.exec();
    };
}
