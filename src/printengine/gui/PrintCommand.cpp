/*
 * Turns the print dialog's range into a call on the print control; a selection or the current page
 * prints nothing and counts as success.
 */
#include "printengine/gui/PrintCommand.h"

#include "printengine/PrintControl.h"

bool PrintChosenPages(TPrintControl &control, QAbstractPrintDialog::PrintRange range, int fromPage,
                      int toPage)
{
    switch (range) {
    case QAbstractPrintDialog::AllPages:
        return control.PrintAll();
    case QAbstractPrintDialog::PageRange:
        return control.PrintRange(fromPage, toPage);
    default:
        return true;
    }
}
