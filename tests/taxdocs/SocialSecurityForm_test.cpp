// The social-security form SSO 1-10 (code 14): what the officer is asked,
// the figures of part 1, the sheets of part 2 with their running totals, and
// the recorded pages of both parts.

#include "taxdocs/SocialSecurityForm.h"

#include "foundation/Config.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "registers/ReportScope.h"
#include "taxdocs/SocialSecurityFile.h"

#include "TaxdocsTestSupport.h"

namespace {

using namespace taxtest;

// The texts drawn after the first (or occurrence-th) text reading label.
QStringList textsAfter(const TMetaFile &page, const QString &label, int count, int occurrence = 0)
{
    // The label must be a whole text on the page. occurrence counts from 0, for labels drawn more
    // than once.
    const std::vector<std::size_t> at = indexesOf(page, label);
    // A marker text is returned instead of an empty list, so a missing label shows by name in the
    // failed comparison.
    if (static_cast<int>(at.size()) <= occurrence)
        return {u("<no label>")};
    QStringList texts;
    const auto &ops = page.Ops();
    // The order is that of drawing, not of place on the page. Lines and other shapes are skipped,
    // and near the end of the page fewer than count texts may come back.
    for (std::size_t i = at[static_cast<std::size_t>(occurrence)] + 1; i < ops.size() && texts.size() < count; ++i)
        if (ops[i].kind == TDrawOp::Text)
            texts << ops[i].text;
    return texts;
}

// The form draws baht and satang as two texts. 10,100.50 is held as 101005000 raw, in
// ten-thousandths: the whole part gives "10,100", and the rest, 5000 / 100, gives "50". Zero gives
// "0" and "00".
QStringList bahtSatang(Currency amount)
{
    return {FormatFloat(u("###,###,###,##0"), Currency::baht(amount.wholeBaht())),
            PadLeftZeros(QString::number((amount.raw() % Currency::Scale) / 100), 2)};
}

// The tests store persons, print form 14 and read the drawn pages back. Page 0 is part 1 and the
// pages after it are the sheets of part 2. The prompts are answered from the values set in SetUp
// unless a test changes them.
class SocialSecurityFormTest : public TaxdocsTest
{
protected:
    void SetUp() override
    {
        TaxdocsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the module is used.
        if (HasFatalFailure())
            return;
        CfgSocialCode = u("1234567890");
        module->Config().WriteString(u("SOCIAL"), u("BRANCH"), u("000001"));
        // The account and the branch stay as they were proposed.
        prompts.textCancelled = true;
        // The answer to the month prompt, as a Buddhist Era year.
        prompts.month = 3;
        prompts.year = 2567;
    }

    // count insured government employees from item first on, 10,000.00 + 100.50 × n
    // each, 5 % contribution.
    void insured(int count, int first = 1, Columns more = {})
    {
        // The wage differs for each person, so a row left out or counted twice changes the totals:
        // n = 1 earns 10,100.50 and n = 2 earns 10,201.00. The ID is five fixed digits and n
        // padded to eight, 13 in all.
        for (int n = first; n < first + count; ++n)
            person(n, changed(insuredPerson(u("31001%1").arg(n, 8, 10, QLatin1Char('0')), u("นาย"),
                                            u("ผู้ประกันตน %1").arg(n), u("2..พนักงานราชการ"),
                                            Currency::baht(10000) + Currency::fromRaw(1005000) * n),
                              more));
    }

