#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <array>

// Settings the whole program reads, filled from the settings table each time a
// database is opened (LoadSettings, StartupSettings.h).  Until then they hold the
// settings' defaults.  A dialog that writes a setting sets its global with it.
// System/"ConvertUTF8" (CfgConvertUTF8) lives beside the conversions in ThaiText.h.

// An array numbered from 1, as the settings number their columns: IncomeColumns[1]
// is the salary column.  An index outside 1..N throws std::out_of_range.
template <typename T, int N>
class OneBased
{
public:
    static constexpr int size() { return N; }
    T &operator[](int n) { return m_items.at(static_cast<std::size_t>(n - 1)); }
    const T &operator[](int n) const { return m_items.at(static_cast<std::size_t>(n - 1)); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::array<T, N> m_items{};
};

struct IncomeColumn
{
    QString Caption;
    // Counts for the tax reserve and becomes a salary-card addition; never set
    // for column 11, the first-half salary.
    bool TaxReserve = false;
};

// Caption/"REC"n and Caption/"RET"n, n = 1..11.
extern OneBased<IncomeColumn, 11> IncomeColumns;
// Caption/"PAY"n, n = 1..34.
extern OneBased<QString, 34> ExpenseCaptions;

// Office data (sector System unless noted).
extern QString CfgCompany;          // Company
extern QString CfgAddress;          // Address
extern QString CfgDepartmentName;   // Department Name, "สพฐ."
extern QString CfgDepartmentCode;   // Department Code
extern QString CfgProvince;         // Province
extern QString CfgProvinceCode;     // Province Code, "00000"
extern QString CfgMinistry;         // Ministry, "ศึกษาธิการ"
extern QString CfgTax10Digit;       // Tax/"10 Digit"
extern QString CfgTax13Digit;       // Tax/"13 Digit"
extern QString CfgSocialCode;       // Social Code
extern QString CfgBankName;         // Bank Name
extern QString CfgBankNumber;       // Bank Number
extern QString CfgBankMove;         // Bank Move
extern QString CfgBookNumber;       // Book Number
extern QString CfgLogoFile;         // Logo File

// Fund and contribution rules.
extern Currency CfgKBK;             // KBK, 3
extern Currency CfgKSJ;             // KSJ, 3
extern Currency CfgCKNY;            // CKNY, amount of one unit of PAY5
extern Currency CfgGOVEN;           // GOVEN, 5
extern Currency CfgCPK;             // CPK, amount of one unit of PAY3
extern Currency CfgCPS;             // CPS, amount of one unit of PAY4
extern bool CfgKBKFlag;             // KBK Flag
extern bool CfgKSJFlag;             // KSJ Flag
extern bool CfgGoven1Flag;          // GOVEN 1 Flag, on
extern bool CfgGoven2Flag;          // GOVEN 2 Flag
extern Currency CfgGovenRate;       // GOVEN RATE, 15000
extern Currency CfgGovenLow;        // GOVEN LOW, 83

// Printing and behaviour.
extern bool CfgPrint;               // Print, on
extern bool CfgPublicID;            // Public ID, on
extern bool CfgBankID;              // Bank ID, on
extern bool CfgPrintPay;            // Print Pay, on: the first slip layout
// System/"Print Font": the font face of printed reports.
extern QString CfgPrintFont;
extern QString CfgPassword;         // Password, in its one-way form
extern int CfgTaxReserv;            // Tax Reserv: the month a tax reserve was posted in
extern bool CfgControlPrinter;      // Control Printer
extern bool CfgEmployee;            // Employee, on
extern bool CfgSchool;              // School
extern bool CfgBackupPay;           // Backup Pay, on
extern bool CfgUseUsername;         // UseUsername
extern bool CfgCalcAuto;            // CalcAuto
extern bool CfgHalfMonth;           // HalfMonth, on

// Tax sector.
struct TaxRateRow
{
    Currency Rate1, Rate2, Rate3;
};
extern bool CfgTaxBond;                     // Tax/Bond, on
extern OneBased<TaxRateRow, 9> CfgTaxRates; // Tax/"Rate1"i, "Rate2"i, "Rate3"i, i = 1..9
extern Currency CfgTaxPay;                  // Tax/Pay, 10

// Salary sector: the promotion captions.
extern QString CfgSalaryRate05;
extern QString CfgSalaryRate10;
extern QString CfgSalaryRate15;
extern QString CfgSalaryRate20;
extern QString CfgSalaryRate00;

// Discount sector: the reduction of deductions.
extern int CfgDiscountMonth;        // Month
extern Currency CfgDiscountRate;    // Rate, 30 (percent of the fixed income that must remain)
extern Currency CfgDiscountMoney;   // Money, 500
extern int CfgDiscountCheck;        // Check, 1
extern Currency CfgDisPoint;        // DisPoint

// The person list of the data module (DatUnt.h).
// The list number a new person gets: the person dataset's row count + 1.
extern int NextItemNum;
// 3 from the insert of a new person until the next refresh of the person list,
// which then lands on the new row; 2 otherwise.
extern int RelocateMode;

// The main window's scope: unit, sub-unit and plan codes ("99" as unit: all
// units).  New rows take them as defaults.
extern QString ScopeDCode;
extern QString ScopeSCode;
extern QString ScopeLCode;
