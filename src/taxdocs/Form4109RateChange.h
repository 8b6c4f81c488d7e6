#pragma once

#include "foundation/Currency.h"
#include "taxdocs/Form4109Frame.h"

#include <QString>

#include <vector>

class TDatFrm;
struct PaySettings;
struct ReportRun;

// Form 4109 for the claim of a salary-step promotion: per payable person the
// old rate, the new rate, the difference claimed and, as the remark, the fund
// contribution the difference brings.

// The fund contribution on a difference of pay and its label ("กบข.",
// "กสจ.", "สะสม"); 0 for a fund rate of 0.
struct RateChangeFund
{
    Currency amount;
    QString label;
};
// staffType is the code of PTYPE; rate the person's SAVRATE.  Civil servants
// pay the KBK rate and the rest of their own rate at the KBK rounding;
// permanent and temporary employees the KSJ rate likewise; government
// employees the GOVEN rate on the difference up to the GOVEN RATE ceiling,
// to whole baht, half up, by GOVEN 1 Flag; anybody else his own rate.
RateChangeFund RateChangeFundOf(const QString &staffType, Currency rate, Currency difference,
                                const PaySettings &settings);

struct RateChangeEntry
{
    Form4109Person person;
    QString level;       // PATH1, empty for permanent and temporary employees
    QString claimLevel;  // PATH2 where SALARY2 is above 0
    Currency oldStep;    // OSALARY1
    Currency newStep;    // SALARY1
    Currency oldClaim;   // OSALARY2 where above 0
    Currency newClaim;   // SALARY2 where above 0
    Currency oldRate;    // O: OSALARY2 where above 0, else OSALARY1
    Currency newRate;    // N: SALARY2 where above 0, else SALARY1
    Currency difference; // D = N - O
    RateChangeFund fund;
};

// The entries of the payable persons of data.SalTbl, from its first row on,
// with the progress window "แบบ 4109".
std::vector<RateChangeEntry> RateChangeEntries(TDatFrm &data, const PaySettings &settings);

// Code 11: the month in the heading is that of run.today.
void PrintForm4109RateChange(ReportRun &run);
