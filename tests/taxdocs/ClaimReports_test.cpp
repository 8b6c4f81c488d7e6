// The claim forms and summaries as the print window starts them: each code's
// questions, paper and page numbers.

#include "ClaimTestSupport.h"

namespace {

using namespace claimtest;

using ClaimReports = ClaimTest;

// Code 5 stands twice because its answer picks the paper: 0 gives landscape, 1 portrait.
TEST_F(ClaimReports, EachCodeWithItsQuestionsPaperAndPageNumbers)
{
    const QString confirm = u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?");
    struct Case
    {
        int code;
        // Nothing for a code that asks no selection, whose queue of answers then stays empty.
        std::optional<int> answer;
        std::vector<QString> asked;
        TPrinterOrientation orientation;
        bool pageNumbers;
    };
    const Case cases[] = {
        {4, std::nullopt, {confirm}, poPortrait, false},
        {5, 0, {confirm, u("select: เลือกข้อมูลภาษี")}, poLandscape, true},
        {5, 1, {confirm, u("select: เลือกข้อมูลภาษี")}, poPortrait, true},
        {7, std::nullopt, {confirm, u("dialog: TF09Frm"), u("day: เลือกเดือน 6")}, poPortrait, true},
        {8, std::nullopt, {confirm}, poPortrait, true},
        {9, std::nullopt, {confirm}, poPortrait, true},
        {11, std::nullopt, {confirm}, poPortrait, true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(codes.available(c.code)) << c.code;
        // The prompts and the shown reports outlive each turn of the loop, so they are emptied
        // here; otherwise code 5 would be compared with code 4's question as well.
        prompts.asked.clear();
        prompts.selects.clear();
        if (c.answer)
            prompts.selects = {*c.answer};
        shown.clear();
        print(c.code);
        EXPECT_EQ(prompts.asked, c.asked) << c.code;
        // Fatal, because the checks below index shown[0].
        ASSERT_EQ(shown.size(), 1u) << c.code;
        EXPECT_EQ(shown[0].orientation, c.orientation) << c.code;
        EXPECT_EQ(shown[0].pageNumbers, c.pageNumbers) << c.code;
        EXPECT_EQ(shown[0].caption, u("หน้า")) << c.code;
    }
}

TEST_F(ClaimReports, CancelledRemarksOrMonthPrintNothing)
{
    prompts.dialogAnswer = false;
    print(7);
    // The remarks dialog being the last thing asked proves that its refusal stops the report
    // before the month question.
    EXPECT_EQ(prompts.asked.back(), u("dialog: TF09Frm"));
    prompts.dialogAnswer = true;
    prompts.dayAnswer = false;
    print(7);
    // Nothing clears shown between the two prints, so this one check covers both cancellations.
    EXPECT_TRUE(shown.empty());
}

// No person is added here. The total's line must hold that single text, so an amount drawn on the
// same baseline would fail the comparison.
TEST_F(ClaimReports, BothForms4109OfAnEmptyScopeCloseAtNobody)
{
    for (int code : {7, 11}) {
        print(code);
        ASSERT_EQ(pages().size(), 1u) << code;
        EXPECT_EQ(lineStarting(pages()[0], u("รวมทั้งสิ้น")), QStringList{u("รวมทั้งสิ้น 0 ราย    เป็นเงิน")}) << code;
        EXPECT_NE(textStarting(pages()[0], u("ลงชื่อ....")), nullptr) << code;
    }
}

} // namespace
