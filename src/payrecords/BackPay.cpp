/*
 * Works out what a monthly increase owes between two dates, the fund contribution on that amount,
 * and the calculated fields and totals of the back-pay list. A period is split into whole years,
 * whole months and odd days; months and days are summed as one exact fraction and rounded once,
 * and the same split makes the period text. For a list row, the period's amount feeds the
 * contribution, and the totals then add up the calculated fields instead of working the amounts
 * out again.
 */
#include "payrecords/BackPay.h"

#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "payrecords/CalcFieldDeclare.h"
#include "payrecords/SalaryCardRules.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// The month table the whole-month test reads: February always 28.
constexpr std::array<int, 13> TableDays{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A part of February is paid by the real length of the month, 28 or 29 days. The month indexes the
// table, so it must be 1..12.
int daysOf(int month, int year)
{
    return month == 2 ? DaysInFebruary(year) : TableDays[static_cast<std::size_t>(month)];
}

// A sum of whole months and parts of months at one monthly amount, kept as an
// exact fraction of ten-thousandths of a baht so that the final rounding is
// the only one.
class ExactSum
{
public:
    explicit ExactSum(Currency monthly) : m_monthly(monthly.raw()) {}

    void addMonths(int months) { m_num += static_cast<__int128>(months) * m_monthly * m_den; }
    // Brings both fractions to a common denominator: after 17 of 31 days m_den is 31, after
    // another 20 of 31 it is 961. Nothing is divided here, so no remainder is lost.
    void addDays(int days, int daysInMonth)
    {
        m_num = m_num * daysInMonth + static_cast<__int128>(days) * m_monthly * m_den;
        m_den *= daysInMonth;
    }
    // Rounded half away from zero to the satang.
    Currency rounded() const
    {
        // One satang is 100 raw units, so `unit` is a satang over the same denominator. Rounding
        // the magnitude and restoring the sign treats a decrease like an increase. 1,000 baht for
        // 15 of 31 days is about 4,838,710 raw and gives 483.87 baht.
        const __int128 unit = m_den * 100;
        const __int128 magnitude = m_num < 0 ? -m_num : m_num;
        const __int128 hundredths = (2 * magnitude + unit) / (2 * unit);
        const auto raw = static_cast<std::int64_t>(hundredths * 100);
        return Currency::fromRaw(m_num < 0 ? -raw : raw);
    }

private:
    std::int64_t m_monthly;
    __int128 m_num = 0;
    __int128 m_den = 1;
};

TDateTime storedDate(const db::Dataset &ds, const char *name)
{
    return ThaiStrToDate(ds.field(QLatin1String(name)).asString());
}

} // namespace

int DaysInFebruary(int year)
{
    return static_cast<int>(EncodeDateBE(static_cast<std::uint16_t>(year), 3, 1)
                            - EncodeDateBE(static_cast<std::uint16_t>(year), 2, 1));
}

BackPayPeriod BackPayForPeriod(Currency increase, TDateTime start, TDateTime end)
{
    // Only the dates are compared, not the time of day; a period starting and ending on the same
    // date counts as one day.
    if (std::floor(end) < std::floor(start))
        return {Currency(), QString(), false};
    ThaiDay a = SplitThaiDate(start);
    ThaiDay b = SplitThaiDate(end);
    QString text;
    Currency years;
    if (b.year > a.year) {
        int n = b.year - a.year;
        // A year is full only when the end reaches the start's month and day again: 1 May 2560 to
        // 30 April 2561 has n = 0 and comes out below as 12 months, while an end on 1 May 2561
        // gives a year and a day.
        if (b.month < a.month || (b.month == a.month && b.day < a.day))
            --n;
        if (n > 0) {
            text = QString::number(n) + QStringLiteral(" ป. ");
            years = increase * (12 * static_cast<std::int64_t>(n));
            a.year += n;
        }
    }
    int m = 0;
    int d = 0;
    ExactSum rest(increase);
    if (a.month == b.month) {
        if (b.day < a.day) {
            m = 11;
            d = TableDays[static_cast<std::size_t>(a.month)] - a.day + b.day;
        } else {
            // Both end days count: 10 to 24 March is 15 days.
            d = b.day - a.day + 1;
        }
        if (d == TableDays[static_cast<std::size_t>(a.month)]) {
            d = 0;
            ++m;
        }
        rest.addMonths(m);
        rest.addDays(d, daysOf(a.month, a.year));
    } else {
        if (a.day != 1) {
            const int dim = daysOf(a.month, a.year);
            d = dim - a.day + 1;
            rest.addDays(d, dim);
            // December becomes 13 here, in step with the 12 added to the end month below: for 15
            // December to 10 January both months reach 13, the unfinished January is taken off,
            // and m is 0.
            ++a.month;
        }
        if (b.year > a.year && b.month < a.month)
            b.month += 12;
        // The day after the end is a 1st exactly when the end closes its month, leap February
        // included; that month then counts whole. Otherwise after.day - 1 is the end's own day
        // number.
        const ThaiDay after = SplitThaiDate(std::floor(end) + 1);
        if (after.day != 1) {
            --b.month;
            d += after.day - 1;
            rest.addDays(after.day - 1, daysOf(after.month, after.year));
        }
        m = b.month - a.month + 1;
        rest.addMonths(m);
        // Changes the text only, the money being summed already: 15 January to 20 March has 17 +
        // 20 = 37 days beside February and reads as 2 months 7 days. Exactly 30 days stay days.
        while (d > 30) {
            d -= 30;
            ++m;
        }
    }
    if (m > 0)
        text += QString::number(m) + QStringLiteral(" ด. ");
    if (d > 0)
        text += QString::number(d) + QStringLiteral(" ว.");
    return {years + rest.rounded(), text, true};
}

