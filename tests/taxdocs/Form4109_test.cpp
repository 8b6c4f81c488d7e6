// Form 4109 (code 7): its remarks dialog, the entries of the payable persons
// with their remarks and fund notes, the unit headings, and the totals carried
// from page to page.

#include "taxdocs/Form4109.h"
#include "taxdocs/gui/F09Unt.h"

#include "foundation/Config.h"
#include "registers/ReportHelpers.h"

#include "ClaimTestSupport.h"
#include "printengine/PageTextCheck.h"
#include "foundation/ModalDriver.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using namespace claimtest;

// The unit headings of the pages appear whole and in this order, on one line
// or two (blanks aside), and no other heading begins.
void expectHeadings(const QStringList &texts, const QStringList &headings)
{
    // A heading that wraps is drawn as two texts. Joining all texts and dropping the blanks makes
    // it one run again, whatever the place of the break.
    QString all = texts.join(QString());
    all.remove(QLatin1Char(' '));
    qsizetype at = 0;
    for (QString heading : headings) {
        heading.remove(QLatin1Char(' '));
        // The search starts at the place of the previous heading, which is what enforces the
        // order.
        const qsizetype found = all.indexOf(heading, at);
        EXPECT_GE(found, 0) << heading.toStdString();
        // A heading that is not found gives -1. Taking the maximum keeps the last good position,
        // so the headings after it are still checked.
        at = std::max(at, found);
    }
    // Unit and sub-unit headings both begin with this word, and the rest of a wrapped heading does
    // not, so each heading counts once. A heading too many, or one printed twice, shows up here
    // even though the search above would pass it.
    qsizetype begun = 0;
    for (const QString &text : texts)
        begun += text.trimmed().startsWith(QStringLiteral("หน่วย"));
    EXPECT_EQ(begun, headings.size());
}

// Fixture for code 7. It answers the month prompt with March 2568, which the page heading then
// shows, and supplies a standard person whose figures are easy to multiply.
class Form4109 : public ClaimTest
{
protected:
    void SetUp() override
    {
        ClaimTest::SetUp();
        prompts.month = 3;
        prompts.year = 2568;
    }

    // A civil servant of 25,000 a month with a fund rate of 3 % (750.00);
    // more adds columns or replaces them.
    Columns teacher(const char *name, Columns more = {})
    {
        Columns c{{u("SUR"), u("นาย")},
                  {u("NAME"), u(name)},
                  {u("NOPOSIT"), u("1234")},
                  {u("POSIT"), u("001..ครู")},
                  {u("PTYPE"), u("1..ข้าราชการ")},
                  {u("PATH1"), u("คศ.2")},
                  {u("SALARY1"), Currency::baht(25000)},
                  {u("SAVRATE"), Currency::baht(3)}};
        // A column named in more replaces the default in place, so the record never holds a column
        // twice. This lets a test take a default away, for instance by setting SAVRATE to zero.
        for (const auto &[name, value] : more) {
            // The lambda captures a structured binding, which standard C++ allows only from C++20
            // on.
            const auto at = std::find_if(c.begin(), c.end(), [&name](const auto &kept) { return kept.first == name; });
            if (at == c.end())
                c.emplace_back(name, value);
            else
                at->second = value;
        }
        return c;
    }

    // The first and second line of the entry whose name line is nameLine.
    std::pair<QStringList, QStringList> entry(const TMetaFile &page, const QString &nameLine)
    {
        // nameLine is the title with the first part of the name, as นายสมชาย. If it is not on the
        // page, the placeholder text makes the comparison in the test fail with a readable
        // message.
        const TDrawOp *first = textOp(page, nameLine);
        if (!first)
            return {{u("<no entry>")}, {}};
        // textOp returns a pointer into the page's own list of operations, so the subtraction
        // gives its index and the search can go on from there.
        const std::size_t at = static_cast<std::size_t>(first - page.Ops().data());
        // The second line: the first text below the first line in column 2.
        for (std::size_t i = at + 1; i < page.Ops().size(); ++i) {
            const TDrawOp &op = page.Ops()[i];
            // Five leading blanks mark the indented rest of the name. The check on the height
            // keeps texts of the first line out.
            if (op.kind == TDrawOp::Text && op.p1.y() > first->p1.y() && op.text.startsWith(u("     ")))
                return {lineOf(page, first), lineOf(page, &op)};
        }
        return {lineOf(page, first), {u("<no second line>")}};
    }
};

