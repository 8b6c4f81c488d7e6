#include "foundation/gui/ThaiLocaleCheck.h"

#include "foundation/ThaiText.h"

#include <QApplication>
#include <QMessageBox>

void CheckThaiLocale(QWidget *parent)
{
    const QString warning = ThaiLocaleWarning();
    if (warning.isEmpty())
        return;
    QMessageBox::information(parent, QApplication::applicationDisplayName(), warning, QMessageBox::Ok);
}
