#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Dataset;
class Field;
}

// The columns of one TB_SALARY row that the pay calculation reads and the
// before-post rules write.  A null column reads as 0 or empty text.
struct PersonPay
{
    std::optional<std::int64_t> id;   // none for a row not yet stored
    QString name, sur, ptype;
    QString dCode, sCode, lCode;
    Currency itemNum;
    Currency salary1, salary2;
    Currency savRate;                 // fund rate in percent, or the amount under CalcAuto
    OneBased<Currency, 11> rec;       // REC2..REC11; rec[1] is unused (the salary)
    OneBased<Currency, 34> pay;       // PAY1 and PAY6..PAY34; 2..5 are unused
    std::int64_t pay3 = 0, pay4 = 0, pay5 = 0;   // counts of the fixed-amount deductions
    OneBased<Currency, 34> requested; // T_1nn, nn = 06..34
    OneBased<Currency, 34> reduced;   // P_1nn, nn = 06..34
    // A<kind><month>: kind 1 salary, 2 tax, 3 fund, 4 back pay, 5 combined pay.
    std::array<OneBased<Currency, 12>, 5> a;
    std::int64_t backTax = 0;
    std::int64_t fStatus = 0;
    Currency taxReserv;

    Currency &A(int kind, int month) { return a.at(static_cast<std::size_t>(kind - 1))[month]; }
    Currency A(int kind, int month) const { return a.at(static_cast<std::size_t>(kind - 1))[month]; }
};

// The fields of a dataset over TB_SALARY that ReadPersonPay reads, found by name
// once for each layout of the dataset (db::Dataset::handles), so that a walk over
// every person reads them by position, the amounts all in one call.  A missing
// column raises the dataset's field-not-found error.
struct PersonPayFields
{
    explicit PersonPayFields(const db::Dataset &ds);

    const db::Dataset *dataset;
    const db::Field *id, *name, *sur, *ptype, *dCode, *sCode, *lCode;
    const db::Field *itemNum, *salary1, *salary2, *savRate;
    OneBased<const db::Field *, 11> rec{};         // REC2..REC11
    OneBased<const db::Field *, 34> pay{};         // PAY1, PAY3..PAY34
    OneBased<const db::Field *, 34> requested{};   // T_106..T_134
    OneBased<const db::Field *, 34> reduced{};     // P_106..P_134
    std::array<OneBased<const db::Field *, 12>, 5> a{};
    const db::Field *backTax, *fStatus, *taxReserv;
    // The indexes of every amount above, in the order ReadPersonPay takes them.
    std::vector<int> amounts;
};
// The columns of TB_SALARY that PersonPayFields finds, as a select list: a
// batch that needs no more than the pay calculation reads these, a fifth
// fewer than all of them, and the wide texts among the rest.
const QString &PersonPaySelectList();
// The current row of a dataset over TB_SALARY (all its columns).  A missing
// column raises the dataset's field-not-found error.
PersonPay ReadPersonPay(const db::Dataset &row);
PersonPay ReadPersonPay(const PersonPayFields &fields);

// Column names formed from numbers, made once: "REC2", "PAY6", "A104", "T_106".
namespace paycolumns {
const QString &Rec(int n);
const QString &Pay(int n);
const QString &A(int kind, int month);
const QString &Requested(int n);   // T_1nn
const QString &Reduced(int n);     // P_1nn
// A column whose amount the month's pay row carries on: the salaries, the
// income and expense columns and their requested and reduced parts.  The
// reduction run and the month's backup copy these into columns that hold no
// more than PayRowAmountLimit, whatever this one holds.  SAVRATE is one too:
// under CalcAuto it is the contribution itself, which the backup keeps as PAY2.
bool IsPayRowAmount(const QString &column);
// A column that takes no amount below 0: every import refuses a negative one
// for the pay row's amounts and the monthly tax amounts A<k><mm>.  The reduced
// part P_1nn is not one: below 0 it is a deduction above the request, which the
// before-post rules keep.
bool RefusesNegative(const QString &column);
// PAY3, PAY4, PAY5: counts of the fixed-amount deductions, kept as INTEGER.
bool IsWholeCount(const QString &column);
// The caption the officer knows a pay column by: the income and expense
// captions of the settings, "เงินตกเบิก" for REC12, the expense caption with
// " ยอดที่ขอหัก" or " ปรับลด" for T_1nn and P_1nn, "อัตราสะสม" for SAVRATE;
// any other column its own name.
QString Caption(const QString &column);
} // namespace paycolumns
