#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

// The yearly withholding file of the Comptroller General's Department: one
// record a line in Windows-874 (or UTF-8, read by ReadOutsideLines), twenty
// fields separated by "$".  It is read
// and checked whole before anything is stored, and stored in one transaction,
// so that TB_TAXTB ends with all of the file or as it was.

inline constexpr int DepartmentFieldCount = 20;
// A file larger than this is no withholding file: twenty thousand payees
// take a few megabytes.
inline constexpr qint64 MaxDepartmentFileSize = 64 * 1024 * 1024;

// One record as TB_TAXTB stores it.
struct DepartmentRow
{
    int line = 0; // in the file, the first line 1
    int itemNo = 0;
    QString ownName;
    QString ownTax;
    QString ownAddress;
    QString payeeId;
    QString payeeTax;
    QString payeeName;
    QString payeeAddress; // empty: built from the staff record at import
    int itemNum = 0;
    int typePay = 0;
    QString taxYear; // Arabic digits; empty when the file gives none
    Currency money;
    Currency tax;
    int typeInp = 0;
    Currency moneyInp;
    int payer = 0;
    QString taxDate; // YYYYMMDD; empty when the file gives none
};

// A line that cannot be stored: its number, its field count and why.
struct BadDepartmentLine
{
    int line = 0;
    int fields = 0;
    QString problem;
};

// A file read: its records, or why none of it can be stored.
struct DepartmentFile
{
    std::vector<DepartmentRow> rows;
    // A refusal for a message box: an empty or unreadable file, a first line
    // of another field count.
    QString refusal;
    // Lines of another field count, with a payment date that is no date or
    // with a number the record cannot keep.
    std::vector<BadDepartmentLine> badLines;

    bool ok() const { return refusal.isEmpty() && badLines.empty(); }
};

// Reads the bytes of a file named fileName (for the messages).  Blank lines
// are skipped.  A line with a byte its encoding cannot read is listed with the
// byte.  Field k is the k-th "$" segment, trimmed; one empty segment after
// field 20 is ignored.  The amounts (fields 12, 13, 18) are whole satang, read
// by ReadSatangField as the text import reads them: a comma ("1,234"), a point
// ("12345.00"), a sign or more than the table keeps lists the line.  The
// whole numbers (fields 1, 9, 10, 17, 19) are read as a box reads a count
// (ReadBoxCount): a fraction, a sign or text lists the line.  Arabic and Thai
// digits read alike; a blank number is 0.  The tax year (field 11) is read
// as every year is (ReadBuddhistYear; a blank one stays blank) and kept in
// Arabic digits.  The payment date DDMMYYYY, Arabic or Thai digits, is padded
// with "0" in front to eight digits, read by ReadDayMonthYearDigits and kept
// as YYYYMMDD in Arabic digits; a date that is none lists the line.
DepartmentFile ReadDepartmentFile(const QByteArray &bytes, const QString &fileName);
// The same from a file on disk; a file that cannot be read or is too large
// to be one is refused.
DepartmentFile ReadDepartmentFile(const QString &path);

// The message list of the bad lines: "บรรทัดที่|จำนวนคอลัมน์|ความผิดพลาด".
QStringList BadDepartmentLinesList(const std::vector<BadDepartmentLine> &lines);

// Stores rows with XYEAR = taxYear, after deleting that year's rows when
// replaceYear is on, in one transaction.  A record without an address takes
// the address of the staff record of the same PID, or the office's.  Any
// failure leaves TB_TAXTB as it was and throws std::runtime_error with the
// Thai text that names the line.
void ImportDepartmentRows(db::Connection &connection, int taxYear, const std::vector<DepartmentRow> &rows,
                          bool replaceYear, const BatchProgress &progress = {});
