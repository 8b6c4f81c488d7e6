/*
 * Checks what a person's month consists of, first in memory and then through the routines that
 * store it. The amounts tests pass a person and a PaySettings to the calculation and compare the
 * result. The database tests prefill the A columns, one for each family and month, with values
 * other than zero, run a routine, and read the columns back as text, so a column wrongly changed
 * and one wrongly skipped both show. In a name such as A103 the first digit is the family and the
 * last two are the month.
 */
#include "PayDbTestSupport.h"

#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/MonthlyTax.h"
#include "payrecords/PayCalculation.h"

#include <gtest/gtest.h>

#include <map>

using namespace paytest;

namespace {

// ---------------------------------------------------------------- the amounts of a person

PaySettings govenSettings()
{
    // These settings give a 5 percent rate on a wage of at most 15000, so a salary of 20000 yields
    // 750 and not 1000.
    PaySettings s;
    s.goven = money("5");
    s.govenRate = money("15000");
    s.goven1Flag = true;
    return s;
}

TEST(MonthlyTaxAmounts, ContributionFollowsTheStaffType)
{
    struct Case
    {
        const char *what;
        const char *type;
        const char *salary;
        const char *savRate;
        // Held by value, so each case keeps its own copy of the settings.
        PaySettings settings;
        const char *fund;
    };
    PaySettings kbk;
    kbk.kbk = money("3");
    // Copied after the rate is set, so the two settings differ in the flag alone: 617.25 without
    // it and 616 with it.
    PaySettings kbkToBaht = kbk;
    kbkToBaht.kbkFlag = true;
    PaySettings ksj;
    ksj.ksj = money("3");
    PaySettings employeeOn = govenSettings();
    PaySettings employeeOff = govenSettings();
    // With this off, type 4 is no longer held to the wage ceiling: 5 percent of the full 20000
    // gives 1000, against 750 with it on.
    employeeOff.employee = false;
    employeeOff.ksj = money("3");
    PaySettings govenWithIncome = govenSettings();
    govenWithIncome.goven2Flag = true;
    // A ceiling of zero means no ceiling. The flagged income of 2000 joins the salary, and 5
    // percent of 12000 gives 600.
    govenWithIncome.govenRate = money("0");
    govenWithIncome.taxReserve[2] = true;

    // Where a rate is split, each part is computed by itself, and the rounding of the parts
    // decides the result. For 12350 at 6 percent the parts are 617.50 and 123.50, rounded to 618
    // and 124, together 742. For type 1, 12345 at 5 percent splits into 370.35 and 246.90;
    // dropping the satang of each gives 370 + 246 = 616.
    const Case cases[] = {
        {"type 2 above the wage ceiling", "2..พนักงานราชการ", "20000", "5", govenSettings(), "750"},
        {"type 2 without the lowest amount", "2..พนักงานราชการ", "1000", "5", govenSettings(), "50"},
        {"type 2 rounds each part half up", "2..พนักงานราชการ", "12350", "6", govenSettings(), "742"},
        {"type 2 flagged incomes join the base", "2..พนักงานราชการ", "10000", "5", govenWithIncome, "600"},
        {"type 1 splits at KBK", "1..ข้าราชการ", "10000", "5", kbk, "500"},
        {"type 1 keeps satang without the flag", "1..ข้าราชการ", "12345", "5", kbk, "617.25"},
        {"type 1 drops each part's satang", "1..ข้าราชการ", "12345", "5", kbkToBaht, "616"},
        {"type 3 splits at KSJ", "3..ลูกจ้างประจำ", "20000", "5", ksj, "1000"},
        {"type 4 with Employee on", "4..ลูกจ้างชั่วคราว", "20000", "5", employeeOn, "750"},
        {"type 4 with Employee off", "4..ลูกจ้างชั่วคราว", "20000", "5", employeeOff, "1000"},
        {"another code at the plain rate", "9..อื่น ๆ", "10000", "4.5", govenSettings(), "450"},
        {"SAVRATE 0", "2..พนักงานราชการ", "20000", "0", govenSettings(), "0"},
        {"SAVRATE 0 of type 1", "1..ข้าราชการ", "20000", "0", kbk, "0"},
    };
    for (const Case &c : cases) {
        PersonPay p = person(c.type, c.salary, c.savRate);
        // Every case carries this income, but it counts only where the settings flag it; the other
        // results show that it stays out of the base.
        p.rec[2] = money("2000");
        EXPECT_EQ(MonthlyTaxAmounts(p, c.settings, 4).fund, money(c.fund)) << c.what;
    }

    // The person's own contribution keeps its lowest amount and rounds the sum.
    EXPECT_EQ(PersonContribution(person("2..พนักงานราชการ", "1000", "5"), govenSettings()).total, money("83"));
    // Here the parts are added before rounding, 617.50 + 123.50 = 741, one less than the monthly
    // amount for the same person.
    EXPECT_EQ(PersonContribution(person("2..พนักงานราชการ", "12350", "6"), govenSettings()).total, money("741"));
}

TEST(MonthlyTaxAmounts, SalaryTaxAndCombinedPay)
{
    // An income joins the combined pay only if its own index is flagged: 1500 and 250 make 1750.
    // Income 2 is not flagged and its 100 is left out; income 11 is flagged and its 9000 is left
    // out all the same.
    PaySettings s = govenSettings();
    s.taxReserve[3] = true;
    s.taxReserve[10] = true;
    s.taxReserve[11] = true;   // the first-half salary is never combined pay
    PersonPay p = person("1..ข้าราชการ", "18000", "0");
    p.pay[1] = money("420.50");
    p.rec[2] = money("100");
    p.rec[3] = money("1500");
    p.rec[10] = money("250");
    p.rec[11] = money("9000");
    EXPECT_EQ(MonthlyTaxAmounts(p, s, 7),
              (MonthlyAmounts{7, money("18000"), money("420.50"), money("0"), money("1750")}));
    // A second salary takes the place of the first and is not added to it.
    p.salary2 = money("19500");
    EXPECT_EQ(MonthlyTaxAmounts(p, s, 7).salary, money("19500"));

    // Under CalcAuto SAVRATE is the amount.
    s.calcAuto = true;
    // Read as a percentage, 750 would give many times the salary; here it is taken as baht,
    // unchanged.
    p.savRate = money("750");
    EXPECT_EQ(MonthlyTaxAmounts(p, s, 7).fund, money("750"));
}

// ---------------------------------------------------------------- the database routines

class MonthlyTaxTest : public PayDbTest
{
protected:
    // Every month of every family of the person set to 7, back pay of each month to 4.
    void fillAmounts(std::int64_t id)
    {
        // All sixty columns go into one update. Back pay gets a value of its own, so it can be
        // told from the other families when only some are cleared.
        QStringList set;
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                set << paycolumns::A(k, m) + (k == 4 ? u(" = 4") : u(" = 7"));
        conn().execute(u("update TB_SALARY set ") + set.join(u(", ")) + u(" where ID = ?"), {id});
    }

