/*
 * Lists the workbook's sheets in a combo box and selects the first one in both.
 */
#include "foundation/workbook/Excel.h"

#include <QComboBox>

void TExcel::FillSheetList(QComboBox *combo)
{
    combo->clear();
    const int count = SheetCount();
    // Sheets count from 1, rows of the box from 0.
    for (int i = 1; i <= count; ++i)
        combo->addItem(SheetName(i));
    if (count > 0) {
        combo->setCurrentIndex(0);
        if (combo->isEditable())
            combo->setEditText(SheetName(1));
        SelectSheet(1);
    } else {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
    }
    // An empty box is disabled.
    combo->setEnabled(combo->count() > 0);
}
