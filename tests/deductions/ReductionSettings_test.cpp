// The settings of the reduction: the priority order and its moves, the
// never-drop flags and the threshold, on a real settings table.

#include "ReductionTestSupport.h"

#include "deductions/ReductionSettings.h"
#include "foundation/StartupSettings.h"

using namespace reductiontest;

namespace {

using ReductionSettingsTest = ReductionTest;

// Writes the order as column numbers with a "*" after each ticked one, such as "12* 6 8", so that
// one comparison covers both order and ticks.
QString orderText(const std::vector<ReductionOrderItem> &items)
{
    QStringList parts;
    for (const ReductionOrderItem &item : items)
        parts << QString::number(item.column) + (item.checked ? u("*") : QString());
    return parts.join(QLatin1Char(' '));
}

TEST_F(ReductionSettingsTest, AFreshDatabaseHasColumnOrderNoTicksAndTheDefaultThresholds)
{
    const auto items = ReductionOrderItems(module->Config());
    // Fatal on a wrong size, because items[6] is read below. The 29 items are places 6 to 34, so
    // index i is place i + 6 and items[6] is place 12.
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(orderText(items), u("6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34"));
    EXPECT_EQ(items[6].text, u("12-C12"));
    EXPECT_EQ(CfgDiscountRate, money("30"));
    EXPECT_EQ(CfgDiscountMoney, money("500"));
    EXPECT_EQ(CfgDisPoint, Currency());
    EXPECT_EQ(CfgDiscountCheck, 1);
    EXPECT_EQ(CfgDiscountMonth, 0);
}

// The order starts as 6, 12, 8 with the tick on column 12. Moving index 1 up returns its new index
// 0 and gives 12, 6, 8. The tick is stored by place, so it has to go from place 7 to place 6 along
// with its column.
TEST_F(ReductionSettingsTest, MovingAnItemTakesItsTickAndRewritesEveryPlace)
{
    setting("Discount", "7", u("12"));
    setting("Discount", "12", u("7"));
    setting("Checked", "7", u("1"));
    auto items = ReductionOrderItems(module->Config());
    EXPECT_EQ(MoveReductionItem(items, 1, false), 0);
    WriteReductionOrder(module->Config(), items);
    TConfig &config = module->Config();
    EXPECT_EQ(config.ReadString(u("Discount"), u("6"), u("-")), u("12"));
    EXPECT_EQ(config.ReadString(u("Discount"), u("7"), u("-")), u("6"));
    EXPECT_EQ(config.ReadString(u("Checked"), u("6"), u("-")), u("1"));
    EXPECT_EQ(config.ReadString(u("Checked"), u("7"), u("-")), u("0"));
    EXPECT_EQ(orderText(ReductionOrderItems(config)).left(12), u("12* 6 8 9 10"));

    // At the edges nothing moves, and all 29 places are written all the same.
    conn().execute(u("delete from TB_CONFIG where SECTOR in ('Discount', 'Checked')"));
    // With both sections deleted the items are back in column order, and the counts below see just
    // what this write stores.
    items = ReductionOrderItems(config);
    EXPECT_EQ(MoveReductionItem(items, 0, false), 0);
    EXPECT_EQ(MoveReductionItem(items, 28, true), 28);
    // An index of −1, which points at no item, is handed back unchanged.
    EXPECT_EQ(MoveReductionItem(items, -1, true), -1);
    WriteReductionOrder(config, items);
    EXPECT_EQ(count(u("select count(*) from TB_CONFIG where SECTOR = 'Discount'")), 29);
    // Places without a tick are stored as "0" and not left out, so an older "1" cannot survive a
    // rewrite.
    EXPECT_EQ(count(u("select count(*) from TB_CONFIG where SECTOR = 'Checked' and VALS = '0'")), 29);
    for (int p = 6; p <= 34; ++p)
        EXPECT_EQ(config.ReadInteger(u("Discount"), QString::number(p), 0), p);
}

// A stored column counts if it lies in 6 to 34 and no earlier place has it. In these cases the
// places left over take the unused columns in rising order. In the last one, place 6 gets 34, so
// places 20 and 34 are left over and take 6 and 20.
TEST_F(ReductionSettingsTest, TheOrderIsReadAsAPermutation)
{
    struct Case
    {
        const char *what;
        // Pairs of place and column as stored. A place not named here stands for the column of its
        // own number.
        std::vector<std::pair<const char *, const char *>> stored;
        const char *order;
    };
    const Case cases[] = {
        {"a column outside and one named twice", {{"8", "99"}, {"9", "12"}},
         "6 7 8 12 10 11 9 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34"},
        {"a column below 6 and an empty value", {{"6", "3"}, {"7", ""}, {"34", "6"}},
         "7 34 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 6"},
        {"the first place of a column wins", {{"6", "34"}, {"20", "34"}},
         "34 7 8 9 10 11 12 13 14 15 16 17 18 19 6 21 22 23 24 25 26 27 28 29 30 31 32 33 20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the places stored by the case before, which would otherwise mix into this order.
        conn().execute(u("delete from TB_CONFIG where SECTOR = 'Discount'"));
        for (const auto &[place, column] : c.stored)
            setting("Discount", place, u(column));
        EXPECT_EQ(orderText(ReductionOrderItems(module->Config())), u(c.order));
    }
}

TEST_F(ReductionSettingsTest, NeverDropFlagsAndTheThresholdAreWrittenTogether)
{
    // Indexed by column number from 1, though 29 entries are stored, for columns 6 to 34. Both
    // ends are set so that a loop one step short or shifted would be caught.
    OneBased<bool, 34> flags;
    flags[6] = true;
    flags[34] = true;
    WriteNeverDrop(module->Config(), flags);
    const OneBased<bool, 34> read = ReadNeverDrop(module->Config());
    for (int n = 6; n <= 34; ++n)
        EXPECT_EQ(read[n], n == 6 || n == 34) << n;
    EXPECT_EQ(count(u("select count(*) from TB_CONFIG where SECTOR = 'Cancel'")), 29);

    // The flag chooses which value is written: false stores the amount and sets mode 2, true
    // stores the rate and sets mode 1. The value of the other mode is kept.
    SaveReductionThreshold(module->Config(), false, money("750.5"));
    EXPECT_EQ(CfgDiscountCheck, 2);
    EXPECT_EQ(CfgDiscountMoney, money("750.5"));
    EXPECT_EQ(CfgDiscountRate, money("30"));
    SaveReductionThreshold(module->Config(), true, money("35"));
    EXPECT_EQ(CfgDiscountCheck, 1);
    EXPECT_EQ(CfgDiscountRate, money("35"));
    // Resetting the globals before loading proves that the values come from the table and are not
    // left over in memory. The defaults, 30 and 500, differ from the 35 and 750.5 stored.
    ResetSettingsToDefaults();
    module->LoadSettings();
    EXPECT_EQ(CfgDiscountCheck, 1);
    EXPECT_EQ(CfgDiscountRate, money("35"));
    EXPECT_EQ(CfgDiscountMoney, money("750.5"));
}

} // namespace