KbkRounding KbkRounding::FromGlobals()
{
    // Filled by position, and all three are flags, so the order must follow the fields of the
    // struct.
    return {CfgKBKFlag, CfgKSJFlag, CfgGoven1Flag};
}

Currency BackPayKbk(Currency price, Currency kbkRate, const QString &comment, const KbkRounding &rounding)
{
    if (kbkRate <= Currency())
        return Currency();
    Currency kbk = PercentAmount(price, kbkRate.toDouble());
    QString type = ItemCode(comment);
    if (TrimBlanks(comment).isEmpty())
        type = QStringLiteral("1");
    // A type without its flag, or with another code, keeps the satang. With the flag set, 12.50
    // baht becomes 13 for type 1 but 12 for type 2.
    const bool whole = (rounding.kbkFlag && type == QLatin1String("1"))
                       || (rounding.ksjFlag && (type == QLatin1String("3") || type == QLatin1String("4")))
                       || (rounding.goven1Flag && type == QLatin1String("2"));
    if (whole) {
        // Government employees' contribution is cut to the baht; the others round half up.
        if (type != QLatin1String("2"))
            kbk += Currency::fromRaw(Currency::Scale / 2);
        kbk = kbk.truncated(0);
    }
    return kbk;
}

void DeclareBacTblFields(db::Dataset &ds)
{
    for (const char *name : {"ST_NAME", "ED_NAME", "C_NAME", "P_TIME"})
        declareCalcField(ds, QLatin1String(name), db::FieldType::Text);
    for (const char *name : {"P_ADD", "P_PRICE", "KBK"})
        declareCalcField(ds, QLatin1String(name), db::FieldType::Currency);
}

void BacTblCalcFields(db::Dataset &ds, const KbkRounding &rounding)
{
    const TDateTime start = storedDate(ds, "ST_DATE");
    const TDateTime end = storedDate(ds, "ED_DATE");
    ds.field(QStringLiteral("ST_NAME")).setString(ThaiDateText(true, start));
    ds.field(QStringLiteral("ED_NAME")).setString(ThaiDateText(true, end));
    ds.field(QStringLiteral("C_NAME")).setString(ThaiDateText(true, storedDate(ds, "C_DATE")));
    const Currency increase = ds.field(QStringLiteral("N_RATE")).asCurrency() - ds.field(QStringLiteral("O_RATE")).asCurrency();
    ds.field(QStringLiteral("P_ADD")).setCurrency(increase);
    // Text and amount come from one call, so they agree; reversed dates leave P_TIME empty and
    // P_PRICE and KBK at 0.
    const BackPayPeriod period = BackPayForPeriod(increase, start, end);
    ds.field(QStringLiteral("P_TIME")).setString(period.text);
    ds.field(QStringLiteral("P_PRICE")).setCurrency(period.amount);
    ds.field(QStringLiteral("KBK")).setCurrency(BackPayKbk(period.amount, ds.field(QStringLiteral("KBKRATE")).asCurrency(),
                                                           ds.field(QStringLiteral("COMMENT")).asString(), rounding));
}

QString BackPayTotals::countText() const
{
    return QString::number(rows) + QLatin1Char('/') + QString::number(persons);
}

BackPayTotals BackPayTotalsOf(db::Dataset &list)
{
    BackPayTotals totals;
    if (!list.isOpen())
        return totals;
    const int here = list.recNo();
    list.disableControls();
    try {
        std::optional<QString> previous;
        for (list.first(); !list.eof(); list.next()) {
            const QString pid = list.field(QStringLiteral("PID")).asString();
            // `previous` starts unset, so the first row counts even with an empty PID. Rows must
            // be grouped by PID for a true count of persons: A, A, B gives 2, but A, B, A gives 3.
            if (!previous || *previous != pid)
                ++totals.persons;
            previous = pid;
            ++totals.rows;
            totals.price += list.field(QStringLiteral("P_PRICE")).asCurrency();
            totals.kbk += list.field(QStringLiteral("KBK")).asCurrency();
        }
        // Still inside the try, so that a failure while going back also turns the controls on
        // again.
        if (here > 0)
            list.setRecNo(here);
    } catch (...) {
        list.enableControls();
        throw;
    }
    list.enableControls();
    return totals;
}
