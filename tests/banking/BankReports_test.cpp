// The transfer letter and the bank reports (codes 3, 211 and 218) through the
// dispatcher on a real database, against recorded pages.

#include "banking/KtbDetailReport.h"
#include "banking/TransferLetter.h"
#include "banking/gui/KtbUnt.h"
#include "foundation/MoneyText.h"
#include "printengine/PdfPageExport.h"

#include "BankReportTestSupport.h"
#include "BankWindowSupport.h"
#include "printengine/PdfTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace banktest;

// Prints the transfer letter, the bank's detail report, the control sheet and the online report,
// and compares the recorded pages with expected texts, positions in inches and golden files. Tests
// that go through print() first store persons and script the answers in prompts, or fill sheet or
// online, because the report reads these while it prints; the pages then come back through shown()
// or services.shown. The tests about page breaks call PrintTransferLetter directly through
// letterPages(), so that the number of persons and the paper height can be varied.
const QString MonthHead = u("ประจำเดือน  มกราคม พ.ศ.2568");

// The letter on a page of its own, without the dispatcher: paper of the given
// height, the persons given.
std::vector<TMetaFile> letterPages(const std::vector<TransferLetterPerson> &persons, double paperHeight = 11.69)
{
    TPrintControl printer(
        std::make_shared<FakePrinterDevice>(FakePrinterDevice::fromInches(300, 8.27, paperHeight, 0.1, 0.1, 0.1, 0.1)));
    // With automatic paging off, the page breaks seen by the tests are those PrintTransferLetter
    // makes itself.
    printer.SetAutoPaging(false);
    printer.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    printer.BeginDoc();
    printer.SetFont(CfgPrintFont, 16, 0, Qt::black);
    PrintTransferLetter(printer, persons, LetterAddresseeDefault(), dateBE(2568, 1, 25));
    std::vector<TMetaFile> pages;
    // Pages are numbered from 1. Each is copied, because the printer is gone once this function
    // returns.
    for (int p = 1; p <= printer.PageCount(); ++p)
        pages.push_back(*printer.PageMetaFile(p));
    return pages;
}

// Persons numbered from 1, each with a different name, account and amount: person 60 has account
// 1000000060 and 1,060 baht. The printed row number then tells which person landed on which page.
std::vector<TransferLetterPerson> persons(int count)
{
    std::vector<TransferLetterPerson> listed;
    for (int n = 1; n <= count; ++n)
        listed.push_back({u("นายทดสอบ ลำดับที่ ") + QString::number(n), u("ทดสอบ ลำดับที่ ") + QString::number(n),
                          QString::number(1000000000 + n), Currency::baht(1000 + n)});
    return listed;
}

class BankReportsTest : public BankReportTest
{
};

