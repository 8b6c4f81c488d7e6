#pragma once

#include <QAbstractPrintDialog>

class TPrintControl;

// The preview's "Print to printer" once the officer has answered the print
// dialog: all pages, the range chosen, or nothing for a selection (the preview
// has none).  The printer or file is the one the dialog set on the control's
// printer.  Answers false when the pages could not go out; the officer has
// been told why.
bool PrintChosenPages(TPrintControl &control, QAbstractPrintDialog::PrintRange range, int fromPage,
                      int toPage);
