#include "foundation/reading/CountRules.h"

#include "foundation/reading/AmountText.h"

#include <algorithm>

namespace {

// A whole number from least to most, told in refusals as noun; grouped says
// whether thousands commas may be typed in it.
CountRule rangeRule(std::int64_t least, std::int64_t most, const QString &noun, bool grouped = true)
{
    CountRule rule;
    rule.least = least;
    rule.most = most;
    rule.noun = noun;
    rule.grouped = grouped;
    return rule;
}

} // namespace

CountRule SheetRowRule()
{
    return rangeRule(1, 1048576, QStringLiteral("แถว"));
}

CountRule BuddhistYearRule()
{
    // "68" or "2025" typed for 2568: the example shows the four digits of
    // the Buddhist era the box wants.
    CountRule rule = rangeRule(2400, 2999, QStringLiteral("ปี"), false);
    rule.example = QStringLiteral("2568");
    return rule;
}

CountRule MonthRule()
{
    return rangeRule(1, 12, QStringLiteral("เดือน"), false);
}

CountRule DayOfMonthRule()
{
    return rangeRule(1, 31, QStringLiteral("วันที่"));
}

BoxCount ReadBuddhistYear(const QString &text)
{
    return ReadBoxCount(text, BuddhistYearRule());
}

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
    return rangeRule(1, std::max(1, pages), QStringLiteral("หน้า"));
}
