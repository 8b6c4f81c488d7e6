// The registers of a 500-person office through the dispatcher, as the print
// window runs them, exported to PDF files that qpdf accepts.  Set
// PAYMORA_SAMPLE_OUT to a folder to keep the files for a look.

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "printengine/PdfPageExport.h"
#include "registers/gui/RegistersReports.h"

#include "RegisterTestSupport.h"
#include "printengine/PdfTestSupport.h"

#include <QDir>

namespace {

using namespace registertest;

// Fixture that fills the salary table with 500 generated persons in three sub-units and registers
// the reports. Every figure follows from the person's index, so each run prints the same
// registers.
class FiveHundred : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        setCaptions({{"REC1", "เงินเดือน"}, {"REC2", "เงินประจำตำแหน่ง"}, {"REC3", "ค่าตอบแทนรายเดือน"},
                     {"REC4", "เงินวิทยฐานะ"}, {"REC5", "ค่าครองชีพ"}, {"PAY1", "ภาษี"}, {"PAY2", "กบข."},
                     {"PAY3", "ฌกส."}, {"PAY4", "ฌสอ."}, {"PAY5", "ฌปส."}, {"PAY6", "สหกรณ์ออมทรัพย์ครู"},
                     {"PAY7", "ธนาคารออมสิน"}, {"PAY8", "ธนาคารกรุงไทย"}, {"PAY9", "ค่าไฟฟ้า"},
                     {"PAY10", "ค่าน้ำประปา"}});

        const char *const scopes[][2] = {{"01", "01"}, {"01", "02"}, {"02", "01"}};
        const char *const names[] = {"สมชาย", "สมหญิง", "วิชัย", "มาลี", "ประเสริฐ", "สุดา", "อนุชา", "กาญจนา"};
        const char *const surnames[] = {"ใจดี",      "รักไทย", "สุขสวัสดิ์",
                                        "ทองมา", "แสงจันทร์", "เกียรติศักดิ์ศรีสวัสดิ์"};
        // All 500 inserts share one transaction, committed after the loop.
        db::Transaction transaction(conn());
        // Prepared once and run per person. The values below must keep the order of the question
        // marks; the location code, person type, savings rate and PAY3 are written into the
        // statement and take no value.
        db::Statement insert(conn(), u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, "
                                       "SAVRATE, SALARY1, PID, BID, BANKCODE, REC2, REC3, REC11, A412, PAY1, PAY6, "
                                       "PAY7, PAY3, PAY20, PAY34) values (?, ?, '01', ?, ?, ?, '1..ข้าราชการ', 3, ?, "
                                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"));
        int numbers[3] = {0, 0, 0};
        for (int p = 0; p < 500; ++p) {
            // Integer division deals the persons out in blocks: 0 to 166 give 0, 167 to 333 give
            // 1, 334 to 499 give 2.
            const int s = p * 3 / 500;
            // Spreads salaries from 18000 up to at most 77999; person 100 gets 18000 + 73700 %
            // 60000 = 31700.
            const std::int64_t salary = 18000 + (p * 737) % 60000;
            // The item number counts up separately in each sub-unit, while the padded person index
            // keeps the identity and account numbers unique.
            insert.execute({u(scopes[s][0]), u(scopes[s][1]), money(++numbers[s]), p % 2 ? u("นาง") : u("นาย"),
                            u(names[p % 8]) + u(" ") + u(surnames[p % 6]), money(salary),
                            u("31001%1").arg(10000000 + p, 8, 10, QLatin1Char('0')),
                            u("98%1").arg(p, 8, 10, QLatin1Char('0')), u("006 - KTB - ธ.กรุงไทย จก."),
                            money(p % 4 == 0 ? 3500 : 0), money(p % 3 == 0 ? 5600 : 0),
                            money(p % 5 == 0 ? salary / 2 : 0), money(p % 7 == 0 ? 12345 : 0),
                            money(salary / 40), money(1500 + (p % 5) * 250), money(p % 2 == 0 ? 1200 : 0),
                            money(p % 6 == 0 ? 455 : 0), money(p % 11 == 0 ? 150 : 0)});
        }
        transaction.commit();
        RegisterRegistersReports(codes);
    }

    // Gives the folder named by the variable, created if needed, or the test's own folder when it
    // is unset.
    QString outFolder()
    {
        const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
        if (out.isEmpty())
            return folder.path();
        QDir().mkpath(out);
        return out;
    }
};

TEST_F(FiveHundred, RegistersExportToPdfFilesThatQpdfAccepts)
{
    struct Case
    {
        int layout;
        int paging;
        const char *file;
    };
    // Layout 0 is the three-part register and 1 the single sheet; paging 0 starts a page per
    // sub-unit and 1 runs on.
    const Case cases[] = {{0, 0, "register-3part-newpage.pdf"},
                          {0, 1, "register-3part-continuous.pdf"},
                          {1, 0, "register-sheet-newpage.pdf"},
                          {1, 1, "register-sheet-continuous.pdf"}};
    for (const Case &c : cases) {
        const QString pdf = QDir(outFolder()).filePath(u(c.file));
        // The export happens inside the preview, so this is set before print. It refers to this
        // pass's path and is replaced on the next pass.
        onPreview = [&pdf](TPrintControl &control) {
            EXPECT_EQ(ExportPagesToPdf(control, 1, control.PageCount(), pdf), TPdfExportResult::Written);
        };
        // Answers for the two questions the report asks, in order: layout, then paging.
        prompts.selects = {c.layout, c.paging};
        // Emptied so that entry 0 below belongs to this case.
        shown.clear();
        print(0);
        ASSERT_EQ(shown.size(), 1u) << c.file;
        EXPECT_EQ(shown[0].orientation, poLandscape);
        EXPECT_GT(shown[0].pages, 10) << c.file;

        // qpdf ends with 0 only if it found neither errors nor warnings.
        const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        const pdftest::ToolRun info = pdftest::runTool(u("pdfinfo"), {pdf});
        EXPECT_EQ(pdftest::infoField(info.out, u("Pages")), QString::number(shown[0].pages));
        // A4 landscape in points: 297 mm / 25.4 * 72 = 841.89 and 210 mm gives 595.28. Only the
        // beginning is compared because pdfinfo adds the unit after it.
        EXPECT_TRUE(pdftest::infoField(info.out, u("Page size")).startsWith(u("841.89 x 595.28")))
            << info.out.toStdString();
    }
}

} // namespace
