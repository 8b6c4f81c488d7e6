#pragma once

#include "foundation/reading/BoxReaders.h"

#include <QDate>

#include <optional>

// The whole numbers the windows ask for besides amounts: the rows of a sheet,
// a year and a page.  Each box reads its text once by ReadBoxCount under one
// of these, so that "๑๒", "1.5" or "12 แถว" is told in the same words in
// every window, never taken as 0 or as part of itself.

// A row of a worksheet: 1 to the 1,048,576 rows an Excel sheet holds.
CountRule SheetRowRule();

// A Buddhist-era year, as the month prompt takes one: 2400 to 2999.  A
// Christian year typed by mistake ("2025") is refused, never read as the
// year of another era.
CountRule BuddhistYearRule();

// A day of a month typed alone: 1 to 31 (whether the month has it is the
// date's to say).
CountRule DayOfMonthRule();
// A Buddhist-era year as every box, prompt and file of the program reads one:
// Arabic or Thai digits, blanks and invisible characters at the edges, within
// BuddhistYearRule.  value is the year; problem (empty when taken) says in
// words why the text is no year.  Whatever goes into a file name, a file or a
// form is this value written in Arabic digits, never the text as typed and
// never this year in place of one that was refused.
BoxCount ReadBuddhistYear(const QString &text);

// A date of eight digits, day, month and Buddhist-era year (DDMMYYYY), as the
// agencies' files write a payment date: Arabic or Thai digits, blanks and
// invisible characters at the edges.  The calendar day, or nothing when the
// text is not eight digits, the year is no year of BuddhistYearRule or the
// day does not exist.
std::optional<QDate> ReadDayMonthYearDigits(const QString &text);

// A month's number: 1 to 12.
CountRule MonthRule();

// A page of a document of pages pages: 1 to pages.
CountRule PageRule(int pages);
