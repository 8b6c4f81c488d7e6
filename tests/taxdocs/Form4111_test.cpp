// Form 4111 (code 204): the back-pay entries by person with subtotals, the
// staff-type filter, the page breaks and the list given back as it was.

#include "taxdocs/Form4111.h"

#include "ClaimTestSupport.h"
#include "payrecords/BackPayList.h"
#include "printengine/PrintServices.h"

namespace {

using namespace claimtest;

// A progress window that fails at one step.
struct FailingProgress : PrintProgress
{
    explicit FailingProgress(int failAt) : failAt(failAt) {}
    void setTitle(const QString &) override {}
    void setMax(int) override {}
    void setOnCancel(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    void stepIt() override
    {
        if (++steps == failAt)
            throw std::runtime_error("the page could not be drawn");
    }
    int failAt;
    int steps = 0;
};

class Form4111 : public ClaimTest
{
protected:
    void SetUp() override
    {
        ClaimTest::SetUp();
        prompts.month = 3;
        prompts.year = 2568;
    }

    void entry(const QString &pid, const QString &name, const char *type, const char *start, const char *end,
               Currency oldRate = Currency::baht(20000), Currency newRate = Currency::baht(21000))
    {
        BackPayEntry e;
        e.pid = pid;
        e.fullName = name;
        e.posit = u("ครู");
        e.noPosit = u("12") + pid.right(1);
        e.oPath = u("คศ.1");
        e.nPath = u("คศ.1");
        e.oRate = oldRate;
        e.nRate = newRate;
        e.stDate = u(start);
        e.edDate = u(end);
        e.cDate = u(start);
        e.cOrder = u("ที่ 5/2568");
        e.comment = u(type);
        e.kbkRate = Currency::baht(3);
        InsertBackPayEntry(conn(), e);
    }

    // Person A (the smaller citizen ID) with two entries made apart, person B with one.
    void twoPersons()
    {
        entry(u("3100000000001"), u("นายสมชาย ใจดี"), "1", "25671001", "25671231");
        entry(u("3200000000002"), u("นางสมศรี มีสุข"), "2", "25670201", "25670229");
        entry(u("3100000000001"), u("นายสมชาย ใจดี"), "1", "25661115", "25670210");
        module->BacTbl.refresh();
    }

    void printForm(int filter, std::optional<int> order = 0)
    {
        ReportOption = filter;
        prompts.selects = {order};
        print(204);
    }

