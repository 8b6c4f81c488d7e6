#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "foundation/ThaiDate.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The rules every writer of salary-card rows shares: the month columns of a
// back row, the fiscal year, the card additions.

// An entry the program will not write, with the Thai text that tells the
// officer why; nothing has been written when it is raised.
class CardRefusal : public std::runtime_error
{
public:
    // The box the officer has to correct.
    enum class Box { None, ExtraAmount, Rate, Period, Order };

    explicit CardRefusal(const QString &text, Box box = Box::None);
    QString text() const { return m_text; }
    Box box() const { return m_box; }

private:
    QString m_text;
    Box m_box;
};

// "ช่วงวันที่ไม่ถูกต้อง": a period that ends before it starts or covers more
// than twelve calendar months.
QString PeriodRefusedText();

// The amount of one calendar month on a back row (RATE1 January … RATE12 December).
struct MonthAmount
{
    int month = 1;
    Currency amount;
    friend bool operator==(const MonthAmount &, const MonthAmount &) = default;
};
using MonthAmounts = std::vector<MonthAmount>;

// "RATE1" … "RATE12"; any other month throws std::out_of_range, so that no
// statement ever names a column made from an unchecked number.
const QString &MonthRateColumn(int month);

// A period the month columns can hold: it ends on or after its start and
// covers at most twelve calendar months, so that no month column is named twice.
bool CardPeriodValid(TDateTime from, TDateTime to);

// How a month in part is valued: a card entry rounds to the satang and counts
// a period of one day as the whole month; back pay keeps four decimals and
// always counts the days.
enum class MonthShares { Card, BackPay };

// The month amounts of a period at a monthly amount, in the period's order:
// whole months at the amount, a first or last month in part at
// amount × days / days of the month, rounded by RoundDecimal(2, …) (to four
// decimals for back pay).  For a card entry the same day for start and end
// gives the whole amount in that month.  Throws CardRefusal
// (PeriodRefusedText) for a period CardPeriodValid refuses.
MonthAmounts BuildMonthRateColumns(TDateTime from, TDateTime to, Currency amount,
                                   MonthShares shares = MonthShares::Card);

// The Buddhist-era fiscal year of a date: the next year from October on.
int FiscalYearOf(TDateTime date);

// The card additions of a person: the amounts of the income columns 2..11
// flagged for the tax reserve that are not 0, in column order, at most four,
// as ("ADDIT1", amount), ("ADDIT2", amount) …
using CardAdditionList = std::vector<std::pair<QString, Currency>>;
CardAdditionList CardAdditionsOf(const OneBased<Currency, 11> &rec, const OneBased<bool, 11> &flagged);
// The flags of the income-column settings (IncomeColumns).
OneBased<bool, 11> CardAdditionFlags();
// The same for the stored person of ID id; empty when there is none.
CardAdditionList CardAdditions(db::Connection &connection, std::int64_t id);

// A date's Buddhist-era year, month and day.
struct ThaiDay
{
    int year = 0, month = 0, day = 0;
};
ThaiDay SplitThaiDate(TDateTime date);

// A code, level or citizen ID as the engine compares texts: blanks after it
// do not count.
QString ComparedText(const QString &text);

// Empty text for 0, else the amount as plain money text ("25000", "1500.5").
QString AmountTextOrEmpty(Currency amount);
