#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>

// The fixed-width fields of the bank transfer files.  Every width counts bytes
// of the file's Thai code page, so text goes through Utf8ToAnsi before it is
// measured; the writers of Krung Thai Bank and Bank of Ayudhya files all build
// their records from these rules.
namespace bankfield {

// Z(w): the digits with "0" added on the left up to width; a longer text is
// left whole.
QByteArray Z(const QByteArray &digits, int width);
QByteArray Z(qint64 value, int width);

// T(w): the bytes without blanks and control characters at both ends, then cut
// to width or filled with blanks on the right up to it.
QByteArray T(const QByteArray &text, int width);
// The same for text of the program, converted to the Thai code page first;
// a line break, tab or other control character inside it becomes a blank.
QByteArray T(const QString &text, int width);

// B(x, w): a name field of the Bank of Ayudhya file.  The bank's layout only
// fills it with blanks; it is cut as well, because a longer name would move
// every later field of the 128-byte record.
QByteArray B(const QString &text, int width);

// C3: the code trimmed, with "0" added on the left up to three characters
// (the bank's branch, company and extension codes).
QByteArray C3(const QString &code);

// The amount in satang digits: "###########0.00" without the point, so
// 12,345.67 baht gives "1234567" and 0.50 gives "050".  Only amounts of 0 and
// above go into the files.
QByteArray SatangDigits(Currency amount);
// M(a, w): the satang digits with "0" added on the left up to width.
QByteArray M(Currency amount, int width);
// True when the amount is not negative and its satang digits fit width.
bool Fits(Currency amount, int width);
// True when a control total of width digits still holds total + amount: both
// not negative, and the sum neither beyond Currency's range nor wider than the
// field.
bool TotalFits(Currency total, Currency amount, int width);

// The amount as a record carries it: rounded to the satang, half away from
// zero, as SatangDigits writes it.  A file's control total adds these, so the
// bank finds the header equal to the sum of its records.
Currency WrittenAmount(Currency amount);

// The office's own account as the Krung Thai Bank files carry it: every "-"
// and blank removed, Thai and full-width digits read as ASCII digits; exactly
// ten digits, or an empty text.  Padding or cutting it would debit an account
// nobody checked.
QByteArray OfficeAccountDigits(const QString &typed);
// "<where> "<typed>" ต้องเป็นเลขบัญชี 10 หลัก …": where names the setting or
// the box the account came from.
QString OfficeAccountRefusedText(const QString &where, const QString &typed);
// Where the setting System/Bank Number is kept, for that refusal.
QString BankNumberSettingName();

// The date as "ddmmyy", the year of the Christian era.
QByteArray DayMonthYear(TDateTime date);

// What is wrong with a person's bank account.
enum class AccountProblem { None, Short, NotDigits };
// The account's digits as a file carries them: the stored account read by
// TransferAccountRule (Thai digits as Arabic, the dashes and the blanks of
// older records dropped); an account that is no such number with its dashes
// and blanks removed, for a list to show.
QString AccountDigits(const QString &bid);
// None for an account TransferAccountRule takes; Short for fewer than ten
// characters once dashes and blanks are gone (an empty account too);
// NotDigits for anything else.  Only the exact ten digits reach a file: a
// longer account would be cut and the money would go to somebody else's.
AccountProblem CheckAccount(const QString &bid);
// The problem list's text for it: "| บัญชีธนาคาร:  …" (empty for None).
QString AccountProblemText(AccountProblem problem);

} // namespace bankfield