// Of the five persons stored, three are payable: 12,345.67 + 0.50 + 30,000 = 42,346.17 baht. The
// one kept for tax certification and the suspended one would add 5,000 and 7,000, so a wrong
// filter shows in the total too.
TEST_F(BankReportsTest, TheLetterListsThePayablePersonsOfTheScope)
{
    ktbOffice();
    // Answers for the two text questions, bank code and then bank manager. The nullopt for the
    // manager does not stop the print: a letter with a dotted line for the branch is expected
    // below.
    prompts.texts = {u(""), std::nullopt};
    print(3);
    EXPECT_EQ(prompts.asked, std::vector<QString>({u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                                                   u("select: เลือกพิมพ์หนังสือโอนเงิน"), u("day: กำหนดวันที่จ่าย 7"),
                                                   u("text: ระบุรหัสธนาคาร"), u("text: ระบุผู้จัดการธนาคาร")}));
    ASSERT_EQ(shown().pages, 1);
    EXPECT_EQ(shown().caption, u("หน้า"));
    const TMetaFile &page = shown().recorded[0];
    const QStringList texts = textsOf(page);
    // fromRaw counts ten-thousandths of a baht, so 423461700 is 42,346.17. contains() on a string
    // list compares whole entries, so the equals signs and the words have to be one printed text.
    EXPECT_TRUE(texts.contains(u("=") + BahtText(Currency::fromRaw(423461700)) + u("=")));
    EXPECT_TRUE(texts.contains(u("42,346.17")));
    EXPECT_TRUE(texts.contains(u("ถึง  ผู้จัดการ ธนาคารกรุงไทย  จำกัด  สาขา..................")));
    EXPECT_TRUE(texts.contains(u("ในวันที่    25  มกราคม  2568")));
    EXPECT_FALSE(texts.contains(u("นางสมศรี เก็บภาษี")));
    EXPECT_FALSE(texts.contains(u("นายงดจ่าย ชั่วคราว")));
    // Columns of 1.0, 2.5, 2.0 and 1.8 in from the left margin.
    const TDrawOp *name = textOp(page, u("นายสมชาย ใจดี"));
    ASSERT_NE(name, nullptr);
    // The name stands in the second column: margin 0.5 plus a first column of 1.0 gives 1.5
    // inches.
    EXPECT_NEAR(inchX(*name), 1.5, 0.1);
    expectGoldenPages(u("TransferLetter.txt"), pagesInInches(shown().recorded));
}

// Of the three payable accounts only 111-2-33333-4 begins with 111, so one row remains and the
// total falls to 12,345.67. The account is stored with hyphens but printed as ten plain digits.
TEST_F(BankReportsTest, ThePrefixTakesTheAccountsBeginningWithIt)
{
    ktbOffice();
    prompts.texts = {u("111"), u("ผู้จัดการ ธนาคารกรุงไทย จำกัด สาขาทดสอบ")};
    print(3);
    const QStringList texts = textsOf(shown().recorded[0]);
    EXPECT_TRUE(texts.contains(u("1.")));
    EXPECT_FALSE(texts.contains(u("2.")));
    EXPECT_TRUE(texts.contains(u("1112333334")));
    EXPECT_TRUE(texts.contains(u("=") + BahtText(Currency::fromRaw(123456700)) + u("=")));
    EXPECT_TRUE(texts.contains(u("ถึง  ผู้จัดการ ธนาคารกรุงไทย จำกัด สาขาทดสอบ")));
}

// Nobody is stored by this test. The letter still has to come out, with its headings, a zero total
// in words and a signature line.
TEST_F(BankReportsTest, AnEmptyScopePrintsTheHeadingsAndZeroBaht)
{
    prompts.texts = {u(""), u("")};
    print(3);
    const QStringList texts = textsOf(shown().recorded[0]);
    EXPECT_TRUE(texts.contains(u("=ศูนย์บาท=")));
    EXPECT_TRUE(texts.contains(u("จำนวนเงินโอนเข้าบัญชี")));
    EXPECT_TRUE(texts.contains(u("ลงชื่อ")));
}

TEST_F(BankReportsTest, ALongLetterContinuesUnderTheOneLineHead)
{
    const std::vector<TMetaFile> pages = letterPages(persons(60));
    ASSERT_GE(pages.size(), 2u);
    const QStringList second = textsOf(pages[1]);
    EXPECT_TRUE(second.contains(u("หนังสือโอนเงินธนาคารของ ") + CfgCompany));
    EXPECT_TRUE(second.contains(MonthHead));
    EXPECT_FALSE(second.contains(u("หลักฐานการโอนเงินเข้าบัญชีเงินฝากธนาคารของข้าราชการหรือลูกจ้าง")));
    EXPECT_TRUE(second.contains(u("60.")));
    // The numbers run on from the first page.
    const QStringList first = textsOf(pages[0]);
    // A number may stand on either page but must be found once over both. A sum of 0 means a
    // person lost at the page break, 2 a person printed twice.
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(first.count(QString::number(n) + u(".")) + second.count(QString::number(n) + u(".")), 1) << n;
}

