#include "TaxYearTestSupport.h"
#include "WindowTestSupport.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"

#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/MesUnt.h"
#include "taxdocs/gui/CalUnt.h"
#include "taxdocs/gui/ComUnt.h"
#include "taxdocs/gui/RecUnt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace taxtest;

namespace {

void shoot(QWidget *window, const char *file)
{
    QDir().mkpath(u("/tmp/paymora-shots"));
    window->grab().save(u("/tmp/paymora-shots/") + u(file));
}

// Closes the next message list and keeps its lines.
void closeMessageList(bool *shown, QString *message = nullptr)
{
    modal::onNext(
        [shown, message](QWidget *w) {
            *shown = true;
            if (auto *list = qobject_cast<TMesFrm *>(w); list && message)
                *message = list->Message();
            w->close();
        },
        [](QWidget *w) { return w->objectName() == u("MesFrm"); });
}

template <typename Window>
class TaxYearWindowTest : public TaxYearTest
{
protected:
    void SetUp() override
    {
        TaxYearTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<Window>();
    }
    void TearDown() override
    {
        window.reset();
        TaxYearTest::TearDown();
    }
    template <typename T>
    T *child(const char *name)
    {
        return childOf<T>(window.get(), name);
    }
    // Runs Execute; action runs once the window is up and closes it.
    void whileShown(const char *objectName, std::function<void()> action)
    {
        modal::onNext(
            [this, action](QWidget *) {
                action();
                window->reject();
            },
            [objectName](QWidget *w) { return w->objectName() == u(objectName); });
        window->Execute();
    }

