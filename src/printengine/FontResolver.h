#pragma once

#include <QFont>
#include <QString>

// The printed forms name Windows fonts ("AngsanaUPC", "Courier New"); the
// installed face that stands in for each comes from fontconfig, whose
// configuration the set-up extends with the program's substitutions.
QString ResolveFontFamily(const QString &name);

// The size to draw a font asked for by its Windows name.  Reports were laid out
// in Angsana, a narrow face with short lines; Laksaman, which the set-up installs
// in its place, has lines about a third taller and words wider at the same
// size, so a certificate would run past the foot of its page and words into the
// next box.  An Angsana name that resolves to another face is drawn at about two
// thirds of its size, which keeps the layouts' lines and widths; any other
// face, and Angsana itself where it is installed, keeps its size.
int StandInPoints(const QString &name, int points);

// The pixel size at dpi of a font asked for by its Windows name at points:
// the stand-in's size, rounded as Windows rounds points to pixels.
int PrintFontPixels(const QString &name, int points, int dpi);

// The smallest pixel size at dpi that a report may draw the face family in:
// MinimumTextPoints of a layout's size, through whichever Windows name that
// family stands in for (the smallest, so that no legible size is refused).
constexpr int MinimumTextPoints = 8;
int MinimumTextPixels(const QString &family, int dpi);

// A report font: the resolved family at a size in pixels, style bits 1 bold,
// 2 italic, 4 underline, 8 strike-out.  Hinting is off so that widths scale
// exactly between the printer, the preview and a PDF file.  Kerning stays on:
// the Thai faces place their tone marks clear of tall letters through it.
QFont MakePrintFont(const QString &name, int pixelSize, int style);
