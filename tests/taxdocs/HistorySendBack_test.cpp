/*
 * Checks that amounts from one month of the pay history are copied back into the pay records of
 * the persons with the same citizen ID, row by row or for a whole month at once. The fixture fills
 * a March row with amounts that tell which column they came from, and opens that month on the
 * module's shared PayTbl. The tests then compare a snapshot of the pay records taken before the
 * sending with one taken after it, so unwanted changes show up as well as missing ones. Persons
 * and history rows have to be stored before the month is opened and the first snapshot taken.
 */
#include "TaxYearTestSupport.h"

#include "taxdocs/HistorySendBack.h"
#include "taxdocs/PayHistoryMonth.h"

#include <gtest/gtest.h>

using namespace taxtest;

namespace {

class HistorySendBackTest : public TaxYearTest
{
protected:
    // A March history row with an amount in every column: REC n = n × 100,
    // PAY n = n × 10.
    std::int64_t marchRow(const QString &pid, const QString &name)
    {
        Columns amounts;
        for (int n = 1; n <= 12; ++n)
            amounts.emplace_back(paycolumns::Rec(n), Currency::baht(n * 100));
        for (int n = 1; n <= 34; ++n)
            amounts.emplace_back(paycolumns::Pay(n), Currency::baht(n * 10));
        return historyRow(pid, name, 2568, 3, amounts);
    }

    // The result is the module's own dataset, not a copy: opening the month again also changes
    // what an earlier reference shows.
    db::Dataset &openMarch(const QString &filter = QString())
    {
        OpenHistoryMonth(module->PayTbl, 2568, 3, filter);
        return module->PayTbl;
    }

