/*
 * Checks that the settings globals hold the same defaults at program start, after loading an empty
 * configuration table and after a reset, and that stored texts replace them. One table of items
 * drives most of the tests: a row gives the place of a setting in the database, a function reading
 * its global as text, and the texts expected before and after a stored value is loaded. Tests
 * write through config and then call LoadSettings, which carries the values into the globals. Each
 * fixture test has its own database, but the globals belong to the whole process, so the fixture
 * resets them before and after.
 */
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::TempFolder;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class StartupSettingsTest : public ::testing::Test
{
protected:
    // The file must be created before conn can open it, and the table must exist before a test
    // writes a setting. If ASSERT_TRUE fails, SetUp ends there and the test body is not run.
    void SetUp() override
    {
        const QString path = tmp.file(QStringLiteral("settings.fdb"));
        db::Connection::create(path);
        conn.open(path);
        ASSERT_TRUE(TConfig::CreateTable(conn));
        ResetSettingsToDefaults();
    }

    // Keeps values loaded by this test from reaching tests that run later in the same process.
    void TearDown() override { ResetSettingsToDefaults(); }

    // config is constructed from conn, so it has to be declared after it. Destruction runs the
    // other way: config, then the connection, then the folder with the database file.
    TempFolder tmp;
    db::Connection conn;
    TConfig config{conn};
};

// A setting, what a new database gives, and a value stored by an office with what
// the program then reads.
struct Item
{
    // Printed when a comparison fails, to tell the rows apart; the setting itself is found by
    // sector and item.
    const char *name;
    const char *sector;
    const char *item;
    // A function and not a value, because the global has to be read at the moment of the check,
    // after a load or a reset, and not when the table is built.
    std::function<QString()> global;   // the global as text
    const char *byDefault;
    const char *stored;
    // Differs from stored where the load trims, converts or refuses a text: "2.5" reads as 2.50, "
    // ฌาปนกิจ  " loses its outer blanks and "1,500x" gives way to 15000.00.
    const char *read;
};

// These overloads bring flags, whole numbers and amounts to the one text form the table compares.
// Amounts get two decimals, so a rate of 3 must be listed as "3.00".
QString text(bool b) { return b ? u("on") : u("off"); }
QString text(int i) { return QString::number(i); }
QString text(Currency c) { return QString::fromStdString(c.toString(2)); }