// Four persons cover the cases: a percentage, a known step code, an unknown step code and no fund
// rate. With an unknown code there is no remark, and the fund note moves up to the first line.
TEST_F(Form4109, TheRemarkTakesTheFirstLineAndTheFundNoteTheSecond)
{
    CfgSalaryRate10 = u("ได้เลื่อนหนึ่งขั้น");
    // The raw value counts ten-thousandths, so 25000 stands for 2.5 and prints as 2.5%.
    person(1, teacher("สมชาย ใจดี", {{u("UPSALPER"), Currency::fromRaw(25000)}}));
    person(2, teacher("สมศักดิ์ รักงาน", {{u("UPSALRAT"), u("2..เลื่อน 1 ขั้น")}}));
    person(3, teacher("สมหมาย ไม่เลื่อน", {{u("UPSALRAT"), u("9..อื่น ๆ")}}));
    person(4, teacher("สมใจ ไร้เงินสะสม", {{u("SAVRATE"), Currency()}, {u("UPSALRAT"), u("5..ไม่เลื่อน")}}));
    print(7);
    // The order matters: confirmation first, then the remarks dialog, then the month.
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                                                   u("dialog: TF09Frm"), u("day: เลือกเดือน 6")}));
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    EXPECT_EQ(textsOn(page, u("ประจำเดือน    มีนาคม    2568")), 1);

    const QStringList position{u("ครู")};
    auto [first, second] = entry(page, u("นายสมชาย"));
    // The two equal amounts are the salary and the total. Without additional pay its column stays
    // blank and gives no text between them.
    EXPECT_EQ(first, (QStringList{u("1234"), u("นายสมชาย"), u("คศ.2"), u("25,000.00"), u("25,000.00"),
                                  u("เลื่อน 2.5%")}));
    EXPECT_EQ(second, (QStringList{u("     ใจดี"), u("กบข.  750.00")}));
    std::tie(first, second) = entry(page, u("นายสมศักดิ์"));
    EXPECT_EQ(first.last(), u("ได้เลื่อนหนึ่งขั้น"));
    EXPECT_EQ(second.last(), u("กบข.  750.00"));
    std::tie(first, second) = entry(page, u("นายสมหมาย"));
    EXPECT_EQ(first.last(), u("กบข.  750.00"));
    EXPECT_EQ(second, QStringList{u("     ไม่เลื่อน")});
    // No contribution: no note, nothing added to the fund.
    std::tie(first, second) = entry(page, u("นายสมใจ"));
    EXPECT_EQ(first.last(), CfgSalaryRate00);
    EXPECT_EQ(second, QStringList{u("     ไร้เงินสะสม")});
    // The position is a text box beside the first line.
    EXPECT_EQ(printtest::opsOf(page, TDrawOp::TextRect).size(), 4u);

    // Four salaries of 25,000 make 100,000, but only three persons contribute to the fund: 3 × 750
    // = 2,250.
    EXPECT_EQ(lineStarting(page, u("รวมทั้งสิ้น ")),
              (QStringList{u("รวมทั้งสิ้น 4 ราย    เป็นเงิน"), u("100,000.00"), u("100,000.00"), u("สะสม 2,250.00")}));
    EXPECT_NE(textOp(page, u("ลงชื่อ") + QString(79, QLatin1Char('.')) + u("ผู้เบิก")), nullptr);
}

