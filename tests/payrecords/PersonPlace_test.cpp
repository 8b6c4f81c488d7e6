// A person's place on a real database: moving into another list, ordering
// within one, and the search over every person.

#include "payrecords/PersonPlace.h"
#include "payrecords/PersonScope.h"
#include "payrecords/PersonSearch.h"

#include "foundation/MoneyText.h"
#include "foundation/db/ValueConvert.h"

#include "PayDbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using paytest::money;
using paytest::u;

class PersonPlaceTest : public paytest::PayDbTest
{
protected:
    // The names of a list in its order, each with its number: "ก1 ข2 …".
    QString listOf(const char *d, const char *s, const char *l)
    {
        QStringList names;
        for (const auto &row : conn().fetchAll(u("select NAME, ITEMNUM from TB_SALARY where DCODE = ? and SCODE = ? "
                                                  "and LCODE = ? order by ITEMNUM, ID"),
                                               {u(d), u(s), u(l)}))
            names << db::valueToString(row.at(0)) + db::valueToString(row.at(1), 1);
        return names.join(QLatin1Char(' '));
    }

    // A list of persons named by the letters, numbered 1, 2, 3 … in that order.
    void addList(const char *d, const char *s, const char *l, const QStringList &names)
    {
        int n = 0;
        for (const QString &name : names)
            addPerson(u(d), u(s), u(l), ++n, name);
    }

    // The person list of a scope, on the named person.
    void showList(const char *d, const char *s, const char *l, const QString &name)
    {
        const ScopeStatement scope = PersonScopeStatement(u(d), u(s), u(l));
        db::Dataset &sal = module->SalTbl;
        sal.close();
        sal.setSql(scope.sql);
        sal.setParams(scope.params);
        sal.open();
        ASSERT_TRUE(sal.locate(QStringLiteral("NAME"), name));
    }

    Currency itemNum() { return module->SalTbl.field(QStringLiteral("ITEMNUM")).asCurrency(); }
};

TEST(PersonPlaceValues, HalfAStepBeforeOrAfterTheTarget)
{
    EXPECT_EQ(ReorderValue(money("2"), money("5")), money("5.5"));
    EXPECT_EQ(ReorderValue(money("5"), money("2")), money("1.5"));
    EXPECT_EQ(ReorderValue(money("3"), money("3")), money("2.5"));
    EXPECT_EQ(MoveTargetValue(money("3")), money("2.5"));
    EXPECT_EQ(MoveTargetValue(money("9999")), money("9998.5"));
}

