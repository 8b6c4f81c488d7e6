// The bulk column windows and the memo window, driven as the officer uses them
// on a real database: each shown modally by its run method, its boxes answered
// as they come.

#include "dataexchange/gui/CanUnt.h"
#include "dataexchange/gui/ChgUnt.h"
#include "dataexchange/gui/RmkUnt.h"
#include "dataexchange/gui/SalUnt.h"
#include "dataexchange/gui/StaUnt.h"
#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/PanelColours.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "payrecords/PayInstall.h"

#include "../foundation/ModalDriver.h"
#include "ExchangeTestSupport.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace exchangetest;

namespace {

db::Value money(const char *text)
{
    return ProgramTextMoney(u(text));
}

class BulkWindowTest : public WindowTest
{
protected:
    // Runs `drive` on the window once it is up in its own event loop, then
    // `run` (the window's run method, which returns when it closes); a window
    // still open after `drive` is closed, so that the test ends either way.
    template <typename Window>
    void whileShown(Window &window, const std::function<void(Window &)> &drive, const std::function<void()> &run)
    {
        bool driven = false;
        modal::onNext(
            [&](QWidget *) {
                drive(window);
                driven = true;
                if (window.isVisible())
                    window.reject();
            },
            [&window](QWidget *w) { return w == &window; });
        run();
        EXPECT_TRUE(driven);
    }

    void click(QWidget *window, const char *button) { child<QPushButton>(window, button)->click(); }

