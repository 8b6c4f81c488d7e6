/*
 * Carries the office settings between the Cfg globals, an OfficeSettings value and the stored
 * configuration. The value is a copy, so a caller can change it freely before WriteOfficeSettings
 * puts it into the globals and then the store. A new setting needs its line in the struct, in both
 * copying functions and among the writes, or it is lost on one of these ways.
 */
#include "payrecords/OfficeSettings.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Transaction.h"

// Reads the globals alone, not the store. A field left out here would keep its default and be
// written back as such by the next WriteOfficeSettings.
OfficeSettings OfficeSettingsFromGlobals()
{
    OfficeSettings s;
    s.company = CfgCompany;
    s.address = CfgAddress;
    s.departmentName = CfgDepartmentName;
    s.departmentCode = CfgDepartmentCode;
    s.province = CfgProvince;
    s.ministry = CfgMinistry;
    s.tax10Digit = CfgTax10Digit;
    s.tax13Digit = CfgTax13Digit;
    s.socialCode = CfgSocialCode;
    s.bankName = CfgBankName;
    s.bankNumber = CfgBankNumber;
    s.bookNumber = CfgBookNumber;
    s.logoFile = CfgLogoFile;
    s.kbk = CfgKBK;
    s.ksj = CfgKSJ;
    s.goven = CfgGOVEN;
    s.kbkFlag = CfgKBKFlag;
    s.ksjFlag = CfgKSJFlag;
    s.goven1Flag = CfgGoven1Flag;
    s.goven2Flag = CfgGoven2Flag;
    s.print = CfgPrint;
    s.publicId = CfgPublicID;
    s.bankId = CfgBankID;
    s.printPay = CfgPrintPay;
    s.printFont = CfgPrintFont;
    s.govenRate = CfgGovenRate;
    s.govenLow = CfgGovenLow;
    s.employee = CfgEmployee;
    s.backupPay = CfgBackupPay;
    s.convertUtf8 = CfgConvertUTF8;
    s.calcAuto = CfgCalcAuto;
    return s;
}

namespace {

// The mirror of OfficeSettingsFromGlobals. A field missing here would reach the store while the
// running program went on with the old value.
void setGlobals(const OfficeSettings &s)
{
    CfgCompany = s.company;
    CfgAddress = s.address;
    CfgDepartmentName = s.departmentName;
    CfgDepartmentCode = s.departmentCode;
    CfgProvince = s.province;
    CfgMinistry = s.ministry;
    CfgTax10Digit = s.tax10Digit;
    CfgTax13Digit = s.tax13Digit;
    CfgSocialCode = s.socialCode;
    CfgBankName = s.bankName;
    CfgBankNumber = s.bankNumber;
    CfgBookNumber = s.bookNumber;
    CfgLogoFile = s.logoFile;
    CfgKBK = s.kbk;
    CfgKSJ = s.ksj;
    CfgGOVEN = s.goven;
    CfgKBKFlag = s.kbkFlag;
    CfgKSJFlag = s.ksjFlag;
    CfgGoven1Flag = s.goven1Flag;
    CfgGoven2Flag = s.goven2Flag;
    CfgPrint = s.print;
    CfgPublicID = s.publicId;
    CfgBankID = s.bankId;
    CfgPrintPay = s.printPay;
    CfgPrintFont = s.printFont;
    CfgGovenRate = s.govenRate;
    CfgGovenLow = s.govenLow;
    CfgEmployee = s.employee;
    CfgBackupPay = s.backupPay;
    CfgConvertUTF8 = s.convertUtf8;
    CfgCalcAuto = s.calcAuto;
}

} // namespace

void WriteOfficeSettings(TConfig &config, const OfficeSettings &s)
{
    // The globals are plain memory outside the transaction: they hold the new values from here on,
    // and a rollback does not reach them.
    setGlobals(s);
    const QString System = QStringLiteral("System");
    const QString Tax = QStringLiteral("Tax");
    // The three helpers fix the sector System and choose the write method by the kind of value.
    const auto text = [&config, &System](const char *item, const QString &value) {
        config.WriteString(System, QLatin1String(item), value);
    };
    const auto money = [&config, &System](const char *item, Currency value) {
        config.WriteCurrency(System, QLatin1String(item), value);
    };
    const auto flag = [&config, &System](const char *item, bool value) {
        config.WriteBool(System, QLatin1String(item), value);
    };

    // Begun on the configuration's own connection, so that the writes below stand or fall
    // together.
    db::Transaction transaction(config.connection());
    // The item names are the keys of the stored settings. Spelling one differently would start a
    // new entry and leave the old one with its last value.
    text("Company", s.company);
    text("Address", s.address);
    text("Department Name", s.departmentName);
    text("Department Code", s.departmentCode);
    text("Province", s.province);
    text("Ministry", s.ministry);
    // The two tax numbers live in sector Tax, so they go past the helper.
    config.WriteString(Tax, QStringLiteral("10 Digit"), s.tax10Digit);
    config.WriteString(Tax, QStringLiteral("13 Digit"), s.tax13Digit);
    text("Social Code", s.socialCode);
    text("Bank Name", s.bankName);
    text("Bank Number", s.bankNumber);
    text("Book Number", s.bookNumber);
    text("Logo File", s.logoFile);
    money("KBK", s.kbk);
    money("KSJ", s.ksj);
    money("GOVEN", s.goven);
    flag("KBK Flag", s.kbkFlag);
    flag("KSJ Flag", s.ksjFlag);
    flag("GOVEN 1 Flag", s.goven1Flag);
    flag("GOVEN 2 Flag", s.goven2Flag);
    flag("Print", s.print);
    flag("Public ID", s.publicId);
    flag("Bank ID", s.bankId);
    flag("Print Pay", s.printPay);
    text("Print Font", s.printFont);
    money("GOVEN RATE", s.govenRate);
    money("GOVEN LOW", s.govenLow);
    flag("Employee", s.employee);
    flag("Backup Pay", s.backupPay);
    flag("ConvertUTF8", s.convertUtf8);
    flag("CalcAuto", s.calcAuto);
    transaction.commit();
}

