#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TPrintControl;

// Text in a box: the one rule every report follows where a text may be wider
// than the room its layout gives it (a name, a position, a caption typed by
// the office).  The layouts were sized for the narrow Windows Thai faces, so
// a long text must never run over a rule, out of its band or off the paper:
//   1. whole on one line at the current size when it fits;
//   2. otherwise, where the box has room for more lines, broken onto them:
//      at blanks first (a name at its blanks), then where Thai words end
//      when that takes fewer lines;
//   3. otherwise a point smaller, trying 1 and 2 again (a box of several
//      lines holds more lines of a smaller size in the same depth), never
//      below MinimumTextPoints (FontResolver.h) nor below the size asked for;
//   4. still too wide at that size: cut, with "…" where the rest would be.
// Widths are those of the drawn text (marks included).

struct TextFitting
{
    QStringList lines;
    int size = 0;     // points, as the layout names sizes
    bool cut = false; // step 4 was needed
    int depth = 1;    // the lines of the size asked for that the lines take
};

// Told of every text the rule set smaller than asked or cut, with the size it
// was asked at: the reports' tests look for ordinary words among them.
using FitWatch = std::function<void(const QString &text, int askedSize, const TextFitting &fitting)>;
// Installs watch (an empty one for none) and gives back the one it replaces.
FitWatch WatchFitting(FitWatch watch);

// How text goes into width inches on at most maxLines lines, in the
// printer's current font.  The font is left as it was.
TextFitting FitTextInWidth(TPrintControl &printer, const QString &text, float width, int maxLines = 1);

// The longest beginning of text, whole letters with their marks, that fits
// width inches in the current font with "…" after it; the text itself when it fits.
QString CutWithEllipsis(const TPrintControl &printer, const QString &text, float width);

// The distance in inches from a line's top to its baseline in the printer's
// current face at size points.
float FontAscent(const TPrintControl &printer, int size);

// Draws text fitted into x .. x + width (alignment as TextInWidth: 0 left,
// 1 right, 2 centre) from the line whose top is y.  A text set smaller keeps
// the line's baseline; further lines follow one line height (of the size
// used) lower.  The font and the current Y are given back.  Answers the
// depth taken, in lines of the current size (TextFitting::depth).
int WriteTextInBox(TPrintControl &printer, const QString &text, float x, float y, float width, int alignment,
                   int maxLines = 1);

// Draws a fitting made for the current font (FitTextInWidth) as
// WriteTextInBox does.
void DrawFitting(TPrintControl &printer, const TextFitting &fitting, float x, float y, float width, int alignment);

// The same in a table column, inside the cell insets, on the current row
// (Y + RowOffset, as the column writers place text).
int WriteColumnInBox(TPrintControl &printer, int column, int alignment, const QString &text, int maxLines = 1);

// label, then value, from x on the line whose top is y, within width inches:
// one text as before when both fit; otherwise the label whole and the value
// fitted into the rest of the width on at most maxLines lines.  Answers the
// number of lines drawn.
int WriteLabelledInBox(TPrintControl &printer, const QString &label, const QString &value, float x, float y,
                       float width, int maxLines = 1);
