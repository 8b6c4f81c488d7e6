#pragma once

#include <QList>

class QWidget;

// The Enter key in an edit, date picker, combo box or check box of the tax
// windows moves the focus to the next control in tab order (their
// Edit1KeyPress), instead of pressing the window's default button.
void MoveFocusOnEnter(QWidget *window, const QList<QWidget *> &controls);
