// The back-pay list on a real database: its calculated fields and totals,
// adding the current person, building it for everybody and emptying it.

#include "CardTestSupport.h"

#include "foundation/Globals.h"
#include "payrecords/BackPay.h"
#include "payrecords/BackPayList.h"

#include <gtest/gtest.h>

using namespace cardtest;

namespace {

// Puts rows straight into TB_SALARY and TB_BACKPAY and checks what the back-pay code makes of
// them. The list's calculated fields and totals are read through the module's datasets, which are
// refreshed after an insert so that they hold the new rows. The builder works on the connection
// instead, and its outcome is read back from the table. Dates are eight-digit texts with a
// Buddhist year: 25670210 is 10 February 2024.
class BackPayListTest : public CardDbTest
{
protected:
    std::int64_t person(const char *pid, const char *ptype, Columns columns)
    {
        // These columns are appended without looking for one already given, so a test passes in
        // columns other than these.
        columns.push_back({"PID", u(pid)});
        columns.push_back({"PTYPE", u(ptype)});
        columns.push_back({"SUR", u("นาย")});
        columns.push_back({"NAME", QStringLiteral("คน %1").arg(QLatin1String(pid))});
        columns.push_back({"POSIT", u("001..นักวิชาการ")});
        columns.push_back({"NOPOSIT", u("12")});
        columns.push_back({"DCODE", u("01")});
        columns.push_back({"SCODE", u("01")});
        return insert("TB_SALARY", columns);
    }

    // The claim is the difference of the two rates over the period. SAL_ID is fixed at 1 and need
    // not match a person, because the tests using this helper look at the list alone.
    std::int64_t entry(const char *pid, const char *oldRate, const char *newRate, const char *start, const char *end)
    {
        return insert("TB_BACKPAY", {{"PID", u(pid)}, {"FULLNAME", u(pid)}, {"O_RATE", money(oldRate)},
                                     {"N_RATE", money(newRate)}, {"ST_DATE", u(start)}, {"ED_DATE", u(end)},
                                     {"C_DATE", u("25670101")}, {"KBKRATE", money("3")}, {"COMMENT", u("1")},
                                     {"FLAGS", std::int64_t{0}}, {"SAL_ID", std::int64_t{1}}});
    }

    // Six whole months, with staff type and level left unset so that neither filter narrows the
    // list. Tests that want a filter change their own copy.
    BackPayConditions everybody()
    {
        BackPayConditions c;
        c.start = day(2566, 10, 1);
        c.end = day(2567, 3, 31);
        c.orderDate = day(2567, 4, 1);
        c.orderNumber = u("12/2567");
        return c;
    }

