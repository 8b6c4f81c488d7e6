#include "foundation/gui/ScreenFit.h"

#include "foundation/gui/HeadingPanel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

void MakePagesScrollable(QTabWidget *tabs)
{
    const QSignalBlocker block(tabs);
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (qobject_cast<QScrollArea *>(page))
            continue;
        const QString title = tabs->tabText(i);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        tabs->removeTab(i);
        scroll->setWidget(page);
        // The page keeps its own colour rather than the scroll area's.
        page->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        tabs->insertTab(i, scroll, title);
    }
    tabs->setCurrentIndex(current);
}

void FitHeadingPanels(QWidget *root)
{
    for (HeadingPanel *panel : root->findChildren<HeadingPanel *>()) {
        QLayout *layout = panel->layout();
        if (!layout)
            continue;
        // The caption tab is the font's line and 4 pixels; 4 more keep the
        // first row off its edge.
        const int top = QFontMetrics(panel->font()).height() + 8;
        QMargins margins = layout->contentsMargins();
        if (margins.top() > top) {
            margins.setTop(top);
            layout->setContentsMargins(margins);
        }
    }
}

QMargins WindowFrame(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    if (window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    // Before the desktop has framed the window: a title bar of the style's
    // height, or of the caption font's line, whichever is taller.
    const int title = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                               QFontMetrics(window->font()).height() + 12);
    return {1, title, 1, 1};
}

namespace {

QRect freeArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves whatever the window holds into one body widget inside a scroll area
// that fills the window, so that a window cut down to the screen scrolls its
// body rather than losing its lower part.
void scrollBody(QWidget *window)
{
    if (window->findChild<QScrollArea *>(QStringLiteral("ScreenFitScroll"), Qt::FindDirectChildrenOnly))
        return;
    auto *body = new QWidget;
    body->setObjectName(window->objectName() + QStringLiteral("Body"));
    QLayout *layout = window->layout();
    const bool laidOut = layout != nullptr;
    // The strip of commands at the foot of a window stays in view below the
    // scrolling body.
    QWidget *foot = nullptr;
    if (auto *column = qobject_cast<QVBoxLayout *>(layout); column && column->count() > 1) {
        QLayoutItem *last = column->itemAt(column->count() - 1);
        if (last->widget() && !last->widget()->isHidden()) {
            foot = last->widget();
            delete column->takeAt(column->count() - 1);
        }
    }
    if (laidOut) {
        // The layout moves over with the widgets it arranges.
        body->setLayout(layout);
    } else {
        body->setFixedSize(window->size());
        for (QObject *o : window->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow())
                continue;
            const bool hidden = w->isHidden();
            const QRect at = w->geometry();
            w->setParent(body);
            w->setGeometry(at);
            w->setVisible(!hidden);
        }
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScreenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(laidOut);
    scroll->setWidget(body);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll, 1);
    if (foot)
        outer->addWidget(foot);
    scroll->show();
}

void fitInto(QWidget *window, const QSize &room)
{
    const QSize wanted = window->size();
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;
    scrollBody(window);
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(wanted.boundedTo(room));
}

void placeOnScreen(QWidget *window)
{
    const QRect area = freeArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = WindowFrame(window);
    fitInto(window, area.size().shrunkBy(frame));
    const QRect outer = CentredFrame(window);
    window->move(outer.topLeft());
}