// These labels are not those of the rate change form: types 2 and 4 read ประกันฯ here and สะสม
// there, and an unknown or empty type gives no note at all here. A zero amount gives no note for a
// known type either.
TEST_F(Form4109, FundNotesByStaffType)
{
    EXPECT_EQ(FundNote(u("1..ข้าราชการ"), Currency::baht(750)), u("กบข.  750.00"));
    EXPECT_EQ(FundNote(u("2..พนักงานราชการ"), Currency::baht(750)), u("ประกันฯ 750.00"));
    EXPECT_EQ(FundNote(u("3..ลูกจ้างประจำ"), Currency::baht(540)), u("กสจ. 540.00"));
    EXPECT_EQ(FundNote(u("4..ลูกจ้างชั่วคราว"), Currency::baht(83)), u("ประกันฯ 83.00"));
    EXPECT_EQ(FundNote(u("5..อื่น"), Currency::baht(83)), QString());
    EXPECT_EQ(FundNote(QString(), Currency::baht(83)), QString());
    EXPECT_EQ(FundNote(u("1..ข้าราชการ"), Currency()), QString());
    // A percentage other than zero wins over the step code, and trailing zeros are dropped. Only
    // with a zero percentage does the code choose one of the configured remarks, and an unknown
    // code gives an empty one.
    EXPECT_EQ(StepRaiseRemark(Currency::baht(3), u("2..")), u("เลื่อน 3%"));
    EXPECT_EQ(StepRaiseRemark(Currency::fromRaw(1250), QString()), u("เลื่อน 0.125%"));
    EXPECT_EQ(StepRaiseRemark(Currency(), u("1..เลื่อน 0.5 ขั้น")), CfgSalaryRate05);
    EXPECT_EQ(StepRaiseRemark(Currency(), u("6..")), QString());
}

// The two persons left out are alone in their sub-units. A heading may therefore be printed only
// once a payable person is found, or 01/02 and unit 02 would appear with nothing below them.
TEST_F(Form4109, PersonsOffThePayPrintNothingAndOpenNoHeading)
{
    personIn("01", "01", 1, teacher("หนึ่ง ดี"));
    personIn("01", "02", 2, teacher("สอง ดี", {{u("BACKTAX"), std::int64_t(1)}}));
    personIn("02", "01", 3, teacher("สาม ดี", {{u("FSTATUS"), std::int64_t(1)}}));
    print(7);
    const QStringList texts = allTexts(pages());
    expectHeadings(texts, {u("  หน่วย  สำนักงานเขตพื้นที่การศึกษาประถมศึกษา"), u("  หน่วยย่อย    โรงเรียนบ้านหนองบัว")});
    EXPECT_FALSE(texts.join(u("|")).contains(u("สอง")));
    EXPECT_FALSE(texts.join(u("|")).contains(u("สาม")));
    EXPECT_EQ(lineStarting(pages()[0], u("รวมทั้งสิ้น "))[0], u("รวมทั้งสิ้น 1 ราย    เป็นเงิน"));
}

// The third person changes the unit from 01 to 02 while the sub-unit code stays 02. The expected
// list ends with the unit heading, so a sub-unit heading follows a change of its code alone.
TEST_F(Form4109, ANewUnitWithTheSameSubUnitCodeGetsOnlyTheUnitHeading)
{
    personIn("01", "01", 1, teacher("หนึ่ง ดี"));
    personIn("01", "02", 1, teacher("สอง ดี"));
    personIn("02", "02", 1, teacher("สาม ดี"));
    print(7);
    expectHeadings(allTexts(pages()),
                   {u("  หน่วย  สำนักงานเขตพื้นที่การศึกษาประถมศึกษา"), u("  หน่วยย่อย    โรงเรียนบ้านหนองบัว"),
                    u("  หน่วยย่อย    โรงเรียนวัดป่าไม้"), u("  หน่วย  กลุ่มโรงเรียนบ้านโคก")});
}