TEST_F(PersonPlaceTest, MoveToAPositionLeavesNoGapBehind)
{
    addList("01", "01", "01", {u("ก"), u("ข"), u("ค"), u("ง"), u("จ")});
    addList("02", "01", "01", {u("ฉ"), u("ช"), u("ซ")});
    showList("02", "01", "01", u("ช"));

    MoveCurrentPerson(*module, {u("01"), u("01"), u("01")}, MoveTargetValue(money("3")), {u("02"), u("01"), u("01")});
    EXPECT_EQ(listOf("01", "01", "01"), u("ก1.0 ข2.0 ช3.0 ค4.0 ง5.0 จ6.0"));
    EXPECT_EQ(listOf("02", "01", "01"), u("ฉ1.0 ซ2.0"));
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(PersonPlaceTest, MoveToTheEndOfTheList)
{
    addList("01", "01", "01", {u("ก"), u("ข"), u("ค")});
    addList("02", "01", "02", {u("ฉ"), u("ช")});
    showList("02", "01", "02", u("ฉ"));
    MoveCurrentPerson(*module, {u("01"), u("01"), u("01")}, MoveTargetValue(money("9999")), {u("02"), u("01"), u("02")});
    EXPECT_EQ(listOf("01", "01", "01"), u("ก1.0 ข2.0 ค3.0 ฉ4.0"));
    EXPECT_EQ(listOf("02", "01", "02"), u("ช1.0"));
}

// The list of all units is no list of its own: nothing of the source is
// renumbered, the moved person's old neighbours keep their numbers.
TEST_F(PersonPlaceTest, MoveFromAllUnitsRenumbersOnlyTheDestination)
{
    addList("01", "01", "01", {u("ก"), u("ข")});
    addList("02", "01", "01", {u("ฉ"), u("ช"), u("ซ")});
    showList("99", "", "01", u("ฉ"));
    MoveCurrentPerson(*module, {u("01"), u("01"), u("01")}, MoveTargetValue(money("1")), {u("99"), u("01"), u("01")});
    EXPECT_EQ(listOf("01", "01", "01"), u("ฉ1.0 ก2.0 ข3.0"));
    EXPECT_EQ(listOf("02", "01", "01"), u("ช2.0 ซ3.0"));
}

TEST_F(PersonPlaceTest, ReorderEndsBetweenTheRightNeighbours)
{
    const struct
    {
        const char *who, *to, *list;
    } cases[] = {
        {"ข", "5", "ก1.0 ค2.0 ง3.0 จ4.0 ข5.0 ฉ6.0"},   // 2 → 5: after the former fifth
        {"จ", "2", "ก1.0 จ2.0 ข3.0 ค4.0 ง5.0 ฉ6.0"},   // 5 → 2: before the former second
        {"ก", "6", "ข1.0 ค2.0 ง3.0 จ4.0 ฉ5.0 ก6.0"},
        {"ค", "0", "ค1.0 ก2.0 ข3.0 ง4.0 จ5.0 ฉ6.0"},   // position 0: the top
    };
    for (const auto &c : cases) {
        conn().execute(u("delete from TB_SALARY"));
        addList("01", "01", "01", {u("ก"), u("ข"), u("ค"), u("ง"), u("จ"), u("ฉ")});
        showList("01", "01", "01", u(c.who));
        ReorderCurrentPerson(*module, ReorderValue(itemNum(), ProgramTextMoney(u(c.to))), {u("01"), u("01"), u("01")});
        EXPECT_EQ(listOf("01", "01", "01"), u(c.list)) << c.who << " to " << c.to;
    }
}

TEST_F(PersonPlaceTest, AFailedRenumberingUndoesTheMove)
{
    addList("01", "01", "01", {u("ก"), u("ข"), u("ค"), u("ง"), u("จ")});
    addList("02", "01", "01", {u("ฉ"), u("ช")});
    showList("02", "01", "01", u("ฉ"));
    // The destination holds six after the move; the sixth number is refused.
    conn().execute(u("create exception E_FULL 'list full'"));
    conn().execute(u("create trigger TR_FULL for TB_SALARY active before update position 0 as begin "
                     "if (new.ITEMNUM = 6 and old.ITEMNUM <> 6) then exception E_FULL; end"));

    EXPECT_THROW(MoveCurrentPerson(*module, {u("01"), u("01"), u("01")}, MoveTargetValue(money("2")),
                                   {u("02"), u("01"), u("01")}),
                 db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(listOf("01", "01", "01"), u("ก1.0 ข2.0 ค3.0 ง4.0 จ5.0"));
    EXPECT_EQ(listOf("02", "01", "01"), u("ฉ1.0 ช2.0"));
    // The person list shows the stored row again, not the post that was undone.
    db::Dataset &sal = module->SalTbl;
    EXPECT_FALSE(sal.isEditing());
    ASSERT_TRUE(sal.locate(QStringLiteral("NAME"), u("ฉ")));
    EXPECT_EQ(sal.field(QStringLiteral("DCODE")).asString(), u("02"));
}

// ---------------------------------------------------------------- search

class PersonSearchTest : public PersonPlaceTest
{
protected:
    void SetUp() override
    {
        PersonPlaceTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')"));
        const char *const people[][4] = {
            {"สมชาย ใจดี", "3100100012349", "1234567890", "0"},
            {"มาลี ศรีสุข", "3010000000001", "9876543210", "1"},
            {"วิชัย สมใจ", "2900000000002", "5550001110", "0"},
            {"สุดา ทองมา", "3200000000003", "", "1"},
            {"อนุชา บุญมี", "1100200030008", "0000000000", "0"},
        };
        for (const auto &p : people)
            conn().execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, NAME, PID, BID, BACKTAX) "
                             "values ('01', '01', '01', ?, ?, ?, ?)"),
                           {u(p[0]), u(p[1]), u(p[2]), std::int64_t(QByteArray(p[3]).toInt())});
    }

    // The column of every row the search finds, in its order.
    QStringList found(int kind, const char *text, bool anywhere, const char *column = "NAME",
                      bool subUnits = false)
    {
        const ScopeStatement s = SearchStatement(kind, u(text), anywhere, subUnits);
        QStringList values;
        db::Dataset &q = module->ZQuery;
        q.close();
        q.setSql(s.sql);
        q.setParams(s.params);
        q.open();
        for (q.first(); !q.eof(); q.next())
            values << q.field(QLatin1String(column)).asString();
        q.close();
        return values;
    }
};

