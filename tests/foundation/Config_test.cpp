/*
 * Drives TConfig against a fresh database, where each setting is a TB_CONFIG row of SECTOR, ITEMS
 * and VALS. Rows go in through the Write methods or through putRaw, which goes around TConfig so
 * that texts it would not write itself can be read back. A numeric read gives the stored value, or
 * the caller's default when the row is absent or its text is no such number; in the second case
 * the setting is also noted in a list the config object keeps. That list outlives the read, so the
 * table-driven tests clear it between cases.
 */
#include "foundation/Config.h"
#include "foundation/db/Connection.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = tmp.file(QStringLiteral("config.fdb"));
        db::Connection::create(path);
        conn.open(path);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // table.
        ASSERT_TRUE(TConfig::CreateTable(conn));
    }

    // Stores a row as another tool might have written it.
    void putRaw(const char *sector, const char *item, const db::Value &value)
    {
        // Inserts without looking for an existing row, so two calls with the same names leave two
        // rows. DuplicateRowsAreAllUpdated depends on that, and so on the table having no unique
        // key over SECTOR and ITEMS. An empty db::Value stores NULL.
        conn.execute(QStringLiteral("INSERT INTO TB_CONFIG (SECTOR, ITEMS, VALS) VALUES (?, ?, ?)"),
                     {u(sector), u(item), value});
    }

    // Counts the rows of one setting; 1 after repeated writes shows that a write updates the row
    // instead of adding another.
    std::int64_t rows(const char *sector, const char *item)
    {
        return std::get<std::int64_t>(conn.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TB_CONFIG WHERE SECTOR = ? AND ITEMS = ?"), {u(sector), u(item)}));
    }

    // Keep this order: members are destroyed from last to first, so config goes before the
    // connection it refers to, and the folder goes after the connection to the file in it.
    TempFolder tmp;
    db::Connection conn;
    // Constructed while conn is still closed, because members exist before SetUp opens it.
    TConfig config{conn};
};

// The defaults passed here are not the zero of their type, so a read that returned 0, false or an
// empty text for a missing row would fail.
TEST_F(ConfigTest, MissingRowGivesTheDefault)
{
    EXPECT_EQ(config.ReadString(u("System"), u("Department Name"), u("สพฐ.")), u("สพฐ."));
    EXPECT_EQ(config.status(), TConfig::Missing);
    EXPECT_EQ(config.ReadInteger(u("System"), u("Tax Reserv"), 7), 7);
    EXPECT_TRUE(config.ReadBool(u("System"), u("Print"), true));
    EXPECT_EQ(config.ReadCurrency(u("System"), u("GOVEN RATE"), Currency::baht(15000)), Currency::baht(15000));
}

// A row that exists but holds an empty text, NULL or only blanks counts as Found and reads as
// empty, 0 or false. The defaults all differ from those results, so falling back to one would be
// seen.
TEST_F(ConfigTest, EmptyValueIsNotTheDefault)
{
    putRaw("S", "Text", u(""));
    putRaw("S", "Null", db::Value{});
    putRaw("S", "Blanks", u("   "));
    for (const char *item : {"Text", "Null", "Blanks"}) {
        // QString compares a null and an empty string as equal, so this accepts either.
        EXPECT_EQ(config.ReadString(u("S"), u(item), u("default")), QString()) << item;
        EXPECT_EQ(config.status(), TConfig::Found);
        EXPECT_EQ(config.ReadInteger(u("S"), u(item), 9), 0) << item;
        EXPECT_FALSE(config.ReadBool(u("S"), u(item), true)) << item;
        EXPECT_EQ(config.ReadCurrency(u("S"), u(item), Currency::baht(5)), Currency()) << item;
    }
}

