#pragma once

// Typing into a box as the officer's keyboard does: one key press and release
// a character, carrying its text, so that Thai characters (which QTest's
// keyClicks cannot send) arrive as a Thai keyboard sends them, and the box's
// own signals (textEdited) follow each key.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

namespace testsupport {

// One key pressed and released on widget.
inline void pressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// text typed over the whole of what edit holds.
inline void typeKeys(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    pressKey(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace testsupport