// A flag stored as "1" reads as on, while "0" and "true" read as off; RET11 stays off even when
// "1" is stored. An empty caption is accepted as it is for PAY5, unlike the empty amount of GOVEN
// LOW. Thai digits count as digits: "๑๐๐" reads as 100.00.
const Item items[] = {
    {"income 1", "Caption", "REC1", [] { return IncomeColumns[1].Caption; }, "เงินเดือน", "เงินเดือนเต็ม",
     "เงินเดือนเต็ม"},
    {"income 1 reserve", "Caption", "RET1", [] { return text(IncomeColumns[1].TaxReserve); }, "on", "0", "off"},
    {"income 2", "Caption", "REC2", [] { return IncomeColumns[2].Caption; }, "ช่องที่ 2", "ค่าครองชีพ",
     "ค่าครองชีพ"},
    {"income 10 reserve", "Caption", "RET10", [] { return text(IncomeColumns[10].TaxReserve); }, "off", "1", "on"},
    {"income 11", "Caption", "REC11", [] { return IncomeColumns[11].Caption; }, "เงินเดือนครึ่งแรก", "ครึ่งเดือน",
     "ครึ่งเดือน"},
    {"income 11 reserve", "Caption", "RET11", [] { return text(IncomeColumns[11].TaxReserve); }, "off", "1", "off"},
    {"expense 1", "Caption", "PAY1", [] { return ExpenseCaptions[1]; }, "ภาษี", "ภาษีหัก ณ ที่จ่าย",
     "ภาษีหัก ณ ที่จ่าย"},
    {"expense 5", "Caption", "PAY5", [] { return ExpenseCaptions[5]; }, "สงเคราะห์", "", ""},
    {"expense 34", "Caption", "PAY34", [] { return ExpenseCaptions[34]; }, "ช่องที่ 34", "  ฌาปนกิจ  ", "ฌาปนกิจ"},
    {"company", "System", "Company", [] { return CfgCompany; }, "", "สพป.นครปฐม เขต 1", "สพป.นครปฐม เขต 1"},
    {"department", "System", "Department Name", [] { return CfgDepartmentName; }, "สพฐ.", "สอศ.", "สอศ."},
    {"province code", "System", "Province Code", [] { return CfgProvinceCode; }, "00000", "73000", "73000"},
    {"tax 13", "Tax", "13 Digit", [] { return CfgTax13Digit; }, "1234567890123", "0994000123456", "0994000123456"},
    {"bank move", "System", "Bank Move", [] { return CfgBankMove; }, "นางสาวเจ้าหน้าที่  การเงิน", "นายเงิน",
     "นายเงิน"},
    {"KBK", "System", "KBK", [] { return text(CfgKBK); }, "3.00", "2.5", "2.50"},
    // A wage ceiling of 0 would be no ceiling: text that is no amount is the default.
    {"GOVEN RATE", "System", "GOVEN RATE", [] { return text(CfgGovenRate); }, "15000.00", "1,500x", "15000.00"},
    {"CKNY", "System", "CKNY", [] { return text(CfgCKNY); }, "0.00", "๑๐๐", "100.00"},
    // Nor is a ceiling or least contribution stored empty.
    {"GOVEN LOW", "System", "GOVEN LOW", [] { return text(CfgGovenLow); }, "83.00", "", "83.00"},
    {"GOVEN 1 Flag", "System", "GOVEN 1 Flag", [] { return text(CfgGoven1Flag); }, "on", "true", "off"},
    {"Print Pay", "System", "Print Pay", [] { return text(CfgPrintPay); }, "on", "0", "off"},
    {"Print Font", "System", "Print Font", [] { return CfgPrintFont; }, "AngsanaUPC", "TH Sarabun New",
     "TH Sarabun New"},
    {"ConvertUTF8", "System", "ConvertUTF8", [] { return text(CfgConvertUTF8); }, "on", "0", "off"},
    {"Tax Reserv", "System", "Tax Reserv", [] { return text(CfgTaxReserv); }, "0", "4.0", "4"},
    {"Employee", "System", "Employee", [] { return text(CfgEmployee); }, "on", "0", "off"},
    {"HalfMonth", "System", "HalfMonth", [] { return text(CfgHalfMonth); }, "on", "0", "off"},
    {"CalcAuto", "System", "CalcAuto", [] { return text(CfgCalcAuto); }, "off", "1", "on"},
    {"tax rate 3 of row 9", "Tax", "Rate39", [] { return text(CfgTaxRates[9].Rate3); }, "0.00", "35", "35.00"},
    {"tax pay", "Tax", "Pay", [] { return text(CfgTaxPay); }, "10.00", "5", "5.00"},
    {"promotion 0", "Salary", "Rate00", [] { return CfgSalaryRate00; }, "ไม่เลื่อนขั้น", "งดเลื่อน", "งดเลื่อน"},
    {"discount rate", "Discount", "Rate", [] { return text(CfgDiscountRate); }, "30.00", "25", "25.00"},
    {"discount money", "Discount", "Money", [] { return text(CfgDiscountMoney); }, "500.00", "1000", "1000.00"},
    {"discount check", "Discount", "Check", [] { return text(CfgDiscountCheck); }, "1", "0", "0"},
};

// Defined first, so that it runs before any test loads or resets the settings.
TEST(SettingsGlobals, TheProgramStartsWithTheDefaults)
{
    // This is a plain TEST because the fixture's SetUp would reset the globals and hide the values
    // they were initialised with.
    for (const Item &i : items)
        EXPECT_EQ(i.global(), u(i.byDefault)) << i.name;
}