TEST_F(ConfigTest, ValuesReadAsStored)
{
    struct Case
    {
        const char *value;
        const char *text;
        int integer;
        bool boolean;
        // Raw amounts count ten-thousandths: 12.75 is 127500 and 1,234.50 is 12345000.
        Currency money;
    };
    // A number that is none is read as the default (-1 here), never as 0.
    const Case cases[] = {
        {"  ภาษี  ", "ภาษี", -1, false, Currency::baht(-1)},
        {"1", "1", 1, true, Currency::baht(1)},
        {"0", "0", 0, false, Currency()},
        {"true", "true", -1, false, Currency::baht(-1)}, // only "1" is true
        {"12.75", "12.75", -1, false, Currency::fromRaw(127500)},
        {"1,234.50", "1,234.50", -1, false, Currency::fromRaw(12345000)},
        {"abc", "abc", -1, false, Currency::baht(-1)},
        // Money is read as every amount is: no comma dropped, no exponent.
        {"1,23", "1,23", -1, false, Currency::baht(-1)},
        {"1.5e3", "1.5e3", -1, false, Currency::baht(-1)},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A running number as the item name gives each case a row of its own.
        const QString item = QString::number(++n);
        putRaw("Case", item.toUtf8().constData(), u(c.value));
        EXPECT_EQ(config.ReadString(u("Case"), item, u("x")), u(c.text)) << c.value;
        EXPECT_EQ(config.ReadInteger(u("Case"), item, -1), c.integer) << c.value;
        // The default is true, so each expected false must come from the stored text and not from
        // the default.
        EXPECT_EQ(config.ReadBool(u("Case"), item, true), c.boolean) << c.value;
        EXPECT_EQ(config.ReadCurrency(u("Case"), item, Currency::baht(-1)), c.money) << c.value;
    }
}

// A stored text read as an integer and as money: the value, and the default
// used instead (noted, to be told) when the text is no whole number or no amount.
TEST_F(ConfigTest, ANumberThatIsNoneIsReadAsTheDefaultAndNoted)
{
    const std::optional<int> noCount;
    const std::optional<Currency> noAmount;
    // Each text is read first as an integer and then as money, which shows where the two rules
    // part: "2.5" is an amount but no whole number, while "2.00" is both. "3000000000" is a whole
    // number too large for an int, so only the money read takes it.
    const struct
    {
        const char *stored;
        std::optional<int> integer;   // nullopt: the default, noted
        std::optional<Currency> money;
        char16_t invisible;
    } cases[] = {
        {"15000,00", noCount, noAmount, 0},
        {"3,00", noCount, noAmount, 0},
        {"1.005", noCount, Currency::fromRaw(10050), 0},  // three decimals are an amount a setting keeps
        {"1.23456", noCount, noAmount, 0},                // a fifth one is none
        {"1e3", noCount, noAmount, 0},
        {"", 0, Currency(), 0},                           // emptied: 0, as the settings windows write it
        {"๑๕,๐๐๐", 15000, Currency::baht(15000), 0},
        {"\u200b15000\u00a0", 15000, Currency::baht(15000), 0},
        {"\ufeff 15000 \u2009", 15000, Currency::baht(15000), 0},
        {"15\u00a0000", noCount, noAmount, 0x00a0},
        {"2.00", 2, Currency::baht(2), 0},
        {"2.5", noCount, Currency::fromRaw(25000), 0},
        {"-12", -12, Currency::baht(-12), 0},
        {"1,234", 1234, Currency::baht(1234), 0},
        {"1,234.50", noCount, Currency::fromRaw(12345000), 0},
        {"3000000000", noCount, Currency::baht(3000000000LL), 0},
        {"abc", noCount, noAmount, 0},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString stored = u(c.stored);
        SCOPED_TRACE(c.stored);
        const QString item = QString::number(++n);
        putRaw("Case", item.toUtf8().constData(), stored);

        // 7 is the result of no readable case in the table, so it can only be the default.
        EXPECT_EQ(config.ReadInteger(u("Case"), item, 7), c.integer.value_or(7));
        std::vector<UnreadSetting> noted = config.TakeUntoldSettings();
        ASSERT_EQ(noted.size(), c.integer ? 0u : 1u);
        if (!c.integer) {
            EXPECT_EQ(noted[0].sector, u("Case"));
            EXPECT_EQ(noted[0].item, item);
            EXPECT_EQ(noted[0].stored, stored.trimmed());
            EXPECT_EQ(noted[0].used, u("7"));
            EXPECT_EQ(noted[0].invisible, c.invisible);
        }

        EXPECT_EQ(config.ReadCurrency(u("Case"), item, Currency::baht(15000)), c.money.value_or(Currency::baht(15000)));
        // Uses UnreadSettings and not TakeUntoldSettings, because the integer read's note has
        // already been taken and the same text is not told twice. A setting has one entry, which
        // follows the latest read: "2.5" leaves the list here, while "abc" stays and its used
        // value changes from 7 to 15,000.00.
        noted = config.UnreadSettings();
        ASSERT_EQ(noted.size(), c.money ? 0u : 1u) << "read as an amount, the setting leaves the list";
        if (!c.money) {
            EXPECT_EQ(noted[0].used, u("15,000.00"));
            EXPECT_EQ(noted[0].invisible, c.invisible);
            EXPECT_EQ(config.UnreadText(u("Case"), item), stored.trimmed());
        }
        // Without this, the notes of earlier cases would still be in the list and break the counts
        // of the next one.
        config.ForgetUnreadSettings();
    }
}

