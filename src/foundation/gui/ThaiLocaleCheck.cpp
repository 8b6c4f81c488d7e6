/*
 * Shows the text from ThaiLocaleWarning in a modal box, and does nothing when that text is empty.
 */
#include "foundation/gui/ThaiLocaleCheck.h"

#include "foundation/ThaiText.h"
#include "foundation/gui/DialogParts.h"

#include <QMessageBox>

void CheckThaiLocale(QWidget *parent)
{
    const QString warning = ThaiLocaleWarning();
    if (warning.isEmpty())
        return;
    QMessageBox::information(parent, ProgramTitle(), warning, QMessageBox::Ok);
}
