/*
 * Builds the limits and Thai nouns under which typed whole numbers are read, and reads a year and
 * an eight-digit date with them. Each rule function returns a fresh CountRule by value, so a
 * caller may change its copy. The year box and the date reader both take their range from
 * BuddhistYearRule, so a change there moves both.
 */
#include "foundation/CountRules.h"

#include "foundation/AmountText.h"

#include <algorithm>

CountRule SheetRowRule()
{
    CountRule rule;
    rule.least = 1;
    rule.most = 1048576;
    rule.noun = QStringLiteral("แถว");
    return rule;
}

CountRule BuddhistYearRule()
{
    CountRule rule;
    rule.least = 2400;
    rule.most = 2999;
    rule.noun = QStringLiteral("ปี");
    rule.grouped = false;
    return rule;
}

CountRule DayOfMonthRule()
{
    CountRule rule;
    rule.least = 1;
    rule.most = 31;
    rule.noun = QStringLiteral("วันที่");
    return rule;
}

BoxCount ReadBuddhistYear(const QString &text)
{
    return ReadBoxCount(text, BuddhistYearRule());
}

// Takes exactly eight digits as day, month and Buddhist year. "05022567" gives 5 February 2024
// (2567 - 543), while "30022567" passes the year check but is no real day and gives nothing.
std::optional<QDate> ReadDayMonthYearDigits(const QString &text)
{
    const QStringView digits = TrimNumberView(text);
    if (digits.size() != 8)
        return std::nullopt;
    int values[8] = {};
    for (int i = 0; i < 8; ++i) {
        values[i] = DigitValue(digits[i]);
        if (values[i] < 0)
            return std::nullopt;
    }
    const auto number = [&values](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + values[i];
        return n;
    };
    const CountRule years = BuddhistYearRule();
    const int year = number(4, 4);
    if (year < years.least || year > years.most)
        return std::nullopt;
    const QDate date(year - 543, number(2, 2), number(0, 2));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

CountRule PageRule(int pages)
{
    CountRule rule;
    rule.least = 1;
    // A page count of zero or less still gives the range 1 to 1, so most never falls below least.
    rule.most = std::max(1, pages);
    rule.noun = QStringLiteral("หน้า");
    return rule;
}