// Looks for a letter whose table fills the first page so far that the signatures move on alone.
// Trying 20 to 60 persons avoids writing down how many rows fit, which depends on font and layout.
TEST_F(BankReportsTest, SignaturesThatDoNotFitGoToAPageOfTheirOwn)
{
    // The first table that ends within the last eight lines of its page.
    for (int count = 20; count <= 60; ++count) {
        const std::vector<TMetaFile> pages = letterPages(persons(count));
        const QStringList last = textsOf(pages.back());
        // Not the case wanted: one page, more than two, or a last person whose own row is on the
        // last page.
        if (pages.size() != 2 || last.contains(QString::number(count) + u(".")))
            continue;
        EXPECT_TRUE(textsOf(pages[0]).contains(QString::number(count) + u("."))) << count;
        EXPECT_EQ(last.mid(0, 6), QStringList({u("หนังสือโอนเงินธนาคารของ ") + CfgCompany, MonthHead, u("ที่"),
                                               u("ชื่อ - นามสกุล"), u("เลขบัญชีธนาคาร"), u("จำนวนเงินโอนเข้าบัญชี")}));
        EXPECT_EQ(last.count(u("ลงชื่อ")), 2);
        // Two empty lines under the heading before the first signature line.
        const TDrawOp *heading = textOp(pages.back(), u("ที่"));
        const TDrawOp *sign = textOp(pages.back(), u("ลงชื่อ"));
        ASSERT_TRUE(heading && sign);
        EXPECT_GT(inchY(*sign) - inchY(*heading), 0.6) << count;
        // One matching length is enough. If none matches, the FAIL below keeps the test from
        // passing without having tested anything.
        return;
    }
    FAIL() << "no count moved the signatures";
}

// On short paper the head can use up the first page before any person fits. The next page must
// then repeat the full title above person 1, not the one-line head used when a table continues.
TEST_F(BankReportsTest, AFirstPageWithNoRoomForAPersonRepeatsTheFullHead)
{
    const QString title = u("หลักฐานการโอนเงินเข้าบัญชีเงินฝากธนาคารของข้าราชการหรือลูกจ้าง");
    for (double height = 2.5; height < 5.0; height += 0.05) {
        const std::vector<TMetaFile> pages = letterPages(persons(3), height);
        if (textsOf(pages[0]).contains(u("1.")))
            continue;
        ASSERT_GE(pages.size(), 2u);
        EXPECT_TRUE(textsOf(pages[0]).contains(title));
        EXPECT_TRUE(textsOf(pages[1]).contains(title));
        EXPECT_TRUE(textsOf(pages[1]).contains(u("1.")));
        EXPECT_LE(pages.size(), 10u) << "every page after the first lists somebody";
        return;
    }
    FAIL() << "no paper was too short for a person";
}

// Prints twice, with and without ktb.jpg in AppDir, to show that the picture is optional and that
// its absence changes none of the texts on the page.
TEST_F(BankReportsTest, TheKrungThaiDetailReportOfTheSamePersons)
{
    ktbOffice();
    ASSERT_TRUE(writeFile(QDir(module->AppDir()).filePath(u("ktb.jpg")), reporttest::jpegBytes()));
    prompts.selects = {1};
    prompts.texts = {u("")};
    print(3);
    // The bank code is the last question; unlike the letter, this report asks for no manager.
    EXPECT_EQ(prompts.asked.back(), u("text: ระบุรหัสธนาคาร"));
    EXPECT_EQ(shown().caption, u("Page: "));
    const TMetaFile &page = shown().recorded[0];
    const QStringList texts = textsOf(page);
    EXPECT_TRUE(texts.contains(u("     สมชาย ใจดี")));
    EXPECT_FALSE(texts.contains(u("     นายสมชาย ใจดี")));
    EXPECT_EQ(texts.count(u("006")), 3);
    EXPECT_TRUE(texts.contains(u("วันที่รายการมีผล :    25/1/2568")));
    EXPECT_TRUE(texts.contains(u("ประเภทรายการ :     2-SALARY")));
    EXPECT_TRUE(texts.contains(u("Total")));
    EXPECT_TRUE(texts.contains(u("Page:  1")) || texts.contains(u("Page: 1"))) << texts.join(u("|")).toStdString();
    expectGoldenPages(u("KtbDetailReport.txt"), pagesInInches(shown().recorded));

    const auto images = [](const TMetaFile &p) {
        return std::count_if(p.Ops().begin(), p.Ops().end(), [](const TDrawOp &op) { return op.kind == TDrawOp::Image; });
    };
    EXPECT_EQ(images(page), 1);
    QFile::remove(QDir(module->AppDir()).filePath(u("ktb.jpg")));
    prompts.selects = {1};
    prompts.texts = {u("")};
    print(3);
    ASSERT_EQ(services.shown.size(), 2u);
    EXPECT_EQ(images(services.shown.back().recorded[0]), 0);
    EXPECT_EQ(textsOf(services.shown.back().recorded[0]), texts);
}

