#pragma once

#include <QColor>
#include <QString>

class TPrintControl;

// The tax forms give their texts in Angsana sizes: their positions, boxes and
// line counts were measured with Angsana, a narrow face with short lines.
// Laksaman, the face this program installs in its place, has lines a third
// taller and words wider still at the same size: the certificate would run a
// page past its foot and its words into the next box.  So the forms ask for
// the Angsana size and get about two thirds of it in the stand-in, which
// keeps the layout's lines and widths.  Any other face, and Angsana itself
// where it is installed, keeps its size.
int FormFontPoints(const QString &name, int points);

// SetFont with FormFontPoints.
void SetFormFont(TPrintControl &printer, const QString &name, int points, int style,
                 const QColor &colour = Qt::black);
