#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The save dialog of POST.TRF, set up alike in the Krung Thai Bank window and
// the KTB Online list: "Save to BRPOST", "POST.TRF" proposed, and the question
// before a file there is replaced.  The chosen path, or empty when the officer
// cancelled or would not replace the file.
QString AskPostTrfFile(QWidget *window, QFileDialog &dialog);
