// Section 50 bis certificates from the staff records (code 6) and from the
// withholding data (code 217), checked on the recorded pages.

#include "taxdocs/TaxCertificate.h"

#include "foundation/Config.h"
#include "printengine/PrintServices.h"

#include "TaxdocsTestSupport.h"

#include <QFile>

namespace {

using namespace taxtest;

// The officer's answers for certificates: the form, the fund certification,
// the form kind (0 ภ.ง.ด. 1 ก., 1 special) and the period mode.
std::deque<std::optional<int>> certificates(int fund, int formKind, int periodMode)
{
    // Answers are taken in the order the run asks its select questions. The leading 0 goes to the
    // first one, which is the same in each call here; the confirmation and the signer are asked
    // through other prompts and need no entry.
    return {0, fund, formKind, periodMode};
}

// The worked person of the tax year 2567: salary 25,000 a month, back pay of
// 2,878.16 in March, combined pay of 1,500 and tax of 350 a month, fund
// contributions of 1,200 in the year.
Columns workedPerson(const char *staffType)
{
    // Raw amounts count ten-thousandths of a baht, so 28781600 is the back pay of 2,878.16. The
    // staff type is a parameter because it decides which fund line of the certificate gets the
    // 1,200.
    Columns c = {{u("PID"), u("3100100123456")},
                 {u("TID"), u("1234567890")},
                 {u("SUR"), u("นาย")},
                 {u("NAME"), u("สมชาย ใจดี")},
                 {u("PTYPE"), u(staffType)},
                 {u("A403"), Currency::fromRaw(28781600)},
                 {u("A306"), Currency::baht(1200)},
                 {u("HOMENUM"), u("12/3")},
                 {u("TUMBOL"), u("หนองบัว")}};
    // The three lists hold monthly pay, combined pay and tax. Over twelve months they give
    // 300,000, 18,000 and 4,200, so the certified income is 300,000 + 18,000 + 2,878.16 =
    // 320,878.16.
    for (const Columns &part : {everyMonth(1, Currency::baht(25000)),
                                everyMonth(5, Currency::baht(1500)),
                                everyMonth(2, Currency::baht(350))})
        c.insert(c.end(), part.begin(), part.end());
    return c;
}

// How many texts read text with their left edge between x1 and x2 inches.
int textsIn(const TMetaFile &page, const QString &text, double x1, double x2)
{
    // The range includes x1 and excludes x2, so neighbouring ranges such as 6.7 to 7.5 and 7.5 to
    // 7.7 do not count a text on their common border twice.
    int n = 0;
    for (std::size_t i : indexesOf(page, text)) {
        const double x = inches(page.Ops()[i].p1.x());
        n += x >= x1 && x < x2;
    }
    return n;
}

using Certificates = TaxdocsTest;

// Persons 2 and 3 carry the flags that keep them off other lists of these tests, such as the month
// list of code 5. Here they still get a page, and the numbering has no gap.
TEST_F(Certificates, OnePageForEveryPersonOfTheScopeNumberedInOrder)
{
    person(1, {{u("NAME"), u("หนึ่ง")}});
    person(2, {{u("NAME"), u("สอง")}, {u("BACKTAX"), std::int64_t(1)}});
    person(3, {{u("NAME"), u("สาม")}, {u("FSTATUS"), std::int64_t(1)}});
    prompts.selects = certificates(0, 0, 0);
    print(6);

    // The complete prompt sequence is compared, so an added, dropped or moved question fails here.
    // The four select questions match the four answers of certificates(), and the signer comes
    // last.
    EXPECT_EQ(prompts.asked, (std::vector<QString>{
                                 u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"), u("select: เลือกแบบพิมพ์"),
                                 u("select: การรับรองเงินสะสม"), u("select: เลือกแบบพิมพ์"),
                                 u("select: เลือกการระบุปีภาษีกรณีมีเงินได้ทั้งปี"), u("signer")}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    EXPECT_FALSE(shown[0].pageNumbers);
    ASSERT_EQ(pages().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const TMetaFile &page = pages()[static_cast<std::size_t>(n - 1)];
        // The certificate number and the sequence number both follow the page's place in the run,
        // starting at 1.
        EXPECT_EQ(fillInAfter(page, u("เลขที่")), QString::number(n));
        EXPECT_EQ(fillInAfter(page, u("ลำดับที่")), QString::number(n));
    }
    EXPECT_EQ(fillInAfter(pages()[1], u("ชื่อ     "), 1), u("สอง"));
}

// Two persons with equal amounts but different staff types, so a difference between their fund
// lines can come from the staff type alone.
TEST_F(Certificates, WorkedPersonIncomeTaxWordsAndFundByStaffType)
{
    person(1, workedPerson("1..ข้าราชการ"));
    person(2, workedPerson("2..พนักงานราชการ"));
    // The last answer, 1, asks for the months paid in front of the year; with 0 the year stands
    // alone, as the zero tax test checks.
    prompts.selects = certificates(0, 0, 1);
    print(6);
    ASSERT_EQ(pages().size(), 2u);

    const TMetaFile &civil = pages()[0];
    // The first income line and the total line.
    EXPECT_EQ(textsOn(civil, u("320,878")), 2);
    // Baht and satang are separate texts: 320,878.16 is written as "320,878" and "16", and the tax
    // of 350 x 12 = 4,200 as "4,200" and "00". Both amounts stand on the income line and again on
    // the total line, hence the counts of 2.
    EXPECT_EQ(textsOn(civil, u("16")), 2);
    EXPECT_EQ(textsOn(civil, u("4,200")), 2);
    EXPECT_EQ(textsOn(civil, u("00")), 2);
    EXPECT_EQ(textsOn(civil, u("=สี่พันสองร้อยบาทถ้วน=")), 1);
    EXPECT_EQ(textsOn(civil, u("ม.ค.-ธ.ค. 2567")), 1) << "months paid and the tax year of 10 April 2568";
    EXPECT_EQ(fillInAfter(civil, u("กบข./กสจ./กองทุนสงเคราะห์ครูโรงเรียนเอกชน")), u("1,200.00"));
    EXPECT_EQ(fillInAfter(civil, u("บาท  กองทุนประกันสังคม")), QString());
    EXPECT_EQ(fillInAfter(civil, u("ชื่อ     "), 1), u("นายสมชาย ใจดี"));
    EXPECT_EQ(textsOn(civil, u("หน่วยย่อย: ")), 1) << "a sub-unit without a row has no name";

    // The same 1,200 has moved to the social security line, and the pension fund line is empty.
    const TMetaFile &employee = pages()[1];
    EXPECT_EQ(fillInAfter(employee, u("กบข./กสจ./กองทุนสงเคราะห์ครูโรงเรียนเอกชน")), QString());
    EXPECT_EQ(fillInAfter(employee, u("บาท  กองทุนประกันสังคม")), u("1,200.00"));
}

// The persons are those of the worked test, where each page had one fund line filled. Empty lines
// here therefore come from the answer 1 to the fund question and not from missing data.
TEST_F(Certificates, NotCertifyingTheFundLeavesBothFillInsEmpty)
{
    person(1, workedPerson("1..ข้าราชการ"));
    person(2, workedPerson("2..พนักงานราชการ"));
    prompts.selects = certificates(1, 0, 0);
    print(6);
    ASSERT_EQ(pages().size(), 2u);
    for (const TMetaFile &page : pages()) {
        EXPECT_EQ(fillInAfter(page, u("กบข./กสจ./กองทุนสงเคราะห์ครูโรงเรียนเอกชน")), QString());
        EXPECT_EQ(fillInAfter(page, u("บาท  กองทุนประกันสังคม")), QString());
        EXPECT_EQ(textsOn(page, u("320,878")), 2) << "the income is certified all the same";
    }
}

TEST_F(Certificates, ZeroTaxPeriodOfTheTaxYearAndTheSpecialFormsBox)
{
    // The person has no tax columns and no staff type. Pay of 9,000 a month gives 9,000 x 12 =
    // 108,000, again on the income line and the total line.
    person(1, join({{{u("PID"), u("3100100123456")}, {u("NAME"), u("ไม่มีภาษี")}},
                    everyMonth(1, Currency::baht(9000))}));
    prompts.selects = certificates(0, 1, 0);
    print(6);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    // A tax of zero has no amount in words: a single dash here, but three dashes on certificates
    // made from the withholding data.
    EXPECT_EQ(fillInAfter(page, u("รวมเงินภาษีที่นำส่ง (ตัวอักษร)")), u("-"));
    EXPECT_EQ(textsOn(page, u("108,000")), 2);
    // "0" and "00" are too common to count over the whole page; the income of 108,000 has satang
    // of "00" as well. The position in inches limits the count to the tax columns, once for the
    // income line and once for the total.
    EXPECT_EQ(textsIn(page, u("0"), 6.7, 7.5), 2) << "the tax's baht cells";
    EXPECT_EQ(textsIn(page, u("00"), 7.5, 7.7), 2) << "the tax's satang cells";
    EXPECT_EQ(textsOn(page, u("2567")), 1) << "10 April 2568 certifies the tax year 2567";
    // Form kind 1 ticks the second box instead of the first. The loop below makes sure that the
    // remaining form boxes stay empty.
    EXPECT_FALSE(ticked(page, u("(1)  ภ.ง.ด. 1 ก.")));
    EXPECT_TRUE(ticked(page, u("(2)  ภ.ง.ด. 1 ก.พิเศษ")));
    for (const char *never : {"(3)  ภ.ง.ด. 2", "(4)  ภ.ง.ด. 3", "(5)  ภ.ง.ด. 2 ก.", "(6)  ภ.ง.ด. 3 ก.", "(7)  ภ.ง.ด. 53"})
        EXPECT_FALSE(ticked(page, u(never))) << never;
    EXPECT_TRUE(ticked(page, u("(1)  หัก ณ ที่จ่าย")));
    // The Revenue Code by its name.
    EXPECT_EQ(textsOn(page, u("ตามมาตรา 50 ทวิ แห่งประมวลรัษฎากร")), 1);
    EXPECT_EQ(textsOn(page, u("สามารถยื่นแบบแสดงรายการภาษีได้ทาง https://efiling.rd.go.th")), 1);
}

// Square boxes 0.17 in wide (the large ones), counted by the row they stand on.
std::map<int, int> largeBoxRows(const TMetaFile &page)
{
    // At 600 dpi a box of 0.17 in is 0.17 x 600 = 102 pixels wide, and one pixel is allowed for
    // rounding. Small boxes of 0.13 in, 78 pixels, are left out. The key is the top edge, so the
    // map runs down the page, and numbers drawn at the same height are counted together.
    std::map<int, int> rows;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Rectangle && std::abs(op.p2.x() - op.p1.x() - 102) <= 1)
            ++rows[op.p1.y()];
    return rows;
}

// Drops the heights and keeps the counts from top to bottom, so a test states the order of the
// rows without fixing their position.
std::vector<int> counts(const std::map<int, int> &rows)
{
    std::vector<int> c;
    for (const auto &[y, n] : rows)
        c.push_back(n);
    return c;
}

// The person has no TID, yet its ten boxes are drawn. Certificates from the withholding data
// differ: there a number of the wrong length gets no boxes.
TEST_F(Certificates, StaffRecordsDrawEveryNumberInBoxesBlankWhereMissing)
{
    person(1, {{u("PID"), u("3100100123456")}, {u("NAME"), u("ก ข")}});
    prompts.selects = certificates(0, 0, 0);
    print(6);
    ASSERT_EQ(pages().size(), 1u);
    // Payer 13 and payee 13 on their heading lines, payer 10 and an empty TID on the name lines.
    EXPECT_EQ(counts(largeBoxRows(pages()[0])), (std::vector<int>{13, 10, 13, 10}));
}

// Certificates made from rows of TB_TAXTB instead of the staff records. A test inserts its rows,
// calls reopen() and then prints.
class ImportedCertificates : public Certificates
{
protected:
    // Fixed for each row are the year, an income of 240,000, the payee's 13-digit number and an
    // empty payee address. The parameters vary what the layout depends on: the lengths of the two
    // tax numbers and whether tax and fund are zero. The fund amount goes into MONEYINP.
    void row(int id, int itemNum, const QString &ownTax, const QString &pubTax, Currency tax, Currency fund)
    {
        conn().execute(u("insert into TB_TAXTB (ID, XYEAR, ITEMNUM, OWNNAME, OWNTAX, OWNADDR, PUBID, PUBTAX, "
                         "PUBNAME, PUBADDR, TAXYEAR, MONEY, TAX, MONEYINP) "
                         "values (?, 2567, ?, ?, ?, ?, ?, ?, ?, ?, '2567', ?, ?, ?)"),
                       {std::int64_t(id), std::int64_t(itemNum), u("กรมบัญชีกลาง"), ownTax, u("ถนนพระราม 6"),
                        u("3100100123456"), pubTax, u("นายมานะ มีนา"), QString(), Currency::baht(240000), tax, fund});
    }
    // Rows are inserted and deleted through the connection, past the open dataset, so it is closed
    // and opened again to read them.
    void reopen()
    {
        module->TaxTbl.close();
        module->TaxTbl.open();
    }
};

// Row 1 has tax numbers of full length, 13 digits for the payer and 10 for the payee. Row 2 has 10
// and 9 digits and zero amounts. One run thus covers both the filled and the reduced layout.
TEST_F(ImportedCertificates, EveryRowOrTheCurrentOneWithTheChosenForm)
{
    row(1, 7, u("0994000123456"), u("1234567890"), Currency::baht(2400), Currency::baht(3600));
    row(2, 8, u("0994000123"), u("123456789"), Currency(), Currency());
    reopen();

    ReportOption = 1;
    prompts.selects = {1};
    dispatcher->PrintByCode(17, choice);
    // The order differs from the staff certificates: the signer comes before the form, and the
    // form is the single select question.
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                                                   u("signer"), u("select: เลือกแบบพิมพ์")}));
    EXPECT_EQ(prompts.preselected, std::vector<int>{1});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].pageNumbers);
    ASSERT_EQ(pages().size(), 2u);

    const TMetaFile &full = pages()[0];
    // The number is the row's own ITEMNUM, 7, although this is the first page of the run.
    EXPECT_EQ(fillInAfter(full, u("เลขที่")), u("7"));
    EXPECT_EQ(fillInAfter(full, u("ลำดับที่")), u("7"));
    // From the top these are the payer's 13 boxes, the payee's 13 and the payee's 10. The label of
    // the payer's 10-digit number is left out together with its boxes.
    EXPECT_EQ(counts(largeBoxRows(full)), (std::vector<int>{13, 13, 10})) << "no payer's 10-digit boxes";
    EXPECT_EQ(textsOn(full, u("เลขประจำตัวภาษี 10 หลัก")), 0);
    EXPECT_EQ(fillInAfter(full, u("กบข./กสจ./กองทุนสงเคราะห์ครูโรงเรียนเอกชน")), u("3,600.00"));
    EXPECT_EQ(fillInAfter(full, u("ที่อยู่     "), 1), CfgAddress) << "a payee without an address";
    EXPECT_TRUE(ticked(full, u("(2)  ภ.ง.ด. 1 ก.พิเศษ")));
    EXPECT_FALSE(ticked(full, u("(1)  ภ.ง.ด. 1 ก.")));
    EXPECT_EQ(textsOn(full, u("2567")), 1);

    const TMetaFile &short10 = pages()[1];
    // The payer's number has 10 digits instead of 13 and the payee's has 9 instead of 10, so
    // neither is boxed. The 13 boxes left hold PUBID.
    EXPECT_EQ(counts(largeBoxRows(short10)), (std::vector<int>{13})) << "only the payee's 13 boxes";
    EXPECT_EQ(fillInAfter(short10, u("รวมเงินภาษีที่นำส่ง (ตัวอักษร)")), u("---"));
    EXPECT_EQ(fillInAfter(short10, u("กบข./กสจ./กองทุนสงเคราะห์ครูโรงเรียนเอกชน")), QString());

    // Anything but 1: the current row alone; form 0 ticks the first box.
    module->TaxTbl.last();
    ReportOption = 0;
    prompts.selects = {0};
    dispatcher->PrintByCode(17, choice);
    // The list of shown previews grows from run to run, while pages() gives the pages of the
    // latest one: two previews so far, one page in this one.
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(fillInAfter(pages()[0], u("เลขที่")), u("8"));
    EXPECT_TRUE(ticked(pages()[0], u("(1)  ภ.ง.ด. 1 ก.")));
    // Row 2 was made current before the run, and the print must leave the dataset on it.
    EXPECT_EQ(module->TaxTbl.recNo(), 2) << "the window's row stays current";

    // A cancelled form question shows no page, not even one holding only its number.
    prompts.selects = {std::nullopt};
    dispatcher->PrintByCode(17, choice);
    EXPECT_EQ(prompts.asked.back(), u("select: เลือกแบบพิมพ์"));
    EXPECT_EQ(shown.size(), 2u);

    // No row to certify: said before any question, and no page.
    conn().execute(u("delete from TB_TAXTB"));
    reopen();
    // The prompts of earlier runs are still in the list. Clearing it lets the next check compare
    // this run's complete sequence.
    prompts.asked.clear();
    dispatcher->PrintByCode(17, choice);
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                                                   u("error: ") + NoImportedCertificateText()}));
    EXPECT_EQ(shown.size(), 2u);
}

