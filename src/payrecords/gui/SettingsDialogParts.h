#pragma once

#include <QList>

class QFrame;
class QWidget;

// What the settings and register windows share beyond the program's dialog parts.

// In the settings windows Enter takes the officer to the next box in tab
// order, as it does on the main window's record pages, instead of pressing the
// window's default button half-way through a form.
void MoveOnWithEnter(const QList<QWidget *> &boxes);

// A bottom strip laid out in a designer file, given the look of every dialog's
// strip: the strip colour behind flat buttons.
void StyleButtonStrip(QFrame *strip);
