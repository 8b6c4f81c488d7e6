#pragma once

#include "foundation/reading/BoxKind.h"

#include <QString>

// The numbers the agencies give an office and its persons, each with one rule
// wherever it is typed (a box, a prompt, a grid's cell), stored as a default
// or read back from the database into a file: so that a number one window
// takes, another never refuses, and a file never carries a number no box
// would have taken.  A dash may part the digits as the number is printed on
// its card or letter ("3-1005-00123-45-6", "10-0012345-6"); the files take the
// digits alone, but an account, which the bank writes with its dashes.

// A citizen ID (PID): 13 digits, typed as the card prints it or not: parted
// by dashes ("3-1001-10000-06-1") or by blanks ("3 1001 10000 06 1"), in
// Arabic or Thai digits.
CodeRule CitizenIdRule(bool blankAllowed = true);

// What a search by citizen ID is given: the beginning or a part of an ID,
// typed as a whole one is, read to its Arabic digits as the ID's box reads
// them, so that the search finds the ID as it is stored.
CodeRule CitizenIdPartRule();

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

// A bank account the transfer files credit or debit (Krung Thai Bank's
// POST.TRF and KTB Online file, Bank of Ayudhya's .ATP): 10 digits, the
// dashes kept as the bank writes them ("111-2-33333-4"); the files carry the
// digits alone.
CodeRule TransferAccountRule(const QString &noun = QStringLiteral("เลขบัญชี"), bool blankAllowed = true);

// An account of another bank in the KTB Online list: 10 to 16 digits (the
// Government Savings Bank's go to the bank padded to 16), the dashes kept.
CodeRule OtherBankAccountRule(const QString &noun = QStringLiteral("เลขบัญชี"), bool blankAllowed = true);

// A bank's code in the clearing house (Krung Thai Bank 006): 3 digits.
CodeRule BankCodeRule(const QString &noun = QStringLiteral("รหัสธนาคาร"), bool blankAllowed = true);

// The codes Bank of Ayudhya gives an office for its transfer file (branch,
// company, extension): 1 to 3 digits, written padded to 3.
CodeRule KrungsriCodeRule(const QString &noun, bool blankAllowed = false);

// A code of the Comptroller General's Department's direct pay (an income's,
// a debt's, an expense's): 1 to 5 digits.
CodeRule DirectPayCodeRule(const QString &noun, bool blankAllowed = false);

// A member's number at a savings cooperative: 1 to 10 digits, the column
// COPID holding 10; the cooperative file pads it with zeros.
CodeRule CooperativeMemberRule(const QString &noun = QStringLiteral("เลขสมาชิก"), bool blankAllowed = false);

// A Thai mobile telephone number, which Krung Thai Bank's files carry for its
// notice of a transfer: 10 digits, typed with dashes or not
// ("081-234-5678"), kept without them.
CodeRule MobileNumberRule(bool blankAllowed = true);

// What to type for a number of rule, for a message that asks for one:
// "เลขบัญชีนายจ้าง 10 หลัก (ใส่ขีด - คั่นได้)", "รหัสหนี้ 1 ถึง 5 หลัก".
QString CodeWanted(const CodeRule &rule);

// A number read back from where it was stored (a person's column, a setting)
// into a file, a form or a prompt, as a box of rule reads it: the digits
// (Arabic, dashes as rule keeps them), blankAs when none is stored.  One kept
// from before the rule that reads as no number of it is refused (problem says
// why) and its text is empty: never handed on as another number, padded or
// cut.
TypedValue ReadStoredCode(const QString &stored, const CodeRule &rule, const QString &blankAs = {});
