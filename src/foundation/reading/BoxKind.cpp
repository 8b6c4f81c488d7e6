/*
 * Reads what was typed into a box according to the box's kind and gives back one TypedValue: a
 * problem in Thai words, a blank, or the value with its normalised text. ReadTypedText is the
 * entry and picks the reader. Amounts, counts, years and months go through ReadBoxAmount and
 * ReadBoxCount; dates and digit codes are parsed here. The small rule builders fill in the one
 * part of a BoxRule that their kind uses. A reader stops at its first problem, so the order of its
 * checks decides which message is shown.
 */
#include "foundation/reading/BoxKind.h"

#include "foundation/reading/AmountText.h"
#include "foundation/reading/CountRules.h"
#include "foundation/ThaiDate.h"
#include "foundation/ValueRefusal.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString quoted(const QString &typed)
{
    return QLatin1Char('"') + typed + QLatin1Char('"');
}

// A blank as an officer types one between a number's groups, or a sheet's
// cell carries it (the blank that does not break a line).
bool isGroupBlank(QChar c)
{
    return c == u' ' || c == u'\u00A0';
}

// The Arabic digits of a run of Arabic or Thai digits; empty when any
// character of it is another.
QString digitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        const int d = DigitValue(c);
        if (d < 0)
            return {};
        digits += QChar(u'0' + d);
    }
    return digits;
}

TypedValue refused(const QString &problem)
{
    TypedValue value;
    value.problem = problem;
    return value;
}

// A refused count keeps the default number and text. An allowed blank passes with the number from
// ReadBoxCount, which is 0, but leaves the text empty, so a blank box is not rewritten as "0".
TypedValue countValue(const QString &typed, const CountRule &rule)
{
    const BoxCount read = ReadBoxCount(typed, rule);
    TypedValue value;
    value.problem = read.problem;
    value.blank = read.blank;
    if (value.taken()) {
        value.number = read.value;
        if (!read.blank)
            value.text = QString::number(read.value);
    }
    return value;
}

TypedValue amountValue(const QString &typed, const AmountRule &rule)
{
    const BoxAmount read = ReadBoxAmount(typed, rule);
    TypedValue value;
    value.problem = read.problem;
    value.blank = read.blank;
    if (value.taken()) {
        value.amount = read.amount;
        // A whole-number rule ignores its decimals here, so the normalised text shows no decimal
        // part.
        if (!read.blank)
            value.text = QString::fromStdString(read.amount.toString(rule.whole ? 0 : rule.decimals));
    }
    return value;
}

// Accepts both forms ThaiMonthName gives, compared exactly. The 0 for an unknown word falls below
// the month range that ReadDateText checks.
int monthOfName(const QString &word)
{
    for (int m = 1; m <= 12; ++m)
        if (word == ThaiMonthName(m, false) || word == ThaiMonthName(m, true))
            return m;
    return 0;
}

// Quotes the text as typed, edges included; an invisible of 0 adds no reason to it.
QString notDateProblem(const QString &typed, char16_t invisible)
{
    return QStringLiteral("%1 ไม่ใช่วันที่ (วัน เดือน ปี พ.ศ. เช่น 26 มกราคม 2568)").arg(quoted(typed))
           + InvisibleCharNote(invisible);
}

char16_t firstInvisible(QStringView text)
{
    for (const QChar c : text)
        if (IsInvisibleChar(c))
            return c.unicode();
    return 0;
}

} // namespace

QString BoxKindName(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Amount: return QStringLiteral("amount");
    case BoxKind::Count: return QStringLiteral("count");
    case BoxKind::Year: return QStringLiteral("year");
    case BoxKind::Month: return QStringLiteral("month");
    case BoxKind::Date: return QStringLiteral("date");
    case BoxKind::Code: return QStringLiteral("code");
    case BoxKind::Text: return QStringLiteral("text");
    }
    return {};
}

// Sets only these four fields; the dash, blank and length settings keep the defaults of CodeRule.
CodeRule DigitCode(const QString &noun, int least, int most, bool blankAllowed)
{
    CodeRule rule;
    rule.noun = noun;
    rule.least = least;
    rule.most = most;
    rule.blankAllowed = blankAllowed;
    return rule;
}

// The most characters a code may be written in, 0 for no limit. With dashes and no stated longest,
// it allows one dash between every two digits: 4 digits give 2 * 4 - 1 = 7, as in "1-2-3-4".
int TypedCodeLength(const CodeRule &rule)
{
    if (rule.most <= 0)
        return 0;
    if (!rule.dashes)
        return rule.most;
    return rule.longest > 0 ? rule.longest : 2 * rule.most - 1;
}

