/*
 * Builds the parts the dialogs share: the bottom strip and its buttons, the rounded window shape
 * and the message boxes. The strip is placed once, from the window's size at that moment, and the
 * buttons are then laid on it by their left edge. The rounded shape follows later resizes through
 * an event filter. The message boxes take their caption from one title kept for the whole run.
 */
#include "foundation/gui/DialogParts.h"

#include "foundation/gui/Utility.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QMessageBox>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QWidget>

namespace {

// Keeps the rounded shape in step with the window's size.
class RoundedShape : public QObject
{
public:
    // The window is the parent, so the filter is deleted with it. The shape is applied at once
    // because a window that already has its size may get no further resize event.
    explicit RoundedShape(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
        apply(window);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            apply(static_cast<QWidget *>(watched));
        // False passes the event on, so the window still handles its own resize.
        return false;
    }

private:
    static void apply(QWidget *window)
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, window->width(), window->height()), 6, 6);
        window->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

} // namespace

QColor StripColour()
{
    return QColor(137, 159, 218);
}

QFrame *CreateButtonStrip(QWidget *window, const QString &name, int height)
{
    auto *strip = new QFrame(window);
    strip->setObjectName(name);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, StripColour());
    strip->setPalette(pal);
    // The window needs its final size before this call: one of 259 × 135 with a strip of 34 gets
    // it at y = 101, and a later resize does not move it.
    strip->setGeometry(0, window->height() - height, window->width(), height);
    return strip;
}

QPushButton *CreateStripButton(QFrame *strip, const QString &name, const QString &text, int left)
{
    auto *button = new QPushButton(text, strip);
    button->setObjectName(name);
    button->setFlat(true);
    button->setGeometry(left, 2, 80, 30);
    return button;
}

void SetButtonGlyph(QAbstractButton *button, int glyph)
{
    SetGlyph(glyph, button);
}

void SetRoundedCorners(QWidget *window)
{
    if (window)
        new RoundedShape(window);
}

namespace {

QString &programTitle()
{
    static QString title;
    return title;
}

} // namespace

void SetProgramTitle(const QString &title)
{
    programTitle() = title;
}

QString ProgramTitle()
{
    // A title set to an empty text counts as not set.
    return programTitle().isEmpty() ? QCoreApplication::applicationName() : programTitle();
}

void ErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, ProgramTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void InfoBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, ProgramTitle(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

bool ConfirmBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, ProgramTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

SaveAnswer SaveOrStayBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, ProgramTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the box's x answer Cancel, which falls to the default branch below and so never
    // drops the work.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return SaveAnswer::Save;
    case QMessageBox::No:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Stay;
    }
}
