/*
 * Works out what goes into salary-card rows: month amounts for a period, the fiscal year and the
 * additions of a person. BuildMonthRateColumns lets CardPeriodValid judge the period first, and
 * its month arithmetic depends on that limit of twelve calendar months. CardAdditions fetches a
 * person's income columns and leaves the choice among them to CardAdditionsOf, which touches no
 * database.
 */
#include "payrecords/SalaryCardRules.h"

#include "foundation/Config.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "payrecords/PersonPay.h"

#include <QStringList>

#include <cmath>

namespace {

int daysInMonth(int year, int month)
{
    return DaysInMonthOf(EncodeDateBE(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 1));
}

} // namespace

ThaiDay SplitThaiDate(TDateTime date)
{
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeThaiDate(date, y, m, d);
    return {y, m, d};
}

QString ComparedText(const QString &text)
{
    // Only the space character is cut, and only at the end; leading spaces and tabs stay part of
    // the text.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

CardRefusal::CardRefusal(const QString &text, Box box)
    : std::runtime_error(text.toStdString())
    , m_text(text)
    , m_box(box)
{
}

QString PeriodRefusedText()
{
    return QStringLiteral("ช่วงวันที่ไม่ถูกต้อง");
}

const QString &MonthRateColumn(int month)
{
    static const QStringList names = [] {
        QStringList list;
        for (int m = 1; m <= 12; ++m)
            list << QStringLiteral("RATE%1").arg(m);
        return list;
    }();
    if (month < 1 || month > 12)
        throw std::out_of_range("a month column outside RATE1..RATE12");
    return names.at(month - 1);
}

bool CardPeriodValid(TDateTime from, TDateTime to)
{
    // Dates are compared as whole days, so a time of day in either one cannot make a one-day
    // period look reversed.
    if (std::floor(to) < std::floor(from))
        return false;
    const ThaiDay a = SplitThaiDate(from);
    const ThaiDay b = SplitThaiDate(to);
    // Calendar months touched are counted, not days: 15 October to 14 October of the next year
    // gives 12 + 10 - 10 + 1 = 13 and is refused, because October would need two amounts.
    const int months = (b.year - a.year) * 12 + b.month - a.month + 1;
    return months <= 12;
}

MonthAmounts BuildMonthRateColumns(TDateTime from, TDateTime to, Currency amount, MonthShares shares)
{
    if (!CardPeriodValid(from, to))
        throw CardRefusal(PeriodRefusedText(), CardRefusal::Box::Period);
    const ThaiDay a = SplitThaiDate(from);
    const ThaiDay b = SplitThaiDate(to);
    const bool backPay = shares == MonthShares::BackPay;
    if (!backPay && std::floor(from) == std::floor(to))
        return {{a.month, amount}};
    const auto share = [&amount, backPay](int days, int dim) {
        const double value = amount.toDouble() * days / dim;
        return backPay ? Currency::fromDouble(value) : RoundMoney(value);
    };

    MonthAmounts out;
    int year = a.year;
    int firstDay = a.day;
    // A period that crosses the new year counts on past 12: November to February runs k from 11 to
    // 14, and 13 and 14 are turned back into months 1 and 2. The year moves on at 13 so that
    // February gets the length it has in its own year.
    const int last = b.month < a.month ? b.month + 12 : b.month;
    for (int k = a.month; k <= last; ++k) {
        if (k == 13)
            ++year;
        const int m = k > 12 ? k - 12 : k;
        const int dim = daysInMonth(year, m);
        Currency value;
        // A month before the last runs to its end: from the 16th of a 30-day month that is 30 - 16
        // + 1 = 15 days, or half the amount. firstDay then drops to 1 for the months after it. In
        // a period inside one month the last branch still sees the real first day, so the 10th to
        // the 20th counts 11 days.
        if (k < last) {
            value = firstDay == 1 ? amount : share(dim - firstDay + 1, dim);
            firstDay = 1;
        } else {
            value = share(b.day - firstDay + 1, dim);
        }
        out.push_back({m, value});
    }
    return out;
}

int FiscalYearOf(TDateTime date)
{
    const ThaiDay d = SplitThaiDate(date);
    return d.month >= 10 ? d.year + 1 : d.year;
}

CardAdditionList CardAdditionsOf(const OneBased<Currency, 11> &rec, const OneBased<bool, 11> &flagged)
{
    CardAdditionList list;
    // The number in the name comes from the list's size, not the column, so skipped columns leave
    // no gap: if only columns 3 and 7 qualify, they become ADDIT1 and ADDIT2.
    for (int c = 2; c <= 11 && list.size() < 4; ++c)
        if (flagged[c] && !rec[c].isZero())
            list.emplace_back(QStringLiteral("ADDIT%1").arg(list.size() + 1), rec[c]);
    return list;
}

OneBased<bool, 11> CardAdditionFlags()
{
    OneBased<bool, 11> flags;
    for (int c = 1; c <= 11; ++c)
        flags[c] = IncomeColumns[c].TaxReserve;
    return flags;
}

CardAdditionList CardAdditions(db::Connection &connection, std::int64_t id)
{
    QStringList columns;
    for (int c = 2; c <= 11; ++c)
        columns << paycolumns::Rec(c);
    db::Statement person(connection,
                         QStringLiteral("select %1 from TB_SALARY where ID = ?").arg(columns.join(QStringLiteral(", "))));
    person.execute({id});
    if (!person.next())
        return {};
    OneBased<Currency, 11> rec;
    // The select starts at income column 2, so column c stands at result position c - 2.
    for (int c = 2; c <= 11; ++c)
        rec[c] = Currency::fromRaw(person.integerValue(c - 2));
    person.close();
    return CardAdditionsOf(rec, CardAdditionFlags());
}

QString AmountTextOrEmpty(Currency amount)
{
    return amount.isZero() ? QString() : PlainMoneyText(amount);
}