// A money setting whose 0 means no limit (the wage ceiling) stored empty is its
// default, noted to be told, as a text that is no amount is; a stored 0 is a
// limit set to none and stays 0.
TEST_F(ConfigTest, ALimitStoredEmptyIsItsDefaultAndNoted)
{
    const Currency ceiling = Currency::baht(15000);
    putRaw("S", "Empty", u(""));
    putRaw("S", "Null", db::Value{});
    // A zero-width space among the blanks still counts as empty, and the note's stored text is
    // then empty too.
    putRaw("S", "Blanks", u("  \u200b "));
    putRaw("S", "Zero", u("0"));
    putRaw("S", "Amount", u("๑๒,๐๐๐"));
    putRaw("S", "None", u("15000,00"));
    const struct
    {
        const char *item;
        Currency read;
        bool noted;
        // Null where no note is expected, so it may be looked at only after noted has been tested,
        // as the loop does.
        const char *stored;
    } cases[] = {
        {"Empty", ceiling, true, ""},     {"Null", ceiling, true, ""},
        {"Blanks", ceiling, true, ""},    {"Zero", Currency(), false, nullptr},
        {"Amount", Currency::baht(12000), false, nullptr}, {"None", ceiling, true, "15000,00"},
        {"Missing", ceiling, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // "Missing" has no row: it reads as the ceiling like the empty ones, but there is no
        // stored text to complain of, so nothing is noted.
        EXPECT_EQ(config.ReadLimit(u("S"), u(c.item), ceiling), c.read);
        const std::vector<UnreadSetting> told = config.TakeUntoldSettings();
        ASSERT_EQ(told.size(), c.noted ? 1u : 0u);
        if (c.noted) {
            EXPECT_EQ(told[0].item, u(c.item));
            EXPECT_EQ(told[0].stored, u(c.stored));
            EXPECT_EQ(told[0].used, u("15,000.00"));
        }
        // Any other money setting stored empty is 0, as before.
        if (c.noted && !*c.stored) {
            EXPECT_EQ(config.ReadCurrency(u("S"), u(c.item), ceiling), Currency());
        }
        config.ForgetUnreadSettings();
    }
    // Written by the program, the limit leaves the list and reads as written.
    config.ReadLimit(u("S"), u("Empty"), ceiling);
    // The read just before puts the note back after the loop forgot it; otherwise the empty list
    // below would prove nothing. Zero is written as "0" and not as an empty text, which is why
    // ReadLimit then gives 0 and not the ceiling.
    config.WriteCurrency(u("S"), u("Empty"), Currency());
    EXPECT_TRUE(config.UnreadSettings().empty());
    EXPECT_EQ(config.ReadLimit(u("S"), u("Empty"), ceiling), Currency());
}

// The list a start tells: each setting once, in the order first met, until
// what is stored changes; mended, written or deleted, it leaves the list.
TEST_F(ConfigTest, UnreadSettingsAreToldOnceAndLeaveWhenMended)
{
    putRaw("System", "GOVEN RATE", u("15000,00"));
    putRaw("Discount", "Month", u("5 เดือน"));
    putRaw("System", "KBK", u("3,00"));
    putRaw("System", "KSJ", u("3"));
    // The second round repeats the same reads, yet only three notes may result. KSJ holds a plain
    // "3" and is never noted, though its default is 9.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(config.ReadCurrency(u("System"), u("GOVEN RATE"), Currency::baht(15000)), Currency::baht(15000));
        EXPECT_EQ(config.ReadInteger(u("Discount"), u("Month"), 0), 0);
        EXPECT_EQ(config.ReadCurrency(u("System"), u("KBK"), Currency::baht(3)), Currency::baht(3));
        EXPECT_EQ(config.ReadCurrency(u("System"), u("KSJ"), Currency::baht(9)), Currency::baht(3));
    }
    std::vector<UnreadSetting> told = config.TakeUntoldSettings();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].item, u("GOVEN RATE"));
    EXPECT_EQ(told[1].item, u("Month"));
    EXPECT_EQ(told[1].used, u("0"));
    EXPECT_EQ(told[2].item, u("KBK"));
    EXPECT_EQ(told[2].used, u("3.00"));

    // Read again as it was: nothing more to tell, though still unread.
    config.ReadCurrency(u("System"), u("GOVEN RATE"), Currency::baht(15000));
    // Taking the notes marks them as told but does not remove them: UnreadText still finds the
    // setting.
    EXPECT_TRUE(config.TakeUntoldSettings().empty());
    EXPECT_EQ(config.UnreadText(u("System"), u("GOVEN RATE")), u("15000,00"));
    // Another text that is no number is told again.
    conn.execute(u("update TB_CONFIG set VALS = '15.000,00' where ITEMS = 'GOVEN RATE'"));
    // The row was changed by direct SQL, so only this read can discover the new text and make the
    // setting due to be told again.
    config.ReadCurrency(u("System"), u("GOVEN RATE"), Currency::baht(15000));
    told = config.TakeUntoldSettings();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].stored, u("15.000,00"));

    // Written, deleted, or stored as a number and read: mended.
    config.WriteCurrency(u("System"), u("GOVEN RATE"), Currency::baht(15000));
    config.DeleteItem(u("Discount"), u("Month"));
    conn.execute(u("update TB_CONFIG set VALS = '3.5' where ITEMS = 'KBK'"));
    // Only KBK is left: the write and the delete removed their notes at once, but KBK was changed
    // by SQL and keeps its note until it is read.
    ASSERT_EQ(config.UnreadSettings().size(), 1u) << "a text changed behind the store is seen at the next read";
    EXPECT_EQ(config.ReadCurrency(u("System"), u("KBK"), Currency::baht(3)), Currency::fromRaw(35000));
    EXPECT_TRUE(config.UnreadSettings().empty());
    EXPECT_EQ(config.UnreadText(u("System"), u("KBK")), std::nullopt);
}