    // The rate window run once: the staff type chosen and the rate typed, then
    // "ตกลง"; a refusal expected is answered and the window cancelled, after
    // checking that it stays open with the box given back to mend.
    struct RateRun
    {
        bool result = false;
        int category = 7;
        Currency rate;
        QString refusal;
    };
    RateRun runRateWindow(int category, const QString &typed, bool refused)
    {
        RateRun run;
        TChgFrm window(nullptr);
        whileShown<TChgFrm>(
            window,
            [&](TChgFrm &w) {
                child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(category);
                auto *box = child<QLineEdit>(&w, "Edit1");
                box->setText(typed);
                if (refused)
                    modal::answerBox(&run.refusal);
                click(&w, "SpeedButton1");
                EXPECT_EQ(w.isVisible(), refused);
                if (w.isVisible()) {
                    EXPECT_EQ(w.focusWidget(), box);
                    EXPECT_EQ(box->selectedText(), typed);
                    click(&w, "SpeedButton2");
                }
            },
            [&] { run.result = window.Execute(run.category, run.rate); });
        return run;
    }
};

// Ticking a count column asks first and No changes nothing; with nothing
// ticked the window refuses; the chosen columns are zeroed with the
// consolidated rows of their expense column, the question and the closing
// message naming how many persons hold money in them.
TEST_F(BulkWindowTest, ZeroingWindowAsksForCountsRefusesNothingTickedAndZeroesTheChosenColumns)
{
    for (int n = 1; n <= 11; ++n)
        IncomeColumns[n].Caption = n == 5 ? QString() : u("รายรับ %1").arg(n);
    for (int k = 1; k <= 34; ++k)
        ExpenseCaptions[k] = k == 9 ? QString() : u("รายจ่าย %1").arg(k);
    const std::int64_t a = person(u("1"), u("กมล"), {{u("REC3"), money("10")}, {u("REC4"), money("11")},
                                                     {u("PAY4"), money("2")}, {u("PAY7"), money("12")},
                                                     {u("T_107"), money("13")}, {u("P_107"), money("14")}});
    person(u("2"), u("ขจร"), {{u("REC3"), money("20")}, {u("PAY7"), money("22")}});
    // No money in the chosen columns: not counted, left as it is.
    person(u("3"), u("คม"), {{u("REC3"), money("0")}, {u("REC4"), money("30")}});
    conn().execute(u("insert into TB_SUMARYTB (SALID, PAYID, PRICE) values (?, 7, 12)"), {a});
    const QString before = rows(u("select REC3, REC4, PAY4, PAY7, T_107, P_107 from TB_SALARY order by ID")).join(QLatin1Char(';'));

    TCanFrm window(nullptr);
    QStringList texts;
    whileShown<TCanFrm>(
        window,
        [&](TCanFrm &w) {
            EXPECT_EQ(w.IncomeBox(2)->text(), u("รายรับ 3"));
            EXPECT_EQ(w.ExpenseBox(7)->text(), u("รายจ่าย 7"));
            EXPECT_FALSE(w.ExpenseBox(2)->isEnabled()) << "the fund amount is worked out, never zeroed by hand";
            EXPECT_FALSE(w.IncomeBox(4)->isEnabled()) << "a column without a caption";
            EXPECT_FALSE(w.ExpenseBox(9)->isEnabled());
            EXPECT_TRUE(w.ExpenseBox(3)->isEnabled());

            // The counts question comes first; No leaves everything as it was.
            w.IncomeBox(2)->setChecked(true);
            w.ExpenseBox(4)->setChecked(true);
            w.ExpenseBox(7)->setChecked(true);
            QString question;
            modal::answerBox(&question, QMessageBox::No);
            click(&w, "BitBtn1");
            EXPECT_EQ(question, u("ช่องรายจ่าย รายจ่าย 3, รายจ่าย 4 และ รายจ่าย 5 เป็นการกำหนดจำนวนใบ ต้องการยกเลิกด้วยหรือไม่ ?"));
            EXPECT_TRUE(w.isVisible());

            // Nothing ticked: refused.
            w.IncomeBox(2)->setChecked(false);
            w.ExpenseBox(4)->setChecked(false);
            w.ExpenseBox(7)->setChecked(false);
            QString refusal;
            modal::answerBox(&refusal);
            click(&w, "BitBtn1");
            EXPECT_EQ(refusal, u("ยังไม่ได้เลือกช่องรายการที่ต้องการยกเลิกเงิน"));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(rows(u("select REC3, REC4, PAY4, PAY7, T_107, P_107 from TB_SALARY order by ID")).join(QLatin1Char(';')),
                      before);

            w.IncomeBox(2)->setChecked(true);
            w.ExpenseBox(7)->setChecked(true);
            modal::answerBoxes(&texts, 2);
            click(&w, "BitBtn1");
            EXPECT_FALSE(w.isVisible()) << "the window closes once done";
        },
        [&] { window.Execute(); });

    EXPECT_EQ(texts, (QStringList{u("ยืนยันจะยกเลิกเงินในรายการที่เลือก จำนวน 2 ราย ใช่หรือไม่ ?"),
                                  u("ยกเลิกเงินเสร็จแล้ว จำนวน 2 ราย")}));
    EXPECT_EQ(rows(u("select REC3, REC4, PAY4, PAY7, T_107, P_107 from TB_SALARY order by ID")),
              (QStringList{u("0.00|11.00|2|0.00|0.00|0.00"), u("0.00|||0.00|0.00|0.00"), u("0.00|30.00||||")}));
    EXPECT_EQ(text(u("select count(*) from TB_SUMARYTB")), u("0"));

    // Shown again, every box starts clear.  The same columns again hold no
    // money: told before any question, nothing changed, the window open.
    const QString cleared = testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_SUMARYTB")});
    whileShown<TCanFrm>(
        window,
        [&](TCanFrm &w) {
            EXPECT_FALSE(w.IncomeBox(2)->isChecked());
            EXPECT_FALSE(w.ExpenseBox(7)->isChecked());
            w.IncomeBox(2)->setChecked(true);
            w.ExpenseBox(7)->setChecked(true);
            QString said;
            modal::answerBox(&said, QMessageBox::No);
            click(&w, "BitBtn1");
            EXPECT_EQ(said, u("ไม่มีผู้ใดมีเงินในรายการที่เลือก (0 ราย) ไม่มีการเปลี่ยนแปลง"));
            EXPECT_TRUE(w.isVisible());
        },
        [&] { window.Execute(); });
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_SUMARYTB")}), cleared);
}

// A person whose only money in the chosen column is a consolidated row is
// counted: the row goes with the zeroing.
TEST_F(BulkWindowTest, ZeroingCountsAPersonByTheConsolidatedRowsOfTheColumn)
{
    for (int k = 1; k <= 34; ++k)
        ExpenseCaptions[k] = u("รายจ่าย %1").arg(k);
    const std::int64_t a = person(u("1"), u("กมล"), {{u("PAY8"), money("0")}});
    person(u("2"), u("ขจร"));
    conn().execute(u("insert into TB_SUMARYTB (SALID, PAYID, PRICE) values (?, 8, 5)"), {a});
    TCanFrm window(nullptr);
    QStringList texts;
    whileShown<TCanFrm>(
        window,
        [&](TCanFrm &w) {
            w.ExpenseBox(8)->setChecked(true);
            modal::answerBoxes(&texts, 2);
            click(&w, "BitBtn1");
        },
        [&] { window.Execute(); });
    EXPECT_EQ(texts, (QStringList{u("ยืนยันจะยกเลิกเงินในรายการที่เลือก จำนวน 1 ราย ใช่หรือไม่ ?"),
                                  u("ยกเลิกเงินเสร็จแล้ว จำนวน 1 ราย")}));
    EXPECT_EQ(text(u("select count(*) from TB_SUMARYTB")), u("0"));
}

// The colour the heading panel's tab is painted in, read from the panel drawn
// as the screen shows it.
QColor tabColour(QWidget *panel)
{
    return panel->grab().toImage().pixelColor(4, 14); // left of the caption, in the tab
}

// The list and the heading panel's colour follow the choice of position or
// plan; No to the question changes
// nothing; Yes sets the status of the persons of the chosen plan, those kept
// for the tax certificates left out, and says how many.
TEST_F(BulkWindowTest, StatusWindowFollowsTheChoiceAndSetsTheChosenPlansPersons)
{
    conn().execute(u("insert into TB_POSITION (PCODE, NAME, RCODE) values ('101', 'ครู', '001')"));
    conn().execute(u("insert into TB_POSITION (PCODE, NAME, RCODE) values ('102', 'ภารโรง', '001')"));
    conn().execute(u("delete from TB_PLAN"));
    conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')"));
    conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('02', 'งบดำเนินงาน')"));
    const std::int64_t a = person(u("1"), u("ก"), {{u("FSTATUS"), std::int64_t{0}}, {u("BACKTAX"), std::int64_t{0}}});
    const std::int64_t b = person(u("2"), u("ข"), {{u("FSTATUS"), std::int64_t{0}}, {u("BACKTAX"), std::int64_t{0}}});
    const std::int64_t c = person(u("3"), u("ค"), {{u("FSTATUS"), std::int64_t{0}}, {u("BACKTAX"), std::int64_t{1}}});
    conn().execute(u("update TB_SALARY set LCODE = '02' where ID in (?, ?)"), {b, c});
    const auto statuses = [&] {
        return rows(u("select FSTATUS from TB_SALARY where ID in (?, ?, ?) order by ID"), {a, b, c});
    };

    TStaFrm window(nullptr);
    QStringList texts;
    whileShown<TStaFrm>(
        window,
        [&](TStaFrm &w) {
            auto *list = child<QComboBox>(&w, "ComboBox1");
            auto *panel = child<HeadingPanel>(&w, "Panel1");
            ASSERT_NE(panel, nullptr) << "no heading panel";
            EXPECT_EQ(panel->caption(), u("เลือกสถานะเบิกจ่ายปกติหรืองดจ่าย .-"));
            EXPECT_EQ(panel->tag(), 7);
            EXPECT_EQ(tabColour(panel), PanelColour(7, true));
            EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("ตำแหน่ง"));
            EXPECT_TRUE(child<QRadioButton>(&w, "RadioButton3")->isChecked());
            ASSERT_GE(list->count(), 2);
            EXPECT_GE(list->findText(u("101..ครู")), 0);

            child<QRadioButton>(&w, "RadioButton2")->setChecked(true);
            EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("แผนงาน"));
            EXPECT_EQ(panel->tag(), 8);
            EXPECT_EQ(tabColour(panel), PanelColour(8, true));
            child<QRadioButton>(&w, "RadioButton1")->setChecked(true);
            EXPECT_EQ(tabColour(panel), PanelColour(7, true));
            child<QRadioButton>(&w, "RadioButton2")->setChecked(true);
            EXPECT_EQ(list->count(), 2);
            EXPECT_EQ(list->itemText(1), u("02..งบดำเนินงาน"));
            list->setCurrentIndex(1);
            child<QRadioButton>(&w, "RadioButton4")->setChecked(true);

            // Nothing chosen would reach every person without a plan: refused
            // before any question, nothing changed.
            list->setCurrentIndex(-1);
            QString refusal;
            modal::answerBox(&refusal);
            click(&w, "SpeedButton1");
            EXPECT_EQ(refusal, u("ยังไม่ได้เลือกแผนงาน กรุณาเลือกก่อน"));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(statuses(), (QStringList{u("0"), u("0"), u("0")}));
            list->setCurrentIndex(1);

            // The question names the persons the status reaches.
            QString question;
            modal::answerBox(&question, QMessageBox::No);
            click(&w, "SpeedButton1");
            EXPECT_EQ(question, u("กำหนดให้งดเบิกจ่ายในเดือนนี้ สำหรับ \"แผนงานงบดำเนินงาน\" จำนวน 1 ราย ใช่หรือไม่ ?"));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(statuses(), (QStringList{u("0"), u("0"), u("0")}));

            modal::answerBoxes(&texts, 2);
            click(&w, "SpeedButton1");
            EXPECT_FALSE(w.isVisible());
        },
        [&] { window.Execute(); });

    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], u("ดำเนินการเสร็จแล้ว จำนวน 1 ราย"));
    EXPECT_EQ(window.Changed(), 1);
    EXPECT_EQ(statuses(), (QStringList{u("0"), u("1"), u("0")}));

    // The same status again changes nobody: told instead of asked, nothing
    // written, the window open.
    const QString set = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    whileShown<TStaFrm>(
        window,
        [&](TStaFrm &w) {
            child<QRadioButton>(&w, "RadioButton2")->setChecked(true);
            child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
            child<QRadioButton>(&w, "RadioButton4")->setChecked(true);
            QString said;
            modal::answerBox(&said, QMessageBox::No);
            click(&w, "SpeedButton1");
            EXPECT_EQ(said, u("ทุกคนใน \"แผนงานงบดำเนินงาน\" ถูกกำหนดงดเบิกจ่ายในเดือนนี้ไว้แล้ว (0 ราย) ไม่มีการเปลี่ยนแปลง"));
            EXPECT_TRUE(w.isVisible());
        },
        [&] { window.Execute(); });
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), set);
}

