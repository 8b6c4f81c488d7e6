#pragma once

#include "foundation/Currency.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonPay.h"

#include <QString>

#include <optional>

// The fund or social-security contribution of a person: the part at the
// standard rate, the part above it, and the amount deducted (expense column 2).
struct FundParts
{
    Currency part1, part2, total;
    friend bool operator==(const FundParts &, const FundParts &) = default;
};

// Salary × rate / 100 for Rate and, when above 0, ExtraRate, each rounded to two
// decimals; with RoundToBaht each part goes to whole baht, half up when AddHalf,
// else with the satang dropped.  Rate is used as given: callers split a person's
// rate into standard and extra rate themselves.
Currency FundContribution(bool roundToBaht, bool addHalf, Currency salary, Currency rate, Currency extraRate);

// Whether the staff type (the code before "..") pays into the government
// employees' fund (GOVEN): type 2, and type 4 while System/Employee is on.
bool PaysGovenFund(const QString &ptype, const PaySettings &settings);

// The contribution on base at the person's rate savRate by the staff-type rule,
// as the monthly tax amounts and the salary cards count it: the standard rate of
// the type (KBK for type 1, KSJ for 3 and for 4 while Employee is off, GOVEN on a
// base capped at GOVEN RATE otherwise) plus the part of savRate above it, each
// part rounded to whole baht when the type's flag says so (GOVEN half up); any
// other type at savRate plainly.  No lowest amount applies.
Currency StaffTypeContribution(const QString &ptype, Currency savRate, Currency base, const PaySettings &settings);

// The split rule of staff types 1 and 3: the standard part at min(rate, standard),
// the extra part at rate − standard when the rate is above it; with roundToBaht
// each part to whole baht, satang dropped.
FundParts SplitFundParts(Currency base, Currency rate, Currency standardRate, bool roundToBaht);

// The contribution of a person by staff type and settings (P_KBK1, P_KBK2, P_KBK).
FundParts PersonContribution(const PersonPay &person, const PaySettings &settings);

// The salary pay is computed on: SALARY2 when above 0, else SALARY1.
Currency PaidSalary(const PersonPay &person);

// The sum of the income columns 2..11 flagged for the tax reserve: the person's
// regular pay besides salary (A5 of the tax certificate).
Currency FlaggedIncome(const PersonPay &person, const PaySettings &settings);

// The deduction of expense column 0..34: 0 for column 0 (and any column outside
// 0..34), the contribution for 2, the counted amounts for 3..5, else PAY<n>.
Currency ExpenseAmount(const PersonPay &person, const PaySettings &settings, int column);

// Every calculated figure of a person row (the calculated fields of SalTbl).
struct PersonFigures
{
    QString fullName;
    Currency salary;                    // P_SALARY
    FundParts fund;                     // P_KBK1, P_KBK2, P_KBK
    QString kbkCalc;                    // "[750.00 + 500.00]"
    Currency cpk, cps, ckny;            // P_CPK, P_CPS, P_CKNY
    Currency salAdd;                    // P_SALADD, back pay of the working month
    Currency total1, total2, total3;    // incomes, deductions, net
    std::optional<Currency> salAfter;   // net less the first-half salary, when there is one
    Currency disSalary, disPercent, disTransfer;
    QString disText;
    OneBased<Currency, 5> yearTotal;    // P_TA1..P_TA5
    QString taxScript;                  // empty unless reserved for the tax certificate
    QString flags;                      // pay status text
};

PersonFigures CalculatePerson(const PersonPay &person, const PaySettings &settings);
