/*
 * Lays out, paints and handles input for a scrolling strip of page thumbnails. LoadPages fills
 * m_loader with one item per page, Arrange turns the settings and the viewport size into m_layout
 * and gives each item its cell, and paintEvent draws those cells shifted by the scroll position.
 * Cells and hit tests use content coordinates, so a viewport point needs the scroll position added
 * before it is compared with a cell. Arrange must run after a change of settings or items, because
 * painting, scrolling and the arrow keys read what it prepares.
 */
#include "printengine/gui/ThumbControl.h"

#include "printengine/MetaFile.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

// The rounded frame every cell sits in, drawn once and stretched to the cell size.
const QImage &framePicture()
{
    // Built on the first call and kept. RGB32 has no transparency, so the corners outside the
    // rounded edge stay white and match the white that paintEvent fills in behind the cells.
    static const QImage picture = [] {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(70, 70, 120), 1));
        painter.setBrush(QColor(210, 210, 210));
        // Half-pixel coordinates put the 1-wide pen on whole pixels: the top edge at 1.5 covers 1
        // to 2. On whole numbers antialiasing would spread it over two paler rows.
        painter.drawRoundedRect(QRectF(1.5, 1.5, 197, 197), 7, 7);
        return image;
    }();
    return picture;
}

QString pageCaption(int position)
{
    return QStringLiteral("หน้า ") + QString::number(position + 1);
}

} // namespace

TThumbControl::TThumbControl(QWidget *owner)
    : QAbstractScrollArea(owner)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Matched to the settings before Arrange runs, which would otherwise take the first layout for
    // a change of cell size.
    m_cellSize = QSize(m_settings.ThumbWidth, m_settings.ThumbHeight);
    horizontalScrollBar()->setSingleStep(m_settings.ThumbWidth);
    verticalScrollBar()->setSingleStep(m_settings.ThumbWidth);
    Arrange();
}

TThumbControl::~TThumbControl() = default;

// Updates m_cellSize along with the setting, so Arrange sees no difference there and does not free
// the pictures wholesale; its loop drops those whose size no longer fits the layout. The width
// also serves as the scroll step in both directions.
void TThumbControl::SetThumbWidth(int value)
{
    if (value == m_cellSize.width())
        return;
    m_settings.ThumbWidth = value;
    m_cellSize.setWidth(value);
    horizontalScrollBar()->setSingleStep(value);
    verticalScrollBar()->setSingleStep(value);
    settingsChanged();
}

void TThumbControl::SetThumbHeight(int value)
{
    if (value == m_cellSize.height())
        return;
    m_settings.ThumbHeight = value;
    m_cellSize.setHeight(value);
    settingsChanged();
}

void TThumbControl::SetThumbDistance(int value)
{
    m_settings.ThumbDistance = value;
    settingsChanged();
}

void TThumbControl::SetShowPictureFrame(bool value)
{
    m_settings.ShowPictureFrame = value;
    settingsChanged();
}

void TThumbControl::SetShowCaptions(bool value)
{
    m_settings.ShowCaptions = value;
    settingsChanged();
}

// Arrange asks for a repaint itself only when the cell size differs, so the update here is what
// shows a changed distance, frame or caption setting.
void TThumbControl::settingsChanged()
{
    Arrange();
    viewport()->update();
}

void TThumbControl::LoadPages(const TPageList &list)
{
    m_loader.Clear();
    m_pages = &list;
    for (int page = 1; page <= list.Count(); ++page)
        m_loader.AddGraphic(&list.Pages(page));
    // Has to follow the adding: the layout is computed for the loader's current count, and Arrange
    // then looks up a cell for each item by its index.
    Arrange();
    viewport()->update();
}

