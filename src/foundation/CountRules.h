#pragma once

#include "foundation/workbook/SheetAmount.h"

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

// A page of a document of pages pages: 1 to pages.
CountRule PageRule(int pages);