// The counts of a sector read whole (the direct-pay items and channels) keep
// the rule of a single read.
TEST_F(ConfigTest, ASectorsCountThatIsNoWholeNumberIsItsDefaultAndNoted)
{
    putRaw("SLJ6", "Count", u("2.5"));
    putRaw("SLJ6", "SubCount", u("๓"));
    putRaw("SLJ6", "DebtCount", u(""));
    // The sector is fetched once, and SectorInteger then looks its items up in this hash. An
    // emptied item gives 0 and an absent one the default, neither noted, so "Count" is the only
    // note.
    const QHash<QString, QString> items = config.ReadSector(u("SLJ6"));
    EXPECT_EQ(config.SectorInteger(u("SLJ6"), items, u("Count"), 0), 0);
    EXPECT_EQ(config.SectorInteger(u("SLJ6"), items, u("SubCount"), 0), 3);
    EXPECT_EQ(config.SectorInteger(u("SLJ6"), items, u("DebtCount"), 7), 0);
    EXPECT_EQ(config.SectorInteger(u("SLJ6"), items, u("Missing"), 7), 7);
    const std::vector<UnreadSetting> told = config.TakeUntoldSettings();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].sector, u("SLJ6"));
    EXPECT_EQ(told[0].item, u("Count"));
    EXPECT_EQ(told[0].stored, u("2.5"));
}