// The order matters: the layout comes first because the frame, the cells and the scroll ranges
// depend on it, and the position comes last because a scroll bar clamps its value to the range it
// has at that moment.
void TThumbControl::Arrange()
{
    m_layout = ArrangeThumbs(m_settings, size(), viewport()->size(), m_loader.Count());
    const QSize wanted(m_settings.ThumbWidth, m_settings.ThumbHeight);
    if (m_cellSize != wanted) {
        m_cellSize = wanted;
        m_loader.FreeAll();
        viewport()->update();
    }
    if (m_settings.ShowPictureFrame)
        makeFrameBitmap();
    for (int i = 0; i < m_loader.Count(); ++i) {
        TThreadedImage *item = m_loader.Items(i);
        // A picture made for another cell size would be drawn out of its frame.
        if (item->PictureReady() && item->Picture().size() != m_layout.CellSize)
            item->FreePicture();
        item->SetCell(m_layout.Cells[static_cast<size_t>(i)]);
    }
    UpdateScrollBars();
    const QSize client = viewport()->size();
    QPoint position = ScrollPosition();
    if (client.width() >= m_layout.ContentSize.width())
        position.setX(0);
    if (client.height() >= m_layout.ContentSize.height())
        position.setY(0);
    setScrollPosition(position);
}

