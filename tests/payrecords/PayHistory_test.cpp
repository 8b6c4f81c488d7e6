/*
 * Checks the monthly backup of pay rows into TB_PAYMONTH on a real database. The tests seed
 * TB_SALARY and marker rows in TB_PAYMONTH, run BackupPayMonth for month 3 of 2568, then read back
 * what was written, removed or left alone. They cover which months are replaced, the calculated
 * fields shown for saved rows, the return to the earlier state when an insert fails, and the
 * refusal of amounts the history column cannot hold. The fixture fixes the counted amounts and the
 * working month first, because the expected figures rest on them.
 */
#include "PayDbTestSupport.h"

#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/PayHistory.h"

#include <gtest/gtest.h>

using namespace paytest;

namespace {

class PayHistoryTest : public PayDbTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it creates the module whose working month is set below.
        PayDbTest::SetUp();
        // Amount per unit for the counted deductions. With the counts 1, 2 and 1 of the first test
        // they give PAY3 1 x 100 = 100, PAY4 2 x 50 = 100 and PAY5 1 x 20 = 20.
        CfgCPK = money("100");
        CfgCPS = money("50");
        CfgCKNY = money("20");
        // Same month as the one passed to BackupPayMonth. It makes A403, and not A404, the back
        // pay that lands in REC12.
        module->PayMonth = 3;
    }

    // Puts a marker row straight into the history, bypassing the backup. Its NAME is how a test
    // later tells whether the row survived. The month is two-digit text, so "03" and not "3".
    void keep(const char *month, const char *year, const char *name, const QString &backup = u("25670101"))
    {
        conn().execute(u("insert into TB_PAYMONTH (AMONTH, AYEAR, NAME, BACKUP, REC1) values (?, ?, ?, ?, 1)"),
                       {u(month), u(year), u(name), backup});
    }

    QStringList namesOf(const char *month, const char *year)
    {
        QStringList names;
        for (const auto &row : conn().fetchAll(
                 u("select NAME from TB_PAYMONTH where AMONTH = ? and AYEAR = ? order by NAME"), {u(month), u(year)}))
            names << db::valueToString(row.at(0));
        return names;
    }

    // The column list is pasted into the SQL while the name is bound, so cells come back in the
    // order the caller wrote them. No month is given: a name has to be unique in the whole history
    // for the result to be one row.
    db::Rows historyOf(const QString &name, const QString &columns)
    {
        return conn().fetchAll(u("select %1 from TB_PAYMONTH where NAME = ?").arg(columns), {name});
    }
};

