#pragma once

#include <QColor>
#include <QString>

class TPrintControl;

// The tax forms give their texts in Angsana sizes: their positions, boxes and
// line counts were measured with Angsana, whose lines are about three
// quarters as tall as those of Laksaman, the face this program installs for
// it.  At the same point size the stand-in's lines run a page past the foot
// of the certificate and its words past the boxes, so the forms ask for the
// Angsana size and get the stand-in's equivalent.  Any other face, and
// Angsana itself where it is installed, keeps its size.
int FormFontPoints(const QString &name, int points);

// SetFont with FormFontPoints.
void SetFormFont(TPrintControl &printer, const QString &name, int points, int style,
                 const QColor &colour = Qt::black);
