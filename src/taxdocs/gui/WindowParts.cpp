/*
 * Gives small Qt dialogs their shared behaviour: Enter that moves the focus like Tab, a button
 * strip along the bottom, and file dialogs set up in one call. MoveFocusOnEnter installs an
 * EnterKeyFilter, which sees a control's keys before the control does. CreateRunStrip makes a
 * strip with its two buttons, while PlaceStripDialog works from the window's current size and so
 * has to be called again after a resize.
 */
#include "taxdocs/gui/WindowParts.h"

#include "foundation/gui/DialogParts.h"

#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

class EnterKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (auto *control = qobject_cast<QWidget *>(watched))
                    focusNext(control);
                // Enter is swallowed even when no other control can take the focus; passed on, it
                // could reach the dialog and press its default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The next control that takes the focus by Tab, as the Tab key would.
    static void focusNext(QWidget *control)
    {
        // The focus chain is a ring, so coming back to control means nothing else qualifies and
        // the focus stays put.
        for (QWidget *w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
};

} // namespace

void MoveFocusOnEnter(QWidget *window, const QList<QWidget *> &controls)
{
    // One filter serves the whole list; the window, as its parent, deletes it.
    auto *filter = new EnterKeyFilter(window);
    for (QWidget *control : controls)
        control->installEventFilter(filter);
}

void ColourButtonStrip(QFrame *strip)
{
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, StripColour());
    strip->setPalette(palette);
}

QFileDialog *MakeFileDialog(QWidget *window, const QString &name, bool save, const QString &suffix,
                            const QStringList &filters, const QString &title)
{
    auto *dialog = new QFileDialog(window, title);
    dialog->setObjectName(name);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(suffix);
    dialog->setNameFilters(filters);
    return dialog;
}

void PlaceStripDialog(QWidget *window, QWidget *panel, QFrame *strip, QPushButton *first, QPushButton *second)
{
    strip->setGeometry(0, window->height() - strip->height(), window->width(), strip->height());
    panel->setGeometry(0, 0, window->width(), window->height() - strip->height());
    // The strip needs its new width before this, and second its place before first. With a strip
    // 400 wide and buttons of 90, second goes to 400 - 90 - 4 = 306 and first to 306 - 90 - 4 =
    // 212.
    second->move(strip->width() - second->width() - 4, second->y());
    first->move(second->x() - first->width() - 4, first->y());
}

QFrame *CreateRunStrip(QDialog *window, const QString &name, QPushButton *&run, QPushButton *&cancel)
{
    QFrame *strip = CreateButtonStrip(window, name);
    run = CreateStripButton(strip, QStringLiteral("BitBtn1"), QStringLiteral("ดำเนินการ"), 0);
    cancel = CreateStripButton(strip, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 0);
    SetButtonGlyph(run, GlyphAccept);
    SetButtonGlyph(cancel, GlyphRemove);
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
    return strip;
}