    // The wage and contribution totals the database holds for the payable persons.
    std::pair<Currency, Currency> expectedTotals()
    {
        // The sums are taken from the stored columns and not through the form's own code. This
        // replaces the query of the shared salary table and leaves it at its end, so it is called
        // before printing, not between printing and a check that needs the table.
        module->SalTbl.close();
        module->SalTbl.setSql(u("select * from TB_SALARY order by ITEMNUM"));
        module->SalTbl.open();
        Currency w, c;
        // IsPayable judges the row the table stands on, so it is asked inside the loop. Staff
        // types are not looked at, which is enough here because insured() stores type 2 only.
        for (module->SalTbl.first(); !module->SalTbl.eof(); module->SalTbl.next())
            if (module->IsPayable()) {
                w += module->SalTbl.field(u("P_SALARY")).asCurrency();
                c += module->SalTbl.field(u("P_KBK")).asCurrency();
            }
        return {w, c};
    }
};

TEST_F(SocialSecurityFormTest, AsksTheMonthAccountAndBranchAndKeepsThem)
{
    insured(2);
    // The account as its papers write it, the branch in Thai digits.
    prompts.typing = [](const QString &caption, const QString &, const QString &, BoxKind, const BoxRule &) {
        // The caption tells the two text prompts apart: the first gets the account, the other the
        // branch.
        return std::optional<QString>(caption == u("การส่งข้อมูลประกันสังคม") ? u("98-7654321-0") : u("๐๐๐๐๐๒"));
    };
    print(14);
    prompts.typing = nullptr;
    // The order matters as well as the wording: confirmation, month, account, branch.
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                                                   u("day: ส่งเงินประกันสังคมเดือน 6"),
                                                   u("text: การส่งข้อมูลประกันสังคม"), u("text: เพิ่มเติม")}));
    // The account is kept without its dashes and the branch in Arabic digits. The account goes to
    // both the running setting and the stored one, which must agree.
    EXPECT_EQ(CfgSocialCode, u("9876543210"));
    EXPECT_EQ(module->Config().ReadString(u("System"), u("Social Code"), QString()), u("9876543210"));
    EXPECT_EQ(module->Config().ReadString(u("SOCIAL"), u("BRANCH"), QString()), u("000002"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poLandscape);
    EXPECT_TRUE(shown[0].pageNumbers);
    // Part 1 and one sheet for the two persons. The sheet names the third month, the one answered
    // in the prompt.
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(fillInAfter(pages()[1], u("สำหรับค่าจ้างเดือน")), u(" มีนาคม"));
}

// The employer's account is proposed as the prompt's ten-digit rule reads
// the stored one (its dashes dropped, Thai digits made Arabic), and the form
// and the setting keep that: one stored before the rule as thirteen digits
// is proposed as none, never handed on as it stands.
TEST_F(SocialSecurityFormTest, TheStoredAccountIsProposedAsTheRuleReadsIt)
{
    insured(1);
    // The text prompts are cancelled by SetUp, so what is kept is exactly what was proposed.
    // Cancelling them does not stop the form.
    const std::pair<const char *, const char *> cases[] = {
        {"10-0012345-6", "1000123456"},
        {"๑๒๓๔๕๖๗๘๙๐", "1234567890"},
        {"1234567890123", ""},
    };
    for (const auto &[stored, kept] : cases) {
        SCOPED_TRACE(stored);
        CfgSocialCode = u(stored);
        print(14);
        EXPECT_EQ(CfgSocialCode, u(kept));
        EXPECT_EQ(module->Config().ReadString(u("System"), u("Social Code"), u("<none>")), u(kept));
    }
}

