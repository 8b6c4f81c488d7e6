// Report 228 through the dispatcher on a real TB_CHECKTB, its pages compared with recorded golden pages;
// PAYMORA_UPDATE_GOLDEN=1 rewrites them and PAYMORA_SAMPLE_OUT=<folder> keeps the PDF of 500 rows there for a
// look.

#include "dataexchange/PensionCheckReport.h"
#include "dataexchange/gui/DataExchangeReports.h"

#include "foundation/Globals.h"
#include "printengine/PdfPageExport.h"

#include "../registers/RegisterTestSupport.h"
#include "printengine/PdfTestSupport.h"
#include "ReportPagesSupport.h"

#include <QDir>

namespace {

using registertest::u;
using reportpages::expectGolden;
using reportpages::pagesText;
using reporttest::textsOf;

class PensionCheckReportTest : public reporttest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDataExchangeReports(codes, prompts);
        CfgCompany = u("สำนักงานเขตพื้นที่การศึกษาทดสอบ");
    }

    void row(const QString &salPid, const QString &name, std::int64_t salMoney, int excRow, const QString &excPid,
             std::int64_t excMoney)
    {
        conn().execute(u("insert into TB_CHECKTB (SALPID, SALNAME, SALMONEY, EXCROW, EXCPID, EXCMONEY) "
                         "values (?, ?, ?, ?, ?, ?)"),
                       {salPid, name, Currency::fromRaw(salMoney * 100), std::int64_t{excRow}, excPid,
                        Currency::fromRaw(excMoney * 100)});
    }

    // The check's rows as the import window leaves them, then code 228 with the option.
    void printOption(int option)
    {
        module->ChkTbl.close();
        module->ChkTbl.setSql(u("select * from TB_CHECKTB order by SALPID"));
        module->ChkTbl.open();
        prompts.selects = {option};
        print(228);
    }

    QStringList texts(std::size_t page) { return textsOf(shown.at(0).recorded.at(page)); }
};

// Amounts in satang.
TEST_F(PensionCheckReportTest, BothSidesTheirDifferenceAndTotals)
{
    row(u("1100000000011"), u("นายสมชาย ใจดี"), 10000, 14, u("1100000000011"), 15000);
    row(u("1100000000022"), u("นางสมศรี มีสุข"), 25050, 0, QString(), 0);
    row(u("5555555555555"), QString(), 0, 20, u("5555555555555"), 4000);
    row(u("1100000000033"), u("นายมานะ อดทน"), 30000, 23, u("1100000000033"), 30000);
    printOption(0);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    ASSERT_EQ(shown[0].pages, 1);
    EXPECT_EQ(prompts.preselected, std::vector<int>{0});
    const QStringList t = texts(0);
    EXPECT_TRUE(t.contains(u("50.00")));     // 100.00 against 150.00, never -50.00
    EXPECT_FALSE(t.contains(u("(50.00)")));
    EXPECT_TRUE(t.contains(u("650.50")));    // program total
    EXPECT_TRUE(t.contains(u("490.00")));    // workbook total
    EXPECT_TRUE(t.contains(u("340.50")));    // 50 + 250.50 + 40
    expectGolden(u("PensionCheck-all.txt"), pagesText(shown[0].recorded));
}

