#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <optional>

class TConfig;

// The office's own data and rules that the office settings window edits: what
// reports and agency files print about the office, the fund and social-security
// contribution rules, and a few print and conversion options.
struct OfficeSettings
{
    QString company, address, departmentName, departmentCode, province, ministry;
    QString tax10Digit, tax13Digit;
    QString socialCode, bankName, bankNumber, bookNumber, logoFile;
    Currency kbk, ksj, goven;
    bool kbkFlag = false, ksjFlag = false, goven1Flag = false, goven2Flag = false;
    bool print = false, publicId = false, bankId = false, printPay = false;
    QString printFont;
    Currency govenRate, govenLow;
    bool employee = false, backupPay = false, convertUtf8 = false, calcAuto = false;
};

// The values the settings globals hold now.
OfficeSettings OfficeSettingsFromGlobals();

// Sets the globals, then writes every setting in one transaction, in the order
// the office has always written them: System "Company" … "Ministry", Tax
// "10 Digit", "13 Digit", System "Social Code" … "Logo File", the rates, the
// flags, "Print Font", the social-security limits and the last four options.
void WriteOfficeSettings(TConfig &config, const OfficeSettings &values);