TEST_F(PayHistoryTest, SavingAMonthReplacesItAndTheOneTwoYearsBefore)
{
    keep("03", "2566", "เก่าสองปี");
    keep("03", "2567", "ปีก่อน");
    keep("03", "2568", "บันทึกก่อน");
    keep("04", "2568", "เดือนอื่น");
    keep("03", "2565", "เก่าสามปี");
    const std::int64_t paid = addPerson(u("01"), u("01"), u("01"), 1, u("สมชาย ใจดี"));
    const std::int64_t raised = addPerson(u("01"), u("01"), u("01"), 2, u("สมหญิง รักงาน"));
    const std::int64_t reserved = addPerson(u("01"), u("01"), u("01"), 3, u("สำรองไว้"));
    const std::int64_t suspended = addPerson(u("01"), u("01"), u("01"), 4, u("งดเบิก"));
    // Together with the fixture's amounts this fixes the saved figures: PAY2 is 5 % of 25,000 =
    // 1,250, and REC12 is the 1,000 of A403. A404 = 7 is there to show up if the wrong month were
    // taken.
    conn().execute(u("update TB_SALARY set SUR = 'นาย', PID = '1234567890123', BID = '111', SALARY1 = 25000, "
                     "SALARY2 = 0, SAVRATE = 5, PTYPE = '1..ข้าราชการ', REC2 = 1500, REC11 = 9000, PAY1 = 350, "
                     "PAY3 = 1, PAY4 = 2, PAY5 = 1, PAY6 = 1200, PAY34 = 34, A403 = 1000, A404 = 7 where ID = ?"),
                   {paid});
    // A SALARY2 other than zero takes precedence, so REC1 is saved as 21,000. The person above has
    // SALARY2 = 0 and keeps SALARY1.
    conn().execute(u("update TB_SALARY set SALARY1 = 20000, SALARY2 = 21000 where ID = ?"), {raised});
    // BACKTAX = 1 here and FSTATUS = 1 below each keep a person out of the history, which leaves
    // two of the four.
    conn().execute(u("update TB_SALARY set SALARY1 = 30000, BACKTAX = 1 where ID = ?"), {reserved});
    conn().execute(u("update TB_SALARY set SALARY1 = 30000, FSTATUS = 1 where ID = ?"), {suspended});

    int started = 0, steps = 0;
    // The result counts the rows saved, the progress callbacks count the persons looked at: 2
    // saved, but 4 announced and 4 steps, the two left out included.
    EXPECT_EQ(BackupPayMonth(*module, 3, 2568, {{}, [&started](int n) { started = n; }, [&steps] { ++steps; }}), 2);
    EXPECT_EQ(started, 4);
    EXPECT_EQ(steps, 4);

    EXPECT_EQ(namesOf("03", "2566"), QStringList());
    EXPECT_EQ(namesOf("03", "2565"), QStringList{u("เก่าสามปี")}) << "three years back is never removed";
    EXPECT_EQ(namesOf("03", "2567"), QStringList{u("ปีก่อน")});
    EXPECT_EQ(namesOf("04", "2568"), QStringList{u("เดือนอื่น")});
    EXPECT_EQ(namesOf("03", "2568"), (QStringList{u("สมชาย ใจดี"), u("สมหญิง รักงาน")}));

    // The order matters to the indexes below: 0 to 3 are texts, 4 to 14 the eleven amounts
    // compared in a loop, 15 is FLAGS.
    const db::Rows row = historyOf(u("สมชาย ใจดี"), u("PID, BID, SUR, BACKUP, REC1, REC2, REC11, REC12, PAY1, PAY2, "
                                                     "PAY3, PAY4, PAY5, PAY6, PAY34, FLAGS"));
    ASSERT_EQ(row.size(), 1u);
    const auto text = [&row](int i) { return db::valueToString(row[0].at(static_cast<std::size_t>(i)), 2); };
    EXPECT_EQ(text(0), u("1234567890123"));
    EXPECT_EQ(text(1), u("111"));
    EXPECT_EQ(text(2), u("นาย"));
    EXPECT_EQ(text(3), DateToThaiStr(CurrentDate()));
    const QStringList amounts{u("25000.00"), u("1500.00"), u("9000.00"), u("1000.00"), u("350.00"), u("1250.00"),
                              u("100.00"),   u("100.00"),  u("20.00"),   u("1200.00"), u("34.00")};
    for (int i = 0; i < amounts.size(); ++i)
        EXPECT_EQ(text(4 + i), amounts[i]) << i;
    EXPECT_TRUE(db::isNull(row[0].at(15))) << "FLAGS is not written";
    EXPECT_EQ(db::valueToString(historyOf(u("สมหญิง รักงาน"), u("REC1")).at(0).at(0), 2), u("21000.00"));
}

TEST_F(PayHistoryTest, TheHistoryWindowShowsTheSavedRows)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("สมชาย ใจดี"));
    conn().execute(u("update TB_SALARY set SUR = 'นาย', SALARY1 = 1000, REC2 = 10, REC11 = 500, A403 = 40, "
                     "PAY1 = 100 where ID = ?"),
                   {id});
    ASSERT_EQ(BackupPayMonth(*module, 3, 2568), 1);
    // Added only after the backup, which would otherwise have removed it as an earlier row of the
    // same month. It has no backup date, for the empty BNAME checked at the end.
    keep("03", "2568", "ไม่มีวันที่", QString());

    db::Dataset &pay = module->PayTbl;
    pay.close();
    pay.setSql(u("select * from TB_PAYMONTH where AYEAR = '2568' order by NAME"));
    pay.open();
    ASSERT_EQ(pay.recordCount(), 2);
    ASSERT_TRUE(pay.locate(u("NAME"), u("สมชาย ใจดี")));
    EXPECT_EQ(pay.field(u("FULLNAME")).asString(), u("สมชาย ใจดี [นาย]"));
    // 1000 + 10 + 500 + 40 = 1550; less the 100 of PAY1 this leaves the 1450 of TOTAL3.
    EXPECT_EQ(pay.field(u("TOTAL1")).asCurrency(), money("1550")) << "REC11 and REC12 count";
    EXPECT_EQ(pay.field(u("TOTAL3")).asCurrency(), money("1450"));
    EXPECT_EQ(pay.field(u("BNAME")).asString(), ThaiDateText(false, CurrentDate()));
    ASSERT_TRUE(pay.locate(u("NAME"), u("ไม่มีวันที่")));
    EXPECT_EQ(pay.field(u("BNAME")).asString(), QString());
    pay.close();
}

