/*
 * Counts a month's days through QDate, taking 543 off the Buddhist year first.
 */
#include "foundation/reading/MonthDays.h"

#include <QDate>

int DaysInMonthBE(int month, int yearBE)
{
    if (month < 1 || month > 12)
        return 0;
    // 2000 (2543) is a leap year.
    return QDate(yearBE > 0 ? yearBE - 543 : 2000, month, 1).daysInMonth();
}
