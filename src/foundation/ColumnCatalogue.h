#pragma once

#include "foundation/Currency.h"
#include "foundation/db/ColumnInfo.h"

#include <QString>

#include <optional>

namespace db {
class DataSource;
class Field;
} // namespace db

// What the catalogue says about the stored columns behind a data source: the
// windows limit typing to it and name the box or cell whose value the engine
// refused, with what its column takes.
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

// The amount typed for the column ("12,345.50", Thai digits too), or nullopt
// when the column cannot take it: not a number, more decimals than it keeps, or
// beyond what it holds as declared (99,999,999.99 for DECIMAL(10,2)).  A blank
// is the caller's to handle.
std::optional<Currency> ColumnAmount(const QString &typed, const db::ColumnInfo &column);

// The officer's message for a value a column cannot take, naming its box or
// cell: "ข้อมูลในช่อง "<caption>" แถวที่ <row> <problem> ไม่สามารถบันทึกได้
// กรุณาแก้ไขแล้วบันทึกอีกครั้ง"; row 0 (a box) leaves the row out, a grid gives
// the row the officer sees, from 1.
QString RefusedValueText(const QString &caption, int row, const QString &problem);

// What the column takes, as such a message tells it: "ยาวเกิน 2 ตัวอักษร" for
// a text longer than the column holds; for a number "ต้องเป็นตัวเลขไม่เกิน
// 99,999,999.99 ทศนิยมไม่เกิน 2 ตำแหน่ง".
QString TextTooLongProblem(int length);
QString NumberProblem(const db::ColumnInfo &column);