    std::unique_ptr<Window> window;
};

// ---------------------------------------------------------------- TComFrm

using ComWindowTest = TaxYearWindowTest<TComFrm>;

TEST_F(ComWindowTest, LinesFollowTheirBoxesAndAnIncompleteLineChangesNothing)
{
    const std::int64_t id = someone(u("1111111111111"), u("ก"), {{u("A103"), money("15000")}});
    whileShown("ComFrm", [&] {
        for (int n = 1; n <= 10; ++n) {
            auto *combo = child<QComboBox>(u("ComboBox%1").arg(n).toUtf8().constData());
            EXPECT_EQ(combo->count(), 12);
            EXPECT_EQ(combo->currentIndex(), -1);
            EXPECT_FALSE(combo->isEnabled());
        }
        child<QCheckBox>("CheckBox1")->setChecked(true);
        EXPECT_TRUE(child<QComboBox>("ComboBox1")->isEnabled());
        EXPECT_TRUE(child<QComboBox>("ComboBox6")->isEnabled());
        EXPECT_FALSE(child<QComboBox>("ComboBox2")->isEnabled());
        child<QComboBox>("ComboBox1")->setCurrentIndex(2);
        shoot(window.get(), "ComFrm.png");

        QString text;
        modal::answerBox(&text);
        window->BitBtn1Click();
        EXPECT_EQ(text, u("มีการเลือกรายการแต่กำหนดเดือนไม่ครบ โปรดตรวจสอบ"));
    });
    EXPECT_EQ(amount(id, u("A104")), money("0"));
}

TEST_F(ComWindowTest, CopiesAfterTheQuestionAndListsWhoWasNotChanged)
{
    const std::int64_t id = someone(u("1111111111111"), u("ก"), {{u("A103"), money("15000")}});
    someone(u("2222222222222"), u("ข"), {{u("A103"), money("9000")}, {u("BACKTAX"), std::int64_t{1}}});
    QStringList texts;
    bool listed = false;
    QString done;
    whileShown("ComFrm", [&] {
        child<QCheckBox>("CheckBox1")->setChecked(true);
        child<QComboBox>("ComboBox1")->setCurrentIndex(2);
        child<QComboBox>("ComboBox6")->setCurrentIndex(3);
        modal::answerBoxes(&texts, 1);
        closeMessageList(&listed, &done);
        window->BitBtn1Click();
    });
    // Done and who was not changed are one message.
    EXPECT_EQ(texts, QStringList{u("ยืนยันจะอ่านค่าข้อมูลตามที่กำหนดใช้หรือไม่ ?")});
    EXPECT_TRUE(listed);
    EXPECT_EQ(done, u("ดำเนินการเสร็จแล้ว"));
    EXPECT_EQ(amount(id, u("A104")), money("15000"));
}

// ---------------------------------------------------------------- TCalFrm

using CalWindowTest = TaxYearWindowTest<TCalFrm>;

TEST_F(CalWindowTest, PresetFromTheSettingsAndRecomputesTheChosenMonth)
{
    CfgGoven2Flag = true;
    CfgGovenRate = money("15000");
    const std::int64_t id = someone(u("1111111111111"), u("ก"),
                                    {{u("PTYPE"), u("2..พนักงานราชการ")},
                                     {u("SAVRATE"), money("5")},
                                     {u("A103"), money("20000")},
                                     {u("A503"), money("3000")}});
    EXPECT_EQ(CalFrm, window.get());
    QStringList texts;
    bool listed = false;
    whileShown("CalFrm", [&] {
        EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_EQ(child<QLineEdit>("Edit1")->text(), u("15000"));
        EXPECT_EQ(child<QComboBox>("ComboBox1")->currentIndex(), -1);
        EXPECT_FALSE(child<QPushButton>("BitBtn1")->isEnabled());
        child<QComboBox>("ComboBox1")->setCurrentIndex(2);
        EXPECT_TRUE(child<QPushButton>("BitBtn1")->isEnabled());
        child<QLineEdit>("Edit1")->setText(u("0"));
        shoot(window.get(), "CalFrm.png");
        modal::answerBoxes(&texts, 2);
        closeMessageList(&listed);
        window->BitBtn1Click();
    });
    EXPECT_TRUE(listed);
    // The question names the persons it reaches, the end the persons changed.
    EXPECT_EQ(texts, (QStringList{u("ยืนยันจะให้คำนวณเงินสะสมใหม่ จำนวน 1 ราย ใช่หรือไม่ ?"),
                                  u("ดำเนินการเสร็จแล้ว เปลี่ยนเงินสะสม จำนวน 1 ราย")}));
    EXPECT_EQ(amount(id, u("A303")), money("1150"));
    // The window writes no setting.
    EXPECT_EQ(conn().scalar(u("select count(*) from TB_CONFIG where ITEMS = 'GOVEN RATE'")), db::Value{std::int64_t{0}});
}

// The ceiling caps everybody's wage: a value the imports would not read as an
// amount is refused naming the box before any contribution is recomputed.
TEST_F(CalWindowTest, TheCeilingIsReadAsTheImportsReadAnAmountAndARefusalRecomputesNothing)
{
    CfgGoven2Flag = false;
    const std::int64_t id = someone(u("1111111111111"), u("ก"),
                                    {{u("PTYPE"), u("2..พนักงานราชการ")},
                                     {u("SAVRATE"), money("5")},
                                     {u("A103"), money("2000000")},
                                     {u("A303"), money("1")}});
    for (const typedamounts::Case &c : typedamounts::Cases()) {
        SCOPED_TRACE(c.typed.toStdString());
        conn().execute(u("update TB_SALARY set A303 = 1 where ID = ?"), {id});
        const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
        QStringList texts;
        bool listed = false;
        whileShown("CalFrm", [&] {
            child<QComboBox>("ComboBox1")->setCurrentIndex(2);
            child<QLineEdit>("Edit1")->setText(c.typed);
            // A refused ceiling is told before the question: one box only.
            modal::answerBoxes(&texts, c.stored ? 2 : 1);
            if (c.stored)
                closeMessageList(&listed);
            window->BitBtn1Click();
        });
        if (c.stored) {
            ASSERT_EQ(texts.size(), 2);
            EXPECT_EQ(texts[0], u("ยืนยันจะให้คำนวณเงินสะสมใหม่ จำนวน 1 ราย ใช่หรือไม่ ?"));
            EXPECT_TRUE(texts[1].startsWith(u("ดำเนินการเสร็จแล้ว"))) << texts[1].toStdString();
            // 5 % of the wage held to the ceiling typed, to whole baht.
            const double wage = std::min(2000000.0, c.stored->toDouble());
            EXPECT_NEAR(amount(id, u("A303")).toDouble(), wage * 5 / 100, 1.0);
            continue;
        }
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0], u("ข้อมูลในช่อง \"กรณีพนักงานราชการวงเงินไม่เกิน\" ") + c.problem
                                + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
    }
}

