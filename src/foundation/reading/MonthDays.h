#pragma once

// The days of month (1..12) in a Buddhist-era year, or in any year when none
// is given (yearBE 0): then February has 29, as a 29 February may still be
// meant.  0 for a month outside 1..12.
int DaysInMonthBE(int month, int yearBE = 0);