// Writes twice to the same setting and expects one row holding the last value. The booleans are
// read back with the opposite default, so that a write that was lost could not pass.
TEST_F(ConfigTest, WritesRoundTripAndKeepOneRow)
{
    config.WriteString(u("Signal"), u("Name"), u("นางสาวเจ้าหน้าที่  การเงิน"));
    config.WriteString(u("Signal"), u("Name"), u("นายทดสอบ"));
    EXPECT_EQ(rows("Signal", "Name"), 1);
    EXPECT_EQ(config.ReadString(u("Signal"), u("Name"), QString()), u("นายทดสอบ"));

    config.WriteBool(u("System"), u("Print"), true);
    EXPECT_EQ(config.ReadString(u("System"), u("Print"), QString()), u("1"));
    EXPECT_TRUE(config.ReadBool(u("System"), u("Print"), false));
    config.WriteBool(u("System"), u("Print"), false);
    EXPECT_EQ(config.ReadString(u("System"), u("Print"), QString()), u("0"));
    EXPECT_FALSE(config.ReadBool(u("System"), u("Print"), true));
    EXPECT_EQ(rows("System", "Print"), 1);

    config.WriteInteger(u("System"), u("Tax Month"), -12);
    EXPECT_EQ(config.ReadInteger(u("System"), u("Tax Month"), 0), -12);

    const Currency amounts[] = {Currency::baht(15000), Currency::fromRaw(25000), Currency::fromRaw(-12345),
                                Currency(), Currency::fromRaw(1)};
    // Runs parallel to amounts, and the loop bound of 5 must follow both. Money is stored without
    // grouping commas or trailing zeros: raw 25000 becomes "2.5" and raw -12345 becomes "-1.2345".
    const char *texts[] = {"15000", "2.5", "-1.2345", "0", "0.0001"};
    for (int i = 0; i < 5; ++i) {
        config.WriteCurrency(u("System"), u("KBK"), amounts[i]);
        EXPECT_EQ(config.ReadString(u("System"), u("KBK"), QString()), u(texts[i]));
        EXPECT_EQ(config.ReadCurrency(u("System"), u("KBK"), Currency::baht(3)), amounts[i]);
    }
    EXPECT_EQ(rows("System", "KBK"), 1);
}

TEST_F(ConfigTest, SectorsAndItemsAreExactAndQuotesAreData)
{
    // Used as both item name and value, so the quotes must come through intact in either place.
    // The lookups after it show that a name matches only whole and in its exact case.
    const QString tricky = u("O'Brien\"; DROP TABLE TB_CONFIG; --");
    config.WriteString(u("Tax Month"), tricky, tricky);
    EXPECT_EQ(config.ReadString(u("Tax Month"), tricky, QString()), tricky);
    EXPECT_EQ(config.ReadString(u("Tax Month"), u("O'Brien"), u("none")), u("none"));
    EXPECT_EQ(config.ReadString(u("tax month"), tricky, u("none")), u("none"));
    EXPECT_TRUE(conn.tableExists(QStringLiteral("TB_CONFIG")));
}

// With two rows for one setting, a write must reach both; otherwise what is read back would depend
// on which row the query returned first.
TEST_F(ConfigTest, DuplicateRowsAreAllUpdated)
{
    putRaw("System", "Company", u("old 1"));
    putRaw("System", "Company", u("old 2"));
    config.WriteString(u("System"), u("Company"), u("new"));
    EXPECT_EQ(config.ReadString(u("System"), u("Company"), QString()), u("new"));
    EXPECT_EQ(std::get<std::int64_t>(conn.scalar(
                  QStringLiteral("SELECT COUNT(*) FROM TB_CONFIG WHERE VALS = ?"), {u("new")})),
              2);
}

// The same item name in another sector shows that a delete goes by sector and item together.
TEST_F(ConfigTest, DeleteItemBringsTheDefaultBack)
{
    config.WriteString(u("System"), u("Password"), u("x"));
    config.WriteString(u("Web"), u("Password"), u("y"));
    config.DeleteItem(u("System"), u("Password"));
    EXPECT_EQ(config.ReadString(u("System"), u("Password"), u("none")), u("none"));
    EXPECT_EQ(config.ReadString(u("Web"), u("Password"), u("none")), u("y"));
}

TEST_F(ConfigTest, LimitsAndAClosedConnection)
{
    // This Thai letter takes three bytes in UTF-8, so 150 of them are 450 bytes: the limit is 150
    // characters, not bytes.
    const QString longest(150, QChar(0x0E01)); // ก
    config.WriteString(u("S"), u("Long"), longest);
    EXPECT_EQ(config.ReadString(u("S"), u("Long"), QString()), longest);
    EXPECT_THROW(config.WriteString(u("S"), u("Long"), longest + u("x")), db::DbError);
    EXPECT_EQ(config.ReadString(u("S"), u("Long"), QString()), longest) << "a failed write changes nothing";

    // Comes last because the connection stays closed from here on. Reads then give the default
    // with status NotOpen and CreateTable returns false, but a write throws, so that a lost value
    // cannot go unnoticed.
    conn.close();
    EXPECT_FALSE(TConfig::CreateTable(conn));
    EXPECT_EQ(config.ReadString(u("S"), u("Long"), u("default")), u("default"));
    EXPECT_EQ(config.status(), TConfig::NotOpen);
    EXPECT_THROW(config.WriteString(u("S"), u("Long"), u("x")), db::DbError);
}

} // namespace