TEST_F(SocialSecurityFormTest, ACancelledMonthShowsNoPage)
{
    insured(1);
    prompts.dayAnswer = false;
    print(14);
    // Just the confirmation and the month were asked. Unlike a cancelled account or branch, a
    // cancelled month ends the run before the next prompt.
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SocialSecurityFormTest, SheetsAnnouncedAreTheSheetsDrawn)
{
    struct Case
    {
        int persons;
        int notPaid;
        int sheets;
    };
    // A sheet holds 20 persons, so 20 and 21 sit on either side of the break. With 19 paid and 3
    // not paid, 22 rows are stored but one sheet is enough; two sheets would mean the unpaid were
    // counted.
    for (const Case c : {Case{20, 0, 1}, Case{21, 0, 2}, Case{19, 3, 1}, Case{41, 2, 3}}) {
        conn().execute(u("delete from TB_SALARY"));
        insured(c.persons);
        // The unpaid persons take the item numbers after the paid ones, so the paid ones keep 1 to
        // c.persons.
        insured(c.notPaid, c.persons + 1, {{u("FSTATUS"), std::int64_t(1)}});
        // Previews pile up in shown, so the last round's pages are removed before the next print.
        shown.clear();
        print(14);
        ASSERT_EQ(pages().size(), std::size_t(1 + c.sheets)) << c.persons;
        const QString m = QString::number(c.sheets);
        EXPECT_EQ(textsAfter(pages()[0], u("จำนวน"), 1), QStringList{m}) << c.persons;
        // The count is wrapped as an amount only because the formatter takes one; the pattern has
        // no decimals.
        const QString count = FormatFloat(u("###,###,##0"), Currency::baht(c.persons));
        EXPECT_EQ(textsAfter(pages()[0], u("จำนวนผู้ประกันตนที่ส่งเงินสมทบ"), 1), QStringList{count});
        int rows = 0;
        for (int sheet = 1; sheet <= c.sheets; ++sheet) {
            const TMetaFile &page = pages()[std::size_t(sheet)];
            EXPECT_EQ(fillInAfter(page, u("แผ่นที่")), QString::number(sheet));
            EXPECT_EQ(fillInAfter(page, u("ในจำนวน")), m);
            int onSheet = 0;
            // The search starts behind the numbers already found, so the numbering has to run on
            // from sheet to sheet: with 21 persons the second sheet must carry "21." and not start
            // again at 1.
            for (int n = rows + 1; n <= c.persons; ++n)
                onSheet += textsOn(page, QString::number(n) + u("."));
            EXPECT_LE(onSheet, 20);
            rows += onSheet;
        }
        EXPECT_EQ(rows, c.persons) << "every person once, numbered on across sheets";
    }
}

TEST_F(SocialSecurityFormTest, PartOneFiguresAndRunningTotals)
{
    insured(45);
    // A back-pay row that must stay out. Were it counted, part 1 and the last foot would both be
    // too high.
    insured(1, 46, {{u("BACKTAX"), std::int64_t(1)}});
    // Taken before printing, because it changes the query of the table. The 45 wages add up to
    // 554,017.50: 450,000.00 and 1,035 times 100.50.
    const auto [w, c] = expectedTotals();
    print(14);
    ASSERT_EQ(pages().size(), 4u);
    const TMetaFile &one = pages()[0];
    EXPECT_EQ(textsAfter(one, u("เงินค่าจ้างทั้งสิ้น"), 2), bahtSatang(w));
    EXPECT_EQ(textsAfter(one, u("เงินสมทบผู้ประกันตน"), 2), bahtSatang(c));
    // The employer pays the same contribution as the insured persons, so the sum sent in is twice
    // c, in figures and in words.
    EXPECT_EQ(textsAfter(one, u("เงินสมทบนายจ้าง"), 2), bahtSatang(c));
    EXPECT_EQ(textsAfter(one, u("รวมเงินสมทบที่นำส่งทั้งสิ้น"), 2), bahtSatang(c * 2));
    EXPECT_EQ(textsOn(one, u("(") + BahtText(c * 2) + u(")")), 1);

    // Each foot carries the sum of its sheet and every sheet before it.
    Currency rw;
    for (std::size_t sheet = 1; sheet <= 3; ++sheet) {
        const TMetaFile &page = pages()[sheet];
        // The persons of this sheet: 1 to 20, 21 to 40, then 41 to 45. rw is not reset between
        // sheets, so the feet read 221,105.00, then 482,410.00, then the full 554,017.50.
        for (int n = int(sheet - 1) * 20 + 1; n <= std::min(45, int(sheet) * 20); ++n)
            rw += Currency::baht(10000) + Currency::fromRaw(1005000) * n;
        // Sheets before the last carry their sum forward; the last one names it the grand total.
        const QString label = sheet < 3 ? u("ยอดยกไป") : u("รวมทั้งสิ้น");
        ASSERT_EQ(textsOn(page, label), 1) << sheet;
        EXPECT_EQ(textsAfter(page, label, 2), bahtSatang(rw)) << sheet;
    }
    EXPECT_EQ(rw, w) << "the last total is item 1 of part 1";
    // The foot draws wage and contribution as two texts each, so the contribution is the second
    // pair.
    EXPECT_EQ(textsAfter(pages()[3], u("รวมทั้งสิ้น"), 4).mid(2), bahtSatang(c));
}

