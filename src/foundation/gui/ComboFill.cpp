/*
 * Refills a combo box from a query's rows, dropping the old items before the new ones go in, and
 * leaves the first chosen, or none when no row came.
 */
#include "foundation/gui/ComboFill.h"

#include "foundation/schema/SchemaRoutines.h"

#include <QComboBox>

void FillComboFromSql(db::Connection &conn, const QString &sql, QComboBox *combo, const QStringList &fieldNames,
                      const db::Params &params)
{
    // Read first: a failing query leaves the combo as it was.
    const QStringList items = schema::ComboItemsFromSql(conn, sql, fieldNames, params);
    combo->clear();
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(QString());
    if (items.isEmpty())
        return;
    combo->addItems(items);
    combo->setCurrentIndex(0);
}
