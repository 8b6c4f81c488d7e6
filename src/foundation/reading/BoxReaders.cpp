/*
 * Checks typed amounts and counts against the rule of their box and words the refusals in Thai.
 * ReadBoxCount and ReadBoxAmount parse through ReadCountText and ReadAmountText, then test the
 * range, sign and zero; an empty problem means the value may be taken. AmountRuleProblem applies
 * the same tests to an amount that is already a Currency. The wording functions are kept apart
 * from the readers, so that one kind of mistake is described alike wherever they are used.
 */
#include "foundation/reading/BoxReaders.h"

#include "foundation/MoneyText.h"
#include "foundation/reading/AmountText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

QString amountText(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,###,##0.00"), amount);
}

// Ungrouped is for numbers such as years, where 2568 should not appear as 2,568.
QString countText(std::int64_t count, bool grouped = true)
{
    return grouped ? FormatFloat(QStringLiteral("###,###,###,###,##0"), Currency::baht(count)) : QString::number(count);
}

QString quoted(const QString &noun, const QString &shown)
{
    return noun + QStringLiteral(" \"") + shown + QLatin1Char('"');
}

// The words of a count read from shown, or empty when it may be taken.
QString countWords(const CountText &read, const QString &shown, const CountRule &rule)
{
    switch (read.kind) {
    case CountText::Kind::Blank: return rule.blankAllowed ? QString() : QStringLiteral("ยังไม่ได้ระบุ") + rule.noun;
    case CountText::Kind::NotNumber: return NotNumberProblem(shown, read.invisible);
    case CountText::Kind::Fraction: return quoted(rule.noun, shown) + QStringLiteral(" ต้องเป็นจำนวนเต็ม");
    case CountText::Kind::TooLarge: break;
    // A number above the most leaves the switch and shares the closing message with TooLarge. One
    // below the least is answered here, and a least of 0 is worded as "negative" because nothing
    // else lies below it.
    case CountText::Kind::Number:
        if (read.value < rule.least)
            return rule.least == 0 ? rule.noun + QStringLiteral("ติดลบ")
                                   : quoted(rule.noun, shown) + QStringLiteral(" ต้องไม่น้อยกว่า ")
                    + countText(rule.least, rule.grouped);
        if (read.value <= rule.most)
            return {};
        break;
    }
    // A negative number too long to be held has no value to compare, so the written sign decides:
    // "-99999999999" under a least of 0 is called negative, not over the limit.
    if (read.negative && rule.least >= 0)
        return rule.least == 0 ? rule.noun + QStringLiteral("ติดลบ")
                               : quoted(rule.noun, shown) + QStringLiteral(" ต้องไม่น้อยกว่า ")
                + countText(rule.least, rule.grouped);
    return quoted(rule.noun, shown) + QStringLiteral(" เกินกว่าที่รับได้ (ไม่เกิน ") + countText(rule.most, rule.grouped)
        + QLatin1Char(')');
}

// The words with the rule's example after any refusal but a blank.
QString countProblem(const CountText &read, const QString &shown, const CountRule &rule)
{
    const QString words = countWords(read, shown, rule);
    // An empty result means the count is taken, so nothing may be added to it. A missing entry
    // gets no example either, since nothing was written wrongly.
    if (words.isEmpty() || rule.example.isEmpty() || read.kind == CountText::Kind::Blank)
        return words;
    return words + QStringLiteral(" (เช่น ") + rule.example + QLatin1Char(')');
}

} // namespace

// The limit itself is still allowed, on both sides of zero; the test expects a limit that is not
// negative.
bool AmountBeyond(Currency amount, Currency limit)
{
    return amount > limit || amount < -limit;
}

// That is 2,147,483,647 satang, or 21,474,836.47 baht.
Currency PayRowAmountLimit()
{
    // The satang a 32-bit integer counts.
    return Currency::fromRaw(std::int64_t(std::numeric_limits<std::int32_t>::max()) * (Currency::Scale / 100));
}

QString AmountBeyondText(const QString &what, Currency amount, Currency limit)
{
    return what + QLatin1Char(' ') + amountText(amount) + QStringLiteral(" เกินขนาดที่เก็บได้ (ไม่เกิน ")
        + amountText(limit) + QLatin1Char(')');
}

QString AmountNoun(AmountKind kind)
{
    switch (kind) {
    // The plain amount takes the closing return, which also answers for a value outside the enum.
    case AmountKind::Amount: break;
    case AmountKind::Percent: return QStringLiteral("ร้อยละ");
    case AmountKind::Rate: return QStringLiteral("อัตรา");
    case AmountKind::Position: return QStringLiteral("ลำดับที่");
    case AmountKind::Count: return QStringLiteral("จำนวน");
    }
    return QStringLiteral("จำนวนเงิน");
}

QString NegativeAmountProblem(AmountKind kind)
{
    return AmountNoun(kind) + QStringLiteral("ติดลบ");
}

