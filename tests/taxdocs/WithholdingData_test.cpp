// The withholding data kept by tax year: which year the window opens on,
// which years the opening keeps, the list of a year and its two searches,
// and the web tax file of the rows listed.

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "registers/WebFiles.h"
#include "taxdocs/WithholdingWebTax.h"

#include "WithholdingTestSupport.h"

namespace {

using namespace taxtest;

// The tax year changes on 1 March, so the dates sit on both sides of that day: 28 February 2568
// still gives 2567, and 1 March 2568 gives 2568.
TEST(WithholdingYear, JanuaryAndFebruaryWorkOnTheYearBefore)
{
    EXPECT_EQ(WithholdingTaxYear(EncodeDateBE(2568, 1, 1)), 2567);
    EXPECT_EQ(WithholdingTaxYear(EncodeDateBE(2568, 2, 28)), 2567);
    EXPECT_EQ(WithholdingTaxYear(EncodeDateBE(2568, 3, 1)), 2568);
    EXPECT_EQ(WithholdingTaxYear(EncodeDateBE(2568, 12, 31)), 2568);
}

// The tax-year field is read as every year is: Thai digits are the same
// year, and four characters that are no Buddhist-era year open nothing (the
// files of the list take their year from it).
TEST(WithholdingList, OpensOnlyOnAFourCharacterYear)
{
    // Some texts fail on length ("256", "25677", and " 2567" with its space counted); the others
    // have four characters but a sign, separator or letter among them, or digits such as 0000 and
    // 2024 that are no Buddhist-era year.
    for (const char *year : {"", "256", "25677", " 2567", "2,56", "25.5", "-256", "0000", "๒๕๖x", "2024"})
        EXPECT_FALSE(WithholdingList(QString::fromUtf8(year), QString(), WithholdingSearch::ById)) << year;
    for (const char *year : {"2567", "๒๕๖๗"}) {
        const auto list = WithholdingList(QString::fromUtf8(year), QString(), WithholdingSearch::ByName);
        // Stops here when no list came back, since the lines below dereference it.
        ASSERT_TRUE(list) << year;
        EXPECT_EQ(list->year, 2567);
        // An empty search adds no condition, only the order. The year travels as a bound number,
        // so Thai and Arabic digits give the same statement and parameter.
        EXPECT_EQ(list->sql, u("select * from TB_TAXTB where XYEAR = ? order by ITEMNO asc, PUBNAME asc"));
        EXPECT_EQ(list->params, db::Params{std::int64_t(2567)});
    }
}

class WithholdingDataTest : public WithholdingTest
{
protected:
    // The payees the list shows, in its order.
    QStringList listed(const QString &search, WithholdingSearch kind)
    {
        // This is the module's own dataset, so each call reopens it and replaces the list of the
        // call before.
        db::Dataset &list = module->TaxTbl;
        EXPECT_TRUE(OpenWithholdingList(list, u("2567"), search, kind));
        QStringList ids;
        for (list.first(); !list.eof(); list.next())
            ids << list.field(u("PUBID")).asString() + u(" ") + list.field(u("PUBNAME")).asString();
        return ids;
    }
};

// The stored years to keep are read as the box reads them: a text that is no
// number of years of at least 1 reads as none, with its reason.
TEST_F(WithholdingDataTest, TheStoredYearsToKeep)
{
    // An empty stored text differs from a missing row: the missing row falls back to 5 years,
    // while the empty text gives no years and a reason.
    const struct
    {
        const char *stored; // nullptr: no row
        std::optional<int> years;
        const char *problem;
    } cases[] = {
        {nullptr, 5, ""},
        {"3", 3, ""},
        {"0", std::nullopt, "จำนวนปี \"0\" ต้องไม่น้อยกว่า 1"},
        {"", std::nullopt, "ยังไม่ได้ระบุจำนวนปี"},
        {"abc", std::nullopt, "\"abc\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
    };
    TConfig &config = module->Config();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no row");
        // Removes what the case before stored; without this the case with no row would read a
        // leftover value.
        config.DeleteItem(u("Backup"), u("TaxGov"));
        if (c.stored)
            config.WriteString(u("Backup"), u("TaxGov"), QString::fromUtf8(c.stored));
        const StoredYears stored = StoredYearsToKeep(config);
        EXPECT_EQ(stored.years, c.years);
        EXPECT_EQ(stored.problem, QString::fromUtf8(c.problem));
        // The text comes back as stored even when it reads as no number, so "abc" is still there
        // beside its reason.
        EXPECT_EQ(stored.text, c.stored ? QString::fromUtf8(c.stored) : u("5"));
    }
    StoreYearsToKeep(config, 7);
    EXPECT_EQ(StoredYearsToKeep(config).years, 7);
}

// Year 2562 has two rows on purpose: it must be named once, yet count twice when its rows are
// deleted.
TEST_F(WithholdingDataTest, TheYearsBeyondThoseKeptAreNamedThenDeleted)
{
    yearRows({2561, 2562, 2562, 2563, 2566, 2567, 2568});
    // Keeping 5 years up to 2567 keeps 2563 to 2567, as 2567 - 5 + 1 = 2563, so 2561 and 2562 are
    // beyond. Each further year kept takes the newest one off the list. Year 2568, later than the
    // tax year, is never named.
    EXPECT_EQ(WithholdingYearsBeyond(conn(), 2567, 5), (std::vector<int>{2561, 2562}));
    EXPECT_EQ(WithholdingYearsBeyond(conn(), 2567, 6), std::vector<int>{2561});
    EXPECT_EQ(WithholdingYearsBeyond(conn(), 2567, 7), std::vector<int>{});
    // No number of years below 1 reaches the tax year.
    for (const int keep : {1, 0, -3})
        EXPECT_EQ(WithholdingYearsBeyond(conn(), 2568, keep), (std::vector<int>{2561, 2562, 2563, 2566, 2567})) << keep;
    EXPECT_EQ(DeleteOldYearsQuestion({2561, 2562}, 2567, 5),
              u("ยืนยันจะลบข้อมูลภาษีของปี 2561, 2562 ซึ่งเก่ากว่าที่ต้องการเก็บไว้ 5 ปี (ปีภาษี 2563 - 2567) ใช่หรือไม่ ?"));
    // With one year kept, the question shows a single tax year in place of a range.
    EXPECT_EQ(DeleteOldYearsQuestion({2567}, 2568, 1),
              u("ยืนยันจะลบข้อมูลภาษีของปี 2567 ซึ่งเก่ากว่าที่ต้องการเก็บไว้ 1 ปี (ปีภาษี 2568) ใช่หรือไม่ ?"));
    // The result counts rows, not years: one of 2561 and two of 2562 make 3.
    EXPECT_EQ(DeleteWithholdingYears(conn(), {2561, 2562}), 3);
    EXPECT_EQ(years(), (QList<std::int64_t>{2563, 2566, 2567, 2568}));
}

TEST_F(WithholdingDataTest, SearchesByIdFromTheTextAndByNameHoldingItAsTyped)
{
    // Three payees share item number 1 so that the second sort key shows, and two names hold % and
    // _, the wildcards of an SQL LIKE.
    const struct
    {
        int item;
        const char *id;
        const char *name;
    } payees[] = {
        {2, "3100100123456", "นายสมชาย ใจดี"},  {1, "3100200000001", "นาง 100% จริง"},
        {1, "3100099999999", "นายเก่า แก่"},    {1, "3100100000000", "นาย_ขีด ล่าง"},
        {3, "1100100000000", "นางสาว สมใจ"},
    };
    for (const auto &p : payees) {
        TaxRow r = somchai();
        r.itemNo = p.item;
        r.payeeId = u(p.id);
        r.payeeName = u(p.name);
        store(r);
    }
    // A row of another year, which must stay out of every list below.
    TaxRow otherYear = somchai();
    otherYear.year = 2566;
    store(otherYear);

    // Item number comes first and the ID orders rows within it: the three payees of item 1 stand
    // by ascending ID, and 1100100000000 comes last because its item is 3.
    EXPECT_EQ(listed(QString(), WithholdingSearch::ById),
              (QStringList{u("3100099999999 นายเก่า แก่"), u("3100100000000 นาย_ขีด ล่าง"),
                           u("3100200000001 นาง 100% จริง"), u("3100100123456 นายสมชาย ใจดี"),
                           u("1100100000000 นางสาว สมใจ")}));
    // The ID search is a lower bound, not a prefix: 3100200000001 is listed although it does not
    // begin with 31001, while 3100099999999 and 1100100000000 sort below the text and drop out.
    EXPECT_EQ(listed(u("31001"), WithholdingSearch::ById),
              (QStringList{u("3100100000000 นาย_ขีด ล่าง"), u("3100200000001 นาง 100% จริง"),
                           u("3100100123456 นายสมชาย ใจดี")}));
    // % and _ match only themselves. Taken as wildcards, either would list all five payees.
    EXPECT_EQ(listed(u("%"), WithholdingSearch::ByName), QStringList{u("3100200000001 นาง 100% จริง")});
    EXPECT_EQ(listed(u("_"), WithholdingSearch::ByName), QStringList{u("3100100000000 นาย_ขีด ล่าง")});
    // The text may stand anywhere in the name, here after a title, and the item order still holds.
    EXPECT_EQ(listed(u("สม"), WithholdingSearch::ByName),
              (QStringList{u("3100100123456 นายสมชาย ใจดี"), u("1100100000000 นางสาว สมใจ")}));
    // A search longer than any ID is no error.
    EXPECT_EQ(listed(QString(60, QLatin1Char('9')), WithholdingSearch::ById), QStringList());
}

TEST_F(WithholdingDataTest, DeletingAYearLeavesTheOthers)
{
    yearRows({2566, 2567, 2567});
    DeleteWithholdingYear(conn(), 2567);
    EXPECT_EQ(years(), QList<std::int64_t>{2566});
}

TEST_F(WithholdingDataTest, TheWebTaxFileOfTwoRowsByteForByte)
{
    store(somchai());
    store(malee());
    db::Dataset &list = listOf(u("2567"));
    // Leaves the list on its second row before the export. Both rows must still reach the file,
    // and the current row must be the second again afterwards.
    list.last();
    const WebFileLines lines = WebTaxLinesOfTaxRows(list, EncodeDateBE(2568, 3, 5));
    EXPECT_TRUE(lines.leftOut.empty());
    EXPECT_EQ(WebFileBytes(lines.lines), golden("tax2567.tax"));
    EXPECT_EQ(list.recNo(), 2) << "the window's row stays current";
}

// Two outcomes for awkward text: a bar or line break is replaced and the row stays, while a name
// with ü takes its whole row out of the lines and into leftOut.
TEST_F(WithholdingDataTest, AWebTaxFieldKeepsItsLineWhole)
{
    TaxRow broken = somchai();
    broken.payeeName = u("นายสมชาย|ใจดี");
    broken.payeeAddress = u("12 หมู่ 3\r\nต.บางรัก");
    store(broken);
    TaxRow foreign = malee();
    foreign.payeeName = u("Jürgen Müller");
    store(foreign);
    const WebFileLines lines = WebTaxLinesOfTaxRows(listOf(u("2567")), EncodeDateBE(2568, 3, 5));
    // The size is asserted before the indexing below, which would otherwise read past the end of
    // an empty result.
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(lines.lines[0][6], u("นายสมชาย ใจดี"));
    // Carriage return and line feed become one space each, hence the two spaces in the address.
    EXPECT_EQ(lines.lines[0][7], u("12 หมู่ 3  ต.บางรัก"));
    ASSERT_EQ(lines.leftOut.size(), 1u);
    EXPECT_EQ(lines.leftOut[0].pid, u("3100100123457"));
}

TEST(WithholdingWebTaxName, TheYearFieldNamesTheFile)
{
    EXPECT_EQ(WithholdingWebTaxFileName(u("2567")), u("tax2567.tax"));
    // The slash is dropped and the dots stay, so the year text cannot lead the name into another
    // folder.
    EXPECT_EQ(WithholdingWebTaxFileName(u("../x")), u("tax..x.tax"));
}

} // namespace
