// A person's box mistyped on the main window, then the officer's click or key
// that would leave the box or run a command (a button, the tool button, a
// page tab, a list row, a menu's item, Tab, Enter): the command does not run,
// the box keeps what was typed and the keyboard, the refusal names the box
// and says that Esc gives back the stored value, and the table keeps what it
// held.  Then the ways out of the window and the boxes that store other than
// they show.

#include "app/StartSequence.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/datepicker/DBPlioDateTimePicker.h"
#include "taxdocs/SocialSecurityFile.h"

#include "TourOffice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TDBEdit *personBox(const char *field)
{
    return maintest::editOf(MainFrm, u(field));
}

template <typename T>
T *child(const char *name)
{
    return MainFrm->findChild<T *>(u(name));
}

QTabWidget *pages()
{
    return child<QTabWidget>("Page1");
}

// The box's pages in front, as the officer sees it.
void showPagesOf(QWidget *box)
{
    for (QWidget *p = box; p && p != MainFrm; p = p->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(p);
}

void clickTab(int index)
{
    QTabBar *bar = pages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// The grid row of the person list that shows name.
int listRowOf(const QString &name)
{
    auto *list = child<TDBGrid>("DBGrid1");
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 1).data().toString().contains(name))
            return row;
    return -1;
}

void clickListRow(int row)
{
    auto *list = child<TDBGrid>("DBGrid1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, 1)).center());
}

std::int64_t idOf(const char *name)
{
    return std::get<std::int64_t>(
        DatFrm->ZConnect.scalar(u("select ID from TB_SALARY where NAME = ?"), {u(name)}));
}

// Answers the next questions with Esc, as the officer who changes his mind
// does, keeping their texts.
class EscapingOfficer
{
public:
    EscapingOfficer()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            m_last = box;
            boxes << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start();
    }
    QStringList boxes;

private:
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

class RefusedBoxes : public TourOffice
{
protected:
    void SetUp() override
    {
        TourOffice::SetUp();
        MainFrm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainFrm, testsupport::EventWaitMs));
    }
};

TEST_F(RefusedBoxes, ARealClickOrKeyThatWouldLeaveARefusedBoxDoesNothingButSayWhy)
{
    db::Dataset &persons = DatFrm->SalTbl;
    persons.first();
    const std::int64_t id = persons.field(u("ID")).asInteger();
    DatFrm->ZConnect.execute(u("update TB_SALARY set SALARY1 = 18000, REC11 = 500 where ID = ?"), {db::Value(id)});
    persons.refresh();
    persons.first();

    // The commands the clicks would reach, each recording that it ran; the
    // save keeps its own, which tells "บันทึกข้อมูลเสร็จแล้ว".
    QStringList ran;
    for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn8", "SpeedButton9",
                             "MenuItem32"})
        MainFrm->SetCommand(u(name), [&ran, name] { ran << u(name); });

    const auto button = [](const char *name) {
        return [name] {
            auto *b = child<QAbstractButton>(name);
            ASSERT_TRUE(b->isEnabled()) << name;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    struct Case
    {
        const char *field;
        const char *what;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"SALARY1", "บันทึก", button("BitBtn18")},
        {"SALARY1", "เพิ่ม", button("BitBtn1")},
        {"SALARY1", "ลบ", button("BitBtn2")},
        {"SALARY1", "ย้าย", button("BitBtn3")},
        {"SALARY1", "เลื่อน", button("BitBtn4")},
        {"SALARY1", "ค้นหา", button("BitBtn5")},
        {"SALARY1", "พิมพ์", button("BitBtn8")},
        {"REC11", "the tool button ½", button("SpeedButton9")},
        {"SALARY1", "another page's tab", [] { clickTab(2); }},
        {"SALARY1", "the next person in the list", [] { clickListRow(1); }},
        {"SALARY1", "a menu's item",
         [] {
             auto *menu = child<QMenu>("TPop");
             menu->popup(MainFrm->mapToGlobal(QPoint(200, 200)));
             QAction *item = child<QAction>("MenuItem32");
             QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
         }},
        {"SALARY1", "Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"SALARY1", "Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
    };
    for (const char *typed : {"18,00", "1800O"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.field) + " \"" + typed + "\" then " + c.what);
            TDBEdit *box = personBox(c.field);
            ASSERT_NE(box, nullptr);
            const QString held = maintest::storedColumn(id, u(c.field));
            showPagesOf(box);
            const int page = pages()->currentIndex();
            maintest::typeInto(box, u(typed));
            ASSERT_EQ(QApplication::focusWidget(), box);
            ran.clear();
            {
                maintest::StandInUser user;
                c.act();
                QApplication::processEvents();
                QApplication::processEvents();
                EXPECT_TRUE(user.sawBoxContaining(u("\"%1\"").arg(u(typed)))) << user.boxes.join(u("\n")).toStdString();
                EXPECT_TRUE(user.sawBoxContaining(u("กด Esc เพื่อคืนค่าที่บันทึกไว้")));
                EXPECT_FALSE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว")));
            }
            EXPECT_TRUE(ran.isEmpty()) << ran.join(u(", ")).toStdString();
            EXPECT_EQ(maintest::storedColumn(id, u(c.field)), held);
            EXPECT_EQ(persons.field(u("ID")).asInteger(), id);
            EXPECT_EQ(child<TDBGrid>("DBGrid1")->currentIndex().row(), 0);
            EXPECT_EQ(pages()->currentIndex(), page);
            EXPECT_EQ(box->text(), u(typed));
            EXPECT_EQ(QApplication::focusWidget(), box);
            // Esc gives the stored value back.
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_EQ(box->text().remove(QLatin1Char(',')), held);
            EXPECT_TRUE(box->PendingRefusal().isEmpty());
            persons.cancel();
        }
    }
}