    // The values must follow the order of the placeholders in columns; the ID is appended last
    // because the where clause comes last. The amounts are filled before the columns under test
    // are set.
    std::int64_t personWith(const QString &columns, const db::Params &values)
    {
        const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("คน"));
        fillAmounts(id);
        db::Params params = values;
        params.push_back(id);
        conn().execute(u("update TB_SALARY set ") + columns + u(" where ID = ?"), params);
        return id;
    }

    // A column of a person; null reads as "null".
    QString stored(std::int64_t id, const QString &column)
    {
        // A column name cannot be bound as a parameter, so it goes into the text and only the ID
        // is bound. Null gets a word of its own because the tests must tell an emptied amount from
        // one set to zero.
        const db::Value v = conn().scalar(u("select %1 from TB_SALARY where ID = ?").arg(column), {id});
        return db::isNull(v) ? u("null") : db::valueToString(v, 2);
    }

    // Every A column of the person.
    std::map<QString, QString> amounts(std::int64_t id)
    {
        std::map<QString, QString> all;
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                all[paycolumns::A(k, m)] = stored(id, paycolumns::A(k, m));
        return all;
    }

    // Makes the tenth statement of the kind on the table fail.
    void failOnTenth(const char *table, const char *event)
    {
        // The trigger fires for each row, and the generator counts across all rows from the moment
        // it exists. Rows must therefore be prepared before this is called, or their own updates
        // use up the count. Firebird does not roll generators back, so the count stays past ten
        // after the failure.
        conn().execute(u("create generator G_FAULT"));
        conn().execute(u("create exception E_FAULT 'tenth row'"));
        conn().execute(u("create trigger TR_FAULT for %1 active before %2 position 5 as begin "
                         "if (gen_id(G_FAULT, 1) = 10) then exception E_FAULT; end")
                           .arg(QLatin1String(table), QLatin1String(event)));
    }
};