// ---------------------------------------------------------------- TRecFrm

class RecWindowTest : public TaxYearWindowTest<TRecFrm>
{
protected:
    void SetUp() override
    {
        TaxYearWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        window->Today = [] { return EncodeDateBE(2568, 1, 10); };
        window->SetSlipPeriod = [this](int month, int year) { slipPeriod = {month, year}; };
        window->PrintByCode = [this](int code) { printed << code; };
        for (int n = 1; n <= 34; ++n)
            ExpenseCaptions[n] = u("รายจ่ายที่ %1").arg(n);
        for (int n = 1; n <= 11; ++n)
            IncomeColumns[n].Caption = u("รายรับที่ %1").arg(n);
    }

    std::int64_t decemberRow(const char *pid, const char *name, const char *salary)
    {
        return historyRow(u(pid), u(name), 2567, 12,
                          {{u("REC1"), money(salary)}, {u("PAY19"), money("19")}, {u("REC12"), money("250")}});
    }

    db::Dataset &history() { return module->PayTbl; }
    QStringList names()
    {
        QStringList n;
        const int at = history().recNo();
        for (history().first(); !history().eof(); history().next())
            n << history().field(u("NAME")).asString();
        history().setRecNo(at);
        return n;
    }

    std::pair<int, int> slipPeriod;
    QList<int> printed;
};