// Esc in a combo and a date picker gives back the stored value as it does in
// an edit: the bank combo refuses "กขค" and is given back its bank.
TEST_F(RefusedBoxes, EscGivesBackTheStoredValueInAComboAndADateBox)
{
    db::Dataset &persons = DatFrm->SalTbl;
    persons.first();
    const std::int64_t id = persons.field(u("ID")).asInteger();
    DatFrm->ZConnect.execute(u("update TB_SALARY set BANKCODE = ?, EMPDATE = '25600315' where ID = ?"),
                             {u("006 - KTB - ธนาคารกรุงไทย"), db::Value(id)});
    persons.refresh();
    persons.first();

    auto *bank = child<TDBComboBox>("DBComboBox5");
    showPagesOf(bank);
    const QString shown = bank->currentText();
    maintest::typeInto(bank->lineEdit(), u("กขค"));
    EXPECT_FALSE(bank->PendingRefusal().isEmpty());
    QTest::keyClick(bank, Qt::Key_Escape);
    EXPECT_EQ(bank->currentText(), shown);
    EXPECT_TRUE(bank->PendingRefusal().isEmpty());

    TDBPlioDateTimePicker *date = nullptr;
    for (auto *p : MainFrm->findChildren<TDBPlioDateTimePicker *>())
        if (p->DataField() == u("EMPDATE"))
            date = p;
    ASSERT_NE(date, nullptr);
    showPagesOf(date);
    const QString dateShown = date->DisplayText();
    date->setFocus();
    QTest::keyClicks(date, u("20"));
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(date->DisplayText(), dateShown);
    persons.checkBrowseMode();
    EXPECT_EQ(maintest::storedColumn(id, u("EMPDATE")), u("25600315"));
    EXPECT_EQ(maintest::storedColumn(id, u("BANKCODE")), u("006 - KTB - ธนาคารกรุงไทย"));
}

