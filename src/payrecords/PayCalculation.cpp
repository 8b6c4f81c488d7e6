/*
 * Works out a person's contribution, expenses, totals and transfer figures from a PersonPay and
 * the PaySettings, without touching the database. CalculatePerson brings it together: PaidSalary
 * picks the salary, PersonContribution splits the contribution by staff type, and the sums build
 * on both. StaffTypeContribution is a second way to a contribution, for a caller that brings its
 * own base; it returns one amount and applies no minimum. The two treat rounding differently, so a
 * change to one does not carry over to the other.
 */
#include "payrecords/PayCalculation.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"

#include <algorithm>

namespace {

// Added before cutting off the decimals it rounds half up: 437.50 becomes 438.00 and gives 438,
// 437.49 becomes 437.99 and gives 437.
const Currency HalfBaht = Currency::fromRaw(Currency::Scale / 2);

Currency percentOf(Currency base, Currency rate)
{
    return PercentAmount(base, rate.toDouble());
}

// The standard and extra parts at a standard rate, each rounded to two decimals.
FundParts partsAt(Currency base, Currency rate, Currency standardRate)
{
    FundParts f;
    // With base 10,000 and standard rate 3, a rate of 5 gives 300 and 200, a rate of 2 gives 200
    // and nothing extra. The total is left to the caller, who may round first.
    f.part1 = percentOf(base, std::min(rate, standardRate));
    if (rate > standardRate)
        f.part2 = percentOf(base, rate - standardRate);
    return f;
}

// The bound last is included: the GOVEN base and the transfer check stop at REC10, FlaggedIncome
// goes on to REC11.
Currency flaggedIncomes(const PersonPay &person, const PaySettings &settings, int last)
{
    Currency sum;
    for (int n = 2; n <= last; ++n)
        if (settings.taxReserve[n])
            sum += person.rec[n];
    return sum;
}

FundParts govenParts(const PersonPay &person, const PaySettings &s, Currency salary)
{
    Currency base = salary;
    if (s.goven2Flag)
        base += flaggedIncomes(person, s, 10);
    // The ceiling applies after the incomes are added, and 0 means none. With a ceiling of 15,000,
    // a base of 20,000 at 5 percent gives 750.
    if (s.govenRate > Currency() && base > s.govenRate)
        base = s.govenRate;
    FundParts f = partsAt(base, person.savRate, s.goven);
    f.total = f.part1 + f.part2;
    // A total below the minimum is replaced as a whole: the minimum becomes the standard part and
    // the extra part is dropped.
    if (!s.govenLow.isZero() && f.total < s.govenLow) {
        // A person without a salary owes no minimum.
        if (!salary.isZero())
            f = {s.govenLow, Currency(), s.govenLow};
        else
            f = {};
    }
    // Rounds the total alone; a first part of 437.50 stays so beside a total of 438.
    if (s.goven1Flag)
        f.total = (f.total + HalfBaht).truncated(0);
    return f;
}

} // namespace

Currency FundContribution(bool roundToBaht, bool addHalf, Currency salary, Currency rate, Currency extraRate)
{
    Currency one = percentOf(salary, rate);
    Currency two = extraRate > Currency() ? percentOf(salary, extraRate) : Currency();
    if (roundToBaht) {
        // Each part is rounded before the sum: 100.50 and 50.50 give 101 + 51 = 152 with addHalf
        // and 100 + 50 = 150 without, though they add up to 151.
        auto toBaht = [addHalf](Currency part) { return (addHalf ? part + HalfBaht : part).truncated(0); };
        one = toBaht(one);
        two = toBaht(two);
    }
    return one + two;
}

bool PaysGovenFund(const QString &ptype, const PaySettings &s)
{
    const QString type = ItemCode(ptype);
    return type == u"2" || (type == u"4" && s.employee);
}

Currency StaffTypeContribution(const QString &ptype, Currency savRate, Currency base, const PaySettings &s)
{
    // Splits SAVRATE at the standard rate: 5 over a standard of 3 is passed on as 3 and 2.
    const auto atStandardRate = [&savRate](Currency amount, Currency standard, bool roundToBaht, bool addHalf) {
        return FundContribution(roundToBaht, addHalf, amount, std::min(savRate, standard),
                                savRate > standard ? savRate - standard : Currency());
    };
    const QString type = ItemCode(ptype);
    // Types 1 and 3 drop the satang when their flag is set, while the GOVEN fund below rounds half
    // up. Type 4 goes with 3 or with 2, depending on the employee setting.
    if (type == u"1")
        return atStandardRate(base, s.kbk, s.kbkFlag, false);
    if (type == u"3" || (type == u"4" && !s.employee))
        return atStandardRate(base, s.ksj, s.ksjFlag, false);
    if (PaysGovenFund(ptype, s))
        return atStandardRate(s.govenRate > Currency() && base > s.govenRate ? s.govenRate : base, s.goven,
                              s.goven1Flag, true);
    // Any other staff type pays its whole rate, neither split nor rounded to baht.
    return FundContribution(false, false, base, savRate, Currency());
}

