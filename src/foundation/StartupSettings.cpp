#include "foundation/StartupSettings.h"

#include "foundation/Internet.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/ThaiText.h"

OneBased<IncomeColumn, 11> IncomeColumns;
OneBased<QString, 34> ExpenseCaptions;

QString CfgCompany;
QString CfgAddress;
QString CfgDepartmentName;
QString CfgDepartmentCode;
QString CfgProvince;
QString CfgProvinceCode;
QString CfgMinistry;
QString CfgTax10Digit;
QString CfgTax13Digit;
QString CfgSocialCode;
QString CfgBankName;
QString CfgBankNumber;
QString CfgBankMove;
QString CfgBookNumber;
QString CfgLogoFile;

Currency CfgKBK;
Currency CfgKSJ;
Currency CfgCKNY;
Currency CfgGOVEN;
Currency CfgCPK;
Currency CfgCPS;
bool CfgKBKFlag = false;
bool CfgKSJFlag = false;
bool CfgGoven1Flag = false;
bool CfgGoven2Flag = false;
Currency CfgGovenRate;
Currency CfgGovenLow;

bool CfgPrint = false;
bool CfgPublicID = false;
bool CfgBankID = false;
bool CfgPrintPay = false;
QString CfgPassword;
int CfgTaxReserv = 0;
bool CfgControlPrinter = false;
bool CfgEmployee = false;
bool CfgSchool = false;
bool CfgBackupPay = false;
bool CfgUseUsername = false;
bool CfgCalcAuto = false;
bool CfgHalfMonth = false;

bool CfgTaxBond = false;
OneBased<TaxRateRow, 9> CfgTaxRates;
Currency CfgTaxPay;

QString CfgSalaryRate05;
QString CfgSalaryRate10;
QString CfgSalaryRate15;
QString CfgSalaryRate20;
QString CfgSalaryRate00;

int CfgDiscountMonth = 0;
Currency CfgDiscountRate;
Currency CfgDiscountMoney;
int CfgDiscountCheck = 0;
Currency CfgDisPoint;

QString ProgramVersion()
{
    return QStringLiteral("1.64");
}

namespace {

// Where the values come from: the settings table, or nothing but the defaults.
// One list of settings then serves both the load and the initial values.
class Source
{
public:
    explicit Source(TConfig *config) : m_config(config) {}

    QString text(const QString &sector, const QString &item, const QString &def)
    {
        return m_config ? m_config->ReadString(sector, item, def) : def;
    }
    // A number an agency gave the office, read as the office settings window
    // reads its box: one an older program kept that the box would refuse is
    // told at the start (TConfig::ReadCode).
    QString code(const QString &sector, const QString &item, const QString &def, const CodeRule &rule)
    {
        return m_config ? m_config->ReadCode(sector, item, def, rule) : def;
    }
    bool flag(const QString &sector, const QString &item, bool def)
    {
        return m_config ? m_config->ReadBool(sector, item, def) : def;
    }
    int integer(const QString &sector, const QString &item, int def)
    {
        return m_config ? m_config->ReadInteger(sector, item, def) : def;
    }
    Currency money(const QString &sector, const QString &item, std::int64_t def)
    {
        return m_config ? m_config->ReadCurrency(sector, item, Currency::baht(def)) : Currency::baht(def);
    }
    // A money setting (a limit whose 0 means none, or the fund's rate): stored
    // empty, it is its default, told.
    Currency limit(const QString &sector, const QString &item, std::int64_t def)
    {
        return m_config ? m_config->ReadLimit(sector, item, Currency::baht(def)) : Currency::baht(def);
    }

