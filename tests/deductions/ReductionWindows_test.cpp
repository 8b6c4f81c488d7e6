// The reduction tab of the main window, the never-drop window and the negative
// net-pay window, answered by a stand-in user: what the officer sees and what
// the answers store.

#include "foundation/ModalDriver.h"
#include "payrecords/MainTestSupport.h"

#include "deductions/gui/CelUnt.h"
#include "deductions/gui/DecUnt.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/db/ValueConvert.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"
#include <QComboBox>
#include <QLineEdit>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace maintest;

namespace {

// Answers the windows the stand-in user does not know: the two-option chooser
// (confirmed on its preset, or cancelled), the never-drop window (saved or
// cancelled) and the message list (noted and closed).
class Chooser
{
public:
    Chooser()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    bool cancelChoice = false;
    bool firstOption = false; // else the preset option
    bool saveNeverDrop = true;
    int choices = 0;
    int lists = 0;
    QStringList listMessages;

private:
    void answer()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == m_last)
            return;
        const QString name = w->objectName();
        QString button;
        if (name == QLatin1String("SelFrm")) {
            ++choices;
            if (firstOption)
                w->findChild<QRadioButton *>(QStringLiteral("RadioItem0"))->setChecked(true);
            button = cancelChoice ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1");
        } else if (name == QLatin1String("CelFrm")) {
            button = saveNeverDrop ? QStringLiteral("SpeedButton1") : QStringLiteral("SpeedButton2");
        } else if (name == QLatin1String("MesFrm")) {
            ++lists;
            if (auto *list = qobject_cast<TMesFrm *>(w))
                listMessages << list->Message();
            button = QStringLiteral("BitBtn3");
        } else {
            return;
        }
        m_last = w;
        w->findChild<QPushButton *>(button)->click();
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
};

class ReductionWindowTest : public MainWindowTest
{
protected:
    void activate()
    {
        start();
        window->WireReductionTab();
        user = std::make_unique<StandInUser>();
        window->FormActivate();
    }

    // The accounts page and, on it, the page that holds the reduction tab.
    void showReductionTab()
    {
        window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);
        auto *page2 = window->findChild<QTabWidget *>(u("Page2"));
        QWidget *tab = window->findChild<QWidget *>(u("TabSheet9"));
        for (int i = 0; i < page2->count(); ++i)
            if (page2->widget(i) == tab || page2->widget(i)->isAncestorOf(tab))
                page2->setCurrentIndex(i);
    }

    QString setting(const char *sector, const char *item)
    {
        return module->Config().ReadString(u(sector), u(item), u("-"));
    }

    // A civil servant with net 500 of a salary of 1,000 and 900 in column 6.
    std::int64_t personBelow()
    {
        db::Connection conn;
        conn.open(folder.file(QStringLiteral("KORVANE.FDB")));
        const auto id = std::get<std::int64_t>(conn.scalar(
            u("insert into TB_SALARY (PID, SUR, NAME, PTYPE, SALARY1, PAY1, PAY6, SAVRATE) "
              "values ('1', 'นาย', 'ต่ำ', '1..ข้าราชการ', 1000, 500, 900, 0) returning ID")));
        conn.close();
        return id;
    }

    QString pay6(std::int64_t id)
    {
        return db::valueToString(stored(u("select PAY6 from TB_SALARY where ID = ?"), {id}), 2) + u("/")
               + db::valueToString(stored(u("select coalesce(P_106, 0) from TB_SALARY where ID = ?"), {id}), 2);
    }

    template <typename T>
    T *child(const char *name)
    {
        return window->findChild<T *>(u(name));
    }

    std::unique_ptr<StandInUser> user;
};

TEST_F(ReductionWindowTest, TheTabShowsTheRepairedOrderAndAMoveRewritesEveryPlaceWithItsTick)
{
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Discount', '7', '12')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Discount', '12', '7')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Discount', '8', '99')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Checked', '7', '1')"));
    activate();
    showReductionTab();
    auto *list = child<QListWidget>("CheckListBox1");
    ASSERT_EQ(list->count(), 29);
    EXPECT_TRUE(list->item(1)->text().startsWith(u("12-")));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    // Column 99 does not exist: its place takes column 8, which no place names.
    EXPECT_TRUE(list->item(2)->text().startsWith(u("8-")));
    EXPECT_EQ(child<QLineEdit>("Edit8")->text(), u("0"));

    list->setCurrentRow(1);
    window->SpeedButton2Click(0);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(setting("Discount", "6"), u("12"));
    EXPECT_EQ(setting("Discount", "7"), u("6"));
    EXPECT_EQ(setting("Discount", "8"), u("8"));
    EXPECT_EQ(setting("Checked", "6"), u("1"));
    EXPECT_EQ(setting("Checked", "7"), u("0"));

    // Down from the last place changes nothing, and writes every place again.
    execute(u("delete from TB_CONFIG where SECTOR = 'Discount' and ITEMS = '34'"));
    list->setCurrentRow(28);
    window->SpeedButton2Click(1);
    EXPECT_EQ(list->currentRow(), 28);
    EXPECT_EQ(setting("Discount", "34"), u("34"));

    // A tick is stored by place.
    list->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(setting("Checked", "9"), u("1"));
}

