// The calculated fields of the smaller datasets and of the pay history, as the
// data module's datasets show them from rows of a real database.

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"

#include "PayDbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using paytest::money;
using paytest::u;

// Rows are inserted straight into the tables and then read through the module's own datasets, so
// what is tested is the calculated fields as those datasets deliver them.
class SmallTableFieldsTest : public paytest::PayDbTest
{
protected:
    // Adds a row and returns its ID, which show() then uses to find it. The values are bound in
    // the order of the column list, so both must have the same length. Three values make the marks
    // "?, ?, ?". Table and column names go into the statement as text, and std::get throws if the
    // ID does not come back as a 64-bit integer.
    std::int64_t insert(const QString &table, const QString &columns, const db::Params &values)
    {
        QString marks;
        for (std::size_t i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        return std::get<std::int64_t>(conn().scalar(
            QStringLiteral("insert into %1 (%2) values (%3) returning ID").arg(table, columns, marks), values));
    }

    // Reads the dataset's rows again (opening it when closed) and goes to the row.
    static void show(db::Dataset &ds, std::int64_t id)
    {
        // The insert does not pass through the dataset, so one that is already open has to read
        // its rows again before the new row can be found.
        if (ds.isOpen())
            ds.refresh();
        else
            ds.open();
        // Ends this helper only, not the test that called it: after a row is not found the
        // caller's expectations still run, on whatever row is current.
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), id));
    }

    static QString text(db::Dataset &ds, const char *field) { return ds.field(QLatin1String(field)).asString(); }
    // Lets a test tell an empty calculated field from one that holds 0, a difference the balances
    // below depend on.
    static bool isNull(db::Dataset &ds, const char *field) { return ds.field(QLatin1String(field)).isNull(); }
    static Currency amount(db::Dataset &ds, const char *field)
    {
        return ds.field(QLatin1String(field)).asCurrency();
    }
};

TEST_F(SmallTableFieldsTest, CooperativeBalanceAddsTheFourAmounts)
{
    db::Dataset &cop = module->CopTbl;
    // 1000.25 + 2000 + 300.50 - 100 = 3200.75. The debt is added like the others, and the negative
    // tariff shows that signs are kept.
    const std::int64_t full = insert(u("TB_COPPER"), u("SAL_ID, CAPITAL, DEBT, DEPOSIT, TARIFF"),
                                     {std::int64_t(1), money("1000.25"), money("2000"), money("300.50"),
                                      money("-100")});
    // The four amounts are left null. The balance must then be 0 and not null, unlike the settled
    // debt further down, which shows empty.
    const std::int64_t empty = insert(u("TB_COPPER"), u("SAL_ID"), {std::int64_t(1)});
    show(cop, full);
    EXPECT_EQ(amount(cop, "BALANCE"), money("3200.75"));
    EXPECT_EQ(cop.field(QStringLiteral("BALANCE")).displayText(), u("3,200.75"));
    show(cop, empty);
    EXPECT_FALSE(isNull(cop, "BALANCE"));
    EXPECT_EQ(amount(cop, "BALANCE"), Currency());
}

TEST_F(SmallTableFieldsTest, ContractRowsShowTheCaptionOfTheirExpenseColumn)
{
    db::Dataset &ins = module->InsTbl;
    module->Config().WriteString(u("Caption"), u("PAY7"), u("ประกันชีวิต"));
    // The new caption is only in the configuration until the settings are loaded, so the load must
    // come before the rows are read.
    module->LoadSettings();
    const std::int64_t seven = insert(u("TB_INSURE"), u("SAL_ID, PAYNO, INSURENO"),
                                      {std::int64_t(1), std::int64_t(7), u("A-1")});
    // Column 0 stands for no column, and 40 lies beyond the 34 expense columns. Neither has a
    // caption to look up.
    const std::int64_t none = insert(u("TB_INSURE"), u("SAL_ID, PAYNO"), {std::int64_t(1), std::int64_t(0)});
    const std::int64_t stray = insert(u("TB_INSURE"), u("SAL_ID, PAYNO"), {std::int64_t(1), std::int64_t(40)});
    show(ins, seven);
    EXPECT_EQ(text(ins, "PayName"), u("ประกันชีวิต"));
    EXPECT_TRUE(isNull(ins, "INAME"));

    // A renamed column shows its new caption once the captions are loaded and
    // the list read again.
    module->Config().WriteString(u("Caption"), u("PAY7"), u("ประกันอุบัติเหตุ"));
    module->LoadSettings();
    // The row itself has not changed since the first reading. Reading it again makes the
    // calculated name pick up the newly loaded caption.
    show(ins, seven);
    EXPECT_EQ(text(ins, "PayName"), u("ประกันอุบัติเหตุ"));

    show(ins, none);
    EXPECT_TRUE(isNull(ins, "PayName"));
    // A column number no writer gives shows no name instead of failing the list.
    show(ins, stray);
    EXPECT_TRUE(isNull(ins, "PayName"));
}