TEST_F(MonthlyTaxTest, CheckWritesThePaidAndZeroesTheRest)
{
    PaySettings s = govenSettings();
    s.taxReserve[2] = true;
    const QString columns = u("SALARY1 = ?, SAVRATE = ?, PTYPE = ?, PAY1 = ?, REC2 = ?, BACKTAX = ?, FSTATUS = ?");
    const db::Params pay{money("20000"), money("5"), u("2..พนักงานราชการ"), money("600"), money("1200")};
    // Works on a copy of the shared values and adds the two statuses in the order in which they
    // end the column list.
    auto with = [&pay](std::int64_t backTax, std::int64_t fStatus) {
        db::Params p = pay;
        p.push_back(backTax);
        p.push_back(fStatus);
        return p;
    };
    const std::int64_t paid = personWith(columns, with(0, 0));
    const std::int64_t suspended = personWith(columns, with(0, 1));
    // A status that is neither 0 nor 1 is handled like a suspended one: only 0 or null is paid.
    const std::int64_t unknownStatus = personWith(columns, with(0, 2));
    const std::int64_t reserved = personWith(columns, with(1, 0));
    const std::int64_t noStatus = addPerson(u("01"), u("01"), u("01"), 9, u("ว่าง"));
    fillAmounts(noStatus);
    conn().execute(u("update TB_SALARY set SALARY1 = 9000, BACKTAX = null, FSTATUS = null where ID = ?"), {noStatus});
    // One snapshot serves as the starting state for the zeroed persons too, since all were filled
    // alike.
    std::map<QString, QString> before = amounts(paid);

    int started = 0, steps = 0;
    const BatchProgress progress{{}, [&started](int count) { started = count; }, [&steps] { ++steps; }};
    // The result counts every person handled, including the three whose month is zeroed.
    EXPECT_EQ(CheckMonthAmounts(conn(), 3, false, s, progress), 5);
    EXPECT_EQ(started, 5);
    EXPECT_EQ(steps, 5);

    std::map<QString, QString> expected = before;
    // Salary, tax, contribution and combined pay are written. The contribution is 5 percent of the
    // 15000 ceiling, not of 20000.
    expected[u("A103")] = u("20000.00");
    expected[u("A203")] = u("600.00");
    expected[u("A303")] = u("750.00");
    expected[u("A503")] = u("1200.00");
    EXPECT_EQ(amounts(paid), expected) << "A403 and the other months stay";
    // For persons who are not paid all five families of the month become zero, back pay included,
    // although the back-pay argument is false.
    for (std::int64_t id : {suspended, unknownStatus, reserved}) {
        std::map<QString, QString> zeroed = before;
        for (int k = 1; k <= 5; ++k)
            zeroed[paycolumns::A(k, 3)] = u("0.00");
        EXPECT_EQ(amounts(id), zeroed) << id;
    }
    EXPECT_EQ(stored(noStatus, u("A103")), u("9000.00")) << "a row without statuses is paid";

    // Yes to the back-pay question empties it for the paid only.
    EXPECT_EQ(CheckMonthAmounts(conn(), 3, true, s), 5);
    // For the paid, back pay is emptied to null, and in month 3 only; the suspended person keeps
    // the zero from the run.
    EXPECT_EQ(stored(paid, u("A403")), u("null"));
    EXPECT_EQ(stored(paid, u("A404")), u("4.00"));
    EXPECT_EQ(stored(suspended, u("A403")), u("0.00"));
    // A month outside the year is refused with an exception.
    EXPECT_THROW(CheckMonthAmounts(conn(), 13, false, s), std::out_of_range);
}

