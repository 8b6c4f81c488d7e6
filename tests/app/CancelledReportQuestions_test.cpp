// Every report whose own routine asks the officer something (a chooser or a
// month) before it draws, with the areas' real routines on a small office:
// cancelled, previewed or printed directly, the run ends there with no page
// shown and no job sent to the printer; answered, the same report prints.
// The dispatcher's own questions are cancelled code by code in its own test.

#include "ReportOffice.h"

#include <gtest/gtest.h>

namespace {

using reporttest::u;

using CancelledReportQuestions = reportoffice::ReportOffice;

struct Case
{
    int code;
    std::vector<int> answers; // the choosers before the routine's own, the dispatcher's
    const char *question;     // the routine's question, as the officer is asked it
    const char *what;
};

TEST_F(CancelledReportQuestions, ACancelledQuestionOfAReportShowsNoPageAndPrintsNone)
{
    const Case cases[] = {
        {6, {0, 0, 0}, "select: เลือกการระบุปีภาษีกรณีมีเงินได้ทั้งปี", "withholding certificates"},
        {6, {1, 0, 0}, "select: เลือกแบบที่ใช้พิมพ์", "PND 1k cover"},
        {6, {1, 1, 0}, "select: เลือกแบบที่ใช้พิมพ์", "PND 1k attachment"},
        {14, {}, "day: ส่งเงินประกันสังคมเดือน 6", "social-security form"},
        {204, {}, "select: เลือกรูปแบบการพิมพ์", "form 4111"},
        {207, {}, "select: การเรียงข้อมูล", "form SLJ 6"},
        {212, {}, "select: การเรียงข้อมูล", "debts by creditor"},
        {217, {}, "select: เลือกแบบพิมพ์", "imported withholding certificates"},
        {228, {}, "select: กำหนดเงื่อนไขเพิ่มเติม", "pension import check"},
    };
    for (const Case &c : cases)
        for (const bool preview : {true, false})
            for (const bool cancelled : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (preview ? " to the preview" : " to the printer")
                             + (cancelled ? ", cancelled" : ", answered"));
                const bool day = QString::fromUtf8(c.question).startsWith(u("day: "));
                prompts.selects.assign(c.answers.begin(), c.answers.end());
                prompts.selects.push_back(cancelled && !day ? std::nullopt : std::optional<int>(0));
                prompts.dayAnswer = !(cancelled && day);
                prompts.asked.clear();
                choice.preview = preview;
                shown.clear();
                const int jobs = printer->jobsStarted();
                ReportOption = 0;
                print(c.code);
                const std::vector<QString> &asked = prompts.asked;
                EXPECT_TRUE(std::none_of(asked.begin(), asked.end(),
                                         [](const QString &a) { return a.startsWith(u("error: ")); }));
                if (cancelled) {
                    ASSERT_FALSE(asked.empty());
                    EXPECT_EQ(asked.back(), u(c.question)) << "nothing is asked after the cancel";
                    EXPECT_TRUE(shown.empty());
                    EXPECT_EQ(printer->jobsStarted(), jobs);
                } else {
                    EXPECT_NE(std::find(asked.begin(), asked.end(), u(c.question)), asked.end());
                    EXPECT_EQ(shown.size(), preview ? 1u : 0u);
                    EXPECT_EQ(printer->jobsStarted(), jobs + (preview ? 0 : 1));
                }
            }
    prompts.dayAnswer = true;
}

// The debts by creditor without a ticked item asks nothing and says why.
TEST_F(CancelledReportQuestions, DebtsByCreditorWithoutATickedItemSaysSo)
{
    choices.debtItems.clear();
    for (const bool preview : {true, false}) {
        prompts.asked.clear();
        choice.preview = preview;
        const int jobs = printer->jobsStarted();
        dispatcher->PrintByCode(12, choice);
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_EQ(prompts.asked.back(),
                  u("error: ยังไม่ได้เลือกรายการที่ต้องการส่งข้อมูล โปรดทำเครื่องหมายหน้ารายการ"));
        EXPECT_TRUE(std::none_of(prompts.asked.begin(), prompts.asked.end(),
                                 [](const QString &a) { return a.startsWith(u("select: ")); }));
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(printer->jobsStarted(), jobs);
    }
}

} // namespace