TEST_F(RecWindowTest, OpensLastMonthAndReloadsByMonthYearAndName)
{
    decemberRow("1", "สมชาย", "15000");
    decemberRow("2", "กมล", "12000");
    decemberRow("3", "อรุณ", "9000");
    historyRow(u("4"), u("พฤศจิกา"), 2567, 11, {});
    whileShown("RecFrm", [&] {
        EXPECT_EQ(child<QComboBox>("ComboBox1")->currentIndex(), 11);
        EXPECT_EQ(child<QLineEdit>("Edit1")->text(), u("2567"));
        EXPECT_EQ(names(), (QStringList{u("กมล"), u("สมชาย"), u("อรุณ")}));
        EXPECT_EQ(slipPeriod, (std::pair{12, 2567}));
        EXPECT_TRUE(window->MonthOpened());

        auto *filter = child<QLineEdit>("Edit2");
        filter->setText(u("ส"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u("ส"));
        QApplication::sendEvent(filter, &release);
        EXPECT_EQ(names(), (QStringList{u("สมชาย"), u("อรุณ")}));
        filter->clear();
        QApplication::sendEvent(filter, &release);

        auto *year = child<QLineEdit>("Edit1");
        year->setText(u("256"));
        EXPECT_EQ(names().size(), 3);
        year->setText(u("25677"));
        EXPECT_EQ(names().size(), 3);
        year->setText(u("2567"));
        child<QComboBox>("ComboBox1")->setCurrentIndex(10);
        EXPECT_EQ(names(), QStringList{u("พฤศจิกา")});
        EXPECT_EQ(slipPeriod, (std::pair{11, 2567}));
    });
    EXPECT_FALSE(history().isOpen());
}

// The year box is read as a Buddhist-era year: Thai digits open the same
// month, a year still being typed opens nothing, and a year that is no year
// is told naming the box before a month is opened or a slip printed, never
// taken as year 0.
TEST_F(RecWindowTest, TheYearIsReadAsAYearAndAYearThatIsNoneIsTold)
{
    decemberRow("1", "สมชาย", "15000");
    decemberRow("2", "กมล", "12000");
    QStringList told;
    whileShown("RecFrm", [&] {
        auto *year = child<QLineEdit>("Edit1");
        year->setText(u("2566"));
        EXPECT_TRUE(names().isEmpty());
        year->setText(u("๒๕๖๗"));
        EXPECT_EQ(names(), (QStringList{u("กมล"), u("สมชาย")}));
        EXPECT_EQ(slipPeriod, (std::pair{12, 2567}));

        year->setText(u("2567.5"));
        modal::answerBoxes(&told, 1);
        child<QComboBox>("ComboBox1")->setCurrentIndex(10);
        EXPECT_EQ(names().size(), 2);
        EXPECT_EQ(window->focusWidget(), year);
        modal::answerBoxes(&told, 1);
        window->MenuItem4Click();
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(slipPeriod, (std::pair{12, 2567}));
    });
    EXPECT_EQ(told, (QStringList{u("ข้อมูลในช่อง \"ปี\" ปี \"2567.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568) "
                                   "ไม่สามารถแสดงข้อมูลได้ กรุณาแก้ไขแล้วแสดงข้อมูลอีกครั้ง"),
                                 u("ข้อมูลในช่อง \"ปี\" ปี \"2567.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568) "
                                   "ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง")}));
}

TEST_F(RecWindowTest, EditSaveAndDrop)
{
    const std::int64_t first = decemberRow("1", "กมล", "12000");
    decemberRow("2", "สมชาย", "15000");
    whileShown("RecFrm", [&] {
        // The display beside the nineteenth expense caption shows PAY19.
        auto *caption = child<QLabel>("Label40");   // captions: Label10 + amount index, PAY19 is index 30
        EXPECT_EQ(caption->text(), u("รายจ่ายที่ 19"));
        auto *display = child<TDBText>("DBText31");
        EXPECT_EQ(display->DataField(), u("PAY19"));
        EXPECT_EQ(display->geometry().y(), caption->geometry().y());
        EXPECT_EQ(display->text(), u("19.00"));
        shoot(window.get(), "RecFrm-view.png");

        auto *save = child<QPushButton>("SpeedButton2");
        window->SpeedButton2Click();
        EXPECT_EQ(save->text(), u("บันทึก"));
        EXPECT_EQ(window->EditingId(), first);
        EXPECT_FALSE(child<QPushButton>("SpeedButton3")->isEnabled());
        auto *salary = child<QLineEdit>("Edit3");
        EXPECT_TRUE(salary->isVisible());
        EXPECT_EQ(salary->text(), u("12000"));
        EXPECT_EQ(child<QLineEdit>("Edit48")->text(), u("250"));
        EXPECT_EQ(child<QLineEdit>("Edit32")->text(), u("19"));   // PAY19
        shoot(window.get(), "RecFrm-edit.png");

        // Moving to another person drops what was typed.
        salary->setText(u("99999"));
        history().next();
        EXPECT_EQ(save->text(), u("แก้ไข"));
        history().first();

        // A refused amount: nothing written, the focus on it.
        window->SpeedButton2Click();
        child<QLineEdit>("Edit14")->setText(u("1,2x"));
        QString text;
        modal::answerBox(&text);
        window->SpeedButton2Click();
        EXPECT_TRUE(text.contains(u("\"1,2x\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่สามารถบันทึกได้"))) << text.toStdString();
        EXPECT_EQ(save->text(), u("บันทึก"));

        // The values every typed box is tried with, each read as the imports
        // read a cell; a refusal names the box and writes nothing.
        // A box cleared is the amount 0 a history row keeps for nothing paid.
        for (const typedamounts::Case &c : typedamounts::Cases(PayRowAmountLimit(), AmountKind::Amount, true)) {
            SCOPED_TRACE(c.typed.toStdString());
            if (save->text() != u("บันทึก"))
                window->SpeedButton2Click();
            const QString before = testsupport::DumpTables(conn(), {u("TB_PAYMONTH")});
            child<QLineEdit>("Edit14")->setText(c.typed);
            QString said;
            if (!c.stored)
                modal::answerBox(&said);
            window->SpeedButton2Click();
            if (c.stored) {
                EXPECT_EQ(save->text(), u("แก้ไข"));
                EXPECT_EQ(std::get<Currency>(conn().scalar(u("select PAY1 from TB_PAYMONTH where ID = ?"), {first})),
                          *c.stored);
                continue;
            }
            EXPECT_EQ(save->text(), u("บันทึก"));
            // The window shows whose row it edits: the refusal names the person.
            EXPECT_TRUE(said.startsWith(u("เลขประชาชน "))) << said.toStdString();
            EXPECT_TRUE(said.contains(u("PAY1")) || said.contains(ExpenseCaptions[1])) << said.toStdString();
            EXPECT_TRUE(said.contains(c.problem + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")))
                << said.toStdString();
            EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_PAYMONTH")}), before);
        }
        if (save->text() != u("บันทึก"))
            window->SpeedButton2Click();

        child<QLineEdit>("Edit14")->setText(u("1,250.50"));
        child<QLineEdit>("Edit4")->clear();
        child<QLineEdit>("Edit3")->setText(u("12500"));
        window->SpeedButton2Click();
        EXPECT_EQ(save->text(), u("แก้ไข"));
        EXPECT_EQ(history().field(u("ID")).asInteger(), first);
    });
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select REC1 from TB_PAYMONTH where ID = ?"), {first})),
              money("12500"));
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select PAY1 from TB_PAYMONTH where ID = ?"), {first})),
              money("1250.50"));
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select PAY19 from TB_PAYMONTH where ID = ?"), {first})),
              money("19"));
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select REC2 from TB_PAYMONTH where ID = ?"), {first})),
              money("0"));
}