TEST_F(Form4109, LongUnitHeadingsStayInTheNameColumn)
{
    // A unit and a sub-unit named as long as their column in the database allows.
    const QString unit = u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาศรีสะเกษ เขต 4 ศูนย์พัฒนาคุณภาพการศึกษาอำเภอกันทรลักษ์ฝั่งใต้");
    const QString subUnit = u("โรงเรียนบ้านหนองกุ้งศรีวิไลพัฒนาสามัคคีวิทยาคม สาขาบ้านโนนสำราญหนองบัวทองน้ำใส่ใจ");
    // The names are read from the database when the form is printed, so both updates have to come
    // before print.
    conn().execute(u("update TB_DISTRICT set NAME = ? where DCODE = '01'"), {unit});
    conn().execute(u("update TB_SCHOOL set NAME = ? where DCODE = '01' and SCODE = '01'"), {subUnit});
    personIn("01", "01", 1, teacher("หนึ่ง ดี"));
    print(7);
    ASSERT_FALSE(pages().empty());
    // An empty list means that the check found no problem with the texts of the page.
    const QStringList problems = pagecheck::textProblems(pages()[0]);
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
    // Each heading goes on to a second line of the name column before it is cut.
    QString texts = allTexts(pages()).join(QString());
    texts.remove(QLatin1Char(' '));
    // The expected texts are only the beginnings of the names, as the end may be cut. They are
    // written without blanks to match the joined text.
    EXPECT_TRUE(texts.contains(u("หน่วยสำนักงานเขตพื้นที่การศึกษาประถมศึกษาศรีสะเกษเขต4"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(u("หน่วยย่อยโรงเรียนบ้านหนองกุ้งศรีวิไลพัฒนาสามัคคีวิทยาคม"))) << texts.toStdString();
}

// The fund and the total follow the claim's salary: 3 % of 30,000 is 900, and 30,000 + 3,500 =
// 33,500. The 25,000 on the first line enters neither of them, nor the closing line.
TEST_F(Form4109, NamesClaimBasisAndAdditionalPay)
{
    // The flag is set for the income column whose amount is given as REC3, and that amount appears
    // as additional pay.
    IncomeColumns[3].TaxReserve = true;
    person(1, teacher("สมชาย", {{u("SALARY2"), Currency::baht(30000)}, {u("PATH2"), u(" คศ.3 ")},
                                {u("REC3"), Currency::baht(3500)}}));
    print(7);
    auto [first, second] = entry(pages()[0], u("นาย"));
    // A name without a blank: the title alone, then the whole name.
    EXPECT_EQ(first, (QStringList{u("1234"), u("นาย"), u("คศ.2"), u("25,000.00"), u("3,500.00"), u("33,500.00"),
                                  u("กบข.  900.00")}));
    // The level was stored with blanks around it and is printed trimmed inside the brackets.
    EXPECT_EQ(second, (QStringList{u("     สมชาย"), u("(คศ.3)"), u("(30,000.00)")}));
    EXPECT_EQ(lineStarting(pages()[0], u("รวมทั้งสิ้น ")),
              (QStringList{u("รวมทั้งสิ้น 1 ราย    เป็นเงิน"), u("30,000.00"), u("3,500.00"), u("33,500.00"),
                           u("สะสม 900.00")}));

    // With CfgPrint off the claim basis is printed without brackets. The same person is printed
    // again, so nothing else differs.
    CfgPrint = false;
    print(7);
    std::tie(first, second) = entry(pages()[0], u("นาย"));
    EXPECT_EQ(second, (QStringList{u("     สมชาย"), u("คศ.3"), u("30,000.00")}));
}

TEST_F(Form4109, TotalsAreCarriedFromPageToPage)
{
    // The temporary byte array behind constData lives until the end of the whole statement, so the
    // pointer stays valid while teacher reads it.
    for (int i = 1; i <= 45; ++i)
        person(i, teacher(QStringLiteral("คน%1 ดีมาก").arg(i).toUtf8().constData()));
    exportNextPreview(u("form4109-pages"));
    print(7);
    ASSERT_EQ(pages().size(), 3u);
    int carried = 0;
    for (std::size_t p = 0; p + 1 < pages().size(); ++p) {
        const TMetaFile &page = pages()[p];
        // 11.69 inches is the height of an A4 page, so half an inch at the bottom must stay free,
        // even below the carried line.
        EXPECT_LE(lowestPixel(page), px(11.69 - 0.5)) << "page " << p + 1;
        // Every person has the position number 1234 and no amount contains it, since amounts have
        // a comma after the thousands. Counting it counts the entries.
        const int entries = static_cast<int>(allTexts({page}).filter(u("1234")).size());
        // The count runs on over the pages: the line at the foot of page 2 includes the entries of
        // page 1.
        carried += entries;
        const QString amount = ReportMoney(Currency::baht(25000) * carried);
        EXPECT_EQ(lineStarting(page, u("ยกไป ")),
                  (QStringList{u("ยกไป %1 ราย    เป็นเงิน").arg(carried), amount, amount,
                               u("สะสม ") + ReportMoney(Currency::baht(750) * carried)}))
            << "page " << p + 1;
        EXPECT_EQ(textStarting(page, u("รวมทั้งสิ้น")), nullptr);
    }
    const TMetaFile &last = pages().back();
    EXPECT_EQ(textStarting(last, u("ยกไป")), nullptr);
    EXPECT_EQ(lineStarting(last, u("รวมทั้งสิ้น "))[0], u("รวมทั้งสิ้น 45 ราย    เป็นเงิน"));
    EXPECT_NE(textOp(last, u("ลงชื่อ") + QString(79, QLatin1Char('.')) + u("ผู้เบิก")), nullptr);
    // Every page repeats the heading, and the units are headed once.
    for (const TMetaFile &page : pages())
        EXPECT_EQ(textsOn(page, u("แบบแนบฎีกา")), 1);
    // The two blanks after the word keep sub-unit headings out of this count.
    qsizetype units = 0;
    for (const QString &text : allTexts(pages()))
        units += text.trimmed().startsWith(u("หน่วย  "));
    EXPECT_EQ(units, 1);
}

TEST_F(Form4109, StaffTypeTicks)
{
    // The last box and the one before it are expected for no staff type, not even for the choice
    // of all types. They are listed so that a stray tick is noticed.
    const QStringList boxes{u("ประจำ"), u("ข้าราชการ"), u("พนักงานราชการ"), u("ลูกจ้าง"), u("ชั่วคราวรายเดือน"),
                            u("เบี้ยหวัดบำเหน็จบำนาญ"), u("ชั่วคราวรายวัน")};
    const std::pair<const char *, QStringList> cases[] = {
        {"0..ทั้งหมดทุกประเภท", {u("ประจำ"), u("ข้าราชการ"), u("พนักงานราชการ"), u("ลูกจ้าง"), u("ชั่วคราวรายเดือน")}},
        {"1..ข้าราชการ", {u("ข้าราชการ")}},
        {"2..พนักงานราชการ", {u("พนักงานราชการ")}},
        {"3..ลูกจ้างประจำ", {u("ประจำ"), u("ลูกจ้าง")}},
        {"4..ลูกจ้างชั่วคราว", {u("ลูกจ้าง"), u("ชั่วคราวรายเดือน")}},
    };
    for (const auto &[type, expected] : cases) {
        staffType(type);
        // Codes 7 and 11 are expected to tick the same boxes.
        for (int code : {7, 11}) {
            print(code);
            ASSERT_FALSE(pages().empty());
            // Ticks are collected in the order of boxes, so each expected list must keep that
            // order as well.
            QStringList ticks;
            for (const QString &box : boxes)
                if (ticked(pages()[0], box))
                    ticks << box;
            EXPECT_EQ(ticks, expected) << type << " code " << code;
        }
    }
}

// The three persons bring together what is easily shifted on the page: both kinds of remark, a
// long position, a claim basis in brackets, an empty level and a second sub-unit.
TEST_F(Form4109, GoldenPage)
{
    CfgSalaryRate10 = u("เลื่อน 1 ขั้น");
    personIn("01", "01", 1, teacher("สมชาย ใจดี", {{u("UPSALPER"), Currency::fromRaw(25000)}}));
    personIn("01", "01", 2,
             teacher("สมศักดิ์ รักงาน", {{u("UPSALRAT"), u("2..เลื่อน 1 ขั้น")}, {u("POSIT"), u("002..ผู้อำนวยการโรงเรียนขนาดใหญ่พิเศษ")},
                                         {u("SALARY2"), Currency::baht(30000)}, {u("PATH2"), u("คศ.3")}}));
    personIn("01", "02", 1, teacher("สมหญิง มีสุข", {{u("SUR"), u("นางสาว")}, {u("PTYPE"), u("3..ลูกจ้างประจำ")},
                                                     {u("PATH1"), QString()}, {u("SALARY1"), Currency::baht(18190)}}));
    expectGoldenPage(u("form4109"), [this] { print(7); });
}

// The remarks dialog: what it shows, and what Yes and No do.
class RemarksDialog : public ClaimTest
{
protected:
    // The default text tells an item that was never written from one that was saved empty.
    QString setting(const char *item) { return module->Config().ReadString(u("Salary"), u(item), u("<none>")); }
};

TEST_F(RemarksDialog, NoWritesNothingAndKeepsItOpenYesSavesAll)
{
    TF09Frm dialog;
    QStringList shown;
    bool stillOpen = false;
    // The handler has to be in place before Execute, which does not return until the dialog
    // closes. The second function picks the window by its object name, so the handler does not act
    // on another one.
    modal::onNext(
        [&](QWidget *w) {
            for (int i = 1; i <= 5; ++i)
                shown << w->findChild<QLineEdit *>(u("Edit%1").arg(i))->text();
            // For a look at the window.
            if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
                w->grab().save(QDir(qEnvironmentVariable("PAYMORA_SAMPLE_OUT")).filePath(u("F09Frm.png")));
            w->findChild<QLineEdit *>(u("Edit2"))->setText(u("ได้เลื่อน 1 ขั้น"));
            w->findChild<QLineEdit *>(u("Edit5"))->setText(u("คงเดิม"));
            QString asked;
            // The answer is prepared before the click because the question box opens inside click
            // and blocks it.
            modal::answerBox(&asked, QMessageBox::No);
            w->findChild<QPushButton *>(u("BitBtn1"))->click();
            EXPECT_EQ(asked, u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"));
            stillOpen = w->isVisible();
            // After No the edited text must not have reached the settings, although the dialog
            // still shows it.
            EXPECT_EQ(setting("Rate10"), u("<none>"));
            modal::answerBox(nullptr, QMessageBox::Yes);
            w->findChild<QPushButton *>(u("BitBtn1"))->click();
        },
        [](QWidget *w) { return w->objectName() == u("F09Frm"); });
    EXPECT_TRUE(dialog.Execute());
    // These texts were read before the edits, so they are the remarks the dialog starts with.
    EXPECT_EQ(shown, (QStringList{u("เลื่อน 0.5 ขั้น"), u("เลื่อน 1 ขั้น"), u("เลื่อน 1.5 ขั้น"), u("เลื่อน 2 ขั้น"),
                                  u("ไม่เลื่อนขั้น")}));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dialog.Accepted());
    // Edit1 was not touched, yet its remark is written too: Yes saves the unchanged fields along
    // with the edited ones.
    EXPECT_EQ(setting("Rate05"), u("เลื่อน 0.5 ขั้น"));
    EXPECT_EQ(setting("Rate10"), u("ได้เลื่อน 1 ขั้น"));
    EXPECT_EQ(setting("Rate00"), u("คงเดิม"));
    // Saving also updates the variables in memory, so StepRaiseRemark uses the new texts at once,
    // without reading the settings again.
    EXPECT_EQ(CfgSalaryRate10, u("ได้เลื่อน 1 ขั้น"));
    EXPECT_EQ(StepRaiseRemark(Currency(), u("5..")), u("คงเดิม"));

    // Cancel: nothing saved, nothing printed.
    modal::onNext([](QWidget *w) { w->findChild<QPushButton *>(u("BitBtn2"))->click(); },
                  [](QWidget *w) { return w->objectName() == u("F09Frm"); });
    // The same dialog object was accepted before. Accepted must be false again after the cancel,
    // or an old Yes would count for the new run.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_FALSE(dialog.Accepted());
}

TEST_F(RemarksDialog, EnterMovesToTheNextEdit)
{
    TF09Frm dialog;
    QString focused;
    modal::onNext(
        [&](QWidget *w) {
            QLineEdit *first = w->findChild<QLineEdit *>(u("Edit1"));
            // The dialog's own focus: the application's stays empty until the
            // window system gets round to activating the dialog.
            first->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the focus can be read on the next
            // line.
            QApplication::sendEvent(first, &enter);
            // A dialog without a focused field gives an empty name, which fails the comparison
            // below instead of crashing here.
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            // Without this click the dialog would stay open and Execute would not return.
            w->findChild<QPushButton *>(u("BitBtn2"))->click();
        },
        [](QWidget *w) { return w->objectName() == u("F09Frm"); });
    dialog.Execute();
    EXPECT_EQ(focused, u("Edit2"));
}

} // namespace