// Follows the data from window to page: BitBtn1 is clicked first, after which BitBtn4 must be
// enabled; BitBtn4 asks for confirmation, and the handler copies the window's data into sheet
// before printing code 211 from it.
TEST_F(BankReportsTest, TheControlSheetOfACalculatedKrungThaiWindow)
{
    ktbOffice();
    sendList();
    Officer officer;
    TKtbFrm window;
    TKtbFrm::SetPrintHandler([this](TKtbFrm &w) {
        sheet = w.ControlSheet();
        print(211);
    });
    window.show();
    window.findChild<QPushButton *>(u("BitBtn1"))->click();
    ASSERT_TRUE(window.findChild<QPushButton *>(u("BitBtn4"))->isEnabled());
    window.findChild<QPushButton *>(u("BitBtn4"))->click();
    // The handler is static and captures this, so if it stayed set it would outlive the fixture it
    // points to.
    TKtbFrm::SetPrintHandler({});
    EXPECT_EQ(officer.seen, QStringList{u("question: ยืนยันจะพิมพ์ใบสรุปงบหน้ารายงานการโอนเงินใช่หรือไม่ ?")});
    ASSERT_EQ(services.shown.size(), 1u);
    const TMetaFile &page = shown().recorded[0];
    const TDrawOp *first = textOp(page, u("* * * CONTROL REPORT FOR TRANSFER * * *"));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(inchY(*first), 2.0, 0.004);
    // Texts with their expected left edge in inches. Count and total share 4.3 and their units
    // 5.5, so they line up as columns.
    const struct
    {
        const char *text;
        double x;
    } placed[] = {{"ONE DAY PREPOST", 1.5},         {"TOTAL TRANSFER RECORD :", 1.5}, {"3", 4.3},
                  {"RECORDS", 5.5},                 {"42,346.17", 4.3},               {"BATH", 5.5},
                  {"NO. DISKETTE : 1", 1.5},        {"Tel. No.: ", 2.0},              {"MAKE BY : ", 2.0}};
    for (const auto &p : placed) {
        const TDrawOp *op = textOp(page, u(p.text));
        ASSERT_NE(op, nullptr) << p.text;
        EXPECT_NEAR(inchX(*op), p.x, 0.004) << p.text;
    }
    // Both dates follow the current day, so they are computed here and the page is not compared
    // with a golden file.
    const QString today = DayMonthYearText(CurrentDate());
    const TDrawOp *send = textOp(page, u("SEND DATE : ") + today);
    ASSERT_NE(send, nullptr);
    EXPECT_NEAR(inchX(*send), 5.0, 0.004);
    EXPECT_NE(textOp(page, u("PAID DATE ") + today), nullptr);
    EXPECT_NE(textOp(page, u("COMPANY NAME : ") + CfgCompany), nullptr);
}

