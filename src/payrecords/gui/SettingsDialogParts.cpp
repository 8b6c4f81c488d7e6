/*
 * Provides the Enter-key handling and button-strip look for settings windows. One event filter,
 * owned by the window, serves all boxes passed in and finds the next stop through Qt's focus
 * chain.
 */
#include "payrecords/gui/SettingsDialogParts.h"

#include "foundation/gui/DialogParts.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

// Local to this source and separate from the class of the same name that the order dialog
// constructs.
class EnterMovesOn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *box = static_cast<QWidget *>(watched);
        // The focus chain is a ring, so the search ends on coming back to the starting box.
        // Labels, disabled or hidden widgets and those of another window are passed over.
        for (QWidget *next = box->nextInFocusChain(); next && next != box; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()
                && next->window() == box->window()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // Enter is consumed even if no other stop was found; otherwise the dialog would press its
        // default button.
        return true;
    }
};

} // namespace

void MoveOnWithEnter(const QList<QWidget *> &boxes)
{
    if (boxes.isEmpty())
        return;
    auto *filter = new EnterMovesOn(boxes.first()->window());
    for (QWidget *box : boxes)
        box->installEventFilter(filter);
}

void StyleButtonStrip(QFrame *strip)
{
    strip->setFrameShape(QFrame::NoFrame);
    // Without this the frame would not paint the Window colour set below.
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, StripColour());
    strip->setPalette(pal);
    for (QPushButton *button : strip->findChildren<QPushButton *>())
        button->setFlat(true);
}
