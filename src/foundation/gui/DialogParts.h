#pragma once

#include "foundation/gui/ScreenFit.h"

#include <QColor>
#include <QString>

class QAbstractButton;
class QFrame;
class QPushButton;
class QWidget;

// The pieces the small borderless dialogs share: the blue bottom strip with its
// flat buttons, the buttons' pictures and the rounded window shape.

// RGB 137, 159, 218: the colour of every dialog's bottom strip.
QColor StripColour();

// A strip of the given height along the bottom of window, in StripColour.
QFrame *CreateButtonStrip(QWidget *window, const QString &name, int height = 34);

// A flat 80 × 30 button on the strip, 2 pixels from its top.
QPushButton *CreateStripButton(QFrame *strip, const QString &name, const QString &text, int left);

// Glyph numbers of the shared picture list the dialogs use.
enum DialogGlyph : int {
    GlyphAccept = 0,
    GlyphFolder = 14,
    GlyphPrinter = 24,
    GlyphRemove = 29,
    GlyphSave = 30,
    GlyphCopy = 31,
};

// Puts the picture for glyph on the button, from the desktop's icon theme;
// a button keeps no picture where the theme has none.
void SetButtonGlyph(QAbstractButton *button, int glyph);

// Shapes a top-level window as a rectangle with corner ellipses of 12 × 12,
// kept when the window is resized.
void SetRoundedCorners(QWidget *window);

// The program's title, the caption of its message boxes.  It is not Qt's
// application display name, which the desktop would append to the caption of
// every window.
void SetProgramTitle(const QString &title);
// The title set last; the application's name until one is set.
QString ProgramTitle();

// The message boxes of the dialogs: an error or an information with an OK
// button, and a confirmation answered Yes (true) or No.
void ErrorBox(QWidget *parent, const QString &text);
void InfoBox(QWidget *parent, const QString &text);
bool ConfirmBox(QWidget *parent, const QString &text);
// A question before a way out that would drop typed work ("ต้องการบันทึกก่อน
// หรือไม่ ?"): Yes, No, or the officer stays where he was (the cancel button,
// Esc or the box's own x), the work kept.
enum class SaveAnswer { Save, Discard, Stay };
SaveAnswer SaveOrStayBox(QWidget *parent, const QString &text);
