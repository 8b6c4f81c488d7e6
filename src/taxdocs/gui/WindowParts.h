#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFileDialog;
class QDialog;
class QFrame;
class QPushButton;
class QWidget;

// What the tax documents' small windows share.

// The Enter key in an edit, date picker, combo box or check box of the tax
// windows moves the focus to the next control in tab order (their
// Edit1KeyPress), instead of pressing the window's default button.
void MoveFocusOnEnter(QWidget *window, const QList<QWidget *> &controls);

// The button strip along the bottom of a window in the dialogs' colour.
void ColourButtonStrip(QFrame *strip);

// A file dialog of the window: named, with its default extension and filters;
// save makes it a save dialog, else it picks an existing file.
QFileDialog *MakeFileDialog(QWidget *window, const QString &name, bool save, const QString &suffix,
                            const QStringList &filters, const QString &title = QString());

// The small dialogs' layout on a resize: the strip along the bottom with its
// two buttons at its right end, the panel over the rest.
void PlaceStripDialog(QWidget *window, QWidget *panel, QFrame *strip, QPushButton *first, QPushButton *second);

// The bottom strip of a small dialog that runs one batch: the name given, its
// buttons "ดำเนินการ" (BitBtn1, picture 0) and "ยกเลิก" (BitBtn2, picture 29,
// which closes the window).  The run button is the caller's to connect.
QFrame *CreateRunStrip(QDialog *window, const QString &name, QPushButton *&run, QPushButton *&cancel);
