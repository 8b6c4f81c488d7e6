/*
 * Forms the amounts, names and citizen IDs that the direct-pay files carry. The amount functions
 * differ in whether satang are always written or only when there are some. The ID functions all
 * rest on FileCitizenId, so files and printed lists agree on which stored IDs are readable.
 */
#include "banking/DirectPayText.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/MoneyText.h"
#include "foundation/StoredCodeCheck.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"

QString SatangText(Currency amount)
{
    return RemoveChar(FormatFloat(QStringLiteral("########0.00"), amount), QLatin1Char('.')).trimmed();
}

namespace {

bool wholeBaht(Currency amount)
{
    // raw counts in parts of 1/Scale baht, so no remainder means no satang; zero and negative
    // whole amounts pass as well.
    return amount.raw() % Currency::Scale == 0;
}

} // namespace

QString DebtAmountText(Currency amount)
{
    QString text = FormatFloat(QStringLiteral("###########0.00"), amount).trimmed();
    if (wholeBaht(amount))
        text = text.left(text.indexOf(QLatin1Char('.')));
    return text;
}

QString LoanAmountText(Currency amount)
{
    return FormatFloat(wholeBaht(amount) ? QStringLiteral("#######0") : QStringLiteral("#########0.00"), amount)
        .trimmed();
}

QString RebuiltName(const QString &fullName)
{
    const QString name = fullName.trimmed();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return name;
    QString rest = name.mid(blank + 1);
    qsizetype start = 0;
    // The trim above leaves a visible character after the first blank, so the loop stops there and
    // the rest is never empty.
    while (start < rest.size() && rest.at(start) == QLatin1Char(' '))
        ++start;
    return name.left(blank) + QLatin1Char(' ') + rest.mid(start);
}

NameParts SplitName(const QString &name)
{
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {QString(), name.trimmed()};
    return {name.left(blank).trimmed(), name.mid(blank + 1).trimmed()};
}

TypedValue FileCitizenId(const QString &pid)
{
    return ReadStoredCode(pid, CitizenIdRule(false));
}

QString PrintedCitizenId(const TypedValue &read, const QString &pid)
{
    return read.taken() ? read.text : pid;
}

StoredCitizenId ReadStoredCitizenId(const QString &pid, const QString &name, const QString &file)
{
    StoredCitizenId id{FileCitizenId(pid), std::nullopt};
    if (!id.read.taken()) {
        // The person is named by the PID as stored, since the reading gave no usable ID.
        const std::vector<UnreadCode> unread{{StoredCodePerson(pid, name), QStringLiteral("PID"), id.read.problem}};
        id.refusal = UnreadCodesRefusal(unread, file);
    }
    return id;
}