FundParts SplitFundParts(Currency base, Currency rate, Currency standardRate, bool roundToBaht)
{
    FundParts f = partsAt(base, rate, standardRate);
    // Cut before adding, so the total equals the parts shown: 100.60 and 50.60 give 100 + 50 =
    // 150, not 151.
    if (roundToBaht) {
        f.part1 = f.part1.truncated(0);
        f.part2 = f.part2.truncated(0);
    }
    f.total = f.part1 + f.part2;
    return f;
}

Currency PaidSalary(const PersonPay &person)
{
    // SALARY2 replaces SALARY1 and is not added to it, even when it is the smaller of the two.
    return person.salary2 > Currency() ? person.salary2 : person.salary1;
}

FundParts PersonContribution(const PersonPay &person, const PaySettings &s)
{
    if (s.calcAuto)
        return {person.savRate, Currency(), person.savRate};
    if (person.savRate.isZero())
        return {};
    const Currency salary = PaidSalary(person);
    const QString type = ItemCode(person.ptype);
    if (type == u"1")
        return SplitFundParts(salary, person.savRate, s.kbk, s.kbkFlag);
    if (type == u"3" || (type == u"4" && !s.employee))
        return SplitFundParts(salary, person.savRate, s.ksj, s.ksjFlag);
    // Type 4 gets here only with the employee setting on; otherwise the branch above has taken it.
    if (type == u"2" || type == u"4")
        return govenParts(person, s, salary);
    // The person's own rate serves as the standard, so nothing falls into the extra part.
    return SplitFundParts(salary, person.savRate, person.savRate, false);
}

Currency FlaggedIncome(const PersonPay &person, const PaySettings &settings)
{
    return flaggedIncomes(person, settings, 11);
}

// Columns 2 to 5 are worked out, the others are stored amounts; a column outside 1..34 gives 0.
Currency ExpenseAmount(const PersonPay &person, const PaySettings &settings, int column)
{
    switch (column) {
    case 2: return PersonContribution(person, settings).total;
    case 3: return settings.cpk * person.pay3;
    case 4: return settings.cps * person.pay4;
    case 5: return settings.ckny * person.pay5;
    default: break;
    }
    if (column == 1 || (column >= 6 && column <= 34))
        return person.pay[column];
    return Currency();
}

PersonFigures CalculatePerson(const PersonPay &p, const PaySettings &s)
{
    const QString pattern = QStringLiteral("###,###,###,##0.00");
    PersonFigures f;
    f.fullName = p.sur + p.name;
    f.salary = PaidSalary(p);
    f.fund = PersonContribution(p, s);
    // Built in place: this runs for every person a register or a batch walks.
    f.kbkCalc.reserve(40);
    f.kbkCalc += QLatin1Char('[');
    f.kbkCalc += FormatMoneyAs(pattern, f.fund.part1);
    f.kbkCalc += QLatin1String(" + ");
    f.kbkCalc += FormatMoneyAs(pattern, f.fund.part2);
    f.kbkCalc += QLatin1Char(']');
    f.cpk = s.cpk * p.pay3;
    f.cps = s.cps * p.pay4;
    f.ckny = s.ckny * p.pay5;
    // The back pay comes from the pay month's A4 column, so a run of CheckMonthAmounts with
    // clearBackPay for that month takes it out of a paid person's total.
    f.salAdd = p.A(4, s.payMonth);

    f.total1 = f.salary + f.salAdd;
    for (int n = 2; n <= 10; ++n)
        f.total1 += p.rec[n];
    // Adds the same 34 expenses ExpenseAmount returns one by one; the two must stay in step.
    f.total2 = p.pay[1] + f.fund.total + f.cpk + f.cps + f.ckny;
    for (int n = 6; n <= 34; ++n)
        f.total2 += p.pay[n];
    f.total3 = f.total1 - f.total2;
    // REC11 is outside the income total and is taken off afterwards; without it salAfter keeps its
    // initial value.
    if (!p.rec[11].isZero())
        f.salAfter = f.total3 - p.rec[11];

    // With 20,000 of salary and flagged incomes and a discount rate of 30 the mark is 6,000; a net
    // pay of 5,500 lies 500 below it and gets the first text.
    f.disSalary = f.salary + flaggedIncomes(p, s, 10);
    f.disPercent = percentOf(f.disSalary, s.discountRate);
    f.disTransfer = f.total3 - f.disPercent;
    if (f.disTransfer.isNegative())
        f.disText = QStringLiteral("โอนต่ำกว่า");
    else if (f.disTransfer.isZero())
        f.disText = QStringLiteral("โอนพอดี");
    else
        f.disText = QStringLiteral("โอนสูงกว่า");

    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            f.yearTotal[k] += p.A(k, m);
    if (p.backTax == 1)
        f.taxScript = QStringLiteral("สำรองไว้รับรองภาษี");
    // Any status other than 0 reads as suspended, in line with CheckMonthAmounts, which takes 0
    // alone as paid.
    f.flags = p.fStatus != 0 ? QStringLiteral("งดเบิกจ่าย") : QStringLiteral("เบิกจ่ายตามปกติ");
    return f;
}