// The bitmap covers the cell plus a band on each side: a 100 x 140 cell with a band of 10 needs
// 120 x 160. It is scaled from the original picture each time, so repeated resizing does not blur
// it further.
void TThumbControl::makeFrameBitmap()
{
    const int band = m_settings.FrameBand();
    const QSize size(m_cellSize.width() + 2 * band, m_cellSize.height() + 2 * band);
    if (m_frameBitmap.size() == size || size.isEmpty())
        return;
    m_frameBitmap = framePicture().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TThumbControl::UpdateScrollBars()
{
    const QSize client = viewport()->size();
    const QSize content = m_layout.ContentSize;
    if (content == m_scrolledContent && client == m_scrolledClient)
        return;
    // Remembered before the ranges change, since a new range can show or hide a scroll bar, which
    // resizes the viewport and leads back here through resizeEvent. The nested call returns early
    // if the sizes are the same.
    m_scrolledContent = content;
    m_scrolledClient = client;
    verticalScrollBar()->setRange(0, std::max(0, content.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
}

QPoint TThumbControl::ScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TThumbControl::setScrollPosition(QPoint position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void TThumbControl::ScrollIntoView()
{
    const TThreadedImage *item = m_loader.ActiveItem();
    if (!item)
        return;
    // The ranges must be current first, or the new position would be clamped to the old content
    // size.
    UpdateScrollBars();
    setScrollPosition(ThumbScrollIntoView(m_settings, m_layout.Arrangement, item->Cell(),
                                          ScrollPosition(), viewport()->size()));
    UpdateScrollBars();
}

QString TThumbControl::CaptionOf(int position) const
{
    const QFontMetrics metrics = fontMetrics();
    return ShortenCaption(pageCaption(position), m_cellSize.width(),
                          [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
}

void TThumbControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->region().boundingRect();
    // Judged by the bounding rectangle: two slivers in opposite corners together count as a full
    // repaint.
    const bool partial = area != viewport()->rect();
    painter.fillRect(area, Qt::white);

    const QPoint scroll = ScrollPosition();
    const QRect contentArea = area.translated(scroll);
    // Only a full repaint makes pictures: an exposed sliver must not render pages.
    if (!partial)
        m_loader.LoadVisible(contentArea);

    const int band = m_settings.FrameBand();
    const bool frames = m_settings.ShowPictureFrame;
    const QFontMetrics metrics = fontMetrics();
    painter.setFont(font());
    for (int i = 0; i < m_loader.Count(); ++i) {
        const TThreadedImage *item = m_loader.Items(i);
        const QRect cell = item->Cell();
        // The frame band holds the caption, so a repaint of the band alone redraws the cell too.
        if (!cell.adjusted(-band, -band, band, band).intersects(contentArea))
            continue;
        const QPoint topLeft = cell.topLeft() - scroll;
        const bool active = i == m_loader.ActiveIndex();

        if (frames) {
            painter.drawImage(topLeft - QPoint(band, band), m_frameBitmap);
        } else {
            painter.setPen(QPen(QColor(192, 192, 192), 1));
            painter.setBrush(Qt::NoBrush);
            // drawRect paints one pixel beyond the given size, so the line falls just outside the
            // picture: a cell 100 wide at x = 10 fills 10 to 109 and its border lies at 9 and 110.
            painter.drawRect(QRect(topLeft - QPoint(1, 1), cell.size() + QSize(1, 1)));
        }
        if (item->PictureReady()) {
            painter.drawImage(topLeft, item->Picture());
            // The active mark waits for the picture; until then the caption colour alone tells the
            // active cell apart.
            if (active) {
                painter.setPen(QPen(QColor(162, 143, 68), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRect(topLeft - QPoint(1, 1), cell.size() + QSize(2, 2)));
            }
        }
        if (m_settings.ShowCaptions) {
            const QString caption = CaptionOf(i);
            QColor colour;
            if (frames)
                colour = active ? QColor(0, 0, 255) : QColor(128, 128, 128);
            else
                colour = active ? QColor(128, 128, 128) : QColor(0, 0, 0);
            painter.setPen(colour);
            // Centred on the cell, not on the frame: a caption 40 wide under a cell 100 wide
            // starts 31 pixels from the cell's left edge.
            const int x = topLeft.x() + (cell.width() - metrics.horizontalAdvance(caption)) / 2 + 1;
            const int top = topLeft.y() + cell.height() - 1;
            // drawText takes the baseline, so the ascent is added to bring the top of the letters
            // to the cell's lower edge.
            painter.drawText(QPoint(x, top + metrics.ascent()), caption);
        }
    }
}

void TThumbControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Arrange();
    UpdateScrollBars();
    ScrollIntoView();
}

void TThumbControl::scrollContentsBy(int, int)
{
    // Repainting everything (not shifting the old pixels) lets the cells now
    // in view get their pictures, which only a full repaint makes.
    viewport()->update();
}

void TThumbControl::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !viewport()->rect().contains(event->position().toPoint()))
        return;
    const int hit = m_loader.ItemAt(event->position().toPoint() + ScrollPosition());
    // Sent for a left release anywhere in the viewport, between cells too, and before the active
    // item changes: a slot still finds the previous one active.
    emit OnClick();
    if (hit >= 0) {
        m_loader.SetActiveIndex(hit);
        DoSelectItem();
        viewport()->update();
    }
    setFocus(Qt::MouseFocusReason);
}

// Passes on whatever the loader holds as active, which ScrollIntoView treats as possibly null; a
// slot should allow for that when Enter is pressed.
void TThumbControl::DoSelectItem()
{
    emit OnSelectItem(this, m_loader.ActiveItem());
}

// Page keys scroll without changing the active item, and arrows change it without emitting
// OnSelectItem, which waits for Enter or a click. Paging runs sideways only in the Row
// arrangement.
void TThumbControl::keyPressEvent(QKeyEvent *event)
{
    const bool columns = m_layout.Arrangement != TThumbArrangement::Row;
    const bool grid = m_layout.Arrangement == TThumbArrangement::Grid;
    const QSize client = viewport()->size();
    const QPoint position = ScrollPosition();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DoSelectItem();
        break;
    case Qt::Key_PageUp:
        if (columns)
            setScrollPosition(position - QPoint(0, client.height()));
        else
            setScrollPosition(position - QPoint(client.width(), 0));
        break;
    case Qt::Key_PageDown:
        if (columns)
            setScrollPosition(position + QPoint(0, client.height()));
        else
            setScrollPosition(position + QPoint(client.width(), 0));
        break;
    case Qt::Key_Up:
        // In a grid this moves one row up: with 3 columns, item 7 leads to item 4. The index is
        // not clamped here, so a negative one can reach SetActiveIndex.
        m_loader.SetActiveIndex(m_loader.ActiveIndex() - (grid ? m_layout.Columns : 1));
        ScrollIntoView();
        break;
    case Qt::Key_Left:
        m_loader.SetActiveIndex(m_loader.ActiveIndex() - 1);
        ScrollIntoView();
        break;
    case Qt::Key_Down:
        m_loader.SetActiveIndex(m_loader.ActiveIndex() + (grid ? m_layout.Columns : 1));
        ScrollIntoView();
        break;
    case Qt::Key_Right:
        m_loader.SetActiveIndex(m_loader.ActiveIndex() + 1);
        ScrollIntoView();
        break;
    default:
        // Other keys go on to the window (its shortcuts and key handling).
        event->ignore();
        viewport()->update();
        return;
    }
    event->accept();
    viewport()->update();
    // Runs once control is back in the event loop, so it takes the focus back after handlers of
    // this key press have finished. With this as context, the call is dropped if the control is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { setFocus(); });
}

void TThumbControl::keyReleaseEvent(QKeyEvent *event)
{
    emit OnKeyUp(event->key());
    setFocus();
}
