#pragma once

#include "foundation/Currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

// The cooperative register (TB_COPPER): per person and expense column the
// member number and four monthly amounts, whose sum the expense column of the
// pay record carries.  The register keeps one row per person and column; the
// program looks before it inserts, the database does not enforce it.

inline constexpr int FirstCooperativeColumn = 6;
inline constexpr int LastCooperativeColumn = 34;

// Throws std::out_of_range for a column outside 6..34: the column's number
// becomes part of a statement's text ("PAY" + n).
void RequireCooperativeColumn(int column);

// "n..caption" of expense column n, and the lines of 6..34 in order.
QString CooperativeColumnLine(int column);
QStringList CooperativeColumnLines();

struct CooperativeAmounts
{
    Currency capital, debt, deposit, tariff;

    Currency total() const { return capital + debt + deposit + tariff; }
};

// The captions of the four amounts in their order, as the entry window labels
// them: "ทุนเรือนหุ้น", "หนี้รายเดือน", "เงินฝากรายเดือน", "ค่าธรรมเนียม".
const std::array<QString, 4> &CooperativeAmountCaptions();

// Why the four amounts cannot be a record: a part below 0 (every import refuses
// one, and the record must sum to its pay column) or beyond PayRowAmountLimit
// (CAPITAL..TARIFF are DECIMAL(8,2)), or a total beyond it, which the pay column
// takes.  Held whether or not the pay column is set: the import sets it from the
// same record.  The caption names the part, or "ยอดรวม"; empty when none.
struct CooperativeProblem
{
    QString caption;
    QString problem;
    Currency amount; // the part or total refused
};
CooperativeProblem CooperativeAmountsProblem(const CooperativeAmounts &amounts);

// One record as the entry window saves it.
struct CooperativeEntry
{
    std::int64_t salId = 0;
    QString pid;
    QString name;            // the person's NAME, for a refusal
    int column = 0;
    QString columnCaption;   // PAYNAME
    QString memberNumber;    // COPID: the digits the member number box read
    CooperativeAmounts amounts;
    bool setExpense = false; // the person's PAYn := the record's total
};

// Throws ConvertError naming the person and the box (PersonAmountRefusal) when
// the entry's amounts cannot be a record (CooperativeAmountsProblem): the
// check the entry window makes before it asks to save, and the save again.
void RefuseCooperativeAmounts(const CooperativeEntry &entry);

// The ID of the person's record in the column (the lowest when there are
// several), or none.
std::optional<std::int64_t> FindCooperativeRecord(db::Connection &connection, std::int64_t salId, int column);

// Inserts the record (recordId -1) or updates the row recordId (its PAYNO
// stays), then sets the expense column when asked; one transaction.  Amounts
// CooperativeAmountsProblem refuses throw ConvertError naming the person and
// the part, nothing written.  Returns
// the record's ID, or none when the row recordId is gone (nothing written).
std::optional<std::int64_t> SaveCooperativeRecord(db::Connection &connection, std::int64_t recordId,
                                                  const CooperativeEntry &entry);
