// The person edits behind the main window's commands, on a real database: the
// check digits and the ID list, the first-half salary, one fund rate for all,
// deleting a list of persons and the web-slip log-ins.

#include "payrecords/IdCheck.h"
#include "payrecords/PersonEdits.h"
#include "foundation/ConvertError.h"
#include "payrecords/SlipLogins.h"

#include "foundation/db/ValueConvert.h"

#include "PayDbTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using paytest::money;
using paytest::u;

class PersonRecordsTest : public paytest::PayDbTest
{
protected:
    // A person stored straight into the table; returns its ID.
    std::int64_t insert(const QString &columns, const db::Params &values)
    {
        QString marks;
        for (std::size_t i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        return std::get<std::int64_t>(conn().scalar(
            QStringLiteral("insert into TB_SALARY (%1) values (%2) returning ID").arg(columns, marks), values));
    }

    std::int64_t person(const char *name, const char *pid, const char *bid)
    {
        return insert(u("DCODE, SCODE, LCODE, NAME, PID, BID"),
                      {u("01"), u("01"), u("01"), u(name), u(pid), u(bid)});
    }

    Currency rate(std::int64_t id)
    {
        return db::valueToCurrency(conn().scalar(u("select SAVRATE from TB_SALARY where ID = ?"), {id}));
    }

    QString column(std::int64_t id, const char *name)
    {
        return db::valueToString(
            conn().scalar(QStringLiteral("select %1 from TB_SALARY where ID = ?").arg(QLatin1String(name)), {id}));
    }
};

// ---------------------------------------------------------------- check digits

TEST(CheckIdDigit, CitizenIdsAndTenDigitAccounts)
{
    const struct
    {
        const char *text;
        bool passes;
    } cases[] = {
        {"1-2345-67890-12-1", true},   // weighted sum 352, divisible by 11: check digit 1
        {"1234567890121", true},
        {"1234567890122", false},
        {"3100100012349", true},
        {"3100100012340", false},
        {"1234567890", true},          // ten digits, check digit 0
        {"1234567891", false},
        {"0000000000", true},
        {"01234567890", true},         // eleven characters: the last ten count
        {"991234567890", true},        // twelve characters: the last ten count
        {"01234567891", false},
        {"123456789", false},          // nine digits
        {"12345678901234", false},     // fourteen
        {"", false},
        {"123456789O", true},          // a letter counts 0, here just what the check digit asks
        {"A234567890121", false},      // the weight of the letter is lost
        {"๓๑๐๐๑๐๐๐๑๒๓๔๙", true},      // Thai digits are the digits they show
        {"๓๑๐๐๑๐๐๐๑๒๓๔๐", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckIdDigit(u(c.text)), c.passes) << c.text;
}

TEST_F(PersonRecordsTest, IdListReadsAsBuiltLineByLine)
{
    person("ก", "3100100012349", "1234567890");
    person("ข", "3100100012340", "9876543210");   // a citizen ID that fails
    person("ค", "1100200030008", "5550001110");
    person("ง", "1100200030008", "");             // the same ID as ค, no account
    person("จ", "5500600070006", "");

    QStringList titles;
    int steps = 0;
    const BatchProgress progress{[&titles](const QString &t) { titles << t; }, {}, [&steps] { ++steps; }};
    const QStringList lines = IdCheckLines(conn(), progress);

    EXPECT_EQ(lines, (QStringList{
                         u("5|30|20|15|20|15"),
                         u("ชื่อ - นามสกุล|เลขประชาชน|ผลการคำนวณ|เลขบัญชีธนาคาร|ผลการคำนวณ"),
                         u("ง|1100200030008|ถูกต้อง||ไม่ถูกต้อง"),
                         u("ข|3100100012340|ไม่ถูกต้อง|9876543210|ถูกต้อง"),
                         u("จ|5500600070006|ถูกต้อง||ไม่ถูกต้อง"),
                         u("ตรวจการซ้ำกันของเลขประชาชน"),
                         u("ง|1100200030008||ซ้ำกับ ค"),
                         u("ตรวจการซ้ำกันของเลขบัญชีธนาคาร"),
                         // Empty accounts are equal, so they pair up.
                         u("จ|5500600070006|| ซ้ำกับ ง"),
                     }));
    EXPECT_EQ(titles, (QStringList{u("ตรวจสอบเลขประชาชน"), u("ตรวจการซ้ำกัน"), u("ตรวจเลขธนาคาร")}));
    EXPECT_EQ(steps, 15);
}

TEST_F(PersonRecordsTest, IdListSaysWhenNothingIsDuplicated)
{
    person("ก", "3100100012349", "1234567890");
    person("ข", "1100200030008", "9876543210");
    const QStringList lines = IdCheckLines(conn());
    EXPECT_EQ(lines.mid(2), (QStringList{u("ตรวจการซ้ำกันของเลขประชาชน"), u("ไม่มีเลขประชาชนซ้ำกัน"),
                                         u("ตรวจการซ้ำกันของเลขบัญชีธนาคาร"), u("ไม่มีเลขบัญชีธนาคารซ้ำกัน")}));
}

// ---------------------------------------------------------------- pay edits

TEST(FirstHalfSalary, TheFirstHalfTakesTheOddSatang)
{
    const struct
    {
        const char *net, *half;
    } cases[] = {
        {"10000.05", "5000.03"}, {"10000", "5000"}, {"25680", "12840"}, {"0.01", "0.01"},
        {"0", "0"},             {"333.33", "166.67"}, {"12345.6789", "6172.84"},
        // Below a satang the rounded half can be the smaller one: the rest wins.
        {"10.0008", "5.0008"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstHalfSalary(money(c.net)), money(c.half)) << c.net;
}

TEST_F(PersonRecordsTest, FundRateForOneStaffTypeChangesOnlyThoseWithARate)
{
    const auto add = [this](const char *d, const char *type, const char *rate) {
        return insert(u("DCODE, SCODE, LCODE, PTYPE, SAVRATE"), {u(d), u("01"), u("01"), u(type), money(rate)});
    };
    const std::int64_t permanent = add("01", "3..ลูกจ้างประจำ", "5");
    const std::int64_t elsewhere = add("02", "3..ลูกจ้างประจำ", "2");
    const std::int64_t withoutRate = add("01", "3..ลูกจ้างประจำ", "0");
    const std::int64_t civil = add("01", "1..ข้าราชการ", "3");
    const std::int64_t nullRate = insert(u("DCODE, PTYPE"), {u("01"), u("3..ลูกจ้างประจำ")});

    EXPECT_EQ(SetFundRateForAll(conn(), 3, money("4.5")), 2);
    EXPECT_EQ(rate(permanent), money("4.50"));
    EXPECT_EQ(rate(elsewhere), money("4.50"));
    EXPECT_EQ(rate(withoutRate), money("0.00"));
    EXPECT_EQ(rate(civil), money("3.00"));
    EXPECT_TRUE(db::isNull(conn().scalar(u("select SAVRATE from TB_SALARY where ID = ?"), {nullRate})));

    // Every staff type; the civil servant already at 3 is not rewritten.
    const auto versions = [this, civil] {
        return conn().scalar(u("select RDB$RECORD_VERSION from TB_SALARY where ID = ?"), {civil});
    };
    const db::Value civilVersion = versions();
    EXPECT_EQ(SetFundRateForAll(conn(), 0, money("3")), 2);
    EXPECT_EQ(versions(), civilVersion);
    EXPECT_EQ(rate(civil), money("3.00"));
    EXPECT_EQ(rate(permanent), money("3.00"));
    EXPECT_EQ(rate(withoutRate), money("0.00"));
}

// The rate for everyone holds the contribution it makes, as the main window's
// save does, in its core and not only in its window: a rate whose contribution
// on anybody's salary the month's backup could not keep names that person and
// writes nothing; a rate the box itself refuses is refused the same way.
TEST_F(PersonRecordsTest, FundRateForAllHoldsTheContributionItMakes)
{
    const std::int64_t low = insert(u("PID, NAME, PTYPE, SAVRATE, SALARY1"),
                                    {u("1"), u("ก"), u("1..ข้าราชการ"), money("3"), money("1000")});
    const std::int64_t high = insert(u("PID, NAME, PTYPE, SAVRATE, SALARY1"),
                                     {u("3100500123456"), u("สมชาย ใจดี"), u("1..ข้าราชการ"), money("3"), money("30000")});
    const db::Rows before = conn().fetchAll(u("select * from TB_SALARY order by ID"));
    try {
        SetFundRateForAll(conn(), 0, money("100000"));
        ADD_FAILURE() << "written";
    } catch (const ConvertError &e) {
        EXPECT_TRUE(e.message().startsWith(u("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"อัตราสะสม\" "
                                             "เงินสะสมที่คำนวณได้ ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(u("เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ "
                                           "กรุณาแก้ไขแล้วบันทึกอีกครั้ง")))
            << e.message().toStdString();
    }
    for (const char *refused : {"1000000000", "-5"})
        EXPECT_THROW(SetFundRateForAll(conn(), 0, money(refused)), ConvertError) << refused;
    EXPECT_EQ(conn().fetchAll(u("select * from TB_SALARY order by ID")), before);
    EXPECT_EQ(SetFundRateForAll(conn(), 0, money("10")), 2);
    EXPECT_EQ(rate(low), money("10.00"));
    EXPECT_EQ(rate(high), money("10.00"));
}

TEST_F(PersonRecordsTest, DeletingAListIsAllOrNothing)
{
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= 12; ++i) {
        ids.push_back(addPerson(u("01"), u("02"), u("01"), i));
        conn().execute(u("insert into TB_INSURE (SAL_ID, INSURENO) values (?, 'x')"), {ids.back()});
    }
    const std::int64_t other = addPerson(u("01"), u("01"), u("01"), 1);
    // The tenth person's row cannot go.
    conn().execute(u("create exception E_KEEP_PERSON 'person kept'"));
    conn().execute(u("create trigger TR_KEEP_PERSON for TB_SALARY active before delete position 0 as begin "
                     "if (old.ITEMNUM = 10) then exception E_KEEP_PERSON; end"));

    EXPECT_THROW(DeletePersons(*module, ids), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 13);
    EXPECT_EQ(count(u("select count(*) from TB_INSURE")), 12);

    conn().execute(u("drop trigger TR_KEEP_PERSON"));
    DeletePersons(*module, ids);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 1);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where ID = ?"), {other}), 1);
    EXPECT_EQ(count(u("select count(*) from TB_INSURE")), 0);
}

// ---------------------------------------------------------------- web-slip log-ins

TEST(SlipUserName, TheLastSixDigitsOfTheIdAsItReads)
{
    const struct
    {
        const char *pid, *user;
    } cases[] = {
        {"3100100012349", "012349"}, {" 3100100012349 ", "012349"}, {"๓๑๐๐๑๐๐๐๑๒๓๔๙", "012349"},
        {"3-1001-00012-34-9", "012349"}, {"1234567890", ""}, {"310010001234", ""}, {"31001000123X9", ""},
        {"1234567", ""}, {"", ""}, {"\u200B", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SlipUserName(u(c.pid)), u(c.user)) << c.pid;
}

// Each character of each alphabet within 10 % of its share, over many
// passwords: the draws are uniform and independent of the character before.
TEST(MakeSlipPassword, EveryCharacterOfTheAlphabetEquallyOften)
{
    for (const bool digitsOnly : {true, false}) {
        const QString alphabet = digitsOnly ? SlipPasswordDigits() : SlipPasswordCharacters();
        const int passwords = 40000;
        std::map<QChar, int> seen;
        std::map<int, int> steps;
        for (int n = 0; n < passwords; ++n) {
            const QString p = MakeSlipPassword(digitsOnly);
            ASSERT_EQ(p.size(), 6);
            for (int i = 0; i < 6; ++i) {
                ASSERT_TRUE(alphabet.contains(p.at(i))) << p.toStdString();
                ++seen[p.at(i)];
                if (i > 0)
                    ++steps[static_cast<int>((alphabet.indexOf(p.at(i)) - alphabet.indexOf(p.at(i - 1))
                                              + alphabet.size())
                                             % alphabet.size())];
            }
        }
        const double expected = passwords * 6.0 / alphabet.size();
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(alphabet.size()));
        for (const auto &[c, n] : seen)
            EXPECT_NEAR(n, expected, expected * 0.10) << QString(c).toStdString();
        // A repeat (step 0) and a step back happen as often as any step forward.
        const double expectedStep = passwords * 5.0 / alphabet.size();
        for (const int step : {0, 1, static_cast<int>(alphabet.size()) - 1})
            EXPECT_NEAR(steps[step], expectedStep, expectedStep * 0.10) << step;
    }
}

TEST_F(PersonRecordsTest, LogInsForEveryoneOrOnlyForThoseWithout)
{
    const std::int64_t has = person("ก", "3100100012349", "");
    conn().execute(u("update TB_SALARY set USERNAME = 'keep', PASSWORD = 'abc123' where ID = ?"), {has});
    const std::int64_t without = insert(u("DCODE, NAME, PID"), {u("02"), u("ข"), u("๓๑๐๐๑๐๐๐๒๓๔๕๖")});
    const std::int64_t noPid = insert(u("DCODE, NAME, PID"), {u("03"), u("ค"), u("   ")});
    const std::int64_t nullPid = insert(u("DCODE, NAME"), {u("03"), u("ง")});
    // No citizen ID: no log-in made of its digits.
    const std::int64_t tenDigits = insert(u("DCODE, NAME, PID"), {u("03"), u("จ"), u("1234567890")});

    int steps = 0;
    EXPECT_EQ(MakeLoginsForAll(conn(), true, true, BatchProgress{{}, {}, [&steps] { ++steps; }}), 1);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(column(has, "USERNAME"), u("keep"));
    EXPECT_EQ(column(has, "PASSWORD"), u("abc123"));
    EXPECT_EQ(column(without, "USERNAME"), u("023456"));
    const QString digits = column(without, "PASSWORD");
    EXPECT_EQ(digits.size(), 6);
    for (const QChar c : digits)
        EXPECT_TRUE(c.isDigit());
    for (const std::int64_t id : {noPid, nullPid, tenDigits}) {
        EXPECT_TRUE(column(id, "USERNAME").isEmpty());
        EXPECT_TRUE(column(id, "PASSWORD").isEmpty());
    }

    // Everyone with a citizen ID gets a new one.
    EXPECT_EQ(MakeLoginsForAll(conn(), false, false), 2);
    EXPECT_EQ(column(has, "USERNAME"), u("012349"));
    EXPECT_NE(column(has, "PASSWORD"), u("abc123"));
    EXPECT_EQ(column(has, "PASSWORD").size(), 6);
    EXPECT_TRUE(column(noPid, "PASSWORD").isEmpty());

    ClearLoginsForAll(conn());
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where USERNAME <> '' or PASSWORD <> ''")), 0);
}

TEST_F(PersonRecordsTest, LogInsAreAllOrNothing)
{
    person("ก", "3100100012349", "");
    person("ข", "1100200030008", "");
    person("ค", "5500600070006", "");
    conn().execute(u("create exception E_NO_LOGIN 'no log-in'"));
    conn().execute(u("create trigger TR_NO_LOGIN for TB_SALARY active before update position 0 as begin "
                     "if (new.NAME = 'ค' and new.PASSWORD <> '') then exception E_NO_LOGIN; end"));
    EXPECT_THROW(MakeLoginsForAll(conn(), false, true), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where PASSWORD <> ''")), 0);
}

} // namespace