    // A database that does not say which program version made it gets this one's.
    void recordFileVersion(const QString &sector, const QString &item)
    {
        if (m_config && m_config->ReadString(sector, item, QString()).isEmpty())
            m_config->WriteString(sector, item, ProgramVersion());
    }

private:
    TConfig *m_config;
};

// "ช่องที่ " + n: the caption of a column the office has not named.
QString columnCaption(int n)
{
    return QStringLiteral("ช่องที่ ") + QString::number(n);
}

QString num(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// The settings in the order they are read.  otherUnits: also the globals that
// other units define (only once those are surely constructed).
void fill(Source &s, bool otherUnits)
{
    const QString Caption = QStringLiteral("Caption");
    const QString System = QStringLiteral("System");
    const QString Tax = QStringLiteral("Tax");
    const QString Salary = QStringLiteral("Salary");
    const QString Discount = QStringLiteral("Discount");

    IncomeColumns[1].Caption = s.text(Caption, QStringLiteral("REC1"), QStringLiteral("เงินเดือน"));
    IncomeColumns[1].TaxReserve = s.flag(Caption, QStringLiteral("RET1"), true);
    for (int n = 2; n <= 10; ++n) {
        IncomeColumns[n].Caption = s.text(Caption, num("REC", n), columnCaption(n));
        IncomeColumns[n].TaxReserve = s.flag(Caption, num("RET", n), false);
    }
    IncomeColumns[11].Caption = s.text(Caption, QStringLiteral("REC11"), QStringLiteral("เงินเดือนครึ่งแรก"));
    IncomeColumns[11].TaxReserve = false;

    const QString namedExpenses[] = {QStringLiteral("ภาษี"), QStringLiteral("กบข./กสจ."), QStringLiteral("ชพค."),
                                     QStringLiteral("ชพส."), QStringLiteral("สงเคราะห์")};
    for (int n = 1; n <= 34; ++n)
        ExpenseCaptions[n] = s.text(Caption, num("PAY", n), n <= 5 ? namedExpenses[n - 1] : columnCaption(n));

    CfgCompany = s.text(System, QStringLiteral("Company"), QString());
    CfgAddress = s.text(System, QStringLiteral("Address"), QString());
    CfgDepartmentName = s.text(System, QStringLiteral("Department Name"), QStringLiteral("สพฐ."));
    CfgDepartmentCode = s.code(System, QStringLiteral("Department Code"), QString(), PayingUnitCodeRule());
    CfgProvince = s.text(System, QStringLiteral("Province"), QString());
    CfgProvinceCode = s.text(System, QStringLiteral("Province Code"), QStringLiteral("00000"));
    CfgMinistry = s.text(System, QStringLiteral("Ministry"), QStringLiteral("ศึกษาธิการ"));
    CfgTax10Digit = s.code(Tax, QStringLiteral("10 Digit"), QStringLiteral("1234567890"), OfficeTaxIdRule(10));
    CfgTax13Digit = s.code(Tax, QStringLiteral("13 Digit"), QStringLiteral("1234567890123"), OfficeTaxIdRule(13));
    CfgSocialCode = s.code(System, QStringLiteral("Social Code"), QStringLiteral("1234567890"), EmployerNumberRule(true));
    CfgBankName = s.text(System, QStringLiteral("Bank Name"), QString());
    CfgBankNumber = s.code(System, QStringLiteral("Bank Number"), QStringLiteral("1234567890"),
                           BankAccountRule(true, QStringLiteral("เลขบัญชีธนาคาร")));
    CfgBankMove = s.text(System, QStringLiteral("Bank Move"), QStringLiteral("นางสาวเจ้าหน้าที่  การเงิน"));
    CfgBookNumber = s.text(System, QStringLiteral("Book Number"), QString());
    CfgLogoFile = s.text(System, QStringLiteral("Logo File"), QString());

    // Every new person takes the standard fund rate: one stored empty is read
    // as the default and told at the start, never given to them as 0 unsaid.
    CfgKBK = s.limit(System, QStringLiteral("KBK"), 3);
    CfgKSJ = s.money(System, QStringLiteral("KSJ"), 3);
    CfgCKNY = s.money(System, QStringLiteral("CKNY"), 0);
    CfgGOVEN = s.money(System, QStringLiteral("GOVEN"), 5);
    CfgCPK = s.money(System, QStringLiteral("CPK"), 0);
    CfgCPS = s.money(System, QStringLiteral("CPS"), 0);
    CfgKBKFlag = s.flag(System, QStringLiteral("KBK Flag"), false);
    CfgKSJFlag = s.flag(System, QStringLiteral("KSJ Flag"), false);
    CfgGoven1Flag = s.flag(System, QStringLiteral("GOVEN 1 Flag"), true);
    CfgGoven2Flag = s.flag(System, QStringLiteral("GOVEN 2 Flag"), false);
    CfgPrint = s.flag(System, QStringLiteral("Print"), true);
    CfgPublicID = s.flag(System, QStringLiteral("Public ID"), true);
    CfgBankID = s.flag(System, QStringLiteral("Bank ID"), true);
    CfgPrintPay = s.flag(System, QStringLiteral("Print Pay"), true);
    const QString printFont = s.text(System, QStringLiteral("Print Font"), QStringLiteral("AngsanaUPC"));
    if (otherUnits)
        CfgPrintFont = printFont;
    CfgPassword = s.text(System, QStringLiteral("Password"), QString());
    CfgTaxReserv = s.integer(System, QStringLiteral("Tax Reserv"), 0);
    // The social-security wage ceiling and least contribution are the two money
    // settings whose 0 means none and changes contributions silently; the
    // standard rates KSJ and GOVEN at 0 only move a contribution from the
    // standard part to the extra one, and the others default to 0 or are shown
    // to the officer before they are used.
    CfgGovenRate = s.limit(System, QStringLiteral("GOVEN RATE"), 15000);
    CfgGovenLow = s.limit(System, QStringLiteral("GOVEN LOW"), 83);
    CfgControlPrinter = s.flag(System, QStringLiteral("Control Printer"), false);
    CfgEmployee = s.flag(System, QStringLiteral("Employee"), true);
    CfgSchool = s.flag(System, QStringLiteral("School"), false);
    CfgBackupPay = s.flag(System, QStringLiteral("Backup Pay"), true);
    CfgUseUsername = s.flag(System, QStringLiteral("UseUsername"), false);
    const bool convertUtf8 = s.flag(System, QStringLiteral("ConvertUTF8"), true);
    if (otherUnits)
        CfgConvertUTF8 = convertUtf8;
    CfgCalcAuto = s.flag(System, QStringLiteral("CalcAuto"), false);
    CfgHalfMonth = s.flag(System, QStringLiteral("HalfMonth"), true);

    CfgTaxBond = s.flag(Tax, QStringLiteral("Bond"), true);
    for (int i = 1; i <= 9; ++i) {
        CfgTaxRates[i].Rate1 = s.money(Tax, num("Rate1", i), 0);
        CfgTaxRates[i].Rate2 = s.money(Tax, num("Rate2", i), 0);
        CfgTaxRates[i].Rate3 = s.money(Tax, num("Rate3", i), 0);
    }
    CfgTaxPay = s.money(Tax, QStringLiteral("Pay"), 10);

    CfgSalaryRate05 = s.text(Salary, QStringLiteral("Rate05"), QStringLiteral("เลื่อน 0.5 ขั้น"));
    CfgSalaryRate10 = s.text(Salary, QStringLiteral("Rate10"), QStringLiteral("เลื่อน 1 ขั้น"));
    CfgSalaryRate15 = s.text(Salary, QStringLiteral("Rate15"), QStringLiteral("เลื่อน 1.5 ขั้น"));
    CfgSalaryRate20 = s.text(Salary, QStringLiteral("Rate20"), QStringLiteral("เลื่อน 2 ขั้น"));
    CfgSalaryRate00 = s.text(Salary, QStringLiteral("Rate00"), QStringLiteral("ไม่เลื่อนขั้น"));

    s.recordFileVersion(System, QStringLiteral("File Version"));

    CfgDiscountMonth = s.integer(Discount, QStringLiteral("Month"), 0);
    CfgDiscountRate = s.money(Discount, QStringLiteral("Rate"), 30);
    CfgDiscountMoney = s.money(Discount, QStringLiteral("Money"), 500);
    CfgDiscountCheck = s.integer(Discount, QStringLiteral("Check"), 1);
    CfgDisPoint = s.money(Discount, QStringLiteral("DisPoint"), 0);
}

// Within this file the globals above are constructed before this runs.
[[maybe_unused]] const bool defaultsApplied = [] {
    Source defaults(nullptr);
    fill(defaults, false);
    return true;
}();

} // namespace

void LoadSettings(TConfig &config)
{
    Source source(&config);
    fill(source, true);
    LoadInternetSettings(config);
}

void ResetSettingsToDefaults()
{
    Source defaults(nullptr);
    fill(defaults, true);
}

void StoreEmployerNumber(TConfig &config, const QString &account)
{
    config.WriteString(QStringLiteral("System"), QStringLiteral("Social Code"), account);
    CfgSocialCode = account;
}

void StoreCompany(TConfig &config, const QString &company)
{
    config.WriteString(QStringLiteral("System"), QStringLiteral("Company"), company);
    CfgCompany = company;
}