TEST_F(StartupSettingsTest, ANewDatabaseReadsEveryDefault)
{
    LoadSettings(config);
    for (const Item &i : items)
        EXPECT_EQ(i.global(), u(i.byDefault)) << i.name;
    // The one setting the load writes.
    EXPECT_EQ(config.ReadString(u("System"), u("File Version"), QString()), u("1.64"));
}

TEST_F(StartupSettingsTest, StoredValuesOverrideTheDefaults)
{
    for (const Item &i : items)
        config.WriteString(u(i.sector), u(i.item), u(i.stored));
    LoadSettings(config);
    for (const Item &i : items)
        EXPECT_EQ(i.global(), u(i.read)) << i.name;
    // The stored number that is none and the least contribution stored empty
    // are noted for the start to tell.
    const std::vector<UnreadSetting> unread = config.UnreadSettings();
    // Stops the test on a wrong count, before the two entries are indexed. PAY5 is stored empty as
    // well but is not among them, since an empty caption is a valid value.
    ASSERT_EQ(unread.size(), 2u);
    EXPECT_EQ(unread[0].item, u("GOVEN RATE"));
    EXPECT_EQ(unread[0].stored, u("1,500x"));
    // The fallback is reported with a thousands separator, unlike the "15000.00" that text() makes
    // of the same amount.
    EXPECT_EQ(unread[0].used, u("15,000.00"));
    EXPECT_EQ(unread[1].item, u("GOVEN LOW"));
    EXPECT_EQ(unread[1].stored, QString());
    EXPECT_EQ(unread[1].used, u("83.00"));

    // The next database brings its own settings, or the defaults.
    conn.execute(u("delete from TB_CONFIG"));
    // The globals still hold the values of the previous load here, so LoadSettings has to assign
    // the default to an item it does not find; skipping it would carry one office's value over to
    // the next database.
    LoadSettings(config);
    for (const Item &i : items)
        EXPECT_EQ(i.global(), u(i.byDefault)) << i.name;
}

TEST_F(StartupSettingsTest, ResetGivesTheDefaultsTheProgramStartsWith)
{
    for (const Item &i : items)
        config.WriteString(u(i.sector), u(i.item), u(i.stored));
    // Moves the globals away from their defaults first. Without this the loop below would pass
    // even if the reset did nothing.
    LoadSettings(config);
    ResetSettingsToDefaults();
    for (const Item &i : items)
        EXPECT_EQ(i.global(), u(i.byDefault)) << i.name;
}

TEST(SettingsGlobals, ColumnsAreNumberedFromOne)
{
    // Valid indexes run from 1 to size(), not from 0 to size() - 1: ExpenseCaptions accepts 34 and
    // refuses 0, and 12 is one past the last income column.
    EXPECT_EQ(IncomeColumns.size(), 11);
    EXPECT_EQ(ExpenseCaptions.size(), 34);
    EXPECT_NO_THROW((void)ExpenseCaptions[34]);
    EXPECT_THROW((void)ExpenseCaptions[0], std::out_of_range);
    EXPECT_THROW((void)IncomeColumns[12], std::out_of_range);
}

} // namespace

// Every new person takes the standard fund rate: one stored empty is the
// default, told at the start, never a rate of 0 given without a word; a
// stored 0 stays 0.
TEST_F(StartupSettingsTest, AStandardFundRateStoredEmptyIsTheDefaultAndTold)
{
    config.WriteString(u("System"), u("KBK"), QString());
    LoadSettings(config);
    EXPECT_EQ(text(CfgKBK), u("3.00"));
    const std::vector<UnreadSetting> unread = config.UnreadSettings();
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].item, u("KBK"));
    EXPECT_EQ(unread[0].stored, QString());
    EXPECT_EQ(unread[0].used, u("3.00"));

    // Replaces the empty text with a readable 0, which must reach CfgKBK. The fallback therefore
    // has to depend on the stored text and not on the amount being zero.
    config.WriteString(u("System"), u("KBK"), u("0"));
    LoadSettings(config);
    EXPECT_EQ(text(CfgKBK), u("0.00"));
}