TEST_F(PersonSearchTest, FromTheTextOnwardsInTheOrderOfTheField)
{
    EXPECT_EQ(found(SearchByCitizenId, "31", false, "PID"), (QStringList{u("3100100012349"), u("3200000000003")}));
    EXPECT_EQ(found(SearchByCitizenId, " 31 ", false, "PID"), found(SearchByCitizenId, "31", false, "PID"));
    EXPECT_EQ(found(SearchByBankAccount, "9", false, "BID"), (QStringList{u("9876543210")}));
    // An empty text lists everyone in the order of the kind's field.
    EXPECT_EQ(found(SearchByBankAccount, "", false, "BID"),
              (QStringList{u(""), u("0000000000"), u("1234567890"), u("5550001110"), u("9876543210")}));
    EXPECT_EQ(found(SearchByName, "", false).size(), 5);
}

TEST_F(PersonSearchTest, AnywhereInTheField)
{
    EXPECT_EQ(found(SearchByName, "สม", true), (QStringList{u("วิชัย สมใจ"), u("สมชาย ใจดี")}));
    EXPECT_EQ(found(SearchByCitizenId, "0000", true, "PID"),
              (QStringList{u("2900000000002"), u("3010000000001"), u("3200000000003")}));
    EXPECT_TRUE(found(SearchByName, "ไม่มีใคร", true).isEmpty());
}

// A citizen ID or an account searched for as the officer types it: Thai
// digits, the card's dashes or blanks between the groups find the digits the
// column stores; a text that is no part of an ID finds nobody.
TEST_F(PersonSearchTest, AnIdTypedAsTheCardPrintsItFindsThePerson)
{
    const QStringList one{u("3100100012349")};
    for (const char *typed : {"๓๑๐๐๑๐๐๐๑๒๓๔๙", "3 1001 00012 34 9", "3  1001   00012 34 9", "3-1001-00012-34-9",
                              "๓-๑๐๐๑-๐๐๐๑๒-๓๔-๙"})
        EXPECT_EQ(found(SearchByCitizenId, typed, true, "PID"), one) << typed;
    EXPECT_EQ(found(SearchByCitizenId, "๓๑", false, "PID"), found(SearchByCitizenId, "31", false, "PID"));
    EXPECT_EQ(found(SearchByCitizenId, "๑๐๐ ๒", true, "PID"), (QStringList{u("1100200030008")}));
    EXPECT_TRUE(found(SearchByCitizenId, "สมชาย", true, "PID").isEmpty());
    EXPECT_EQ(found(SearchByBankAccount, "๙๘๗", true, "BID"), (QStringList{u("9876543210")}));
}

TEST_F(PersonSearchTest, ReservedPersonsOnlyByName)
{
    EXPECT_EQ(found(SearchTaxReserved, "", false), (QStringList{u("มาลี ศรีสุข"), u("สุดา ทองมา")}));
    EXPECT_EQ(found(SearchTaxReserved, "สุ", false), (QStringList{u("สุดา ทองมา")}));
    EXPECT_EQ(found(SearchTaxReserved, "ศรี", true), (QStringList{u("มาลี ศรีสุข")}));
}

TEST_F(PersonSearchTest, SubUnitNamesOnlyWhenAsked)
{
    conn().execute(u("insert into TB_SALARY (DCODE, SCODE, NAME) values ('09', '09', 'ไร้สังกัด')"));
    EXPECT_EQ(found(SearchByName, "ไร้", false, "SNAME", true), (QStringList{u("")}));
    EXPECT_EQ(found(SearchByName, "สมชาย", false, "SNAME", true).value(0), u("โรงเรียนบ้านหนองบัว"));
    EXPECT_EQ(found(SearchByName, "สมชาย", false, "SNAME", false).value(0), u("- ไม่แสดงหน่วยย่อย -"));
    // The person's own codes, not the sub-unit's.
    EXPECT_EQ(found(SearchByName, "ไร้", false, "DCODE", true), (QStringList{u("09")}));
}

// A text longer than the column it is compared with is compared as typed
// rather than failing on every key.
TEST_F(PersonSearchTest, TextLongerThanTheField)
{
    EXPECT_EQ(found(SearchByCitizenId, "31001000123490000", false, "PID"), QStringList{u("3200000000003")});
    EXPECT_TRUE(found(SearchByCitizenId, "31001000123490000", true, "PID").isEmpty());
    EXPECT_TRUE(found(SearchByBankAccount, "123456789012345678901234567890", true, "BID").isEmpty());
}

} // namespace
