#pragma once

#include "foundation/Currency.h"

#include <QString>

class TPrintControl;
struct ReportRun;
namespace db {
class Dataset;
}

// The cover ("งบหน้า") of the yearly withholding-tax return PND 1k: the number
// of payees, the income paid and the tax withheld over the tax year, printed
// onto the scanned official page or drawn as the special form.

// The totals of every person of the scope (nobody is left out).
struct Pnd1kCoverTotals
{
    int count = 0;
    Currency income; // P_TA1 + P_TA4 + P_TA5
    Currency tax;    // P_TA2
    // Attachment sheets of eight payees each.
    int sheets() const { return (count + 7) / 8; }
};

// The totals pass over persons (any dataset over TB_SALARY with the pay
// calculation), with its progress window "กำลังคำนวณสรุป ภงด.".
Pnd1kCoverTotals Pnd1kCoverTotalsOf(db::Dataset &persons);

// How the cover is printed: onto the page picture "rd1_1.jpg" (ordinary
// form) or "rd1_s1.jpg" (special), or drawn in full as the special form.
enum Pnd1kCoverLayout { Pnd1kOnPicture = 0, Pnd1kDrawn = 1 };

// Code 6, PND 1k, part 0: the Buddhist-era tax year the officer's text read
// as, in Arabic digits; the form is run.reportOption2 (0 ordinary, 1 special)
// for the picture layout.
void PrintPnd1kCover(ReportRun &run, int year, int layout);

// One line of the drawn form's summary table on the current line: boxes over
// columns 2 to 6, the count (when not 0) centred in column 2 and the amounts
// (when not 0) in baht and satang in columns 3-4 and 5-6.
void PrintPnd1kAmountRow(TPrintControl &printer, int count, Currency income, Currency tax);
