#pragma once

#include "foundation/db/ColumnValueError.h"

#include <QString>

namespace db {
class Connection;
} // namespace db

// The officer's one message for a value a column cannot hold, whichever window or
// batch wrote it: the person (citizen ID and name, read through the row the
// statement names) and the column's caption, with what it holds:
// "ไม่สามารถบันทึกได้: เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง "ค่าหุ้น"
// (PAY12) จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)
// กรุณาแก้ไขแล้วบันทึกอีกครั้ง (ยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ)".
// The statement gives it to the error before it is thrown.
QString ColumnValueRefusalText(db::Connection &connection, const db::ColumnValueError &error);

// Throws the ColumnValueError with the officer's text, read through the
// connection (none: the error's own plain words).
[[noreturn]] void RefuseColumnValue(db::Connection *connection, const db::ColumnValueError::Refusal &refusal,
                                    const QString &table, const QString &column, const db::Value &value,
                                    std::vector<std::pair<QString, db::Value>> identity);

// The caption the windows give a stored column: the pay columns' own captions
// (IncomeColumns, ExpenseCaptions), the person's data as the merge catalogue
// names it, the cooperative record's boxes; the column's name otherwise.
QString StoredColumnCaption(const QString &table, const QString &column);
