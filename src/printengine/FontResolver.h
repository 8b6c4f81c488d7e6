#pragma once

#include <QFont>
#include <QString>

// The printed forms name Windows fonts ("AngsanaUPC", "Courier New"); the
// installed face that stands in for each comes from fontconfig, whose
// configuration the set-up extends with the program's substitutions.
QString ResolveFontFamily(const QString &name);

// A report font: the resolved family at a size in pixels, style bits 1 bold,
// 2 italic, 4 underline, 8 strike-out.  Hinting is off so that widths scale
// exactly between the printer, the preview and a PDF file.  Kerning stays on:
// the Thai faces place their tone marks clear of tall letters through it.
QFont MakePrintFont(const QString &name, int pixelSize, int style);