// The form and the contribution file of the same month are one return: they
// count the same insured persons and carry the same wages and contributions,
// whatever staff types the print window's scope holds.
TEST_F(SocialSecurityFormTest, FormAndFileAgreeOverEveryStaffType)
{
    const char *const types[] = {"1..ข้าราชการ", "2..พนักงานราชการ", "3..ลูกจ้างประจำ", "4..ลูกจ้างชั่วคราว",
                                 "5..บำนาญ"};
    int item = 0;
    for (const char *type : types) {
        // Each type takes four items in a row: two insured, one without a contribution, one not
        // paid. Type 2 thus holds items 5 to 8 and type 4 items 13 to 16.
        for (int k = 0; k < 2; ++k) {
            ++item;
            person(item, insuredPerson(u("31002%1").arg(item, 8, 10, QLatin1Char('0')), u("นาง"),
                                       u("สมาชิก %1").arg(item), u(type), Currency::baht(9000 + 1000 * item)));
        }
        // One without a contribution and one not paid this month in each type.
        ++item;
        person(item, {{u("PID"), u("31002%1").arg(item, 8, 10, QLatin1Char('0'))}, {u("NAME"), u("ไม่สมทบ %1").arg(item)},
                      {u("PTYPE"), u(type)}, {u("SALARY1"), Currency::baht(8000)}});
        ++item;
        person(item, changed(insuredPerson(u("31002%1").arg(item, 8, 10, QLatin1Char('0')), u("นาย"),
                                           u("พักจ่าย %1").arg(item), u(type)),
                             {{u("FSTATUS"), std::int64_t(1)}}));
    }
    print(14);
    ASSERT_GE(pages().size(), 2u);
    const TMetaFile &one = pages()[0];

    // The file's totals depend on what the salary table has selected, so the full scope is set
    // again after the print and before they are read.
    ApplyReportFilter(module->SalTbl, ReportScope{});
    const SocialSecurityTotals file = SocialSecurityTotalsOf(*module, SocialSecurityChoice{});
    EXPECT_EQ(file.count, 4) << "two insured persons of types 2 and 4 each";
    EXPECT_EQ(textsAfter(one, u("จำนวนผู้ประกันตนที่ส่งเงินสมทบ"), 1), QStringList{QString::number(file.count)});
    EXPECT_EQ(textsAfter(one, u("เงินค่าจ้างทั้งสิ้น"), 2), bahtSatang(file.wage));
    EXPECT_EQ(textsAfter(one, u("เงินสมทบผู้ประกันตน"), 2), bahtSatang(file.contribution));
    EXPECT_EQ(textsAfter(one, u("รวมเงินสมทบที่นำส่งทั้งสิ้น"), 2), bahtSatang(file.contribution * 2));
    EXPECT_EQ(textsAfter(pages().back(), u("รวมทั้งสิ้น"), 4), bahtSatang(file.wage) + bahtSatang(file.contribution));
    // The lines of part 2: government and temporary employees with a contribution only.
    for (const int n : {1, 2, 5, 6, 9, 10, 13, 14, 17, 18}) {
        const bool listed = n == 5 || n == 6 || n == 13 || n == 14;
        EXPECT_EQ(textsOn(pages()[1], u("นางสมาชิก %1").arg(n)), listed ? 1 : 0) << n;
    }
}