// The window opens with no step and a percent of 0, which it refuses; a step
// entry chosen with a percent writes the entry and a percent of 0 for everybody.
TEST_F(BulkWindowTest, PromotionWindowRefusesNoConditionAndWritesTheStepForEverybody)
{
    person(u("1"), u("ก"), {{u("UPSALPER"), money("2")}, {u("UPSALRAT"), u("เดิม")}});
    person(u("2"), u("ข"));

    TSalFrm window(nullptr);
    QStringList texts;
    whileShown<TSalFrm>(
        window,
        [&](TSalFrm &w) {
            auto *steps = child<QComboBox>(&w, "ComboBox1");
            auto *percent = child<QLineEdit>(&w, "Edit1");
            EXPECT_EQ(steps->currentIndex(), -1);
            EXPECT_EQ(steps->count(), 5);
            EXPECT_EQ(percent->text(), u("0"));

            // Refused before the question: the officer never confirms nothing.
            QStringList refusal;
            modal::answerBoxes(&refusal, 1);
            click(&w, "BitBtn1");
            EXPECT_EQ(refusal, (QStringList{u("ยังไม่ได้ระบุเงื่อนไขการเลื่อนขั้นเงินเดือน")}));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(rows(u("select UPSALPER, UPSALRAT from TB_SALARY order by ID")),
                      (QStringList{u("2.00|เดิม"), u("|")}));

            steps->setCurrentIndex(1);
            percent->setText(u("4"));
            modal::answerBoxes(&texts, 2);
            click(&w, "BitBtn1");
            EXPECT_FALSE(w.isVisible());
        },
        [&] { window.exec(); });

    EXPECT_EQ(texts, (QStringList{u("ยืนยันหมายเหตุการเลื่อนขั้นตามที่กำหนดไว้ จำนวน 2 ราย ใช่หรือไม่ ?"),
                                  u("ดำเนินการหมายเหตุการเลื่อนขั้นเสร็จแล้ว จำนวน 2 ราย")}));
    EXPECT_EQ(rows(u("select UPSALPER, UPSALRAT from TB_SALARY order by ID")),
              (QStringList{u("0.00|2..เลื่อน 1 ขั้น"), u("0.00|2..เลื่อน 1 ขั้น")}));

    // Shown again, the choice is cleared.  The same step again: a person
    // whose remark is that already is not counted, and nobody to change is
    // told instead of asked, the window staying open.
    conn().execute(u("update TB_SALARY set UPSALRAT = 'เดิม' where NAME = ?"), {u("ข")});
    const auto sameStep = [&](QStringList *said, int boxes) {
        whileShown<TSalFrm>(
            window,
            [&](TSalFrm &w) {
                EXPECT_EQ(child<QComboBox>(&w, "ComboBox1")->currentIndex(), -1);
                EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("0"));
                child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
                modal::answerBoxes(said, boxes);
                click(&w, "BitBtn1");
            },
            [&] { window.exec(); });
    };
    QStringList once;
    sameStep(&once, 2);
    EXPECT_EQ(once, (QStringList{u("ยืนยันหมายเหตุการเลื่อนขั้นตามที่กำหนดไว้ จำนวน 1 ราย ใช่หรือไม่ ?"),
                                 u("ดำเนินการหมายเหตุการเลื่อนขั้นเสร็จแล้ว จำนวน 1 ราย")}));
    const QString written = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    QStringList again;
    sameStep(&again, 1);
    EXPECT_EQ(again, QStringList{u("ทุกคนมีหมายเหตุการเลื่อนขั้นตามที่กำหนดนี้อยู่แล้ว หรือไม่มีผู้ใดในแฟ้มข้อมูล (0 ราย) "
                                   "ไม่มีการเปลี่ยนแปลง")});
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), written);
}

