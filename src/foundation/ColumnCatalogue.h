#pragma once

#include "foundation/db/ColumnInfo.h"

#include <QString>

#include <optional>

namespace db {
class DataSource;
class Field;
} // namespace db

// What the catalogue says about the stored columns behind a data source: the
// windows limit typing to it and name the box whose value the engine refused.
// The columns of the dataset's update table are read once and kept with the data
// source until its dataset closes.

// The column behind a field of the source's dataset; nullopt for a calculated
// field, a closed dataset or a table the catalogue does not describe.
std::optional<db::ColumnInfo> CatalogueColumn(db::DataSource &source, const QString &field);

// The characters the column of a text field holds; 0 when there is no such limit.
int CatalogueTextLength(db::DataSource &source, const QString &field);

// False when the field's current value cannot be stored in the column: text
// longer than the column holds.
bool FitsColumn(const db::Field &field, const db::ColumnInfo &column);