TEST_F(MonthlyTaxTest, CheckIsAllOrNothing)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(personWith(u("SALARY1 = ?"), {Currency::baht(10000 + i)}));
    // Comes after the persons are added: each of them takes two updates, so an earlier trigger
    // would already stop the fifth.
    failOnTenth("TB_SALARY", "update");
    std::vector<std::map<QString, QString>> before;
    for (std::int64_t id : ids)
        before.push_back(amounts(id));
    // Nine row updates succeed before the tenth fails, and those nine have to be undone.
    EXPECT_THROW(CheckMonthAmounts(conn(), 5, true, PaySettings{}), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(amounts(ids[i]), before[i]) << i;
}

TEST_F(MonthlyTaxTest, ClearingTicksFamiliesOfEveryMonth)
{
    const std::int64_t one = personWith(u("SALARY1 = 1"), {});
    const std::int64_t two = personWith(u("SALARY1 = 2"), {});
    // With no family ticked nothing is updated and the result is 0, not the number of persons.
    EXPECT_EQ(ClearAmountFamilies(conn(), {}), 0);
    EXPECT_EQ(stored(one, u("A512")), u("7.00"));

    // CheckBox45 and CheckBox48: combined pay and contribution.
    EXPECT_EQ(ClearAmountFamilies(conn(), {ClearBoxFamilies[1], ClearBoxFamilies[4]}), 2);
    for (std::int64_t id : {one, two})
        for (int m = 1; m <= 12; ++m)
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(stored(id, paycolumns::A(k, m)), k == 5 || k == 3 ? u("0.00") : k == 4 ? u("4.00") : u("7.00"))
                    << paycolumns::A(k, m).toStdString();
    // Fixes the order of the boxes, because a reordered table would clear other families than the
    // ones ticked.
    EXPECT_EQ((std::vector<int>(std::begin(ClearBoxFamilies), std::end(ClearBoxFamilies))),
              (std::vector<int>{1, 5, 2, 4, 3}));
}

TEST_F(MonthlyTaxTest, ReserveClearsThePayAndTheMonthsFromItsMonth)
{
    // Every column starts with a value other than zero, so clearing is visible. REC11 and
    // TAXRESERV are included because they must survive.
    QStringList set{u("SALARY1 = 1"), u("SALARY2 = 2"), u("PATH1 = 'ป.1'"), u("PATH2 = 'ป.2'"), u("REC11 = 11"),
                    u("TAXRESERV = 99"), u("PAY1 = 1"), u("PAY3 = 3"), u("PAY4 = 4"), u("PAY5 = 5")};
    for (int n = 2; n <= 10; ++n)
        set << paycolumns::Rec(n) + u(" = 5");
    for (int n = 6; n <= 34; ++n)
        set << paycolumns::Pay(n) + u(" = 6");
    const std::int64_t id = personWith(set.join(u(", ")), {});
    const std::int64_t other = personWith(set.join(u(", ")), {});

    // Month 6 is the first to be cleared, and the result of 1 is the single row changed.
    EXPECT_EQ(ReserveForTax(conn(), id, 6), 1);
    EXPECT_EQ(stored(id, u("BACKTAX")), u("1"));
    for (const char *column : {"SALARY1", "SALARY2", "PAY1"})
        EXPECT_EQ(stored(id, u(column)), u("0.00")) << column;
    // These three read back without decimals, so they are checked apart from the money columns.
    for (const char *column : {"PAY3", "PAY4", "PAY5"})
        EXPECT_EQ(stored(id, u(column)), u("0")) << column;
    // The levels become empty text and not null, which stored() would return as a word.
    EXPECT_EQ(stored(id, u("PATH1")), QString());
    EXPECT_EQ(stored(id, u("PATH2")), QString());
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(stored(id, paycolumns::Rec(n)), u("0.00"));
    for (int n = 6; n <= 34; ++n)
        EXPECT_EQ(stored(id, paycolumns::Pay(n)), u("0.00"));
    EXPECT_EQ(stored(id, u("REC11")), u("11.00"));
    EXPECT_EQ(stored(id, u("TAXRESERV")), u("99.00"));
    // Months 1 to 5 keep their 7 and 4; from month 6 on every family is zero, back pay included.
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(stored(id, paycolumns::A(k, m)), m >= 6 ? u("0.00") : k == 4 ? u("4.00") : u("7.00"))
                << paycolumns::A(k, m).toStdString();
    EXPECT_EQ(stored(other, u("SALARY1")), u("1.00")) << "only the person's row";
    EXPECT_EQ(stored(other, u("A112")), u("7.00"));
}

} // namespace
