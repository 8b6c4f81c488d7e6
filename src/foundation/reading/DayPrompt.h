#pragma once

#include <QString>

#include <cstdint>

// The month prompt's mode bits: which of its three boxes it shows.
enum DayPromptMode : int {
    DayPromptDay = 1,
    DayPromptMonth = 2,
    DayPromptYear = 4,
};

struct DayPromptValues
{
    std::uint16_t day = 0;
    std::uint16_t month = 0;
    std::uint16_t year = 0; // Buddhist era
};

// Which box a check found wrong, so the window can put the focus there.
enum class DayPromptBox { None, Day, Year };

struct DayPromptCheck
{
    DayPromptBox box = DayPromptBox::None;
    QString message; // empty when the values are good
    DayPromptValues values;
};

// Checks the boxes the mode shows before the prompt closes: a day is a whole
// number that exists in the month (of the year, when the year is shown too; a
// 29 February needs a leap year then), a year a whole Buddhist-era year
// 2400..2999.  Hidden boxes hold what the program put there and pass as they
// are.  month is 1..12.
DayPromptCheck CheckDayPrompt(int mode, const QString &dayText, int month, const QString &yearText);

// What a cancelled prompt hands back: each box that holds a whole number that
// fits, else the value the caller gave (before).
DayPromptValues CancelledDayPrompt(const QString &dayText, int month, const QString &yearText,
                                   const DayPromptValues &before);
