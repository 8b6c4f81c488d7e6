#pragma once

#include "foundation/db/ColumnInfo.h"
#include "foundation/db/DbTypes.h"

#include <QString>

#include <cstdint>

namespace db {
class Connection;
class Dataset;
} // namespace db

// The one sentence that refuses a value, whoever found it: the statement guard,
// a window's box or grid cell, the rules before a pay row is posted, the
// inquiry, the history edit or a batch.  Every path builds it here so that the
// same bad amount reads the same wherever it was typed.

// The person a refused value belongs to: citizen ID and name as TB_SALARY keeps
// them.  Empty when the value is no person's (a setting) or the window already
// shows whose it is (the main window's own boxes).
struct RefusedPerson
{
    QString pid;
    QString name;
    bool known() const { return !pid.trimmed().isEmpty() || !name.trimmed().isEmpty(); }
};

// The person as every window names him, in a refusal, a question or a
// message: "เลขประชาชน 3100500123456 สมชาย ใจดี", the citizen ID and the name
// as TB_SALARY keeps them (no title); one not yet given a citizen ID by the
// name alone.  Empty for nobody.
QString PersonNameText(const RefusedPerson &person);

// The person of a list's current row: its PID and NAME fields.
RefusedPerson PersonOfListRow(const db::Dataset &row);

// "เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง "ค่าหุ้น" <problem> ไม่สามารถบันทึกได้
// กรุณาแก้ไขแล้วบันทึกอีกครั้ง"; without a person "ข้อมูลในช่อง "ค่าหุ้น" …"; a grid
// cell adds " แถวที่ <row>" (row from 1; 0 for a box).  deed names what could
// not be done when it is not a save ("สำรองรายรับ/จ่าย" for the month's backup):
// "ไม่สามารถ<deed>ได้ กรุณาแก้ไขแล้ว<deed>อีกครั้ง".
QString ValueRefusalText(const RefusedPerson &person, const QString &caption, int row, const QString &problem,
                         const QString &deed = QStringLiteral("บันทึก"));

// A stored value as a refusal names it (a citizen ID, a name, a row's ID): a
// text without its blanks, a whole number in digits; anything else empty.
QString RefusalValueText(const db::Value &value);

// The caption the office knows a stored column by, as the windows show it: the
// income and expense captions of the settings for REC n and PAY n, the expense
// caption with " ยอดที่ขอหัก" and " ปรับลด" for T_1nn and P_1nn (the reduction
// page's rows and headings), the main window's labels for the person's data,
// the cooperative record's boxes; the column's own name only when no window
// shows it.  Names are taken in any case, blanks around them ignored.
QString StoredColumnCaption(const QString &table, const QString &column);

// The person a row of table belongs to, by its ID: TB_SALARY's own row, the
// pay row a record keeps (SAL_ID, SALID, and TB_REMARK's PID, which holds the
// pay row's ID), or else the citizen ID it keeps, with the name TB_SALARY
// gives it (the row's own NAME when TB_SALARY no longer has the person).
// Empty when nothing can be read.
RefusedPerson PersonOfRow(db::Connection &connection, const QString &table, const db::Value &id);

// The person of the given citizen ID and name as far as they are known; a
// missing part is read from TB_SALARY by the other.
RefusedPerson PersonOfCitizenId(db::Connection &connection, const QString &pid, const QString &name = {});

// The columns of table that hold the pay row's ID (TB_SALARY.ID) of the
// person a row belongs to.
QStringList PersonRowIdColumns(const QString &table);

// The characters text takes in a text column as the engine counts them: a
// character past U+FFFF counts twice in a UNICODE_FSS column.
qsizetype StoredTextLength(const QString &text, const db::ColumnInfo &column);