TEST_F(ReductionWindowTest, TheThresholdFollowsTheModeAndIsStoredOnlyWhenConfirmed)
{
    activate();
    showReductionTab();
    auto *edit = child<QLineEdit>("Edit1");
    child<QRadioButton>("RadioButton2")->click();
    EXPECT_EQ(child<QLabel>("Label244")->text(), u("บาท"));
    EXPECT_EQ(edit->text(), u("500"));
    EXPECT_FALSE(child<QLabel>("DisLabel23")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("Edit8")->isEnabled());
    EXPECT_EQ(window->findChild<QAction *>(u("MenuItem36"))->text(), u("รายงานยอดคงเหลือโอนต่ำกว่า 500 บาท"));

    child<QRadioButton>("RadioButton1")->click();
    EXPECT_EQ(child<QLabel>("Label244")->text(), u("%"));
    EXPECT_EQ(edit->text(), u("30"));
    EXPECT_TRUE(child<QLineEdit>("Edit8")->isEnabled());

    edit->setText(u("25"));
    user->answerYes = false;
    window->Edit1KeyPress();
    EXPECT_TRUE(user->sawBoxContaining(u("ต้องการเปลี่ยนแปลงข้อมูลการคำนวณใช่หรือไม่ ?\n"
                                        "(โปรแกรมจะปรับการคำนวณใหม่เท่านั้น ยังไม่ทำการปรับลดรายจ่าย)")));
    EXPECT_EQ(setting("Discount", "Rate"), u("-"));
    EXPECT_EQ(CfgDiscountRate, Currency::baht(30));

    user->answerYes = true;
    edit->setText(u("25"));
    window->Edit1KeyPress();
    EXPECT_EQ(setting("Discount", "Rate"), u("25"));
    EXPECT_EQ(setting("Discount", "Check"), u("1"));
    EXPECT_EQ(child<QLabel>("Label243")->text(), u("25% ของรายรับ"));
}

// The values every typed box is tried with.  The threshold is stored as read
// the way the imports read an amount; a refused threshold, least transfer or
// least transfer of the negative check names its box and changes nothing.
TEST_F(ReductionWindowTest, TheThresholdAndTheLeastTransfersReadTheTableOfTypedValues)
{
    const std::int64_t id = personBelow();
    activate();
    showReductionTab();
    Chooser chooser;
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // The persons and every setting (TB_CONFIG has no ID to order by).
    const auto state = [this] {
        QString out = testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")});
        for (const auto &row : module->ZConnect.fetchAll(u("select SECTOR, ITEMS, VALS from TB_CONFIG order by SECTOR, ITEMS")))
            out += db::valueToString(row[0]) + u("/") + db::valueToString(row[1]) + u("=") + db::valueToString(row[2])
                   + QLatin1Char('\n');
        return out;
    };
    auto *threshold = child<QLineEdit>("Edit1");
    auto *floor = child<QLineEdit>("Edit8");
    child<QRadioButton>("RadioButton1")->click();
    user->answerYes = true;
    // The threshold is a percent of the income here; the least transfer an amount.
    const std::vector<typedamounts::Case> percents = typedamounts::Cases(PayRowAmountLimit(), AmountKind::Percent);
    // A blank least transfer is none, the setting's default; the negative
    // check's least transfer has no such meaning.
    const std::vector<typedamounts::Case> floors = typedamounts::Cases(PayRowAmountLimit(), AmountKind::Amount, true);
    const std::vector<typedamounts::Case> amounts = typedamounts::Cases();
    for (std::size_t k = 0; k < percents.size(); ++k) {
        const typedamounts::Case &c = percents[k];
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = state();
        user->boxes.clear();
        threshold->setText(c.typed);
        window->Edit1KeyPress();
        if (c.stored) {
            EXPECT_EQ(CfgDiscountRate, *c.stored);
        } else {
            EXPECT_TRUE(user->sawBoxContaining(u("ข้อมูลในช่อง \"ตรวจเป็น %\" ") + c.problem + unsaved))
                << user->boxes.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(state(), before);

            // The run refuses the same threshold, and then the same least transfer.
            window->MenuItem78Click();
            EXPECT_EQ(state(), before);
            threshold->setText(u("30"));
            if (!floors[k].stored) {
                floor->setText(c.typed);
                user->boxes.clear();
                window->MenuItem78Click();
                EXPECT_TRUE(user->sawBoxContaining(u("ข้อมูลในช่อง \"หรือโอนไม่ต่ำกว่า\" ") + floors[k].problem + unsaved))
                    << user->boxes.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(chooser.choices, 0) << "refused before any question of the run";
                EXPECT_EQ(state(), before);
                floor->setText(u("0"));
            }

            TDecFrm dialog(window.get());
            dialog.show();
            dialog.findChild<QLineEdit *>(u("MEdit"))->setText(c.typed);
            user->boxes.clear();
            dialog.findChild<QPushButton *>(u("BitBtn1"))->click();
            // Refused before the check's question.
            EXPECT_EQ(user->boxes, QStringList{u("ข้อมูลในช่อง \"ยอดโอนต่ำสุด\" ") + amounts[k].problem + unsaved});
            EXPECT_EQ(state(), before);
        }
    }
    EXPECT_EQ(pay6(id), u("900.00/0.00"));
}

