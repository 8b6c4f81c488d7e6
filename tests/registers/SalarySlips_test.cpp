// Salary slips: code 1 for the payable persons of the scope two to a page,
// code 201 for the current person with the deductions held back, code 215
// from a month of the pay history; both layouts.

#include "foundation/Config.h"
#include "foundation/db/Dataset.h"
#include "registers/PaySlip.h"
#include "registers/SignerSettings.h"
#include "registers/SlipReports.h"

#include "SlipTestSupport.h"

#include <QPainter>

namespace {

using namespace sliptest;

// Every slip prints this heading once, so the y places of its occurrences tell where the slips of
// a page begin.
const QString Title = u("บัญชีแสดงรายละเอียดรายการรับ - จ่ายเงินรายเดือน");

// Puts the slip settings into a known state before each test: both identity lines on, CfgPrintPay
// on for the first layout, no logo. A test then changes only the setting it is about.
class Slips : public SlipTest
{
protected:
    void SetUp() override
    {
        SlipTest::SetUp();
        // A fatal failure in the base set-up returns from that function only, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        CfgPublicID = true;
        CfgBankID = true;
        CfgPrintPay = true;
        CfgLogoFile.clear();
    }

    // A person of unit 01, sub-unit 01 with a salary, payable unless held.
    void person(int item, const char *name, bool payable, Columns more = {})
    {
        more[u("SUR")] = u("นาย");
        more[u("NAME")] = u(name);
        more[u("PTYPE")] = u("1..ข้าราชการ");
        // Only the salary can be chosen by the caller; SUR, NAME and PTYPE above overwrite
        // whatever was passed. The default differs from person to person: item 2 gets 20,002.
        if (!more.count(u("SALARY1")))
            more[u("SALARY1")] = money(20000 + item);
        // BACKTAX = 1 is what takes a person out of the payable ones. When payable is true, the
        // column is left as the caller gave it.
        if (!payable)
            more[u("BACKTAX")] = 1;
        addPerson(u("01"), u("01"), item, more);
    }

    // One complete run: the scope is opened, the slips are printed and the pages collected. Tests
    // may call it again after changing rows or settings, as the loops below do.
    std::vector<TMetaFile> slips(int reportOption, const QString &pdf = QString())
    {
        openScope();
        PrintPaySlips(runOn(poPortrait, reportOption));
        return finish(pdf);
    }

    // What each page shows of the run: the slip numbers and the cut marks in order.
    static QStringList marks(const TMetaFile &page)
    {
        // Keeps the order placedTexts gives, because the expected lists compare order as well as
        // content. The mark at the other end of the cut line, "<<<===", is not collected, so each
        // cut counts once.
        QStringList out;
        for (const PlacedText &t : placedTexts(page))
            if (t.text.startsWith(QLatin1Char('#')) || t.text == u("===>>>"))
                out << t.text;
        return out;
    }