    // The numbers are those of the REC columns, 1 to 11; REC12 is outside the range and cannot be
    // flagged.
    OneBased<bool, 11> flags(std::initializer_list<int> columns)
    {
        OneBased<bool, 11> f;
        for (int n : columns)
            f[n] = true;
        return f;
    }
};

TEST_F(HistorySendBackTest, MonthlyTaxWritesTheFiveAmountsOfTheTargetMonthOnly)
{
    const std::int64_t id = someone(u("1111111111111"), u("ก"), {{u("SALARY1"), money("15000")}});
    // This person has another citizen ID and no history row, so a change in his record would mean
    // that the matching is too wide.
    const std::int64_t other = someone(u("2222222222222"), u("ข"), {});
    marchRow(u("1111111111111"), u("ก"));
    db::Dataset &history = openMarch();
    const auto before = everyColumn();

    // The 4 is the month written to and ends the target names A104 to A504; the row itself comes
    // from month 3. The flagged columns 2, 5 and 11 are added up in A504: 200 + 500 + 1,100 =
    // 1,800. The result counts the pay records changed.
    EXPECT_EQ(SendHistoryRow(conn(), ReadHistoryRow(history), SendBackKind::MonthlyTax, 4, flags({2, 5, 11})), 1);

    const auto after = everyColumn();
    EXPECT_EQ(differences(before.at(id), after.at(id)),
              (QStringList{u("A104"), u("A204"), u("A304"), u("A404"), u("A504")}));
    EXPECT_TRUE(differences(before.at(other), after.at(other)).isEmpty());
    EXPECT_EQ(amount(id, u("A104")), money("100"));    // REC1
    EXPECT_EQ(amount(id, u("A204")), money("10"));     // PAY1
    EXPECT_EQ(amount(id, u("A304")), money("20"));     // PAY2
    EXPECT_EQ(amount(id, u("A404")), money("1200"));   // REC12
    EXPECT_EQ(amount(id, u("A504")), money("1800"));   // REC2 + REC5 + REC11

    // With no column flagged the sum is 0, and it must replace the 1,800 from the first sending
    // rather than leave it standing.
    SendHistoryRow(conn(), ReadHistoryRow(history), SendBackKind::MonthlyTax, 4, flags({}));
    EXPECT_EQ(amount(id, u("A504")), money("0"));
}

TEST_F(HistorySendBackTest, RegularPayLeavesSalaryContributionAndCountedDeductions)
{
    // These amounts differ from those of the history row (SALARY1 is 15,000 against 100 in REC1,
    // PAY3 is 2 against 30), so overwriting one of them would show as a difference.
    const Columns own{{u("SALARY1"), money("15000")}, {u("SAVRATE"), money("5")},
                      {u("PAY3"), money("2")},        {u("PAY4"), money("3")},     {u("PAY5"), money("4")}};
    const std::int64_t first = someone(u("1111111111111"), u("ก"), own);
    // Two pay records share one citizen ID, and a single history row has to update both, hence the
    // result of 2.
    const std::int64_t second = someone(u("1111111111111"), u("ก ที่สอง"), own, "01");
    marchRow(u("1111111111111"), u("ก"));
    db::Dataset &history = openMarch();
    const auto before = everyColumn();

    EXPECT_EQ(SendHistoryRow(conn(), ReadHistoryRow(history), SendBackKind::RegularPay, 7, flags({2})), 2);

    // The expected changes are A407, REC2 to REC11, PAY1 and PAY6 to PAY34, 41 columns in total.
    // PAY2 to PAY5 stay as they were. The flag on column 2 does not narrow the REC columns that
    // are copied.
    QStringList expected{u("A407")};
    for (int n = 2; n <= 11; ++n)
        expected << paycolumns::Rec(n);
    expected << u("PAY1");
    for (int n = 6; n <= 34; ++n)
        expected << paycolumns::Pay(n);
    expected.sort();
    const auto after = everyColumn();
    for (std::int64_t id : {first, second}) {
        QStringList changedColumns = differences(before.at(id), after.at(id));
        // Both lists are sorted as text, which puts REC10 before REC2, so that the comparison does
        // not depend on the order of the table's columns.
        changedColumns.sort();
        EXPECT_EQ(changedColumns, expected) << id;
        EXPECT_EQ(amount(id, u("A407")), money("1200"));
        EXPECT_EQ(amount(id, u("PAY19")), money("190"));
        EXPECT_EQ(amount(id, u("REC11")), money("1100"));
    }
}

TEST_F(HistorySendBackTest, RowsWithoutCitizenIdAreSkipped)
{
    // The stored ID is empty and the one in the history is three blanks. If the two were matched
    // as equal, this person would receive amounts on the strength of no ID at all.
    const std::int64_t blank = someone(u(""), u("ไม่มีเลข"), {});
    marchRow(u("   "), u("ไม่มีเลข"));
    db::Dataset &history = openMarch();
    const auto before = everyColumn();
    EXPECT_EQ(SendHistoryRow(conn(), ReadHistoryRow(history), SendBackKind::MonthlyTax, 3, flags({})), 0);
    EXPECT_EQ(everyColumn().at(blank), before.at(blank));
}

TEST_F(HistorySendBackTest, TheWholeMonthInOneGoAndBackOnItsRow)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 4; ++i) {
        const QString pid = u("100000000000%1").arg(i);
        ids.push_back(someone(pid, u("คน %1").arg(i), {}));
        marchRow(pid, u("คน %1").arg(i));
    }
    db::Dataset &history = openMarch();
    // Sending the month walks through its rows, so the dataset is placed on a chosen row first to
    // show that it returns there.
    history.setRecNo(3);
    SendHistoryMonth(conn(), history, SendBackKind::MonthlyTax, 4, flags({}));
    EXPECT_EQ(history.recNo(), 3);
    EXPECT_FALSE(history.controlsDisabled());
    for (std::int64_t id : ids)
        EXPECT_EQ(amount(id, u("A104")), money("100")) << id;
}

TEST_F(HistorySendBackTest, AFailureOnTheThirdRowLeavesEveryPayRecordAsItWas)
{
    for (const SendBackKind kind : {SendBackKind::MonthlyTax, SendBackKind::RegularPay}) {
        // Both tables are emptied so that the second kind starts from the same five persons and
        // rows as the first.
        conn().execute(u("delete from TB_SALARY"));
        conn().execute(u("delete from TB_PAYMONTH"));
        for (int i = 0; i < 5; ++i) {
            const QString pid = u("100000000000%1").arg(i);
            someone(pid, u("คน %1").arg(i), {});
            marchRow(pid, u("คน %1").arg(i));
        }
        db::Dataset &history = openMarch();
        history.setRecNo(2);
        const auto before = everyColumn();
        // The fault is set up in the first pass; the second pass just puts its generator back to 0
        // so that it counts afresh. MonthlyTax therefore has to stay first in the list.
        if (kind == SendBackKind::MonthlyTax)
            failOnUpdate(3);
        else
            conn().execute(u("set generator G_FAULT to 0"));
        EXPECT_ANY_THROW(SendHistoryMonth(conn(), history, kind, 4, flags({2})));
        // The rows sent before the failing one had already been updated, so equality here means
        // that the month is undone as a whole.
        EXPECT_EQ(everyColumn(), before);
        EXPECT_EQ(history.recNo(), 2);
        EXPECT_FALSE(history.controlsDisabled());
    }
}

} // namespace
