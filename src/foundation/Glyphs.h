#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

// The 41 small pictures every window puts on its buttons, 24 × 24 each, kept
// in a fixed order: a window asks for a picture by its number (0 accept,
// 29 remove, 30 save ...).  Each comes from the desktop's icon theme by its
// freedesktop name; where the theme has none, the program draws its own.

constexpr int GlyphCount = 41;
constexpr int GlyphSize = 24;

// The picture's name at index (0..40): "accept", "add", ... "zoom"; empty outside.
QString GlyphName(int index);
// The freedesktop icon name that stands for it ("dialog-ok" for accept).
QString GlyphThemeName(int index);
// The program's own drawing of the picture, size × size, transparent around.
QImage DrawGlyph(int index, int size = GlyphSize);

// The list of pictures, index order fixed.  Needs the application object for
// the icon theme; it is emptied when the application object ends.
const QList<QPixmap> &GlyphList();
// Fills GlyphList anew: the theme's picture where there is one, else our own.
void LoadGlyphs();