// The closing question answered with Esc (or its cancel button) stays: the
// window, the person and what was typed are all still there.
TEST_F(RefusedBoxes, TheClosingQuestionAnsweredWithEscStaysWithTheEdits)
{
    const std::int64_t id = idOf("สมชาย ใจดี");
    TDBEdit *name = personBox("NAME");
    showPagesOf(name);
    maintest::typeInto(name, u("สมชาย ใจดีมาก"));
    {
        EscapingOfficer officer;
        QTest::mouseClick(child<QAbstractButton>("BitBtn6"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(officer.boxes, QStringList{u("มีการแก้ไขข้อมูลยังไม่ได้บันทึก ต้องการบันทึกก่อนหรือไม่ ?")});
    }
    EXPECT_TRUE(MainFrm->isVisible());
    EXPECT_TRUE(DatFrm->SalTbl.isEditing());
    EXPECT_EQ(name->text(), u("สมชาย ใจดีมาก"));
    EXPECT_EQ(maintest::storedColumn(id, u("NAME")), u("สมชาย ใจดี"));
    DatFrm->SalTbl.cancel();
}

// The back-pay panel's entry typed and the window closed: the question comes,
// and Yes stores what the panel shows.
TEST_F(RefusedBoxes, TheBackPayPanelsEditIsAskedAboutOnClosing)
{
    const std::int64_t id = idOf("สมชาย ใจดี");
    DatFrm->ZConnect.execute(u("insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, O_RATE, N_RATE, ST_DATE, ED_DATE, FLAGS) "
                               "values (?, '3100100123456', 'นายสมชาย ใจดี', 18000, 19000, '25670101', '25670331', 0)"),
                             {db::Value(id)});
    DatFrm->BacTbl.isOpen() ? DatFrm->BacTbl.refresh() : DatFrm->BacTbl.open();
    clickTab(4);
    ASSERT_EQ(pages()->currentIndex(), 4);
    TDBEdit *rate = nullptr;
    for (auto *e : MainFrm->findChildren<TDBEdit *>())
        if (e->DataField() == u("N_RATE") && maintest::inBackPayPanel(e))
            rate = e;
    ASSERT_NE(rate, nullptr);
    maintest::typeInto(rate, u("19,500"));
    maintest::StandInUser user;
    QTest::mouseClick(child<QAbstractButton>("BitBtn6"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(user.boxes, QStringList{u("มีการแก้ไขข้อมูลยังไม่ได้บันทึก ต้องการบันทึกก่อนหรือไม่ ?")});
    EXPECT_FALSE(MainFrm->isVisible());
    EXPECT_EQ(db::valueToString(DatFrm->ZConnect.scalar(u("select N_RATE from TB_BACKPAY where SAL_ID = ?"),
                                                        {db::Value(id)}),
                                2),
              u("19500.00"));
}

// The staff type typed by its code, in Arabic or Thai digits, or by its name
// is stored as choosing its item stores it, however the save comes (a click on "บันทึก",
// or the end of the run while the combo still holds the keyboard); the
// person is then among that type's persons of the social-security file.  A
// text that is no item is refused naming the combo.
TEST_F(RefusedBoxes, TheStaffTypeComboStoresTheItemItsCodeNames)
{
    const std::int64_t id = idOf("สมชาย ใจดี");
    auto *type = child<TDBComboBox>("DBComboBox2");
    const std::vector<std::pair<const char *, std::function<void()>>> saves{
        {"a click on บันทึก", [] { QTest::mouseClick(child<QAbstractButton>("BitBtn18"), Qt::LeftButton); }},
        {"the end of the run", [] { MainFrm->SettleEditWithoutQuestion(); }},
    };
    for (const char *typed : {"2", "๒", "พนักงานราชการ"}) {
        for (const auto &[how, save] : saves) {
            SCOPED_TRACE(std::string(typed) + ", " + how);
            DatFrm->ZConnect.execute(u("update TB_SALARY set PTYPE = '1..ข้าราชการ' where ID = ?"), {db::Value(id)});
            DatFrm->SalTbl.refresh();
            ASSERT_TRUE(DatFrm->SalTbl.locate(u("ID"), db::Value(id)));
            showPagesOf(type);
            maintest::typeInto(type->lineEdit(), u(typed));
            {
                maintest::StandInUser user;
                save();
                QApplication::processEvents();
            }
            EXPECT_EQ(maintest::storedColumn(id, u("PTYPE")), u("2..พนักงานราชการ"));
            ASSERT_TRUE(DatFrm->SalTbl.locate(u("ID"), db::Value(id)));
            type->clearFocus();
            QApplication::processEvents();
            EXPECT_EQ(type->currentText(), u("2..พนักงานราชการ"));
            SocialSecurityChoice governmentEmployees;
            governmentEmployees.temporaryEmployees = false;
            governmentEmployees.insuredOnly = false;
            EXPECT_TRUE(IsSocialSecurityPerson(*DatFrm, governmentEmployees));
        }
    }

    DatFrm->SalTbl.refresh();
    ASSERT_TRUE(DatFrm->SalTbl.locate(u("ID"), db::Value(id)));
    type->setFocus();
    maintest::typeInto(type->lineEdit(), u("9"));
    maintest::StandInUser user;
    QTest::mouseClick(child<QAbstractButton>("BitBtn18"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(user.sawBoxContaining(u("\"ประเภท\""))) << user.boxes.join(u("\n")).toStdString();
    EXPECT_TRUE(user.sawBoxContaining(u("\"9\"")));
    EXPECT_FALSE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว")));
    EXPECT_EQ(maintest::storedColumn(id, u("PTYPE")), u("2..พนักงานราชการ"));
    QTest::keyClick(type, Qt::Key_Escape);
    EXPECT_EQ(type->currentText(), u("2..พนักงานราชการ"));
    DatFrm->SalTbl.cancel();
}

// A new person added, then a click on another person in the list: his pages
// show, the list highlights him, and a salary typed next is his.
TEST_F(RefusedBoxes, AClickOnAnotherPersonAfterAddingShowsThatPersonsPages)
{
    const std::int64_t other = idOf("สมศรี มีสุข");
    maintest::StandInUser user;
    QTest::mouseClick(child<QAbstractButton>("BitBtn1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(DatFrm->SalTbl.state(), db::DatasetState::Insert);

    const int row = listRowOf(u("สมศรี"));
    ASSERT_GE(row, 0);
    clickListRow(row);
    QApplication::processEvents();
    auto *list = child<TDBGrid>("DBGrid1");
    EXPECT_EQ(DatFrm->SalTbl.field(u("ID")).asInteger(), other);
    EXPECT_EQ(personBox("NAME")->text(), u("สมศรี มีสุข"));
    EXPECT_EQ(list->currentIndex().row(), list->Model()->currentGridRow());
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), list->Model()->currentGridRow());

    TDBEdit *salary = personBox("SALARY1");
    showPagesOf(salary);
    maintest::typeInto(salary, u("20000"));
    QTest::mouseClick(child<QAbstractButton>("BitBtn18"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(maintest::storedColumn(other, u("SALARY1")), u("20000.00"));
    const std::int64_t added = std::get<std::int64_t>(DatFrm->ZConnect.scalar(u("select max(ID) from TB_SALARY")));
    EXPECT_NE(added, other);
    EXPECT_NE(maintest::storedColumn(added, u("SALARY1")), u("20000.00"));
}

} // namespace