// ReadCodeText counts a run of blanks as one character, so the box needs more room than the
// written length. Doubling keeps 0, no limit, at 0.
int CodeBoxLength(const CodeRule &rule)
{
    const int written = TypedCodeLength(rule);
    return rule.blanks ? 2 * written : written;
}

BoxRule AmountBoxRule(const AmountRule &rule)
{
    BoxRule box;
    box.amount = rule;
    return box;
}

BoxRule CountBoxRule(const CountRule &rule)
{
    BoxRule box;
    box.count = rule;
    return box;
}

BoxRule CodeBoxRule(const CodeRule &rule)
{
    BoxRule box;
    box.code = rule;
    return box;
}

// Matters only to years, months and dates. Amounts, counts and codes take their own blankAllowed
// from the rule nested in the BoxRule.
BoxRule BlankAllowedRule()
{
    BoxRule box;
    box.blankAllowed = true;
    return box;
}

TypedValue ReadDateText(const QString &typed, bool blankAllowed)
{
    const QString trimmed = TrimNumberText(typed);
    if (trimmed.isEmpty()) {
        if (!blankAllowed)
            return refused(QStringLiteral("ยังไม่ได้ระบุวันที่"));
        TypedValue value;
        value.blank = true;
        return value;
    }
    // Parted by plain blanks, "/" or "-": a character nobody sees inside the
    // date makes it no date, as it makes a number none.
    const char16_t invisible = firstInvisible(trimmed);
    if (invisible)
        return refused(notDateProblem(typed, invisible));
    // A run of separators counts as one, so "26 - 1 - 2568" splits into the same three parts as
    // "26/1/2568".
    static const QRegularExpression parts(QStringLiteral("[ /-]+"));
    const QStringList words = trimmed.split(parts, Qt::SkipEmptyParts);
    if (words.size() != 3)
        return refused(notDateProblem(typed, 0));
    const QString dayDigits = digitsOf(words[0]);
    const QString yearDigits = digitsOf(words[2]);
    const QString monthDigits = digitsOf(words[1]);
    // A month without digits is looked up by name. A number too long for toInt gives 0 and is
    // refused by the range below.
    const int month = monthDigits.isEmpty() ? monthOfName(words[1]) : monthDigits.toInt();
    // The year needs four digits, so a short "68" is refused rather than completed. The size
    // limits also turn away padded forms such as "001".
    if (dayDigits.isEmpty() || dayDigits.size() > 2 || yearDigits.size() != 4 || month < 1 || month > 12
        || monthDigits.size() > 2)
        return refused(notDateProblem(typed, 0));
    const int year = yearDigits.toInt();
    const int day = dayDigits.toInt();
    const CountRule years = BuddhistYearRule();
    // Checked before the calendar, so that a year typed in the Christian era is answered with the
    // allowed range instead of as a day that does not exist.
    if (year < years.least || year > years.most)
        return refused(QStringLiteral("ปี %1 ในวันที่ %2 ต้องเป็นปี พ.ศ. %3 ถึง %4")
                           .arg(yearDigits, quoted(typed))
                           .arg(years.least)
                           .arg(years.most));
    // QDate counts in the Christian era. 29 February 2567 becomes 2024, a leap year, and passes;
    // the same day in 2568 becomes 2025 and is refused.
    if (!QDate(year - 543, month, day).isValid())
        return refused(QStringLiteral("วันที่ %1 ไม่มีในปฏิทิน").arg(quoted(typed)));
    TypedValue value;
    value.day = day;
    value.month = month;
    value.year = year;
    // Keeps the separators and the month as they were typed; only Thai digits are changed.
    value.text = ArabicDigits(trimmed);
    return value;
}

