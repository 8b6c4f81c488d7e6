#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

class TDatFrm;
class TExcel;

// New pay records from a sheet: one per row with the citizen ID, title and name, placed in one unit, sub-unit
// and plan with one staff type.  The amounts come afterwards through the column import.

// Where the sheet keeps its values: rows first to last, columns counted from 1 (surnameColumn 0 when the name
// cell holds the surname too).
struct StaffSheet
{
    int firstRow = 0;
    int lastRow = 0;
    int idColumn = 0;
    int titleColumn = 0;
    int nameColumn = 0;
    int surnameColumn = 0;
};

struct StaffPlace
{
    QString unit;      // DCODE
    QString subUnit;   // SCODE
    QString plan;      // LCODE
    QString staffType; // PTYPE as the list shows it, "1..ข้าราชการ"
};

// The new records follow the office's persons until the renumbering: this far above the sheet row, so that
// they keep the sheet's order after everybody.
inline constexpr int NewStaffItemOffset = 90000;

// The citizen ID of a cell as stored: trimmed, every "-" removed, at most 13 characters.
QString NewStaffId(const QString &cell);

// Inserts a record per sheet row (with skipExisting, not for an ID already stored or added earlier in the
// run), then numbers the persons of the place 1, 2, … in their order.  One transaction for the records and
// the numbering: a failure leaves TB_SALARY as it was.  Returns the message list: its head lines and a line
// per row left out.
QStringList AddStaffFromSheet(TDatFrm &data, TExcel &sheet, const StaffSheet &layout, const StaffPlace &place,
                              bool skipExisting, const BatchProgress &progress = {});
