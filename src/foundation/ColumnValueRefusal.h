#pragma once

#include "foundation/ValueRefusal.h"
#include "foundation/db/ColumnValueError.h"

#include <QString>

namespace db {
class Connection;
} // namespace db

// The officer's one message for a value a column cannot hold, whichever window or
// batch wrote it: ValueRefusalText with the person (citizen ID and name, read
// through the row the statement names) and the column's caption
// (StoredColumnCaption), never its name: "เลขประชาชน 3100500123456 สมชาย ใจดี
// ช่อง "ค่าหุ้น" จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน
// 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง", the same
// sentence the rules before a save give for the same amount.
// The statement gives it to the error before it is thrown.
QString ColumnValueRefusalText(db::Connection &connection, const db::ColumnValueError &error);

// Throws the ColumnValueError with the officer's text, read through the
// connection (none: the error's own plain words).
[[noreturn]] void RefuseColumnValue(db::Connection *connection, const db::ColumnValueError::Refusal &refusal,
                                    const QString &table, const QString &column, const db::Value &value,
                                    std::vector<std::pair<QString, db::Value>> identity);
