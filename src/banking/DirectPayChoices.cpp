#include "banking/DirectPayChoices.h"

#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/StrUtil.h"
#include "registers/ExcelSlips.h"

LoanItemEntry ParseLoanItemLine(const QString &line)
{
    LoanItemEntry entry;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    entry.number = ProgramTextInt(blank < 0 ? line : line.left(blank));
    const qsizetype open = line.lastIndexOf(QLatin1Char('['));
    const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
    const qsizetype dash = line.indexOf(QStringLiteral("- "));
    const qsizetype end = open < 0 ? line.size() : open;
    if (dash >= 0 && dash + 2 <= end)
        entry.caption = line.mid(dash + 2, end - dash - 2);
    if (open >= 0 && close > open)
        entry.code = line.mid(open + 1, close - open - 1);
    return entry;
}

QString DirectPayChoicesRefusal(const DirectPayChoices &choices, const QString &deed)
{
    const QString year = DirectPayYearRefusal(choices, deed);
    return year.isEmpty() ? DirectPayEntryRefusal(choices, deed) : year;
}

QString DirectPayYearRefusal(const DirectPayChoices &choices, const QString &deed)
{
    if (choices.yearProblem.isEmpty())
        return {};
    return ValueRefusalText({}, QStringLiteral("ปี"), 0, choices.yearProblem, deed);
}

QString DirectPayEntryRefusal(const DirectPayChoices &choices, const QString &deed)
{
    if (choices.entryProblem.isEmpty())
        return {};
    return ValueRefusalText({}, choices.entryBox, 0, choices.entryProblem, deed);
}

QString EntryCode(const QString &entry)
{
    const qsizetype hash = entry.indexOf(QLatin1Char('#'));
    return (hash < 0 ? entry : entry.left(hash)).trimmed();
}

QString EntryName(const QString &entry)
{
    const qsizetype hash = entry.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : entry.mid(hash + 1);
}

QString DatedUnitFileName(const QString &prefix, TDateTime today, const QString &payingUnit)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return prefix + IntToStrZero((year - 2500) % 100, 2) + IntToStrZero(month, 2)
           + FileNameSafeCode(EntryCode(payingUnit));
}
