#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ReportRun;

// Form 3221, the salary card of the main window's current person: the front
// with every pay order of the career, the back with the monthly amounts of
// each budget year in two-line year blocks.

// The front amounts: whole baht "###,##0", nothing for 0.
QString CardWholeAmount(Currency amount);
// A month on the back: nothing for 0, "1,250" for whole baht, else "1,250.50".
QString CardMonthAmount(Currency amount);

// One year block of the back: the rows of one CYEAR, the first-line row
// (CTYPE 1) and the second-line row, the post number and the year's remark.
struct CardYear
{
    QString year, postNumber, remark;
    bool hasFirst = false, hasSecond = false;
    std::array<Currency, 12> first{}, second{}; // RATE1..RATE12, calendar months
    int rows = 0;
};

// The back laid out: the year blocks of each page, a year's two lines always
// on one page.  blocksPerPage: how many two-line blocks a page holds.
std::vector<std::vector<int>> PlanCardBack(int years, int blocksPerPage);

// Code 205: the card of data.SalTbl's current person from data.C1cTbl (front)
// and data.C2cTbl (back), as the card tab keeps them.
void PrintSalaryCard(ReportRun &run);