// A progress window that notes what happens to it and can fail a step.
struct WatchedProgress : PrintProgress
{
    // Kept outside the window because the run owns the window and destroys it; the test reads the
    // counts after that.
    struct State
    {
        int steps = 0;
        // Number of the step that throws, counted from 1. Zero means no failure, since the counter
        // is raised before it is compared.
        int failAt = 0;
        bool shown = false;
    };
    explicit WatchedProgress(State &s) : s(s) {}
    void setTitle(const QString &) override {}
    void setMax(int) override {}
    void setOnCancel(std::function<void()>) override {}
    void show() override { s.shown = true; }
    void hide() override { s.shown = false; }
    void stepIt() override
    {
        if (++s.steps == s.failAt)
            throw std::runtime_error("the page could not be drawn");
    }
    State &s;
};

// Four things are set up for a run and must be undone when an exception ends it: the progress
// window, the signer's picture, the disabled controls of the person list and the unfinished
// preview.
TEST_F(Certificates, AFailureOnALaterPageLeavesTheRunsStateAsBefore)
{
    for (int i = 1; i <= 3; ++i)
        person(i, {{u("NAME"), u("คน %1").arg(i)}});
    // A real picture file is needed, so that the run has an image loaded which it must free again.
    const QString picture = QDir(module->AppDir()).filePath(u("signer.jpg"));
    ASSERT_TRUE(reporttest::writeFile(picture, reporttest::jpegBytes()));
    setSignal("Picture", picture);
    WatchedProgress::State state;
    state.failAt = 2;
    printServices().makeProgress = [&state] { return std::make_unique<WatchedProgress>(state); };
    bool pictureDuringRun = false;
    // Looks at the picture each time the person list moves. Without this proof that it was loaded
    // during the run, the later check for an empty SignatureImage would also pass if no picture
    // had ever been read.
    module->SalTbl.afterScroll = [&pictureDuringRun](db::Dataset &) { pictureDuringRun |= bool(SignatureImage); };

    prompts.selects = certificates(0, 0, 0);
    EXPECT_THROW(print(6), std::runtime_error);
    // The hook refers to a local variable of this test, so it is removed before that variable goes
    // out of scope.
    module->SalTbl.afterScroll = nullptr;
    EXPECT_TRUE(pictureDuringRun);
    // The run stopped at the failing second step and did not go on to the third person.
    EXPECT_EQ(state.steps, 2);
    EXPECT_FALSE(state.shown) << "the progress window is gone";
    EXPECT_FALSE(SignatureImage.has_value()) << "the signer's picture is freed";
    EXPECT_FALSE(module->SalTbl.controlsDisabled()) << "the person list's controls listen again";
    EXPECT_TRUE(shown.empty());
}

TEST_F(Certificates, GoldenPageAndItsPdf)
{
    person(1, workedPerson("1..ข้าราชการ"));
    // Gives the sub-unit 01-01 a name, so the golden page shows it filled; the worked person test
    // covers the empty name.
    module->ZConnect.execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')"));
    // The answers are set inside the function because a run uses them up; each call then starts
    // with a full set.
    expectGoldenPage(u("certificate"), [this] {
        prompts.selects = certificates(0, 0, 1);
        print(6);
    });
}

} // namespace