// The percent is written for everybody: typed as an officer types it, a value
// the imports would not read as an amount (an exponent, a negative, beyond
// what UPSALPER holds) is refused naming the box, nothing written; Thai digits
// and thousands commas are read as a sheet's cell is.
TEST_F(BulkWindowTest, PromotionPercentIsReadAsTheImportsReadAnAmountAndARefusalWritesNothing)
{
    person(u("1"), u("ก"), {{u("UPSALPER"), money("2")}, {u("UPSALRAT"), u("เดิม")}});
    person(u("2"), u("ข"));
    const Currency columnLimit = Currency::fromRaw(99999999999999900); // NUMERIC(15,2)
    // A blank box counts as 0, which is no promotion: refused as such.
    for (const typedamounts::Case &c : typedamounts::Cases(columnLimit, AmountKind::Percent, true)) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case from the same remarks, so that both persons change.
        conn().execute(u("update TB_SALARY set UPSALPER = null, UPSALRAT = null"));
        const bool none = c.stored && c.stored->isZero();
        const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
        TSalFrm window(nullptr);
        QStringList texts;
        whileShown<TSalFrm>(
            window,
            [&](TSalFrm &w) {
                child<QLineEdit>(&w, "Edit1")->setText(c.typed);
                // A refusal comes alone, before the question.
                modal::answerBoxes(&texts, c.stored && !none ? 2 : 1);
                click(&w, "BitBtn1");
                EXPECT_EQ(w.isVisible(), !c.stored.has_value() || none);
                if (w.isVisible())
                    click(&w, "BitBtn2");
            },
            [&] { window.exec(); });
        if (!c.stored || none) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_EQ(texts[0], none ? u("ยังไม่ได้ระบุเงื่อนไขการเลื่อนขั้นเงินเดือน")
                                     : u("ข้อมูลในช่อง \"กรณีเลื่อนขั้นเป็นเปอร์เซ็นต์ ให้ทุกคนเลื่อน\" ") + c.problem
                                           + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
            EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
            continue;
        }
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[1], u("ดำเนินการหมายเหตุการเลื่อนขั้นเสร็จแล้ว จำนวน 2 ราย"));
        const QString stored = typedamounts::amountText(*c.stored);
        EXPECT_EQ(rows(u("select UPSALPER, UPSALRAT from TB_SALARY order by ID")),
                  (QStringList{stored + u("|"), stored + u("|")}));
    }
}