    QStringList line(const QString &prefix, int page = 0) { return lineStarting(pages()[page], prefix); }
};

TEST_F(Form4111, CitizenIdOrderGroupsAPersonsEntriesUnderOneNameWithItsSubtotal)
{
    twoPersons();
    printForm(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poLandscape);
    EXPECT_TRUE(shown[0].pageNumbers);
    ASSERT_EQ(pages().size(), 1u);
    const QStringList texts = allTexts(pages());
    EXPECT_EQ(texts.count(u("นายสมชาย")), 1) << "one name block";
    const auto first = texts.indexOf(u("2,878.16")), second = texts.indexOf(u("3,000.00"));
    ASSERT_GE(first, 0);
    EXPECT_LT(first, second) << "start-date order";
    EXPECT_EQ(texts.at(first + 1), u("86.35"));
    EXPECT_EQ(texts.at(second + 1), u("90.00"));
    EXPECT_EQ(line(u("รวมเบิกของ ")),
              (QStringList{u("รวมเบิกของ นายสมชาย ใจดี"), u("5,878.16"), u("176.35")}));
    EXPECT_EQ(texts.filter(u("รวมเบิกของ")).size(), 1) << "one entry, no subtotal";
    // B's second name line holds its surname and citizen ID only.
    EXPECT_EQ(line(u("3200000000002")), (QStringList{u("3200000000002"), u("มีสุข")}));
    EXPECT_EQ(line(u("รวมเบิก 2")), (QStringList{u("รวมเบิก 2 ราย เป็นเงิน  "), u("6,878.16"), u("206.35")}));
    EXPECT_EQ(module->BacTbl.sortedFields(), u("ID asc"));
    EXPECT_FALSE(module->BacTbl.controlsDisabled());
    EXPECT_TRUE(texts.contains(u("ส่วนราชการ    โรงเรียนบ้านหนองบัว    จังหวัด       ประจำเดือน   มีนาคม    2568"))
                || texts.filter(u("ประจำเดือน   มีนาคม    2568")).size() == 1);
}

TEST_F(Form4111, CreationOrderKeepsTheListAsItIs)
{
    twoPersons();
    module->BacTbl.setSortedFields(u("SAL_ID"));
    printForm(0, 1);
    const QStringList texts = allTexts(pages());
    EXPECT_EQ(texts.count(u("นายสมชาย")), 2) << "A's entries lie apart: two name blocks";
    EXPECT_TRUE(texts.filter(u("รวมเบิกของ")).isEmpty());
    EXPECT_EQ(module->BacTbl.sortedFields(), u("SAL_ID")) << "an order it did not change is left";
}

TEST_F(Form4111, ACancelledOrderShowsNoPage)
{
    twoPersons();
    printForm(0, std::nullopt);
    EXPECT_EQ(prompts.asked.back(), u("select: เลือกรูปแบบการพิมพ์"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Form4111, RatesAndAZeroIncrease)
{
    const std::vector<std::pair<Currency, const char *>> cases{{Currency::baht(15000), "15,000"},
                                                               {Currency::fromRaw(150005000), "15,000.50"},
                                                               {Currency(), "0"}};
    for (const auto &[rate, text] : cases)
        EXPECT_EQ(Form4111Rate(rate), u(text));

    entry(u("3100000000001"), u("นายสมชาย ใจดี"), "1", "25671001", "25671031", Currency::baht(15000),
          Currency::baht(15000));
    module->BacTbl.refresh();
    printForm(0);
    // Past the post number, the name and the position: old level, old rate, 1, old rate, new level, new rate, 1,
    // new rate, then the dates: no increase cell.
    const QStringList row = line(u("คศ.1"));
    ASSERT_GE(row.size(), 12);
    EXPECT_EQ(row.mid(3, 9), (QStringList{u("คศ.1"), u("15,000"), u("1"), u("15,000"), u("คศ.1"), u("15,000"), u("1"),
                                          u("15,000"), ThaiDateText(true, EncodeDateBE(2567, 10, 1))}));
}

TEST_F(Form4111, TheStaffTypeFilterTicksItsBoxAndChoosesEntries)
{
    twoPersons();
    struct Case
    {
        int filter;
        bool civil, employee;
        QStringList names;
        const char *total;
    };
    const std::vector<Case> cases{
        {0, false, false, {u("นายสมชาย"), u("นางสมศรี")}, "รวมเบิก 2 ราย เป็นเงิน  "},
        {1, true, false, {u("นายสมชาย")}, "รวมเบิก 1 ราย เป็นเงิน  "},
        {2, true, false, {u("นางสมศรี")}, "รวมเบิก 1 ราย เป็นเงิน  "},
        {4, false, true, {}, "รวมเบิก 0 ราย เป็นเงิน  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        printForm(c.filter);
        ASSERT_EQ(pages().size(), 1u);
        EXPECT_EQ(ticked(pages()[0], u("ข้าราชการ")), c.civil);
        EXPECT_EQ(ticked(pages()[0], u("ลูกจ้าง")), c.employee);
        EXPECT_EQ(ticked(pages()[0], u("ชั่วคราว")), c.filter == 4);
        const QStringList texts = allTexts(pages());
        QStringList names;
        for (const QString &n : {u("นายสมชาย"), u("นางสมศรี")})
            if (texts.contains(n))
                names << n;
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(texts.contains(u("เลขที่")) && texts.contains(u("ขอเบิก"))) << "both headings";
        if (c.names.isEmpty())
            EXPECT_EQ(line(u("รวมเบิก 0")), QStringList{u(c.total)}) << "empty amounts";
        else
            EXPECT_TRUE(texts.contains(u(c.total)));
    }
}

TEST_F(Form4111, EntriesSplitByAPageKeepOneSubtotalAfterTheirLastEntry)
{
    entry(u("3100000000001"), u("นายสมชาย ใจดี"), "1", "25670101", "25670131");
    for (int i = 0; i < 40; ++i)
        entry(u("3100000000002"), u("นายมานะ ขยัน"), "1", "25670101", "25670131");
    module->BacTbl.refresh();
    printForm(0);
    ASSERT_EQ(pages().size(), 2u);
    const QStringList first = allTexts({pages()[0]}), second = allTexts({pages()[1]});
    EXPECT_TRUE(first.filter(u("รวมเบิกของ")).isEmpty());
    EXPECT_EQ(second.filter(u("รวมเบิกของ")), QStringList{u("รวมเบิกของ นายมานะ ขยัน")}) << "the last person too";
    EXPECT_EQ(line(u("รวมเบิกของ"), 1), (QStringList{u("รวมเบิกของ นายมานะ ขยัน"), u("40,000.00"), u("1,200.00")}));
    EXPECT_FALSE(second.contains(u("นายมานะ"))) << "no second name block on the later page";
    const auto lastEntry = second.lastIndexOf(u("1,000.00"));
    EXPECT_LT(lastEntry, second.indexOf(u("รวมเบิกของ นายมานะ ขยัน")));
    EXPECT_EQ(line(u("รวมเบิก 2"), 1), (QStringList{u("รวมเบิก 2 ราย เป็นเงิน  "), u("41,000.00"), u("1,230.00")}));
}

TEST_F(Form4111, AFailureOnTheSecondPageGivesTheListBack)
{
    for (int i = 0; i < 40; ++i)
        entry(u("31000000000%1").arg(i, 2, 10, QLatin1Char('0')), u("คน %1").arg(i), "1", "25670101", "25670131");
    module->BacTbl.refresh();
    printServices().makeProgress = [] { return std::make_unique<FailingProgress>(35); };
    ReportOption = 0;
    prompts.selects = {0};
    EXPECT_THROW(print(204), std::runtime_error);
    EXPECT_EQ(module->BacTbl.sortedFields(), u("ID asc"));
    EXPECT_FALSE(module->BacTbl.controlsDisabled());
}

TEST_F(Form4111, PlanBreaksPagesByLinesAndClosesPersons)
{
    std::vector<Form4111Entry> entries(4);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].pid = i < 3 ? u("A") : u("B");
        entries[i].fullName = entries[i].pid;
        entries[i].comment = u("1");
        entries[i].pPrice = Currency::baht(100);
    }
    const Form4111Plan plan = PlanForm4111(entries, 0, 2);
    using K = Form4111Step;
    std::vector<std::vector<K::Kind>> kinds;
    for (const auto &page : plan.pages) {
        kinds.emplace_back();
        for (const Form4111Step &s : page)
            kinds.back().push_back(s.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::vector<K::Kind>>{{K::PersonHead, K::Entry, K::Entry},
                                                        // Room is asked before an entry, not before closing a person.
                                                        {K::Entry, K::Subtotal, K::PersonHead, K::Entry, K::BlankLine}}));
    EXPECT_EQ(plan.persons, 2);
    EXPECT_EQ(plan.price, Currency::baht(400));
}

TEST_F(Form4111, GoldenPageAndItsPdf)
{
    twoPersons();
    expectGoldenPage(u("Form4111-two-persons"), [this] { printForm(0); });
}

} // namespace