// Walks the text once, keeping digits as Arabic ones and letting through only the separators the
// rule allows. Since the edges are trimmed first, each separator must stand between digits, and
// any other character ends the read with a refusal.
TypedValue ReadCodeText(const QString &typed, const CodeRule &rule)
{
    const QString trimmed = TrimNumberText(typed);
    if (trimmed.isEmpty()) {
        if (!rule.blankAllowed)
            return refused(QStringLiteral("ยังไม่ได้ระบุ") + rule.noun);
        TypedValue value;
        value.blank = true;
        return value;
    }
    QString kept;
    int digits = 0;
    // The characters the number is written in, a run of blanks counted as one.
    qsizetype written = trimmed.size();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        const int d = DigitValue(c);
        if (d >= 0) {
            kept += QChar(u'0' + d);
            ++digits;
            continue;
        }
        const bool afterDigit = i > 0 && DigitValue(trimmed[i - 1]) >= 0;
        // Blanks between two groups of digits, as many as were typed.
        if (rule.blanks && isGroupBlank(c) && afterDigit) {
            qsizetype end = i;
            while (end < trimmed.size() && isGroupBlank(trimmed[end]))
                ++end;
            if (end < trimmed.size() && DigitValue(trimmed[end]) >= 0) {
                // In "12   34" the run goes from i = 2 to end = 5, so written falls from 7 to 5.
                written -= end - i - 1;
                // The loop's own ++i then lands on the digit after the run.
                i = end - 1;
                continue;
            }
        }
        // A dash only between digits, one at a time.
        const bool dash = rule.dashes && c == u'-' && afterDigit && i + 1 < trimmed.size()
                          && DigitValue(trimmed[i + 1]) >= 0;
        // Also reached by a blank that the rule does not allow or that is followed by a dash; a
        // no-break blank is then named in the note.
        if (!dash)
            return refused(QStringLiteral("%1 %2 ต้องเป็นตัวเลขเท่านั้น").arg(rule.noun, quoted(typed))
                           + InvisibleCharNote(IsInvisibleChar(c) ? c.unicode() : 0));
        // Blanks are dropped from the kept code in either case, while dashes stay only if the rule
        // keeps them.
        if (rule.keepDashes)
            kept += c;
    }
    // Without an upper limit the count is compared with itself, so only the minimum can fail.
    const int most = rule.most > 0 ? rule.most : digits;
    if (digits < rule.least || digits > most) {
        const QString length = rule.least == rule.most ? QString::number(rule.least)
                               : rule.most > 0         ? QStringLiteral("%1 ถึง %2").arg(rule.least).arg(rule.most)
                                                       : QStringLiteral("อย่างน้อย %1").arg(rule.least);
        // The three texts are filled in with one arg call, so a "%" inside one of them is not
        // taken for a place marker.
        return refused(QStringLiteral("%1 %2 ต้องมี %3 หลัก").arg(rule.noun, quoted(typed), length));
    }
    if (const int longest = TypedCodeLength(rule); longest > 0 && written > longest)
        return refused(QStringLiteral("%1 %2 ยาวเกิน %3 ตัวอักษร").arg(rule.noun, quoted(typed)).arg(longest));
    TypedValue value;
    value.text = kept;
    return value;
}

TypedValue ReadTypedText(BoxKind kind, const BoxRule &rule, const QString &typed)
{
    switch (kind) {
    case BoxKind::Amount: return amountValue(typed, rule.amount);
    case BoxKind::Count: return countValue(typed, rule.count);
    case BoxKind::Year: {
        // The year's range comes from the shared rule; of the box's own rule only blankAllowed is
        // used, and rule.count is ignored. Months work the same way.
        CountRule years = BuddhistYearRule();
        years.blankAllowed = rule.blankAllowed;
        return countValue(typed, years);
    }
    case BoxKind::Month: {
        CountRule months = MonthRule();
        months.blankAllowed = rule.blankAllowed;
        return countValue(typed, months);
    }
    case BoxKind::Date: return ReadDateText(typed, rule.blankAllowed);
    case BoxKind::Code: return ReadCodeText(typed, rule.code);
    case BoxKind::Text: break;
    }
    // Free text is never refused and keeps its edge blanks; trimming only decides whether it
    // counts as blank.
    TypedValue value;
    value.text = typed;
    value.blank = typed.trimmed().isEmpty();
    return value;
}

QString PromptRefusalText(BoxKind kind, const QString &prompt, const QString &problem)
{
    // A prompt asks again: its refusal says what to type, never that nothing
    // could be saved.
    const QString again = kind == BoxKind::Year   ? QStringLiteral("กรุณาพิมพ์ปี พ.ศ. อีกครั้ง")
                          : kind == BoxKind::Date ? QStringLiteral("กรุณาพิมพ์วันที่อีกครั้ง")
                                                  : QStringLiteral("กรุณาพิมพ์อีกครั้ง");
    // Joined with + rather than arg, because the prompt and the problem may themselves contain a
    // "%1".
    return QStringLiteral("ข้อมูลในช่อง \"") + prompt + QStringLiteral("\" ") + problem + QLatin1Char(' ') + again;
}