    // Ordering by ID gives the order in which the rows were inserted.
    QStringList listedPids()
    {
        QStringList pids;
        for (const auto &row : conn().fetchAll(QStringLiteral("select PID from TB_BACKPAY order by ID")))
            pids << db::valueToString(row.at(0));
        return pids;
    }
};

TEST_F(BackPayListTest, CalculatedFieldsOfAnEntry)
{
    // 15 to 30 November is 16 of 30 days, 533.33; December and January give 2,000; 10 of the 29
    // days of February give 344.83. Together that is 2,878.16, and the loose days 16 + 10 make the
    // 26 shown beside the 2 months.
    entry("1", "20000", "21000", "25661115", "25670210");
    entry("2", "20000", "21000", "25670320", "25670310");
    db::Dataset &list = module->BacTbl;
    list.refresh();
    ASSERT_TRUE(list.locate(QStringLiteral("PID"), u("1")));
    EXPECT_EQ(list.field(QStringLiteral("P_ADD")).asCurrency(), money("1000"));
    EXPECT_EQ(list.field(QStringLiteral("P_PRICE")).asCurrency(), money("2878.16"));
    EXPECT_EQ(list.field(QStringLiteral("P_TIME")).asString(), u("2 ด. 26 ว."));
    // 3 % of 2,878.16 is 86.3448, so the expected 86.35 is not the total rounded to the nearest
    // satang. A change in where the rounding happens shows up here.
    EXPECT_EQ(list.field(QStringLiteral("KBK")).asCurrency(), money("86.35"));
    EXPECT_EQ(list.field(QStringLiteral("ST_NAME")).asString(), ThaiDateText(true, day(2566, 11, 15)));
    // A period typed back to front shows nothing owed.
    ASSERT_TRUE(list.locate(QStringLiteral("PID"), u("2")));
    EXPECT_TRUE(list.field(QStringLiteral("P_PRICE")).asCurrency().isZero());
    EXPECT_TRUE(list.field(QStringLiteral("P_TIME")).asString().isEmpty());
}

TEST_F(BackPayListTest, TotalsCountRowsAndPersons)
{
    BackPayTotals empty = BackPayTotalsOf(module->BacTbl);
    EXPECT_EQ(empty.countText(), u("0/0"));
    EXPECT_TRUE(empty.price.isZero());

    // Three whole months at 1,000, 1,000 and 500 give 2,500, and 3 % of that is 75. Citizen ID 1
    // appears twice, hence three rows but two persons.
    entry("1", "20000", "21000", "25670601", "25670630");
    entry("1", "21000", "22000", "25670701", "25670731");
    entry("2", "20000", "20500", "25670601", "25670630");
    db::Dataset &list = module->BacTbl;
    list.refresh();
    // Totalling has to visit the rows, so the cursor is put on a middle record first; the last
    // check proves that it is returned there.
    list.setRecNo(2);
    const BackPayTotals totals = BackPayTotalsOf(list);
    EXPECT_EQ(totals.countText(), u("3/2"));
    EXPECT_EQ(totals.price, money("2500"));
    EXPECT_EQ(totals.kbk, money("75"));
    EXPECT_EQ(list.recNo(), 2);
}

TEST_F(BackPayListTest, AddingTheCurrentPerson)
{
    // Both salary pairs are filled, and the second one is expected as the old path and rate. The
    // empty staff type must come out as comment 1.
    person("100", "", {{"PATH1", u("ชก")}, {"SALARY1", money("25000")}, {"PATH2", u("ชพ")},
                       {"SALARY2", money("27000")}, {"SAVRATE", money("3")}});
    person("200", "2..พนักงานราชการ", {{"PATH1", u("ปก")}, {"SALARY1", money("18000")}});
    db::Dataset &persons = module->SalTbl;
    persons.refresh();
    ASSERT_TRUE(persons.locate(QStringLiteral("PID"), u("100")));
    BackPayEntry e = NewBackPayEntry(persons, day(2567, 5, 2));
    EXPECT_EQ(e.oPath, u("ชพ"));
    EXPECT_EQ(e.oRate, money("27000"));
    // A new entry starts with equal rates, so it owes nothing until the new rate is edited.
    EXPECT_EQ(e.nRate, e.oRate);
    EXPECT_EQ(e.comment, u("1"));
    EXPECT_EQ(e.posit, u("นักวิชาการ"));
    EXPECT_EQ(e.fullName, u("นายคน 100"));
    EXPECT_EQ(e.stDate, u("25670502"));
    EXPECT_EQ(e.kbkRate, money("3"));
    const std::int64_t id = InsertBackPayEntry(conn(), e);
    EXPECT_EQ(at("TB_BACKPAY", id, "FLAGS"), u("0"));
    EXPECT_EQ(at("TB_BACKPAY", id, "C_DATE"), u("25670502"));

    // With no second pair the first one is used, and the comment is the digit in front of the dots
    // of the staff type.
    ASSERT_TRUE(persons.locate(QStringLiteral("PID"), u("200")));
    e = NewBackPayEntry(persons, day(2567, 5, 2));
    EXPECT_EQ(e.oPath, u("ปก"));
    EXPECT_EQ(e.oRate, money("18000"));
    EXPECT_EQ(e.comment, u("2"));
}

TEST_F(BackPayListTest, BuildingForEverybodyTakesChangedSalariesWithinTheFilters)
{
    person("1", "1..ข้าราชการ", {{"ITEMNUM", std::int64_t{1}}, {"PATH1", u("ชก")}, {"SALARY1", money("21000")},
                                 {"OPATH1", u("ชก")}, {"OSALARY1", money("20000")}, {"SAVRATE", money("3")}});
    // The salary rose just as for person 1, but BACKTAX = 1 keeps this person off the list.
    person("2", "1..ข้าราชการ", {{"ITEMNUM", std::int64_t{2}}, {"SALARY1", money("21000")}, {"OSALARY1", money("20000")},
                                 {"BACKTAX", std::int64_t{1}}});
    // The first salary is unchanged and the second rose from 15,500 to 16,000, so the claim must
    // be built from the second pair, paths included.
    person("3", "3..ลูกจ้างประจำ", {{"ITEMNUM", std::int64_t{3}}, {"PATH1", u("ช")}, {"SALARY1", money("15000")},
                                   {"OSALARY1", money("15000")}, {"PATH2", u("ช2")}, {"SALARY2", money("16000")},
                                   {"OPATH2", u("ช1")}, {"OSALARY2", money("15500")}});
    // The second salary differs from its old value, but it is now zero and the first is unchanged,
    // so there is nothing to claim.
    person("4", "1..ข้าราชการ", {{"ITEMNUM", std::int64_t{4}}, {"SALARY1", money("21000")}, {"OSALARY1", money("21000")},
                                 {"SALARY2", money("0")}, {"OSALARY2", money("500")}});

    EXPECT_EQ(BuildBackPayList(conn(), everybody()), 2);
    EXPECT_EQ(listedPids(), (QStringList{u("1"), u("3")}));
    const std::int64_t claim = idWhere("TB_BACKPAY", u("PID = '3'"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "O_PATH"), u("ช1"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "O_RATE"), u("15500.00"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "N_PATH"), u("ช2"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "N_RATE"), u("16000.00"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "COMMENT"), u("3"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "ST_DATE"), u("25661001"));
    EXPECT_EQ(at("TB_BACKPAY", claim, "C_ORDER"), u("12/2567"));

    // Building again lists everybody twice.
    EXPECT_EQ(BuildBackPayList(conn(), everybody()), 2);
    EXPECT_EQ(rows("TB_BACKPAY"), 4);

    DeleteAllBackPay(conn());
    BackPayConditions type3 = everybody();
    type3.staffType = u("3");
    EXPECT_EQ(BuildBackPayList(conn(), type3), 1);
    EXPECT_EQ(listedPids(), QStringList{u("3")});
    // After emptying the list the numbering starts again at 1.
    EXPECT_EQ(idWhere("TB_BACKPAY", u("PID = '3'")), 1);

    DeleteAllBackPay(conn());
    BackPayConditions level = everybody();
    // The blanks around the level must be ignored for it to match PATH1 of person 1.
    level.level = u(" ชก ");
    EXPECT_EQ(BuildBackPayList(conn(), level), 1);
    EXPECT_EQ(listedPids(), QStringList{u("1")});
}

TEST_F(BackPayListTest, AFailureMidwayLeavesTheListAsItWas)
{
    // The QByteArray temporary lives until the person() call has ended, so the pointer taken from
    // it stays valid for that long.
    for (int i = 1; i <= 12; ++i)
        person(QByteArray::number(i).constData(), "1..ข้าราชการ",
               {{"ITEMNUM", std::int64_t{i}}, {"SALARY1", money("21000")}, {"OSALARY1", money("20000")}});
    // This row counts towards the ten in the trigger: nine built entries go in and the tenth is
    // refused. Finding 99 alone afterwards proves that those nine were rolled back and that the
    // earlier row was kept.
    entry("99", "1", "2", "25670101", "25670131");
    conn().execute(u("create exception E_TENTH 'tenth entry'"));
    conn().execute(u("create trigger T_TENTH for TB_BACKPAY before insert as begin "
                     "if ((select count(*) from TB_BACKPAY) >= 10) then exception E_TENTH; end"));
    EXPECT_ANY_THROW(BuildBackPayList(conn(), everybody()));
    EXPECT_EQ(listedPids(), QStringList{u("99")});
}

} // namespace