// The rate window returns a rate only as the imports would read it: a refused
// rate keeps the window open naming its box, and cancelling then returns none.
TEST_F(BulkWindowTest, RateWindowRefusesARateTheImportsWouldNotReadNamingTheBox)
{
    // A rate of 0 (or a box left blank) would make every member a non-member
    // for good: no rate this window can mean.
    std::vector<typedamounts::Case> cases = typedamounts::Cases(PayRowAmountLimit(), AmountKind::Rate);
    cases.push_back({u("0"), std::nullopt, ZeroProblem(AmountKind::Rate)});
    cases.push_back({u("0.00"), std::nullopt, ZeroProblem(AmountKind::Rate)});
    for (const typedamounts::Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const RateRun run = runRateWindow(0, c.typed, !c.stored);
        EXPECT_EQ(run.result, c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(run.rate, *c.stored);
            continue;
        }
        EXPECT_EQ(run.refusal, u("ข้อมูลในช่อง \"เปลี่ยนเป็นอัตรา\" ") + c.problem
                                   + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        EXPECT_EQ(run.rate, Currency());
    }
}

// A rate whose contribution for a member of the chosen staff type goes beyond
// what the month's backup keeps is refused in the rate window itself, naming
// the person and the box, the window open with the focus on the box and
// nothing written; for a staff type it suits, the window closes on it.
TEST_F(BulkWindowTest, RateWindowRefusesAContributionBeyondTheLimitBeforeItCloses)
{
    person(u("3100000000001"), u("กมล"), {{u("SAVRATE"), money("3")}, {u("SALARY1"), money("30000")},
                                         {u("PTYPE"), u("1..ข้าราชการ")}});
    person(u("3100000000002"), u("ขจร"), {{u("SAVRATE"), money("3")}, {u("SALARY1"), money("100")},
                                         {u("PTYPE"), u("2..พนักงานราชการ")}});
    const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    const struct
    {
        int category;
        bool refused;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.category);
        const RateRun run = runRateWindow(c.category, u("100,000"), c.refused);
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before) << "the window writes nothing";
        EXPECT_EQ(run.result, !c.refused);
        if (!c.refused) {
            EXPECT_EQ(run.category, c.category);
            EXPECT_EQ(run.rate, Currency::baht(100000));
            continue;
        }
        EXPECT_TRUE(run.refusal.startsWith(u("เลขประชาชน 3100000000001 กมล ช่อง \"เปลี่ยนเป็นอัตรา\" เงินสะสมที่คำนวณได้ ")))
            << run.refusal.toStdString();
        EXPECT_TRUE(run.refusal.endsWith(
            u("เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")))
            << run.refusal.toStdString();
    }
}

