#pragma once

#include "foundation/BoxKind.h"

#include <QString>

// The numbers the agencies give an office and its persons, each with one rule
// wherever it is typed (a box, a prompt, a grid's cell), stored as a default
// or read back from the database into a file: so that a number one window
// takes, another never refuses, and a file never carries a number no box
// would have taken.  A dash may part the digits as the number is printed on
// its card or letter ("3-1005-00123-45-6", "10-0012345-6"); the files take the
// digits alone, but an account, which the bank writes with its dashes.

// A citizen ID (PID): 13 digits, typed as the card prints it or not.
CodeRule CitizenIdRule(bool blankAllowed = true);

// A person's tax ID of the old kind (TB_SALARY.TID): 10 digits.
CodeRule PersonTaxIdRule(bool blankAllowed = true);

// The office's tax number of 10 or 13 digits.
CodeRule OfficeTaxIdRule(int digits, bool blankAllowed = true);

// The Social Security Office's employer account: 10 digits.
CodeRule EmployerNumberRule(bool blankAllowed = false);

// The Social Security Office's branch of the employer: 1 to 6 digits.
CodeRule SocialSecurityBranchRule(bool blankAllowed = false);

// A bank account as the bank writes it: 10 to 15 digits, the dashes kept,
// within the 20 characters the account column holds.
CodeRule BankAccountRule(bool blankAllowed = true, const QString &noun = QStringLiteral("เลขที่บัญชี"));

// A Thai postcode: 5 digits.
CodeRule PostcodeRule(bool blankAllowed = true);

// The paying unit's code of the Comptroller General's Department: 10 digits.
CodeRule PayingUnitCodeRule(bool blankAllowed = true);

// A province's code of the Comptroller General's Department: 4 digits.
CodeRule ProvinceCodeRule(bool blankAllowed = true);