// The windows placed: the main window (a window of nobody's) is the desktop's
// to place, as it opens maximised and its pages scroll; so are maximised
// windows and pop-ups.
bool placed(const QWidget *window)
{
    const Qt::WindowType kind = window->windowType();
    return (kind == Qt::Window || kind == Qt::Dialog)
           && (qobject_cast<const QDialog *>(window) || window->parentWidget())
           && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool opensMaximised(const QWidget *window)
{
    const Qt::WindowType kind = window->windowType();
    return (kind == Qt::Window || kind == Qt::Dialog) && (window->windowState() & Qt::WindowMaximized)
           && !(window->windowState() & Qt::WindowFullScreen);
}

// A window that opens maximised is first sized to the screen's free area, its
// frame allowed for, so that a desktop that does not maximise it (no window
// manager) still shows it whole; a layout that needs more than that area
// scrolls its body above its foot strip of commands.  The desktop then
// maximises it as asked.
void sizeToFreeArea(QWidget *window)
{
    const QRect area = freeArea(window);
    if (area.isEmpty())
        return;
    const Qt::WindowStates state = window->windowState();
    // The size it has while not maximised, which a platform keeps only for a
    // window not maximised; then maximised again, as Qt does after sizing a
    // window itself.
    window->setWindowState(state & ~Qt::WindowMaximized);
    const QMargins frame = WindowFrame(window);
    const QSize room = area.size().shrunkBy(frame);
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (least.width() > room.width() || least.height() > room.height()) {
        scrollBody(window);
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    }
    window->setGeometry(QRect(area.topLeft() + QPoint(frame.left(), frame.top()), room));
    window->setWindowState(state);
}

// Once on the screen: a maximised window that nothing framed and nothing
// maximised (a display without a window manager) takes the whole free area.
void settleMaximised(QWidget *window)
{
    const QRect area = freeArea(window);
    const QWindow *handle = window->windowHandle();
    if (area.isEmpty() || !handle || !handle->frameMargins().isNull() || window->frameGeometry() != window->geometry()
        || window->geometry() == area || !opensMaximised(window))
        return;
    const Qt::WindowStates state = window->windowState();
    window->setGeometry(area);
    if (window->windowState() != state)
        window->setWindowState(state);
}

// Places every window of the program whenever it is shown.  Until a window
// has first been painted, a size its own show handling gives it places it
// again: the window is centred with the size it opens at.  A maximised window
// is sized to the free area and left to the desktop to maximise; the pop-ups
// (menus, lists, tips) are Qt's to place.
class WindowPlacement : public QObject
{
public:
    explicit WindowPlacement(QObject *application)
        : QObject(application)
    {
        setObjectName(QStringLiteral("WindowPlacement"));
        application->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Paint && type != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        switch (type) {
        case QEvent::Show:
            if (placed(window)) {
                m_opening.insert(window);
                placeOnScreen(window);
            } else if (opensMaximised(window) && !event->spontaneous()) {
                // Shown by the program, not given back by the desktop (a
                // window restored from the task bar keeps its place).
                m_settling.insert(window);
                sizeToFreeArea(window);
            }
            break;
        case QEvent::Resize:
            if (m_opening.contains(window) && !event->spontaneous() && placed(window))
                placeOnScreen(window);
            break;
        case QEvent::Paint:
            m_opening.remove(window);
            if (m_settling.remove(window)) {
                QPointer<QWidget> shown(window);
                QTimer::singleShot(0, window, [shown] {
                    if (shown)
                        settleMaximised(shown);
                });
            }
            break;
        default:
            m_opening.remove(window);
            m_settling.remove(window);
            break;
        }
        return false;
    }

private:
    QSet<const QWidget *> m_opening;
    // Maximised windows sized to the free area as they were shown, not yet
    // painted since.
    QSet<const QWidget *> m_settling;
};

} // namespace

QRect CentredFrame(const QWidget *window)
{
    const QRect area = freeArea(window);
    const QSize outer = window->size().grownBy(WindowFrame(window));
    const int left = area.left() + std::max(0, (area.width() - outer.width()) / 2);
    const int top = area.top() + std::max(0, (area.height() - outer.height()) / 2);
    return {QPoint(left, top), outer};
}

void PlaceWindowsOnScreen()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (application && !application->findChild<WindowPlacement *>(QStringLiteral("WindowPlacement"),
                                                                    Qt::FindDirectChildrenOnly))
        new WindowPlacement(application);
}

void CentreOnScreen(QWidget *window)
{
    PlaceWindowsOnScreen();
    if (window && window->window()->isVisible() && placed(window->window()))
        placeOnScreen(window->window());
}