// Cancelled, the rate window returns False, -1 and 0; confirmed, the chosen
// staff type and the rate typed.  Each run starts from everybody and 3.
TEST_F(BulkWindowTest, RateWindowReturnsTheChoiceOrNothingWhenCancelled)
{
    TChgFrm window(nullptr);
    int category = 7;
    Currency rate = ProgramTextMoney(u("9"));
    bool result = true;
    whileShown<TChgFrm>(
        window,
        [&](TChgFrm &w) {
            EXPECT_EQ(child<QComboBox>(&w, "ComboBox1")->currentText(), u("เปลี่ยนให้กับทุกคนทุกประเภท"));
            EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("3"));
            child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(3);
            click(&w, "SpeedButton2");
        },
        [&] { result = window.Execute(category, rate); });
    EXPECT_FALSE(result);
    EXPECT_EQ(category, -1);
    EXPECT_EQ(rate, Currency());

    whileShown<TChgFrm>(
        window,
        [&](TChgFrm &w) {
            EXPECT_EQ(child<QComboBox>(&w, "ComboBox1")->currentIndex(), 0);
            EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("3"));
            child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(2);
            child<QLineEdit>(&w, "Edit1")->setText(u("4.5"));
            click(&w, "SpeedButton1");
        },
        [&] { result = window.Execute(category, rate); });
    EXPECT_TRUE(result);
    EXPECT_EQ(category, 2);
    EXPECT_EQ(rate, ProgramTextMoney(u("4.5")));
}