TEST_F(PayHistoryTest, AFailureKeepsTheMonthsEarlierRows)
{
    keep("03", "2568", "บันทึกก่อน");
    keep("03", "2566", "เก่าสองปี");
    // Twelve persons, so that the tenth insert fails with nine rows already written and more still
    // to come.
    for (int i = 0; i < 12; ++i)
        addPerson(u("01"), u("01"), u("01"), i + 1, u("คน %1").arg(i, 2, 10, QLatin1Char('0')));
    conn().execute(u("create generator G_FAULT"));
    conn().execute(u("create exception E_FAULT 'tenth row'"));
    // Created after the marker rows, whose inserts would otherwise advance the generator and move
    // the failure to an earlier person.
    conn().execute(u("create trigger TR_FAULT for TB_PAYMONTH active before insert position 5 as begin "
                     "if (gen_id(G_FAULT, 1) = 10) then exception E_FAULT; end"));
    EXPECT_THROW(BackupPayMonth(*module, 3, 2568), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(namesOf("03", "2568"), QStringList{u("บันทึกก่อน")});
    EXPECT_EQ(namesOf("03", "2566"), QStringList{u("เก่าสองปี")});
    EXPECT_THROW(BackupPayMonth(*module, 0, 2568), std::out_of_range);
}

// An amount the history's DECIMAL(8,2) cannot hold, put into a pay row by SQL
// (as nothing the program offers would write it): the month is refused in Thai
// naming the person and the column before anything is written; the same
// amount kept by a person the backup leaves out stops nothing.
TEST_F(PayHistoryTest, AnAmountBeyondThePayRowLimitRefusesTheMonthNamingPersonAndColumn)
{
    keep("03", "2568", "บันทึกก่อน");
    keep("03", "2566", "เก่าสองปี");
    // The refusal quotes the column's caption, so PAY13 and REC2 get known ones here.
    ExpenseCaptions[13] = u("เงินกู้ธนาคาร");
    IncomeColumns[2].Caption = u("เงินประจำตำแหน่ง");
    const std::int64_t first = addPerson(u("01"), u("01"), u("01"), 1, u("ก่อนหน้า"));
    const std::int64_t beyond = addPerson(u("01"), u("01"), u("01"), 2, u("สมชาย ใจดี"));
    const std::int64_t suspended = addPerson(u("01"), u("01"), u("01"), 3, u("งดเบิก"));
    conn().execute(u("update TB_SALARY set SALARY1 = 1000 where ID = ?"), {first});
    conn().execute(u("update TB_SALARY set PID = '3100110000004', SALARY1 = 1000, PAY13 = 30000000 where ID = ?"),
                   {beyond});
    conn().execute(u("update TB_SALARY set FSTATUS = 1, PAY13 = 99999999 where ID = ?"), {suspended});
    const QString refusal = u("เลขประชาชน 3100110000004 สมชาย ใจดี ช่อง \"%1\" "
                              "%2 %3 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถสำรองรายรับ/จ่ายได้ "
                              "กรุณาแก้ไขแล้วสำรองรายรับ/จ่ายอีกครั้ง");
    // The cases run in order on the same person, each starting from what the one before left. That
    // is why the third sets PAY13 back to 0 and the fourth REC2. The negative case shows the limit
    // to be the same on both sides of zero. In the last, 1000 x 2147483.65 % = 21,474,836.50,
    // three satang too much.
    const struct
    {
        const char *set, *caption, *what, *amount;
    } cases[] = {
        {"PAY13 = 30000000", "เงินกู้ธนาคาร", "จำนวนเงิน", "30,000,000.00"},
        {"PAY13 = -21474836.48", "เงินกู้ธนาคาร", "จำนวนเงิน", "(21,474,836.48)"},
        {"PAY13 = 0, REC2 = 21474836.48", "เงินประจำตำแหน่ง", "จำนวนเงิน", "21,474,836.48"},
        // The contribution is computed from the rate: its box is named.
        {"REC2 = 0, SAVRATE = 2147483.65", "อัตราสะสม", "เงินสะสมที่คำนวณได้", "21,474,836.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        conn().execute(u("update TB_SALARY set %1 where ID = ?").arg(u(c.set)), {beyond});
        try {
            // Only ConvertError is caught; another exception type fails the test by escaping.
            BackupPayMonth(*module, 3, 2568);
            ADD_FAILURE() << "saved";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), refusal.arg(u(c.caption), u(c.what), u(c.amount)));
        }
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(namesOf("03", "2568"), QStringList{u("บันทึกก่อน")});
        EXPECT_EQ(namesOf("03", "2566"), QStringList{u("เก่าสองปี")});
    }

    // At the limit the month is saved, the amount as it was.
    conn().execute(u("update TB_SALARY set REC2 = 0, SAVRATE = 0, PAY13 = 21474836.47 where ID = ?"), {beyond});
    // The two are the person at the limit and the one before; the suspended person still holds
    // 99,999,999 and is passed over.
    EXPECT_EQ(BackupPayMonth(*module, 3, 2568), 2);
    const db::Rows saved = historyOf(u("สมชาย ใจดี"), u("PAY13"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(db::valueToCurrency(saved.at(0).at(0)), money("21474836.47"));
}

} // namespace