TEST_F(SocialSecurityFormTest, NobodyPaidGivesZerosAndNoSheet)
{
    // Rows exist but nobody is payable. Part 1 is still drawn, with written zeros instead of
    // blanks, and announces 0 sheets.
    insured(2, 1, {{u("FSTATUS"), std::int64_t(1)}});
    print(14);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &one = pages()[0];
    EXPECT_EQ(textsAfter(one, u("เงินค่าจ้างทั้งสิ้น"), 2), QStringList({u("0"), u("00")}));
    EXPECT_EQ(textsAfter(one, u("รวมเงินสมทบที่นำส่งทั้งสิ้น"), 2), QStringList({u("0"), u("00")}));
    EXPECT_EQ(textsOn(one, u("(ศูนย์บาท)")), 1);
    EXPECT_EQ(textsAfter(one, u("จำนวนผู้ประกันตนที่ส่งเงินสมทบ"), 1), QStringList{u("0")});
    EXPECT_EQ(textsAfter(one, u("จำนวน"), 1), QStringList{u("0")});
}

TEST_F(SocialSecurityFormTest, FlaggedIncomesCountUnderTheSetting)
{
    IncomeColumns[2].TaxReserve = true;
    insured(1, 1, {{u("REC2"), Currency::baht(2000)}});
    // The wage insured() gives to n = 1, 10,100.50. With the setting on, the 2,000.00 of REC2
    // makes it 12,100.50.
    const Currency salary = Currency::baht(10000) + Currency::fromRaw(1005000);
    for (bool flag : {false, true}) {
        CfgGoven2Flag = flag;
        shown.clear();
        print(14);
        ASSERT_EQ(pages().size(), 2u);
        const Currency wage = flag ? salary + Currency::baht(2000) : salary;
        // The same wage has to appear in part 1, on the person's line and in the foot of the
        // sheet, so the setting cannot reach one of them and miss another.
        EXPECT_EQ(textsAfter(pages()[0], u("เงินค่าจ้างทั้งสิ้น"), 2), bahtSatang(wage)) << flag;
        EXPECT_EQ(textsAfter(pages()[1], u("นายผู้ประกันตน 1"), 2), bahtSatang(wage)) << flag;
        EXPECT_EQ(textsAfter(pages()[1], u("รวมทั้งสิ้น"), 2), bahtSatang(wage)) << flag;
    }
}

TEST_F(SocialSecurityFormTest, WageCeilingOfTheHeadingFollowsTheSetting)
{
    insured(1);
    // The upper amount in the heading comes from this setting, written with a thousands comma and
    // without satang.
    CfgGovenRate = Currency::baht(17500);
    print(14);
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(textsOn(pages()[1], u("1,650 บาทและไม่เกิน 17,500 บาท)")), 1);
}

TEST_F(SocialSecurityFormTest, GoldenPages)
{
    // The logo is written before printing, from an image the test makes itself, so the recorded
    // page does not depend on an outside picture.
    ASSERT_TRUE(reporttest::writeFile(QDir(module->AppDir()).filePath(u("logo.jpg")), standInJpeg(200, 200)));
    CfgGOVEN = Currency::baht(5);
    insured(3);
    // Has to come before print, since it applies to the next preview shown. The path it returns is
    // read only once the print has run.
    const QString pdf = exportNextPreview(u("sso-1-10"));
    print(14);
    ASSERT_EQ(pages().size(), 2u);
    expectGolden(pages()[0], u("sso-summary-page.golden"));
    expectGolden(pages()[1], u("sso-person-sheet.golden"));
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    // qpdf ends with 0 only if it found neither errors nor warnings; its output is added to the
    // failure message.
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

} // namespace