TEST_F(ReductionWindowTest, EveryCancelledQuestionOfTheRunWritesNothing)
{
    const std::int64_t id = personBelow();
    activate();
    showReductionTab();
    Chooser chooser;
    const auto nothingWritten = [&] {
        EXPECT_EQ(pay6(id), u("900.00/0.00"));
        EXPECT_EQ(setting("Discount", "Month"), u("-"));
    };

    user->answerYes = false;
    window->MenuItem78Click();
    nothingWritten();

    user->answerYes = true;
    child<QLineEdit>("Edit1")->setText(u("0"));
    window->MenuItem78Click();
    EXPECT_TRUE(user->sawBoxContaining(u("กำหนดอัตราคงเหลือเป็น 0 โปรแกรมไม่สามารถตรวจสอบได้")));
    nothingWritten();

    child<QLineEdit>("Edit1")->setText(u("30"));
    chooser.cancelChoice = true;
    window->MenuItem78Click();
    EXPECT_EQ(chooser.choices, 1);
    nothingWritten();

    // Dropping, the never-drop window closed without saving.
    chooser.cancelChoice = false;
    chooser.firstOption = true;
    chooser.saveNeverDrop = false;
    window->MenuItem78Click();
    EXPECT_EQ(chooser.choices, 2);
    nothingWritten();

    // Confirmed on the presets: lowered, listed, the month recorded.
    chooser.firstOption = false;
    window->MenuItem78Click();
    EXPECT_EQ(pay6(id), u("200.00/700.00"));
    EXPECT_EQ(setting("Discount", "Month"), QString::number(module->PayMonth));
    EXPECT_EQ(chooser.lists, 1);
    // Done and the rows lowered are one message.
    EXPECT_EQ(chooser.listMessages, QStringList{u("ตรวจสอบเสร็จแล้ว")});

    // Cancelling all puts the request back.
    window->MenuItem81Click();
    EXPECT_EQ(pay6(id), u("900.00/0.00"));
    EXPECT_EQ(setting("Discount", "Month"), u("0"));
}

TEST_F(ReductionWindowTest, TheNeverDropWindowStoresItsTicksOnlyWhenSaved)
{
    activate();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        TCelFrm dialog(window.get());
        modal::onNext([&dialog, save](QWidget *) {
            QListWidget *list = dialog.list();
            list->item(3)->setCheckState(Qt::Checked);
            EXPECT_EQ(dialog.findChild<QLabel *>(u("Label3"))->text(), u("1"));
            EXPECT_EQ(list->count(), 29);
            EXPECT_TRUE(list->item(0)->text().startsWith(u("6 - ")));
            dialog.findChild<QPushButton *>(save ? u("SpeedButton1") : u("SpeedButton2"))->click();
        }, [&dialog](QWidget *w) { return w == &dialog; });
        EXPECT_EQ(dialog.Execute(), save);
        EXPECT_EQ(setting("Cancel", "9"), save ? u("1") : u("-"));
    }
}

TEST_F(ReductionWindowTest, TheNegativeCheckWithNothingNegativeSaysSoWithoutAList)
{
    activate();
    Chooser chooser;
    TDecFrm dialog(window.get());
    dialog.show();
    auto *columns = dialog.findChild<QComboBox *>(u("PCombo"));
    ASSERT_EQ(columns->count(), 30);
    EXPECT_EQ(columns->itemText(0), u("0..ไม่ต้องยกเลิกรายจ่ายให้"));
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u("MEdit"))->text(), u("0"));
    dialog.findChild<QPushButton *>(u("BitBtn1"))->click();
    EXPECT_TRUE(user->sawBoxContaining(u("ยืนยันจะตรวจสอบเงินคงเหลือติดลบใช่หรือไม่ ?")));
    EXPECT_TRUE(user->sawBoxContaining(u("ตรวจสอบเสร็จเรียบร้อยแล้ว")));
    EXPECT_TRUE(user->sawBoxContaining(u("ตรวจสอบไม่พบรายการใดมียอดคงเหลือติดลบ")));
    EXPECT_EQ(chooser.lists, 0);
}

} // namespace