TEST_F(RecWindowTest, SendsTheWholeMonthEvenWhenFilteredAndPrintsTheSlip)
{
    const std::int64_t a = someone(u("1"), u("กมล"), {});
    const std::int64_t b = someone(u("2"), u("สมชาย"), {});
    decemberRow("1", "กมล", "12000");
    decemberRow("2", "สมชาย", "15000");
    window->ChooseWho = [](const QString &, int &index) {
        index = 1;
        return true;
    };
    window->AskTargetMonth = [](int &month, int &year) {
        EXPECT_EQ(month, 12);
        EXPECT_EQ(year, 2567);
        month = 4;
        return true;
    };
    QStringList texts;
    whileShown("RecFrm", [&] {
        child<QLineEdit>("Edit2")->setText(u("ส"));
        window->Edit2KeyUp();
        EXPECT_EQ(names().size(), 1);
        modal::answerBoxes(&texts, 1);
        window->MenuItem2Click(1);
        EXPECT_EQ(names().size(), 2);
        EXPECT_TRUE(child<QLineEdit>("Edit2")->text().isEmpty());

        window->MenuItem4Click();
        EXPECT_EQ(printed, QList<int>{15});
        EXPECT_EQ(slipPeriod, (std::pair{12, 2567}));
    });
    EXPECT_EQ(texts, QStringList{u("ดำเนินการเสร็จแล้ว")});
    EXPECT_EQ(amount(a, u("A104")), money("12000"));
    EXPECT_EQ(amount(b, u("A104")), money("15000"));
    EXPECT_EQ(amount(b, u("A404")), money("250"));
}

TEST_F(RecWindowTest, RegularPayPutsTheBackPayIntoTheWorkingMonth)
{
    module->PayMonth = 7;
    const std::int64_t a = someone(u("1"), u("กมล"), {});
    decemberRow("1", "กมล", "12000");
    window->ChooseWho = [](const QString &person, int &index) {
        EXPECT_EQ(person, u("กมล"));
        index = 0;
        return true;
    };
    QStringList texts;
    whileShown("RecFrm", [&] {
        modal::answerBoxes(&texts, 1);
        window->MenuItem2Click(2);
    });
    EXPECT_EQ(amount(a, u("A407")), money("250"));
    EXPECT_EQ(amount(a, u("PAY19")), money("19"));
    EXPECT_EQ(amount(a, u("A401")), money("0"));
}

TEST_F(RecWindowTest, AnEmptyMonthRefusesEverySend)
{
    QStringList texts;
    whileShown("RecFrm", [&] {
        modal::answerBoxes(&texts, 2);
        window->MenuItem1Click();
        window->MenuItem2Click(1);
        window->SpeedButton2Click();
        EXPECT_EQ(child<QPushButton>("SpeedButton2")->text(), u("แก้ไข"));
    });
    EXPECT_EQ(texts, (QStringList{u("ไม่มีรายการรับ/จ่าย"), u("ไม่มีข้อมูลสำรองรายการรับ/จ่าย")}));
}

} // namespace
