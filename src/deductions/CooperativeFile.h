#pragma once

#include "deductions/CooperativeRecords.h"
#include "foundation/reading/BoxKind.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/BatchProgress.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class TExcel;
namespace db {
class Connection;
}

// The cooperative deduction file for the Comptroller General's Department: per
// member of one expense column the member number, the name and the four
// amounts with their total, as a text file (comma-separated or fixed
// 110-character records) or as a workbook.

// One record of the column with its person (empty when the person is gone).
struct CooperativeFileRow
{
    QString memberNumber; // COPID as stored
    QString pid;          // the record's PID
    QString sur, name;
    std::int64_t backTax = 0;
    CooperativeAmounts amounts;

    // The member number read by CooperativeMemberRule: the file carries its
    // digits, padded with zeros; problem says why a stored one is none.
    TypedValue member() const;
    // Neither kept only for tax certification nor without an amount to deduct;
    // suspended pay does not matter.
    bool due() const { return backTax != 1 && amounts.total() > Currency(); }
    // Due and with a member number: a number that is none is never padded
    // into another member's, and the row is listed (CooperativeProblemList).
    bool written() const { return due() && member().taken(); }
};

// The message list (TMesFrm) of the rows due whose member number is none,
// naming each person by the record's citizen ID and the name: "3|20|40|40",
// "เลขประชาชน|ชื่อ-นามสกุล|ข้อความผิดพลาด", a row each; empty when there is
// none.
QStringList CooperativeProblemList(const std::vector<CooperativeFileRow> &rows);

// The column's records left-joined to their persons, by the record's PID.
std::vector<CooperativeFileRow> SelectCooperativeFileRows(db::Connection &connection, int column);

enum class CooperativeFormat { Comma, Fixed };

// The member-number width typed in the window's field, read as every count is
// (ReadBoxCount): a whole number up to MemberNumberWidthLimit, blank or below 6
// meaning 6; a fraction or text that is no number is refused, never read as 6.
constexpr int MemberNumberWidthLimit = 99;
BoxCount ReadMemberNumberWidth(const QString &typed);
// The width a count read from the box gives: blank (0) or below 6 is 6.
int MemberNumberWidth(std::int64_t typed);
// What the width box holds: a count up to MemberNumberWidthLimit, blank for the least.
CountRule MemberNumberWidthRule();

// The amount in satang digits: "#########0.00" without the point (0 gives "000").
QString AmountDigits(Currency amount);

// One record without its line end, in the Thai single-byte code page.
QByteArray CooperativeRecord(const CooperativeFileRow &row, CooperativeFormat format, int width);

// The records of the rows that are written, each ended by CR LF; one
// progress step per row.
QByteArray CooperativeFileBytes(const std::vector<CooperativeFileRow> &rows, CooperativeFormat format, int width,
                                const BatchProgress &progress = {});

// Titles in row 1 and a row from row 2 for each row that is written, with the
// column widths, in the workbook held by excel (a new one is made); one
// progress step per row.
void FillCooperativeWorkbook(TExcel &excel, const std::vector<CooperativeFileRow> &rows,
                             const BatchProgress &progress = {});
