// A person's box mistyped on the main window, then a command that stores the
// person or leaves him (a button, a menu's item, another page, another person,
// the scope lists): the command stops at the box in its own words, the box
// keeps what was typed for the officer to mend, and the table keeps what it
// held: never "18" read on the way from "18,00", never a citizen ID emptied
// because a digit is missing.

#include "app/StartSequence.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/PaymoraApplication.h"

#include "TourOffice.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>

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

// A menu takes the keyboard from the box as a popup does: the box keeps what
// was typed for the officer to come back to.
void menuTakesTheKeyboard(QWidget *box)
{
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(box, &popup);
}

using RefusedBoxes = TourOffice;

TEST_F(RefusedBoxes, EveryCommandThatStoresOrLeavesThePersonStopsAtTheBox)
{
    db::Dataset &persons = DatFrm->SalTbl;
    persons.first();
    const std::int64_t id = persons.field(u("ID")).asInteger();
    DatFrm->ZConnect.execute(u("update TB_SALARY set SALARY1 = 18000, BID = '1234567890' where ID = ?"), {db::Value(id)});
    persons.refresh();
    persons.first();
    auto *pages = MainFrm->findChild<QTabWidget *>(u("Page1"));

    struct Case
    {
        const char *field;
        const char *typed;
    };
    const Case cases[] = {{"SALARY1", "18,00"}, {"SALARY1", "1800O"}, {"PID", "310010012345"}, {"BID", "123456789"}};
    const std::vector<std::pair<const char *, std::function<void()>>> commands{
        {"บันทึก", [] { MainFrm->RunCommand(u("BitBtn18")); }},
        {"เพิ่ม", [] { MainFrm->RunCommand(u("BitBtn1")); }},
        {"ลบ", [] { MainFrm->RunCommand(u("BitBtn2")); }},
        {"ย้าย", [] { MainFrm->RunCommand(u("BitBtn3")); }},
        {"เลื่อน", [] { MainFrm->RunCommand(u("BitBtn4")); }},
        {"ค้นหา", [] { MainFrm->RunCommand(u("BitBtn5")); }},
        {"พิมพ์", [] { MainFrm->RunCommand(u("BitBtn8")); }},
        {"another page", [pages] { pages->setCurrentIndex(pages->currentIndex() == 2 ? 3 : 2); }},
        {"the next person",
         [] {
             auto *list = MainFrm->findChild<TDBGrid *>(u("DBGrid1"));
             list->setCurrentIndex(list->model()->index(1, 0));
         }},
    };
    for (const Case &c : cases) {
        for (const auto &[name, command] : commands) {
            SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\" then " + name);
            TDBEdit *box = personBox(c.field);
            ASSERT_NE(box, nullptr);
            const QString held = maintest::storedColumn(id, u(c.field));
            // The box's pages in front, as the officer sees it.
            for (QWidget *p = box; p && p != MainFrm; p = p->parentWidget())
                if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
                    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                        tabs->setCurrentWidget(p);
            const int page = pages->currentIndex();
            maintest::typeInto(box, u(c.typed));
            menuTakesTheKeyboard(box);
            maintest::StandInUser user;
            try {
                command();
            } catch (const std::exception &e) {
                // Thrown to the event loop, the program shows it as the window would.
                user.boxes << PaymoraApplication::errorText(e);
            }
            QApplication::processEvents();
            EXPECT_TRUE(user.sawBoxContaining(u("\"%1\"").arg(u(c.typed)))) << user.boxes.join(u("\n")).toStdString();
            EXPECT_EQ(maintest::storedColumn(id, u(c.field)), held);
            EXPECT_EQ(persons.field(u("ID")).asInteger(), id);
            EXPECT_EQ(box->text(), u(c.typed));
            EXPECT_EQ(pages->currentIndex(), page);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            persons.cancel();
        }
    }
}

} // namespace
