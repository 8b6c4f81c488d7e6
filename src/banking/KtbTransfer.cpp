/*
 * Gives each person one status and gathers the counts, the total and the problem list of a
 * transfer run. KtbCalculation::add passes its total so far to KtbStatusOf, so the order of the
 * persons matters: whether one still fits can depend on those added before. The other functions
 * format the results as text.
 */
#include "banking/KtbTransfer.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"

namespace {

// The citizen ID as the problem rows show it: " * ว่าง * " for none, blanks
// added up to 13 characters.
QString idText(const QString &pid)
{
    const QString id = TrimBlanks(pid).isEmpty() ? QStringLiteral(" * ว่าง * ") : pid;
    return id.leftJustified(13, QLatin1Char(' '));
}

} // namespace

// A filter of 123 matches the account 123-4-56789-0, since the dashes are dropped before the
// comparison.
bool KtbFilterMatches(const QString &bid, const QString &filter)
{
    const QString prefix = TrimBlanks(filter);
    return prefix.isEmpty() || bankfield::AccountDigits(bid).startsWith(prefix);
}

// The order of the tests decides which status wins. Reserved comes before the filter, a bad
// account is reported before the amount is looked at, and only positive amounts reach the size
// test.
KtbStatus KtbStatusOf(const TransferPerson &person, const QString &filter, Currency runningTotal)
{
    if (person.reserved)
        return KtbStatus::Reserved;
    if (!KtbFilterMatches(person.bid, filter))
        return KtbStatus::FilteredOut;
    if (bankfield::CheckAccount(person.bid) != bankfield::AccountProblem::None)
        return KtbStatus::BadAccount;
    if (person.net.isNegative())
        return KtbStatus::Negative;
    if (person.net.isZero())
        return KtbStatus::Zero;
    if (!bankfield::Fits(person.net, KtbAmountDigits)
        || !bankfield::Fits(runningTotal + person.net, KtbTotalDigits))
        return KtbStatus::Oversized;
    return KtbStatus::Transfer;
}

KtbCalculation::KtbCalculation(const QString &filter)
    : m_filter(filter)
{
}

// With good accounts, net amounts of 500.00, -20.00 and 0.00 give one transfer and two errors, one
// of them negative.
void KtbCalculation::add(const TransferPerson &person)
{
    const KtbStatus status = KtbStatusOf(person, m_filter, CheckTotal);
    const QString row = idText(person.pid) + QLatin1Char('|') + person.fullName;
    switch (status) {
    case KtbStatus::Reserved:
        ++Reserved;
        return;
    case KtbStatus::FilteredOut:
        return;
    case KtbStatus::Transfer:
        ++TransferCount;
        CheckTotal += person.net;
        return;
    case KtbStatus::BadAccount:
        ProblemList << row + bankfield::AccountProblemText(bankfield::CheckAccount(person.bid));
        break;
    case KtbStatus::Oversized:
        ++Oversized;
        ProblemList << row + QStringLiteral("| จำนวนเงินโอนเกินกว่าที่แฟ้มรองรับได้ ");
        break;
    case KtbStatus::Negative:
        ++Negatives;
        [[fallthrough]];
    case KtbStatus::Zero:
        ProblemList << row + QLatin1Char('|') + FormatFloat(QStringLiteral("###,###,##0.00"), person.net);
        break;
    }
    // Only the listed cases break out of the switch, so Errors grows together with the problem
    // rows.
    ++Errors;
}

QString KtbCountText(int count)
{
    return FormatFloat(QStringLiteral("###,###,##0"), Currency::baht(count));
}

QString KtbTotalText(Currency total)
{
    return FormatFloat(QStringLiteral("###,###,###,##0.00"), total);
}

QString KtbErrorText(int errors, int negatives)
{
    return QString::number(errors) + QStringLiteral(" (ติดลบ ") + QString::number(negatives) + QLatin1Char(')');
}

QString KtbMismatchText(Currency fileSum, Currency checkTotal)
{
    return QStringLiteral("ตรวจสอบยอดรวมไม่ตรงกัน \n") + KtbTotalText(fileSum) + QStringLiteral(" และ ")
        + KtbTotalText(checkTotal) + QStringLiteral("\nไม่สามารถเขียนลงแฟ้มข้อมูลได้ โปรดตรวจสอบยอดเงินใหม่");
}