    // A round emblem as the slip logo, named by its file name beside the program.
    void useLogo()
    {
        QImage logo(120, 120, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter painter(&logo);
        painter.setBrush(QColor(40, 60, 160));
        painter.drawEllipse(4, 4, 112, 112);
        // The painter has to let go of the image before the image is saved.
        painter.end();
        ASSERT_TRUE(logo.save(folder.file(u("logo.png"))));
        CfgLogoFile = u("logo.png");
    }

    // Called before printing, so that the run finds a signer in the module's configuration.
    void writeSigner()
    {
        SignerSettings signer;
        signer.name = u("นายประเสริฐ บุญมี");
        signer.positions = {u("ผู้อำนวยการโรงเรียนบ้านหนองบัว")};
        signer.date = u("25 ธันวาคม 2567");
        WriteSignerSettings(module->Config(), signer);
    }
};

// P a payable person, N one kept only for tax certification.
TEST_F(Slips, TwoSlipsAPageNumberedOverThePayableWithTheCutMarkAfterTheFirst)
{
    struct Case
    {
        // One letter per person in item order; pages then holds the marks expected on each page.
        const char *persons;
        std::vector<QStringList> pages;
    };
    // The cut mark follows the first slip of a page as long as any person is left in the scope,
    // payable or not. In "PPPN" the N gets no slip, yet #3 is still followed by a mark; in "PNPP"
    // #3 belongs to the last person and has none. An N uses up no number, so the third person of
    // "PNPP" is #2. "NN" still gives one page, without marks.
    const std::vector<Case> cases = {
        {"PNPP", {{u("#1"), u("===>>>"), u("#2")}, {u("#3")}}},
        {"PPPN", {{u("#1"), u("===>>>"), u("#2")}, {u("#3"), u("===>>>")}}},
        {"NNPN", {{u("#1"), u("===>>>")}}},
        {"PPPP", {{u("#1"), u("===>>>"), u("#2")}, {u("#3"), u("===>>>"), u("#4")}}},
        {"P", {{u("#1")}}},
        {"NN", {{}}},
    };
    for (const Case &c : cases) {
        // The cases share one table; without this the persons of the previous case would be
        // printed and numbered too.
        conn().execute(u("delete from TB_SALARY"));
        const QByteArray kinds(c.persons);
        for (int i = 0; i < kinds.size(); ++i)
            person(i + 1, "สมชาย ใจดี", kinds[i] == 'P');
        const std::vector<TMetaFile> pages = slips(1);
        // Fatal because the loop below uses one index for both lists.
        ASSERT_EQ(pages.size(), c.pages.size()) << c.persons;
        for (std::size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(marks(pages[p]), c.pages[p]) << c.persons << " page " << p + 1;
    }
}

TEST_F(Slips, TheSecondSlipBeginsBelowHalfThePage)
{
    person(1, "สมชาย ใจดี", true);
    person(2, "วิไล ทองคำ", true);
    const std::vector<TMetaFile> pages = slips(1);
    ASSERT_EQ(pages.size(), 1u);
    // Collects the height of each heading; exactly two are needed before tops[0] and tops[1] can
    // be compared.
    std::vector<int> tops;
    for (const PlacedText &t : placedTexts(pages[0]))
        if (t.text == Title)
            tops.push_back(t.y);
    ASSERT_EQ(tops.size(), 2u);
    const TPrintControl &p = *page;
    // Heights on the page are counted from MinTop, so it is taken off the converted place. With a
    // BottomLimit of 10 and a TopMargin of 0.5 the first heading stands at 0.5 and the second at
    // 10 / 2 + 0.5 = 5.5 before conversion.
    EXPECT_EQ(tops[0], p.InchToPixelY(p.TopMargin()) - p.MinTop());
    EXPECT_EQ(tops[1], p.InchToPixelY(p.BottomLimit() / 2 + p.TopMargin()) - p.MinTop());
    const PlacedText *cut = findText(placedTexts(pages[0]), u("<<<==="));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->y, p.InchToPixelY(p.BottomLimit() / 2) - p.MinTop());
}

TEST_F(Slips, InformationLinesFollowTheSettingsAndKeepTheirPlaces)
{
    // Expenses of 250 against a salary of 100 make the transfer negative, which covers the
    // bracketed form of the amount along with the places of the lines.
    person(1, "ประเสริฐ บุญมี", true,
           {{u("PID"), u("3100100022222")}, {u("BID"), u("981-2-34567-8")}, {u("SALARY1"), money(100)},
            {u("PAY6"), money(250)}});
    struct Case
    {
        bool publicId, bankId;
    };
    // Places of name, unit and net amount from the first pass, where both identity lines are
    // printed. That case has to stay first in the list: the later passes are measured against it,
    // to show that leaving out PID or BID moves none of the other lines.
    std::vector<PlacedText> both;
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        CfgPublicID = c.publicId;
        CfgBankID = c.bankId;
        const std::vector<PlacedText> texts = placedTexts(slips(1)[0]);
        // Compares presence with the setting, so the line must appear when it is on and be absent
        // when it is off.
        EXPECT_EQ(findText(texts, u("PID :   3100100022222")) != nullptr, c.publicId);
        EXPECT_EQ(findText(texts, u("BID :    981-2-34567-8")) != nullptr, c.bankId);
        // −150 net, in parentheses.
        const PlacedText *net = findText(texts, u("ยอดโอนเข้าบัญชี :    (150.00) บาท"));
        ASSERT_NE(net, nullptr);
        const PlacedText *name = findText(texts, u("ชื่อ - นามสกุล :    นายประเสริฐ บุญมี"));
        ASSERT_NE(name, nullptr);
        const PlacedText *place = findText(texts, u("หน่วย-หน่วยย่อย-แผน :    01-01-01"));
        ASSERT_NE(place, nullptr);
        EXPECT_NE(findText(texts, u("วันที่จ่าย :    25 ธ.ค.67")), nullptr);
        if (both.empty()) {
            both = {*name, *place, *net};
            continue;
        }
        EXPECT_EQ(name->x, both[0].x);
        EXPECT_EQ(name->y, both[0].y);
        EXPECT_EQ(place->y, both[1].y);
        EXPECT_EQ(net->x, both[2].x);
        EXPECT_EQ(net->y, both[2].y);
    }
}

TEST_F(Slips, TheBodyHoldsEveryColumnBesideItsCaptionInTwelveRows)
{
    // The columns are spread over all four groups of the table: PAY1, PAY13 and PAY34 fall into
    // the first, second and third expense group, PAY34 in row 10 because 24 + 10 = 34. REC11 is
    // row 11 and A412 the back pay in row 12.
    person(1, "วิไล ทองคำ", true,
           {{u("SALARY1"), money(25430)}, {u("REC2"), money(3500)}, {u("REC11"), money(1111)},
            {u("A412"), money(5000)}, {u("PAY1"), money(812)}, {u("PAY13"), money(130)},
            {u("PAY34"), money(34)}});
    const std::vector<PlacedText> texts = placedTexts(slips(1)[0]);
    const auto at = [&](const QString &text) {
        // A missing text is reported by its wording and an empty place is returned, so the
        // remaining rows are still checked.
        const PlacedText *t = findText(texts, text);
        EXPECT_NE(t, nullptr) << text.toStdString();
        return t ? *t : PlacedText{};
    };
    // Row r: income r, expenses r, 12 + r and 24 + r; row 12 the back pay.
    const struct
    {
        const char *caption;
        const char *amount;
        const char *sameRow;
    } rows[] = {{"เงินเดือน", "25,430.00", "ภาษี"},
                {"ภาษี", "812.00", "ประกันชีวิต"},
                {"ประกันชีวิต", "130.00", "ประกันสังคม"},
                {"เงินเดือนครึ่งแรก", "1,111.00", "ค่าน้ำประปา"},
                {"ตกเบิก", "5,000.00", "ค่าโทรศัพท์"},
                {"อื่น ๆ", "34.00", "เงินรางวัล"}};
    // The two captions stand in rows 1 and 2, so their distance is one row. It has to be positive,
    // because both the tolerance and the row count below are built on it.
    const int lineHeight = at(u("ค่าตอบแทน")).y - at(u("เงินเดือน")).y;
    ASSERT_GT(lineHeight, 0);
    // A caption set smaller to fit its cell keeps its row's baseline, a little lower.
    const auto sameRow = [lineHeight](const PlacedText &a, const PlacedText &b) {
        // Less than half a row apart counts as the same row: with a row of 40, a difference of 19
        // passes and the next row, 40 away, does not.
        return std::abs(a.y - b.y) < lineHeight / 2;
    };
    for (const auto &row : rows) {
        const PlacedText caption = at(u(row.caption)), amount = at(u(row.amount)), beside = at(u(row.sameRow));
        EXPECT_TRUE(sameRow(caption, amount)) << row.caption;
        EXPECT_LT(caption.x, amount.x) << row.caption;
        EXPECT_TRUE(sameRow(caption, beside)) << row.caption;
    }
    // From row 1 to row 12 there are eleven steps, which fails if a row is dropped or added
    // between them.
    EXPECT_EQ(at(u("ตกเบิก")).y - at(u("เงินเดือน")).y, 11 * lineHeight);
    // Nothing is printed for an amount of 0.
    EXPECT_EQ(findText(texts, u("0.00")), nullptr);
}

TEST_F(Slips, OnlyTheRunOfEveryPayablePersonIsNumbered)
{
    person(1, "สมชาย ใจดี", true);
    openScope();
    PrintCurrentSlip(runOn(poPortrait, 1));
    const std::vector<PlacedText> texts = placedTexts(finish()[0]);
    for (const PlacedText &t : texts)
        EXPECT_FALSE(t.text.startsWith(QLatin1Char('#'))) << t.text.toStdString();
    // Without this an empty page would pass the loop above, as it has no text beginning with "#".
    EXPECT_NE(findText(texts, Title), nullptr);
}

TEST_F(Slips, TwoSlipPageOfTheFirstLayoutMatchesItsRecording)
{
    writeSigner();
    useLogo();
    // The negative REC3 brings an income below zero into the recording. The second person has
    // fewer columns filled, so the page shows a full and a sparse slip together.
    person(1, "สมชาย ใจดี", true,
           {{u("SALARY1"), money(25430)}, {u("REC2"), money(3500)}, {u("REC3"), money(-150)},
            {u("REC11"), money(1111)}, {u("A412"), money(5000)}, {u("PAY1"), money(812)},
            {u("SAVRATE"), money(3)}, {u("PAY6"), money(1200)}, {u("PAY20"), money(300)},
            {u("PAY34"), money(150)}, {u("PID"), u("3100100012345")}, {u("BID"), u("981-2-34567-8")}});
    person(2, "วิไล ทองคำ", true,
           {{u("SALARY1"), money(18960)}, {u("PAY7"), money(900)}, {u("PAY25"), money(750)},
            {u("PID"), u("3100100011111")}, {u("BID"), u("9812000003")}});
    // The persons, the signer and the logo belong to the recording. A change to a printed value
    // here makes the comparison fail until Slips-first.txt is recorded again.
    expectGolden(u("Slips-first.txt"), slipPagesText(slips(0, u("slips-first"))));
}

TEST_F(Slips, TwoSlipPageOfTheCompactLayoutMatchesItsRecording)
{
    writeSigner();
    // Switches the run to the compact layout, provided its table fits the page; otherwise the
    // first layout is printed, as a later test shows.
    CfgPrintPay = false;
    person(1, "สมชาย ใจดี", true,
           {{u("SALARY1"), money(25430)}, {u("REC2"), money(3500)}, {u("REC11"), money(1111)},
            {u("A412"), money(5000)}, {u("PAY1"), money(812)}, {u("SAVRATE"), money(3)},
            {u("PAY6"), money(1200)}, {u("PAY20"), money(300)}, {u("PAY34"), money(150)},
            {u("PID"), u("3100100012345")}, {u("BID"), u("981-2-34567-8")}});
    person(2, "วิไล ทองคำ", true,
           {{u("SALARY1"), money(18960)}, {u("PAY7"), money(900)}, {u("PAY25"), money(750)},
            {u("PID"), u("3100100011111")}, {u("BID"), u("9812000003")}});
    expectGolden(u("Slips-compact.txt"), slipPagesText(slips(0, u("slips-compact"))));
}

TEST_F(Slips, TheCurrentSlipListsTheHeldBackPartsThreeOrFourToALine)
{
    writeSigner();
    Columns held;
    // Seven columns, so that the last line stays incomplete at both widths: 3 + 3 + 1 and 4 + 3.
    const int columns[] = {6, 8, 10, 12, 20, 25, 34};
    for (const int k : columns) {
        held[u("PAY%1").arg(k)] = money(100 * k);
        // The number is padded to two digits here but not in PAY: column 6 gives PAY6 and P_106,
        // column 20 gives PAY20 and P_120. The held-back part equals the column number, 6.00 and
        // 20.00.
        held[u("P_1%1").arg(k, 2, 10, QLatin1Char('0'))] = money(k);
    }
    person(1, "สมชาย ใจดี", true, held);
    const QString first = u("งดหักเนื่องจากไม่เป็นไปตามหลักเกณฑ์ที่กำหนดไว้ในระเบียบกระทรวงศึกษาธิการ "
                            "ว่าด้วยการหักเงินเดือนเงินบำเหน็จบำนาญข้าราชการ");
    const QString second = u("เพื่อชำระหนี้เงินกู้ให้แก่สวัสดิการภายในส่วนราชการและสหกรณ์ พ.ศ.2551  .-");
    struct Case
    {
        int reportOption;
        std::vector<int> perLine;
    };
    // Option 0 prints the signature and sets three parts to a line; option 1 leaves the signature
    // out and sets four.
    for (const Case &c : {Case{0, {3, 3, 1}}, Case{1, {4, 3}}}) {
        openScope();
        PrintCurrentSlip(runOn(poPortrait, c.reportOption));
        const std::vector<PlacedText> texts = placedTexts(finish()[0]);
        ASSERT_NE(findText(texts, first), nullptr);
        ASSERT_NE(findText(texts, second), nullptr);
        EXPECT_TRUE(findText(texts, first)->bold);
        // The held-back amounts, line by line below the two lines.
        const int below = findText(texts, second)->y;
        // Counts the amounts at each height. The map is sorted by y, so the counts come out from
        // the top line down, in the order of perLine. All held-back parts are whole baht, which is
        // why ending in ".00" finds them.
        std::map<int, int> lines;
        for (const PlacedText &t : texts)
            if (t.y > below && t.text.endsWith(u(".00")))
                ++lines[t.y];
        std::vector<int> perLine;
        for (const auto &[y, count] : lines)
            perLine.push_back(count);
        EXPECT_EQ(perLine, c.perLine) << "reportOption " << c.reportOption;
        EXPECT_EQ(findText(texts, u("ลงชื่อ")) != nullptr, c.reportOption == 0);
    }

    // Nothing held back: the two lines all the same.
    conn().execute(u("update TB_SALARY set P_106 = 0, P_108 = 0, P_110 = 0, P_112 = 0, P_120 = 0, P_125 = 0, "
                     "P_134 = 0"));
    // The scope is opened again after the update, so this run starts from the changed row.
    openScope();
    PrintCurrentSlip(runOn(poPortrait, 1));
    const std::vector<PlacedText> texts = placedTexts(finish()[0]);
    EXPECT_NE(findText(texts, first), nullptr);
    EXPECT_NE(findText(texts, second), nullptr);
}

TEST_F(Slips, TheHistorySlipPrintsTheStoredMonth)
{
    conn().execute(u("insert into TB_PAYMONTH (PID, BID, NAME, SUR, AYEAR, AMONTH, REC1, REC2, REC12, PAY1, PAY2, "
                     "PAY19) values ('3100100012345', '9812345678', 'สมชาย ใจดี', 'นาย', '2568', '03', 24000, 500, "
                     "1200, 300, 720, 19)"));
    // The query is replaced while the dataset is closed, and opening it then brings in the row
    // just inserted.
    module->PayTbl.close();
    module->PayTbl.setSql(u("select * from TB_PAYMONTH"));
    module->PayTbl.open();
    // No scope is opened for this run; the amounts come from PayTbl. Month and year are passed as
    // numbers, though the row stores them as the texts '03' and '2568'.
    PrintHistorySlip(runOn(poPortrait, 0), 3, 2568);
    const std::vector<PlacedText> texts = placedTexts(finish(u("slip-history"))[0]);
    EXPECT_NE(findText(texts, u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาตัวอย่าง เขต 1  ประจำเดือน  มีนาคม  2568")),
              nullptr);
    EXPECT_NE(findText(texts, u("ชื่อ - นามสกุล :    นายสมชาย ใจดี")), nullptr);
    // The inserted row has neither unit nor pay date, so both captions are printed with nothing
    // after them.
    EXPECT_NE(findText(texts, u("หน่วย-หน่วยย่อย-แผน :    ")), nullptr);
    EXPECT_NE(findText(texts, u("วันที่จ่าย :    ")), nullptr);
    // REC1 is the salary and REC12 the back pay; the totals are the history's.
    const PlacedText *salary = findText(texts, u("24,000.00"));
    const PlacedText *backPay = findText(texts, u("1,200.00"));
    ASSERT_NE(salary, nullptr);
    ASSERT_NE(backPay, nullptr);
    EXPECT_GT(backPay->y, salary->y);
    // Income 24,000 + 500 + 1,200 = 25,700; expenses 300 + 720 + 19 = 1,039; the difference is the
    // 24,661 transferred.
    EXPECT_NE(findText(texts, u("25,700.00")), nullptr);
    EXPECT_NE(findText(texts, u("1,039.00")), nullptr);
    EXPECT_NE(findText(texts, u("ยอดโอนเข้าบัญชี :    24,661.00 บาท")), nullptr);
    for (const PlacedText &t : texts)
        EXPECT_FALSE(t.text.startsWith(QLatin1Char('#')));
}

// The history is open only while its window is; an office that never saved a
// month, or a month nobody was saved in, has no slip to print: the officer is
// told so in Thai instead of the engine's missing-field error.
TEST_F(Slips, TheHistorySlipWithoutASavedMonthSaysThereIsNothingToPrint)
{
    // First case: the dataset has a query but is not open when the slip is asked for.
    module->PayTbl.close();
    module->PayTbl.setSql(u("select * from tb_paymonth"));
    PrintHistorySlip(runOn(poPortrait, 0), 3, 2568);
    EXPECT_EQ(printErrors, QStringList{u("ไม่มีข้อมูลสำรองรายการรับ/จ่าย")});
    // A page is still handed back, but no text with the name caption may be on it.
    EXPECT_TRUE(reporttest::textsOf(finish()[0]).filter(u("ชื่อ")).isEmpty());

    // Cleared so that the second check sees only the message of its own run.
    printErrors.clear();
    module->PayTbl.setSql(u("select * from TB_PAYMONTH where AYEAR = '2568' and AMONTH = '03'"));
    // Second case: the dataset is open but has no row, as this test inserts no month.
    module->PayTbl.open();
    PrintHistorySlip(runOn(poPortrait, 0), 3, 2568);
    EXPECT_EQ(printErrors, QStringList{u("ไม่มีข้อมูลสำรองรายการรับ/จ่าย")});
    EXPECT_TRUE(reporttest::textsOf(finish()[0]).filter(u("ชื่อ")).isEmpty());
}

TEST_F(Slips, CompactLayoutIsSizedByTheCaptions)
{
    struct Case
    {
        int incomes, expenses;
        int rows, columns, heading;
        bool fits;
    };
    // Rows are the incomes plus one for the back pay. Expenses take as many pairs of columns as
    // the rows require, at least one, beside two columns for the income: 2 incomes and 7 expenses
    // give 3 rows, 3 pairs and 2 + 6 = 8 columns. The headings here equal the larger of 3 and the
    // pairs less one, so 17 pairs give 16. A table of 36 columns still fits, one of 70 does not.
    const Case cases[] = {{11, 34, 12, 8, 3, true}, {11, 10, 12, 4, 3, true}, {11, 12, 12, 4, 3, true},
                          {2, 7, 3, 8, 3, true},    {1, 34, 2, 36, 16, true}, {0, 34, 1, 70, 33, false},
                          {0, 0, 1, 4, 3, true}};
    for (const Case &c : cases) {
        OneBased<IncomeColumn, 11> incomes;
        OneBased<QString, 34> expenses;
        for (int i = 1; i <= c.incomes; ++i)
            incomes[i].Caption = u("รายรับ %1").arg(i);
        for (int k = 1; k <= c.expenses; ++k)
            expenses[35 - k] = u("รายจ่าย %1").arg(k);
        const CompactSlipLayout layout = CompactSlipLayoutOf(incomes, expenses);
        EXPECT_EQ(layout.rows, c.rows) << c.incomes << "/" << c.expenses;
        EXPECT_EQ(layout.columns, c.columns) << c.incomes << "/" << c.expenses;
        EXPECT_EQ(layout.expenseHeading, c.heading) << c.incomes << "/" << c.expenses;
        EXPECT_EQ(layout.fits(), c.fits) << c.incomes << "/" << c.expenses;
    }
}

TEST_F(Slips, CompactExpensesFillPairsOfColumnsTheTablesRowsToAPair)
{
    CfgPrintPay = false;
    // Leaves two incomes and seven expenses, the same table as the {2, 7} case above: three rows
    // and eight columns.
    for (int i = 1; i <= 11; ++i)
        IncomeColumns[i].Caption = i <= 2 ? u("รายรับ %1").arg(i) : QString();
    for (int k = 1; k <= 34; ++k)
        ExpenseCaptions[k] = k <= 7 ? u("หัก %1").arg(k) : QString();
    person(1, "สมชาย ใจดี", true, {{u("REC2"), money(10)}, {u("PAY7"), money(70)}});
    const std::vector<PlacedText> texts = placedTexts(slips(1)[0]);
    // Three rows: two incomes and the back pay; expenses 1-3, 4-6 and 7 in
    // three pairs from column 3 on.
    const auto at = [&](const QString &text) {
        const PlacedText *t = findText(texts, text);
        EXPECT_NE(t, nullptr) << text.toStdString();
        return t ? *t : PlacedText{};
    };
    // Expense k belongs in pair (k - 1) / 3 and row (k - 1) % 3. Expenses 4 and 7 both come to row
    // 0, so they share the height of expense 1 and only x tells the pairs apart.
    EXPECT_EQ(at(u("หัก 1")).y, at(u("รายรับ 1")).y);
    EXPECT_EQ(at(u("หัก 3")).y, at(u("เงินตกเบิก")).y);
    EXPECT_EQ(at(u("หัก 4")).y, at(u("หัก 1")).y);
    EXPECT_EQ(at(u("หัก 7")).y, at(u("หัก 1")).y);
    EXPECT_LT(at(u("หัก 1")).x, at(u("หัก 4")).x);
    EXPECT_LT(at(u("หัก 4")).x, at(u("หัก 7")).x);
    EXPECT_NE(findText(texts, u("70.00")), nullptr);
}

TEST_F(Slips, ACompactSlipTooWideForThePagePrintsInTheFirstLayout)
{
    CfgPrintPay = false;
    // Without income captions the back pay is the only row, so every captioned expense needs its
    // own pair of columns; with all 34 that makes 70, too wide for the page.
    for (int i = 1; i <= 11; ++i)
        IncomeColumns[i].Caption.clear();
    person(1, "สมชาย ใจดี", true, {{u("A412"), money(400)}});
    const std::vector<PlacedText> texts = placedTexts(slips(1)[0]);
    // The two layouts word the back pay differently, so the caption found shows which one was
    // printed.
    EXPECT_NE(findText(texts, u("ตกเบิก")), nullptr);
    EXPECT_EQ(findText(texts, u("เงินตกเบิก")), nullptr);
    EXPECT_NE(findText(texts, u("400.00")), nullptr);
}

} // namespace