TEST_F(SmallTableFieldsTest, MemoAndTaxRowsShowShortThaiDates)
{
    db::Dataset &rmk = module->RmkTbl;
    // Dates are stored as eight digits, year, month and day, with the year in the Buddhist era:
    // 25680115 shows as 15 January 68.
    const std::int64_t dated = insert(u("TB_REMARK"), u("PID, XDATE, COMMENT"), {u("1"), u("25680115"), u("บันทึก")});
    const std::int64_t undated = insert(u("TB_REMARK"), u("PID, XDATE"), {u("1"), u("")});
    show(rmk, dated);
    EXPECT_EQ(text(rmk, "XNAME"), u("15 ม.ค.68"));
    show(rmk, undated);
    EXPECT_TRUE(isNull(rmk, "XNAME"));

    db::Dataset &tax = module->TaxTbl;
    struct Case
    {
        std::int64_t type;
        const char *date;
        const char *typeName;
        const char *taxName;
    } const cases[] = {
        {1, "25670229", "กบข.", "29 ก.พ.67"},
        {2, "25500505", "กสจ.", "5 พ.ค.50"},
        {0, "", "", ""},
        {3, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const std::int64_t id = insert(u("TB_TAXTB"), u("TYPEINP, TAXDATE, MONEY"), {c.type, u(c.date), money("1")});
        show(tax, id);
        EXPECT_EQ(text(tax, "TYPENAME"), u(c.typeName));
        EXPECT_EQ(text(tax, "TAXNAME"), u(c.taxName));
    }
}

TEST_F(SmallTableFieldsTest, DebtBalanceAndConsolidatedTotal)
{
    db::Dataset &sav = module->SavTbl;
    // The balance is price less payment: 5000 - 5000 leaves nothing and shows empty, while 5000 -
    // 1200.50 in the next row leaves 3799.50.
    const std::int64_t paid = insert(u("TB_SAVING"), u("PID, BID, PRICE, PAY"), {u("1"), u("1"), money("5000"),
                                                                               money("5000")});
    const std::int64_t open = insert(u("TB_SAVING"), u("PID, BID, PRICE, PAY"), {u("1"), u("2"), money("5000"),
                                                                               money("1200.50")});
    show(sav, paid);
    // Settled: empty, not 0.
    EXPECT_TRUE(isNull(sav, "P_BALANCE"));
    EXPECT_EQ(sav.field(QStringLiteral("P_BALANCE")).displayText(), QString());
    show(sav, open);
    EXPECT_EQ(amount(sav, "P_BALANCE"), money("3799.50"));

    db::Dataset &sum = module->SumTbl;
    // This dataset is given its statement here, which has to happen before show() opens it.
    sum.setSql(u("select * from TB_SUMARYTB"));
    const std::int64_t row = insert(u("TB_SUMARYTB"), u("SALID, PRICE, PAY, BALANCE"),
                                    {std::int64_t(1), money("3000"), money("1000"), money("2500")});
    show(sum, row);
    // The 500 is neither the price less the payment, which would be 2000, nor the stored balance
    // of 2500, so the third column does enter into the total.
    EXPECT_EQ(amount(sum, "TOTAL"), money("500"));
}

TEST_F(SmallTableFieldsTest, PayHistoryNamesDatesAndTotals)
{
    db::Dataset &pay = module->PayTbl;
    QString columns = u("NAME, SUR, AYEAR, AMONTH, BACKUP");
    db::Params values{u("สมชาย ใจดี"), u("นาย"), u("2568"), u("01"), u("25680115")};
    // Column names and values are added side by side, keeping the two lists in step for the
    // insert.
    for (int n = 1; n <= 12; ++n) {
        columns += QStringLiteral(", REC%1").arg(n);
        values.push_back(Currency::baht(n));   // 78 in all, REC11 and REC12 included
    }
    // One baht in each of the 34 expense columns makes the second total equal to their number, so
    // a column left out would show at once.
    for (int n = 1; n <= 34; ++n) {
        columns += QStringLiteral(", PAY%1").arg(n);
        values.push_back(Currency::baht(1));
    }
    const std::int64_t saved = insert(u("TB_PAYMONTH"), columns, values);
    const std::int64_t undated = insert(u("TB_PAYMONTH"), u("NAME, SUR, BACKUP, REC1, PAY6"),
                                        {u("ก"), u(""), u(""), money("100"), money("150.25")});
    show(pay, saved);
    // The name comes first and SUR follows in square brackets. The second row below shows that the
    // brackets stay even when SUR is empty.
    EXPECT_EQ(text(pay, "FULLNAME"), u("สมชาย ใจดี [นาย]"));
    // Taken from BACKUP, with the month in full and two blanks on either side of it. The row
    // without a BACKUP date gives null.
    EXPECT_EQ(text(pay, "BNAME"), u("15  มกราคม  2568"));
    EXPECT_EQ(amount(pay, "TOTAL1"), money("78"));
    EXPECT_EQ(amount(pay, "TOTAL2"), money("34"));
    // Income less expenses: 78 - 34 = 44.
    EXPECT_EQ(amount(pay, "TOTAL3"), money("44"));
    show(pay, undated);
    EXPECT_EQ(text(pay, "FULLNAME"), u("ก []"));
    EXPECT_TRUE(isNull(pay, "BNAME"));
    // 100 - 150.25 = -50.25. The columns this row leaves out count as 0 instead of making the
    // total null, and the total may go below zero.
    EXPECT_EQ(amount(pay, "TOTAL3"), money("-50.25"));
    EXPECT_EQ(pay.field(QStringLiteral("TOTAL3")).displayText(), u("-50.25"));
}

} // namespace
