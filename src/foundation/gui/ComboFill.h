#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>
#include <QStringList>

class QComboBox;

namespace db {
class Connection;
}

// Fills a combo box from a query (params bound to its "?"): items cleared, edit
// text emptied and no item chosen; then one item per row (the named fields
// joined by "..") with the first item chosen and shown.  A query without rows
// leaves the combo empty.
void FillComboFromSql(db::Connection &conn, const QString &sql, QComboBox *combo, const QStringList &fieldNames,
                      const db::Params &params = {});
