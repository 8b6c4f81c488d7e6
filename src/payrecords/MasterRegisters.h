#pragma once

#include "payrecords/RegisterProgress.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TDatFrm;
namespace db {
class Connection;
class Dataset;
}

// The six master registers the pay records point to, as the register window
// shows them, one tab each, and what the window does with them beyond editing.
enum class RegisterTab { Units = 0, SubUnits, Plans, Bands, Positions, Rates };

// The row named in the delete question: "หน่วย : " + NAME … "ตำแหน่ง : " + NAME,
// for the salary table "ระดับ : " + PATH1 + " ขั้น : " + RATE1 as "###,##0".
QString RegisterRowLabel(RegisterTab tab, db::Dataset &dataset);

// Persons whose record points to the current row of a unit (DCODE), sub-unit
// (DCODE and SCODE) or plan (LCODE); 0 for the other tabs, which nobody counts.
std::int64_t PersonsUsingRow(db::Connection &connection, RegisterTab tab, db::Dataset &dataset);

// A unit, or a sub-unit, deleted together with its persons: every person goes
// with its dependants (cards, memos, contract numbers …, TDatFrm::
// DeletePersonCascade), a unit also with its sub-units, and the register row
// by its ID, all in one transaction.
void DeleteUnitWithPersons(TDatFrm &data, const QString &dCode, std::int64_t unitId);
void DeleteSubUnitWithPersons(TDatFrm &data, const QString &dCode, const QString &sCode, std::int64_t subUnitId);

// The ID of every row of a person list, in its order, without moving it.
std::vector<std::int64_t> PersonIdsOf(db::Dataset &persons);

// "ไม่มีข้อมูลบัญชีเทียบ ไม่สามารถย้ายมาเป็นบัญชีปัจจุบันได้"
QString NoComparisonTableText();

// Makes the comparison table of TB_RATE the current one: every step takes its
// comparison level and rate, the comparison columns are emptied, and the steps
// left without a level or a rate are deleted, in one transaction.  A table in
// which no step has a comparison level or rate is left whole and false comes
// back: moving it would empty the table.
bool MakeComparisonCurrent(db::Connection &connection);

// Moves the persons of ids (in that order) onto the comparison table: each keeps
// its level and salaries as the previous ones (OPATH1, OSALARY1, OPATH2,
// OSALARY2) and takes as SALARY1 the comparison rate of the step of its trimmed
// PATH1 and SALARY1, and, when SALARY2 is above 0, as SALARY2 that of the step
// of its trimmed PATH2 (PATH1 when empty) and SALARY2.  A salary without its
// step stays and is listed.  Persons outside ids are not touched.  All of it in
// one transaction.  Returns the message-list text of the problems: the width
// line, the titles, then PID|NAME |ไม่มีอัตราในบัญชี or PID|NAME|ไม่มีอัตราอาศัยเบิกในบัญชี.
QStringList MoveOntoNewTable(db::Connection &connection, const std::vector<std::int64_t> &ids,
                             const RegisterProgress &progress = {});