// A new note starts today with no text; No to the question keeps the dialog
// open and writes nothing; Yes writes the note for the current person.  The
// note opened again shows what was written and is changed in place.
TEST_F(BulkWindowTest, MemoWindowKeepsItsTextOnNoAndSavesTheNoteOfTheCurrentPerson)
{
    person(u("1"), u("กมล"), {{u("SUR"), u("นาย")}});
    const std::int64_t b = person(u("2"), u("ขจร"), {{u("SUR"), u("นาง")}});
    // The person list with its names worked out, as the program has it.
    InstallPayCalculation(*module);
    module->RefreshSalTbl();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), db::Value{b}));
    const QString fullName = module->SalTbl.field(u("FullName")).asString();

    TRmkFrm window(nullptr);
    QStringList texts;
    whileShown<TRmkFrm>(
        window,
        [&](TRmkFrm &w) {
            EXPECT_EQ(child<QLabel>(&w, "DBText1")->text(), fullName);
            EXPECT_EQ(QDateOf(child<TPlioDateTimePicker>(&w, "FDate1")->Date()), QDate::currentDate());
            EXPECT_TRUE(child<QPlainTextEdit>(&w, "Memo1")->toPlainText().isEmpty());

            child<TPlioDateTimePicker>(&w, "FDate1")->SetDate(DateTimeOf(QDate(2024, 3, 5)));
            child<QPlainTextEdit>(&w, "Memo1")->setPlainText(u("ส่งเอกสาร\nวันจันทร์"));
            QString question;
            modal::answerBox(&question, QMessageBox::No);
            click(&w, "BitBtn1");
            EXPECT_EQ(question, u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(child<QPlainTextEdit>(&w, "Memo1")->toPlainText(), u("ส่งเอกสาร\nวันจันทร์"));
            EXPECT_EQ(text(u("select count(*) from TB_REMARK")), u("0"));

            modal::answerBoxes(&texts, 2);
            click(&w, "BitBtn1");
            EXPECT_FALSE(w.isVisible());
        },
        [&] { window.Execute(-1); });

    EXPECT_EQ(texts.value(1), u("บันทึกข้อมูลเสร็จแล้ว"));
    EXPECT_EQ(rows(u("select PID, XDATE, COMMENT from TB_REMARK")),
              QStringList{QString::number(b) + u("|25670305|ส่งเอกสาร\nวันจันทร์")});
    const std::int64_t note = std::get<std::int64_t>(conn().scalar(u("select ID from TB_REMARK")));

    texts.clear();
    whileShown<TRmkFrm>(
        window,
        [&](TRmkFrm &w) {
            EXPECT_EQ(QDateOf(child<TPlioDateTimePicker>(&w, "FDate1")->Date()), QDate(2024, 3, 5));
            EXPECT_EQ(child<QPlainTextEdit>(&w, "Memo1")->toPlainText(), u("ส่งเอกสาร\nวันจันทร์"));
            child<QPlainTextEdit>(&w, "Memo1")->setPlainText(u("ส่งแล้ว"));
            modal::answerBoxes(&texts, 2);
            click(&w, "BitBtn1");
        },
        [&] { window.Execute(note); });
    EXPECT_EQ(rows(u("select ID, PID, XDATE, COMMENT from TB_REMARK")),
              QStringList{QString::number(note) + u("|") + QString::number(b) + u("|25670305|ส่งแล้ว")});
}

} // namespace
