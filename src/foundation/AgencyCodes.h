#pragma once

#include "foundation/BoxKind.h"

// The numbers the agencies give an office and its persons, each with one rule
// wherever it is typed or read back from the database: a window's box, a
// prompt, a stored setting, a column going into an agency's file.  A dash
// may part the digits as the number is printed on its card or letter
// ("3-1005-00123-45-6", "10-0012345-6"); the files take the digits alone.

// The Social Security Office's employer account: 10 digits.
CodeRule EmployerNumberRule(bool blankAllowed = false);

// The Social Security Office's branch of the employer: 1 to 6 digits.
CodeRule SocialSecurityBranchRule(bool blankAllowed = false);

// A person's citizen ID (TB_SALARY.PID): 13 digits.
CodeRule CitizenIdRule(bool blankAllowed = true);

// A person's own 10-digit tax number (TB_SALARY.TID): 10 digits.
CodeRule PersonTaxNumberRule(bool blankAllowed = true);