QString FractionProblem(Currency amount, AmountKind kind)
{
    // Every decimal it has: "1.005" rounded to two would name a figure nobody wrote.
    return (kind == AmountKind::Amount ? AmountNoun(AmountKind::Count) : AmountNoun(kind)) + QLatin1Char(' ')
        + FormatFloat(QStringLiteral("###,###,###,###,##0.####"), amount) + QStringLiteral(" ต้องเป็นจำนวนเต็ม");
}

QString NotNumberProblem(const QString &typed, char16_t invisible)
{
    return QLatin1Char('"') + typed + QStringLiteral("\" ไม่ใช่ตัวเลขที่ถูกต้อง") + InvisibleCharNote(invisible);
}

// With no decimals allowed, "more than 0 decimals" would read oddly, so the text asks for a whole
// number instead.
QString DecimalsProblem(AmountKind kind, const QString &typed, int decimals)
{
    return AmountNoun(kind) + QStringLiteral(" \"") + typed
        + (decimals > 0 ? QStringLiteral("\" มีทศนิยมเกิน %1 ตำแหน่ง").arg(decimals)
                        : QStringLiteral("\" ต้องเป็นจำนวนเต็ม"));
}

// Shows the text as typed, because a number too large to be read has no Currency to format.
QString TooLargeProblem(AmountKind kind, const QString &typed, Currency limit)
{
    return AmountNoun(kind) + QLatin1Char(' ') + typed + QStringLiteral(" เกินขนาดที่เก็บได้ (ไม่เกิน ")
        + amountText(limit) + QLatin1Char(')');
}

QString BlankProblem(AmountKind kind)
{
    return QStringLiteral("ยังไม่ได้ระบุ") + AmountNoun(kind);
}

QString ZeroProblem(AmountKind kind)
{
    return AmountNoun(kind) + QStringLiteral("ต้องมากกว่า 0");
}

// Returns the first rule broken, in this order: sign, whole number, limit, zero. So -5.5 under a
// rule refusing both negatives and fractions is reported as negative.
QString AmountRuleProblem(Currency amount, const AmountRule &rule)
{
    if (amount.isNegative() && !rule.negativeAllowed)
        return NegativeAmountProblem(rule.kind);
    if (rule.whole && amount.rounded(0) != amount)
        return FractionProblem(amount, rule.kind);
    if (AmountBeyond(amount, rule.limit))
        return AmountBeyondText(AmountNoun(rule.kind), amount, rule.limit);
    if (amount.isZero() && !rule.zeroAllowed)
        return ZeroProblem(rule.kind);
    return {};
}

BoxCount ReadBoxCount(const QString &typed, const CountRule &rule)
{
    const CountText read = ReadCountText(typed);
    // The refusal quotes the trimmed text, so blanks at the edges do not show inside the quotation
    // marks.
    const QString problem = countProblem(read, TrimNumberText(typed), rule);
    if (!problem.isEmpty())
        return {0, problem, read.kind == CountText::Kind::Blank, read.kind == CountText::Kind::NotNumber};
    // An allowed blank comes back as 0 with blank set; callers must look at blank to tell it from
    // a typed "0".
    return {read.value, {}, read.kind == CountText::Kind::Blank};
}

BoxAmount ReadBoxAmount(const QString &typed, const AmountRule &rule)
{
    if (rule.whole) {
        CountRule count;
        // A whole amount is read as a count, so its range is the smaller of the rule's limit and
        // what ReadCountText can take. Negative amounts get the same bound mirrored.
        count.most = std::min<std::int64_t>(rule.limit.wholeBaht(), std::numeric_limits<std::int32_t>::max());
        count.least = rule.negativeAllowed ? -count.most : 0;
        count.blankAllowed = rule.blankAllowed;
        count.noun = AmountNoun(rule.kind);
        const BoxCount read = ReadBoxCount(typed, count);
        if (!read.problem.isEmpty())
            return {Currency(), read.problem, read.blank, read.notNumber};
        // CountRule is given no ban on zero, so it is tested here. A blank also has the value 0
        // and must not be refused as one.
        if (read.value == 0 && !read.blank && !rule.zeroAllowed)
            return {Currency(), ZeroProblem(rule.kind)};
        return {Currency::baht(read.value), {}, read.blank};
    }
    const AmountText read = ReadAmountText(typed, rule.decimals);
    const QString shown = TrimNumberText(typed);
    switch (read.kind) {
    case AmountText::Kind::Blank:
        if (!rule.blankAllowed)
            return {Currency(), BlankProblem(rule.kind), true};
        // An allowed blank returns before AmountRuleProblem, which would otherwise refuse its zero
        // under a rule that forbids zero.
        return {Currency(), {}, true};
    case AmountText::Kind::NotNumber: return {Currency(), NotNumberProblem(shown, read.invisible), false, true};
    case AmountText::Kind::TooManyDecimals: return {Currency(), DecimalsProblem(rule.kind, shown, rule.decimals)};
    case AmountText::Kind::TooLarge: return {Currency(), TooLargeProblem(rule.kind, shown, rule.limit)};
    case AmountText::Kind::Number: break;
    }
    // Unlike the refusals above, this one carries the amount along with the problem, so callers
    // must check the problem before using the amount.
    return {read.amount, AmountRuleProblem(read.amount, rule)};
}
