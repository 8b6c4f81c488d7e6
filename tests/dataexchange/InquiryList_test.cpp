// Report 230 through the dispatcher over the column inquiry's list on a real
// TB_SALARY, its pages compared with recorded golden pages
// (PAYMORA_UPDATE_GOLDEN=1 rewrites them; PAYMORA_SAMPLE_OUT=<folder> keeps a
// PDF of the two-page list there).

#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/InquiryList.h"
#include "dataexchange/gui/DataExchangeReports.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "printengine/PdfPageExport.h"

#include "../registers/RegisterTestSupport.h"
#include "ReportPagesSupport.h"

#include <QDir>

namespace {

using registertest::u;
using reportpages::expectGolden;
using reportpages::pagesText;
using reporttest::textsOf;

class InquiryListReportTest : public reporttest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDataExchangeReports(codes, prompts);
        CfgCompany = u("สำนักงานเขตพื้นที่การศึกษาทดสอบ");
        conn().execute(u("update or insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', ?) "
                         "matching (DCODE, SCODE)"),
                       {u("โรงเรียนบ้านทดสอบ")});
    }
    void TearDown() override
    {
        CurrentInquiryList = {};
        list.close();
        DispatcherTest::TearDown();
    }

    // A person with PAY7 in satang.
    void person(int n, const QString &name, std::int64_t pay7)
    {
        conn().execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PID, SUR, NAME, PAY7) "
                         "values ('01', '01', '01', ?, ?, ?, ?, ?)"),
                       {Currency::baht(n), u("31000000%1").arg(n, 5, 10, QLatin1Char('0')), u("นาย"), name,
                        Currency::fromRaw(pay7 * 100)});
    }

    // The list as the inquiry window opens it for P7 greater than 0, then code 230.
    void printList()
    {
        const InquiryStatement s = BuildInquiryStatement({u("PAY7"), 1, u("0"), {}, InquirySortByName, false});
        list.setConnection(&conn());
        list.setSql(s.sql);
        list.setParams(s.params);
        list.open();
        CurrentInquiryList = {&list, u("สหกรณ์ออมทรัพย์")};
        print(230);
    }

    QStringList texts(std::size_t page) { return textsOf(shown.at(0).recorded.at(page)); }

    db::Dataset list;
};

TEST_F(InquiryListReportTest, OnePageClosedByTheGrandTotal)
{
    person(1, u("กมล ใจดี"), 150000);
    person(2, u("ขจร มีสุข"), 0);
    person(3, u("คณิน อดทน"), 25050);
    printList();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    ASSERT_EQ(shown[0].pages, 1);
    const QStringList t = texts(0);
    EXPECT_TRUE(t.contains(u("รายละเอียดสหกรณ์ออมทรัพย์")));
    EXPECT_TRUE(t.contains(u("นายกมล ใจดี")));
    EXPECT_FALSE(t.contains(u("นายขจร มีสุข")));
    EXPECT_TRUE(t.contains(u("รวมทั้งสิ้น")));
    EXPECT_FALSE(t.contains(u("ยกไป")));
    EXPECT_TRUE(t.contains(u("1,750.50")));
    EXPECT_EQ(list.recNo(), 1);
    expectGolden(u("InquiryList-one-page.txt"), pagesText(shown[0].recorded));
}

TEST_F(InquiryListReportTest, PagesCarryTheRunningTotalAndNumberOn)
{
    Currency sum;
    for (int n = 1; n <= 70; ++n) {
        person(n, u("บุคคล %1").arg(n, 2, 10, QLatin1Char('0')), 100000 + n);
        sum += Currency::fromRaw((100000 + n) * 100);
    }
    const QString out = qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT") ? QDir::tempPath()
                                                                          : qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    const bool keepPdf = !qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT");
    onPreview = [&](TPrintControl &control) {
        if (keepPdf)
            ExportPagesToPdf(control, 1, control.PageCount(), QDir(out).filePath(u("inquiry-list.pdf")));
    };
    printList();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(shown[0].pages, 2);
    const int last = shown[0].pages - 1;
    int numbered = 0;
    for (int p = 0; p <= last; ++p) {
        const QStringList t = texts(static_cast<std::size_t>(p));
        EXPECT_EQ(t.count(u("รายละเอียดสหกรณ์ออมทรัพย์")), 1) << p;
        EXPECT_EQ(t.count(u("ยกไป")), p < last ? 1 : 0) << p;
        EXPECT_EQ(t.count(u("รวมทั้งสิ้น")), p == last ? 1 : 0) << p;
        for (int n = 1; n <= 70; ++n)
            numbered += static_cast<int>(t.count(QString::number(n) + QLatin1Char('.')));
        // Numbering runs on from the page before.
        if (p > 0) {
            EXPECT_FALSE(t.contains(u("1."))) << p;
        }
    }
    EXPECT_EQ(numbered, 70);
    EXPECT_TRUE(texts(static_cast<std::size_t>(last)).contains(FormatMoneyAs(u("###,###,###,##0.00"), sum)));
    expectGolden(u("InquiryList-pages.txt"), pagesText(shown[0].recorded));
}

// Without a list the officer is told so and the run stops there, with no
// preview of an empty page; a list nobody is on is refused the same way, with
// its own message, instead of a page holding only its number.
TEST_F(InquiryListReportTest, NoListAndAListOfNobodyAreRefusedWithoutAPage)
{
    print(230);
    EXPECT_EQ(prompts.asked.back(), u("error: ยังไม่ได้เลือกรายการข้อมูล"));
    EXPECT_TRUE(shown.empty());

    prompts.asked.clear();
    printList();
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back(), u("error: ไม่มีรายชื่อในรายการข้อมูลที่เลือก"));
    EXPECT_TRUE(shown.empty());
}

} // namespace
