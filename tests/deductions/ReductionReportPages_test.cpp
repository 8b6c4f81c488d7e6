// The recorded pages of code 219 (a detail page and its summary page) and of
// code 224 against golden files, on an A4 printer of 600 dpi, and their PDF.

#include "ReductionReportTestSupport.h"

#include "deductions/ConsolidatedReports.h"
#include "deductions/ReductionReport.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "registers/ReportRun.h"

#include "printengine/PdfTestSupport.h"
#include "support/TestSupport.h"

#include "../registers/RegisterTestSupport.h"

using namespace reductiontest;

namespace {

// Golden files hold positions that depend on the resolution and the printable area, so both are
// fixed here: A4 in inches, with 0.1 inch unprintable on each side.
std::shared_ptr<FakePrinterDevice> a4At600()
{
    return std::make_shared<FakePrinterDevice>(FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.1, 0.1, 0.1, 0.1));
}

// The PDF goes to PAYMORA_SAMPLE_OUT when it is set (for a look at the pages).
QString pdfPath(const testsupport::TempFolder &folder, const QString &name)
{
    const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    return QDir(out.isEmpty() ? folder.path() : out).filePath(name + u(".pdf"));
}

// Needs qpdf on the machine. It exits with 0 only when it has neither errors nor warnings, so a
// mere warning fails the test as well.
void expectSoundPdf(const QString &path)
{
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

class ReductionReportPagesTest : public ReductionReportTest
{
protected:
    void SetUp() override
    {
        ReductionReportTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Replaced before a test creates its print control, which takes the printer when it is
        // constructed.
        services.printer = a4At600();
        // These captions appear in the golden pages, so changing one means recording the files
        // again.
        ExpenseCaptions[6] = u("สหกรณ์ออมทรัพย์ครูจังหวัดอุดรธานี");
        ExpenseCaptions[7] = u("ธนาคารออมสิน");
        ExpenseCaptions[8] = u("ธนาคารกรุงไทย");
        ExpenseCaptions[9] = u("ฌกส.");
        ExpenseCaptions[12] = u("ธอส.");
    }
    // Report 219 on a landscape page begun as the dispatcher begins it, on a
    // fixed day; the pages as the preview is shown them, their PDF kept in pdf.
    std::vector<TMetaFile> reductionReportPages(const QString &pdf)
    {
        // Orientation, margins and page number format are set before BeginDoc, so that they
        // already hold for the first page.
        TPrintControl page(services.printer);
        page.SetAutoPaging(false);
        page.SetOrientation(poLandscape);
        page.SetPageNumber(true);
        page.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
        page.SetPageNumberFormat(u("หน้า"), 1, 0.5f, CfgPrintFont, 14, 0, QColor(192, 192, 192));
        page.BeginDoc();
        page.SetFont(CfgPrintFont, 16, 0, Qt::black);
        // The day is fixed, since a printed date would otherwise change the page daily. Year 2568
        // of the Buddhist era is 2025.
        ReportRun run{.code = 219, .printer = page, .data = *module, .answers = {}, .voucherNumber = {}, .items = {},
                      .scope = {}, .today = EncodeDateBE(2568, 1, 31)};
        PrintReductionReport(run);
        page.SetPrintMode(tdPreview);
        // The PDF is made while the control is being previewed. The path is captured by value
        // because the callback stays in services after this function has returned.
        services.onPreview = [pdf](TPrintControl &control) {
            ExportPagesToPdf(control, 1, control.PageCount(), pdf);
        };
        page.EndDoc();
        // Reads the first preview, so a test can call this once; a second call would return the
        // first call's pages again.
        return services.shown.at(0).recorded;
    }

    testsupport::TempFolder out;
};

TEST_F(ReductionReportPagesTest, ReductionReportDetailAndSummaryPages)
{
    module->PayMonth = 5;
    workedOffice();
    Columns seven;
    // The column names are built at run time and passed on as pointers from constData(), so this
    // vector must outlive the call to person(). Seven columns with three names each make 21.
    std::vector<QByteArray> names;
    names.reserve(21);
    // Each column is consistent in itself: 1,000 requested = 600 deducted + 400 reduced. Over
    // seven columns that is 2,800 reduced for this person.
    for (int n = 6; n <= 12; ++n) {
        names.push_back(paycolumns::Requested(n).toLatin1());
        seven.push_back({names.back().constData(), money("1000")});
        names.push_back(paycolumns::Pay(n).toLatin1());
        seven.push_back({names.back().constData(), money("600")});
        names.push_back(paycolumns::Reduced(n).toLatin1());
        seven.push_back({names.back().constData(), money("400")});
    }
    person("2222222222222", "บีบี ใจดีมาก", "30000", "0", seven);
    // Nothing requested and nothing reduced, so the golden page also covers a person without
    // reductions.
    person("3333333333333", "ซีซี สุขสันต์", "18000", "0");
    conn().execute(u("update TB_SALARY set ITEMNUM = ID"));
    const QString pdf = pdfPath(out, u("reduction-219"));
    const std::vector<TMetaFile> pages = reductionReportPages(pdf);
    // Must be an ASSERT, because pages[0] and pages[1] are read next.
    ASSERT_EQ(pages.size(), 2u);
    registertest::expectGolden(u("Reduction-219-detail.txt"), registertest::pagesText({pages[0]}), u("deductions"));
    registertest::expectGolden(u("Reduction-219-summary.txt"), registertest::pagesText({pages[1]}), u("deductions"));
    expectSoundPdf(pdf);
}

TEST_F(ReductionReportPagesTest, ConsolidatedSummaryPage)
{
    ExpenseCaptions[13] = u("สหกรณ์ออมทรัพย์สาธารณสุข");
    // Sheets 1 to 3 belong to column 6 and sheet 4 to column 13. Column 6 has 5,000 sent and 3,200
    // deducted, column 13 has 1,200 of both, so the whole comes to 6,200 sent, 4,400 deducted and
    // 1,800 short. The third row is a person with no income.
    const std::vector<ConsolidatedReportRow> rows{
        {1, 1, 6, u("นายเอ ใจดี"), u("1"), money("1500"), money("1500"), false},
        {2, 1, 6, u("นายบี ใจดี"), u("2"), money("2500"), money("1000"), false},
        {3, 2, 6, u("นายซี ใจดี"), u("3"), money("300"), money("0"), true},
        {1, 3, 6, u("นายเอ ใจดี"), u("1"), money("700"), money("700"), false},
        {2, 4, 13, u("นายบี ใจดี"), u("2"), money("1200"), money("1200"), false},
    };
    TPrintControl p(services.printer);
    p.BeginDoc();
    PrintConsolidatedSummary(p, rows, consolidatedSettings());
    ASSERT_EQ(p.PageCount(), 1);
    registertest::expectGolden(u("Consolidated-224.txt"), registertest::pagesText({*p.PageMetaFile(1)}),
                               u("deductions"));
    const QString pdf = pdfPath(out, u("consolidated-224"));
    // No preview here: the pages are exported straight from the control.
    ExportPagesToPdf(p, 1, p.PageCount(), pdf);
    expectSoundPdf(pdf);
}

} // namespace