// Fills sheet directly, without the window. Count and total are texts and must appear unchanged.
// The fixed dates keep the page the same on any day, as the golden file needs.
TEST_F(BankReportsTest, TheControlSheetPrintsTheCountAndTotalAsShown)
{
    sheet = {u("TWO DAY"), dateBE(2568, 3, 6), QString(), u("1,234"), u("12,345,678.90"), u("นางสาวการเงิน ละเอียด"),
             dateBE(2568, 3, 5)};
    print(211);
    const TMetaFile &page = shown().recorded[0];
    EXPECT_NE(textOp(page, u("1,234")), nullptr);
    EXPECT_NE(textOp(page, u("12,345,678.90")), nullptr);
    EXPECT_NE(textOp(page, u("TWO DAY PREPOST")), nullptr);
    EXPECT_NE(textOp(page, u("PAID DATE 6/3/2568")), nullptr);
    expectGoldenPages(u("KtbControlReport.txt"), pagesInInches(shown().recorded));
}

TEST_F(BankReportsTest, TheKtbOnlineReportNamesTheKindAndTheListsRows)
{
    // Raw 123466700 is the 12,346.67 baht expected below, and the 4 is the kind that prints as 11.
    online = {ktotest::goldenRows(), dateBE(2568, 2, 1), 4, Currency::fromRaw(123466700)};
    print(218);
    EXPECT_EQ(shown().caption, u("หน้า"));
    const TMetaFile &page = shown().recorded[0];
    const QStringList texts = textsOf(page);
    EXPECT_TRUE(texts.contains(u("ประเภทรายการ :     11 - ชำระค่าไฟฟ้า")));
    EXPECT_TRUE(texts.contains(u("วันที่รายการมีผล :    1/2/2568")));
    EXPECT_TRUE(texts.contains(u("1112333334")));
    EXPECT_TRUE(texts.contains(u("     นายสมชาย ใจดี")));
    EXPECT_TRUE(texts.contains(u("12,346.67")));
    expectGoldenPages(u("KtbOnlineReport.txt"), pagesInInches(shown().recorded));

    // A long list goes on under the same head.
    online.rows.clear();
    for (int n = 0; n < 80; ++n)
        online.rows.push_back(ktotest::row("006", "1234567890", "นายทดสอบ", "1.00"));
    print(218);
    const reporttest::Shown &longList = services.shown.back();
    ASSERT_GE(longList.pages, 2);
    EXPECT_TRUE(textsOf(longList.recorded[1]).contains(u("DETAIL REPORT")));
    EXPECT_TRUE(textsOf(longList.recorded[1]).contains(u("80")));

    // A total beyond what an amount holds is said as the window says it, never printed as 0.00.
    online.total.reset();
    print(218);
    // The total is looked for on the last page of the latest print.
    const QStringList beyond = textsOf(services.shown.back().recorded.back());
    EXPECT_TRUE(beyond.contains(u("ยอดรวมเกินกว่าที่แสดงได้")));
    EXPECT_FALSE(beyond.contains(u("0.00")));
}

TEST_F(BankReportsTest, AFiveHundredPersonLetterAsPdf)
{
    const QString pdf = QDir(module->AppDir()).filePath(u("letter.pdf"));
    TPrintControl printer(reporttest::a4Printer());
    printer.SetAutoPaging(false);
    printer.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    printer.BeginDoc();
    printer.SetFont(CfgPrintFont, 16, 0, Qt::black);
    PrintTransferLetter(printer, persons(500), LetterAddresseeDefault(), dateBE(2568, 1, 25));
    EXPECT_GE(printer.PageCount(), 10);
    ExportPagesToPdf(printer, 1, printer.PageCount(), pdf);
    // qpdf --check exits with 0 when it finds neither errors nor warnings in the file.
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    // QFile::copy does not overwrite, so a sample kept from an earlier run stays as it was.
    const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    if (!keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath(u("TransferLetter500.pdf")));
}

} // namespace
