/*
 * Turns the prompt's texts into 16-bit values, either strictly on closing or leniently on
 * cancelling. CheckDayPrompt judges the year before the day, because the length of February
 * depends on it, and stops at the first wrong box. Both paths read numbers through wholeNumber.
 */
#include "foundation/reading/DayPrompt.h"

#include "foundation/reading/AmountText.h"
#include "foundation/reading/CountRules.h"
#include "foundation/reading/MonthDays.h"

#include <optional>

namespace {

// A day or a year as every count box reads one: Thai digits are the same
// number, "1.5" and "15 มี.ค." none.
std::optional<int> wholeNumber(const QString &text)
{
    const CountText read = ReadCountText(text);
    if (!read.number())
        return std::nullopt;
    return int(read.value);
}

} // namespace

DayPromptCheck CheckDayPrompt(int mode, const QString &dayText, int month, const QString &yearText)
{
    DayPromptCheck check;
    const bool showDay = mode & DayPromptDay;
    const bool showYear = mode & DayPromptYear;
    check.values.month = static_cast<std::uint16_t>(month);

    const std::optional<int> year = wholeNumber(yearText);
    if (showYear && !ReadBuddhistYear(yearText).problem.isEmpty()) {
        check.box = DayPromptBox::Year;
        check.message = QStringLiteral("ปี พ.ศ. ไม่ถูกต้อง โปรดตรวจสอบ");
        return check;
    }
    // Matters for a hidden year, which skipped the check above: text or a number beyond 16 bits
    // becomes 0 instead of wrapping.
    check.values.year = year && *year > 0 && *year <= 0xFFFF ? static_cast<std::uint16_t>(*year) : 0;

    const std::optional<int> day = wholeNumber(dayText);
    if (showDay) {
        // A shown year has passed its check by now, so *year is set. February allows 29 days in
        // 2567 (2024) and 28 in 2568; a hidden year passes 0 and allows 29.
        const int days = (month >= 1 && month <= 12) ? DaysInMonthBE(month, showYear ? *year : 0) : 31;
        if (!day || *day < 1 || *day > days) {
            check.box = DayPromptBox::Day;
            check.message = QStringLiteral("วันที่ไม่ถูกต้อง โปรดตรวจสอบ");
            return check;
        }
    }
    // A hidden day of 70000 becomes 0 here, where a bare cast would give 4464.
    check.values.day = day && *day > 0 && *day <= 0xFFFF ? static_cast<std::uint16_t>(*day) : 0;
    return check;
}

DayPromptValues CancelledDayPrompt(const QString &dayText, int month, const QString &yearText,
                                   const DayPromptValues &before)
{
    auto fit = [](const std::optional<int> &value, std::uint16_t fallback) {
        // Unlike the check, 0 counts as a fitting value here; only unreadable, negative or
        // oversized input takes the fallback.
        return value && *value >= 0 && *value <= 0xFFFF ? static_cast<std::uint16_t>(*value) : fallback;
    };
    DayPromptValues values;
    values.day = fit(wholeNumber(dayText), before.day);
    values.month = month >= 1 && month <= 12 ? static_cast<std::uint16_t>(month) : before.month;
    values.year = fit(wholeNumber(yearText), before.year);
    return values;
}