TEST_F(PensionCheckReportTest, OnlyDifferingRowsAndNoneOfThem)
{
    row(u("1100000000011"), u("นายสมชาย ใจดี"), 10000, 14, u("1100000000011"), 15000);
    row(u("1100000000033"), u("นายมานะ อดทน"), 30000, 23, u("1100000000033"), 30000);
    printOption(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(texts(0).contains(u("นายมานะ อดทน")));
    EXPECT_TRUE(texts(0).contains(u("นายสมชาย ใจดี")));

    // No row differs: a page of the headings over an empty "รวม" would tell
    // the officer nothing, so the list says so instead.
    conn().execute(u("delete from TB_CHECKTB where SALMONEY <> EXCMONEY"));
    shown.clear();
    printOption(1);
    EXPECT_EQ(prompts.asked.back(), u("error: ไม่มีรายชื่อผู้ที่มียอดไม่ตรงกัน"));
    EXPECT_TRUE(shown.empty());
}

// A check that found no amount on either side lists nobody, and says so
// without a page.
TEST_F(PensionCheckReportTest, AnEmptyCheckSaysSoWithoutAPage)
{
    printOption(0);
    EXPECT_EQ(prompts.asked.back(), u("error: ไม่มีรายชื่อที่มียอดเงินในโปรแกรมหรือใน Excel"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(PensionCheckReportTest, ACancelledChooserShowsNoPage)
{
    row(u("1100000000011"), u("ก"), 100, 14, u("1100000000011"), 100);
    module->ChkTbl.setSql(u("select * from TB_CHECKTB order by SALPID"));
    module->ChkTbl.open();
    prompts.selects = {std::nullopt};
    print(228);
    EXPECT_EQ(prompts.asked.back(), u("select: กำหนดเงื่อนไขเพิ่มเติม"));
    EXPECT_TRUE(shown.empty());
}

// Printed without a check run, as from an office that never imported a
// pension list: the officer is told in Thai that there is no list, instead of
// the engine's missing-field error, nothing is asked or drawn and no empty
// page is shown.
TEST_F(PensionCheckReportTest, WithoutACheckRunItSaysThereIsNoListToPrint)
{
    module->ChkTbl.close();
    module->ChkTbl.setSql(QString());
    print(228);
    const std::vector<QString> &asked = prompts.asked;
    EXPECT_NE(std::find(asked.begin(), asked.end(), u("error: ยังไม่ได้เลือกรายการข้อมูล")), asked.end());
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const QString &a) { return a.startsWith(u("select:")); }));
    EXPECT_TRUE(shown.empty());
}

TEST_F(PensionCheckReportTest, HeadingsRepeatOnEveryPageAndTheTotalsComeOnce)
{
    for (int i = 1; i <= 500; ++i)
        row(u("11000000%1").arg(i, 5, 10, QLatin1Char('0')), u("ผู้รับบำนาญ %1").arg(i), 1000 + i, 13 + 3 * i,
            u("11000000%1").arg(i, 5, 10, QLatin1Char('0')), i % 7 == 0 ? 1000 : 1000 + i);
    const QString out = qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT") ? folder.path()
                                                                          : qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    const QString pdf = QDir(out).filePath(u("pension-check-500.pdf"));
    onPreview = [&pdf](TPrintControl &control) {
        EXPECT_EQ(ExportPagesToPdf(control, 1, control.PageCount(), pdf), TPdfExportResult::Written);
    };
    printOption(0);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GT(shown[0].pages, 5);
    int totals = 0;
    for (int p = 0; p < shown[0].pages; ++p) {
        const QStringList t = texts(static_cast<std::size_t>(p));
        EXPECT_EQ(t.count(u("รายงานผลการตรวจสอบการนำเข้าข้อมูลบำนาญระบบใหม่")), 1) << p;
        EXPECT_EQ(t.count(u("ข้อมูลในโปรแกรม")), 1) << p;
        EXPECT_EQ(t.count(u("บรรทัดที่")), 1) << p;
        totals += static_cast<int>(t.count(u("รวม")));
    }
    EXPECT_EQ(totals, 1);
    EXPECT_TRUE(texts(static_cast<std::size_t>(shown[0].pages - 1)).contains(u("รวม")));

    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const pdftest::ToolRun info = pdftest::runTool(u("pdfinfo"), {pdf});
    EXPECT_EQ(pdftest::infoField(info.out, u("Pages")), QString::number(shown[0].pages));
}

TEST(PensionCheckRowTest, TheDifferenceIsNeverNegative)
{
    PensionCheckRow r;
    r.salMoney = Currency::baht(100);
    r.excMoney = Currency::baht(150);
    EXPECT_EQ(r.difference(), Currency::baht(50));
    std::swap(r.salMoney, r.excMoney);
    EXPECT_EQ(r.difference(), Currency::baht(50));
}

} // namespace
