#include "foundation/gui/RefusedBoxGuard.h"

#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>

#include <utility>

namespace {

QPointer<RefusedBoxGuard> &theGuard()
{
    static QPointer<RefusedBoxGuard> guard;
    return guard;
}

// The refusable box w is or lies in, within its window; null for none.
QWidget *boxOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (dynamic_cast<RefusableBox *>(p))
            return p;
    return nullptr;
}

// Whether w is box or belongs to it, its own drop-down list included (a
// window of its own whose parent is the box).
bool belongsTo(const QWidget *box, const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == box)
            return true;
    return false;
}

QString refusalOf(QWidget *box)
{
    const auto *refusable = dynamic_cast<RefusableBox *>(box);
    return refusable ? refusable->PendingRefusal() : QString();
}

// Whether a press on w would take the keyboard or run something: a button of
// any kind, a page tab, a list, a menu, another box, or any widget Qt gives
// the focus to on a click (Qt looks up from the widget clicked the same way).
bool pressLeaves(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(p) || qobject_cast<QTabBar *>(p) || qobject_cast<QAbstractItemView *>(p)
            || qobject_cast<QMenu *>(p) || qobject_cast<QMenuBar *>(p) || qobject_cast<QComboBox *>(p)
            || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QLineEdit *>(p))
            return true;
        if (p->isEnabled() && (p->focusPolicy() & Qt::ClickFocus))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// Keys that move the keyboard on or run a window's command.
bool keyLeaves(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return key->modifiers().testFlag(Qt::ControlModifier);
    default:
        return false;
    }
}

void closePopups()
{
    // A menu over a menu closes with it; a bound keeps a popup that will not
    // close from holding the loop.
    for (int i = 0; i < 8; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

} // namespace

RefusedBoxGuard::RefusedBoxGuard(QObject *parent)
    : QObject(parent)
{
}

void RefusedBoxGuard::Install()
{
    if (theGuard() || !qApp)
        return;
    auto *guard = new RefusedBoxGuard(qApp);
    theGuard() = guard;
    qApp->installEventFilter(guard);
}

QString RefusedBoxGuard::WithEscapeHint(const QString &refusal)
{
    const QString hint = QStringLiteral("กด Esc เพื่อคืนค่าที่บันทึกไว้");
    if (refusal.isEmpty() || refusal.contains(hint))
        return refusal;
    return refusal + QLatin1Char('\n') + hint;
}

bool RefusedBoxGuard::KeepsTyping(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
           || (reason == Qt::MouseFocusReason && theGuard());
}

QWidget *RefusedBoxGuard::HeldBox()
{
    return theGuard() ? theGuard()->heldBox() : nullptr;
}

QWidget *RefusedBoxGuard::heldBox() const
{
    QWidget *box = boxOf(QApplication::focusWidget());
    if (!box) {
        // A menu opened over the box holds the keyboard for the while; the
        // box's own drop-down list is the box.
        QWidget *popup = QApplication::activePopupWidget();
        if (popup && m_last && !belongsTo(m_last, popup))
            box = m_last;
    }
    if (!box || !box->isVisible() || !box->isEnabled())
        return nullptr;
    return refusalOf(box).isEmpty() ? nullptr : box;
}

bool RefusedBoxGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->window()->windowType() != Qt::Popup)
            m_last = boxOf(w);
        return false;
    case QEvent::FocusOut: {
        // Qt hands the keyboard to the widget clicked before the click itself
        // arrives: the box is left by the press that follows, which is
        // refused with the keyboard given back.
        auto *w = qobject_cast<QWidget *>(watched);
        const auto *focus = static_cast<QFocusEvent *>(event);
        if (w && focus->reason() == Qt::MouseFocusReason && dynamic_cast<RefusableBox *>(w)
            && !refusalOf(w).isEmpty())
            m_leftByClick = w;
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        // The release of a press refused goes with it.
        if (event->type() == QEvent::MouseButtonRelease && m_pressRefused == w) {
            m_pressRefused = nullptr;
            event->accept();
            return true;
        }
        if (event->type() != QEvent::MouseButtonRelease && m_leftByClick) {
            QPointer<QWidget> left = std::exchange(m_leftByClick, nullptr);
            if (left && !belongsTo(left, w) && !refusalOf(left).isEmpty()) {
                left->setFocus(Qt::OtherFocusReason);
                m_pressRefused = w;
                return refuse(left, event);
            }
        }
        QWidget *box = heldBox();
        if (!box || belongsTo(box, w))
            return false;
        const bool popup = w->window()->windowType() == Qt::Popup;
        // A menu runs its item on the release; anything else acts on the press.
        if (event->type() == QEvent::MouseButtonRelease && !popup)
            return false;
        // Another window (the refusal's own box, a question) is the officer's
        // to answer; only a window's own controls and its menus leave the box.
        if (!popup && w->window() != box->window())
            return false;
        if (!popup && !pressLeaves(w))
            return false;
        if (popup)
            closePopups();
        else if (event->type() != QEvent::MouseButtonRelease)
            m_pressRefused = w;
        return refuse(box, event);
    }
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(watched);
        QWidget *box = w ? heldBox() : nullptr;
        if (!box)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (belongsTo(box, w))
            return keyLeaves(key) ? refuse(box, event) : false;
        // A menu over the box, its item chosen by the keyboard.
        if (w->window()->windowType() == Qt::Popup
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            closePopups();
            return refuse(box, event);
        }
        return false;
    }
    case QEvent::Shortcut: {
        QWidget *box = heldBox();
        return box ? refuse(box, event) : false;
    }
    default:
        return false;
    }
}

bool RefusedBoxGuard::refuse(QWidget *box, QEvent *event)
{
    event->accept();
    if (m_telling)
        return true;
    m_telling = true;
    // Told once the event is over: a press's release, a key's repeat, find
    // nothing to act on meanwhile.
    QPointer<QWidget> held(box);
    QTimer::singleShot(0, this, [this, held] {
        const QString refused = held ? refusalOf(held) : QString();
        if (!refused.isEmpty()) {
            ShowPageOf(held);
            ErrorBox(held->window(), WithEscapeHint(refused));
            if (held && held->isVisible()) {
                held->activateWindow();
                held->setFocus(Qt::OtherFocusReason);
            }
        }
        m_telling = false;
    });
    return true;
}
