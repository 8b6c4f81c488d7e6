// The office settings, captions, fixed amounts and registers reach the main
// window at start: their commands are on and open their windows.

#include "app/StartSequence.h"
#include "payrecords/gui/MainUnt.h"
#include "payrecords/gui/MonUnt.h"
#include "payrecords/gui/OptUnt.h"
#include "payrecords/gui/PayUnt.h"
#include "payrecords/gui/UntUnt.h"

#include "foundation/DatFrmTestSupport.h"
#include "foundation/ModalDriver.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Each command must open its window modally inside trigger() or click(): the checks after the call
// read what the handler noted while the window was up. BitBtn11 is a button and the other three
// commands are menu actions, so one loop covers both kinds.
TEST(SettingsWiring, EachCommandOpensItsWindowOnTheMainWindow)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    // The database has to be in the folder before ProgramWindows starts on it, so a failed copy
    // ends the test here.
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ProgramWindows windows(folder.path());
    const struct
    {
        const char *command;
        const char *window;
    } commands[] = {{"MenuItem1", "OptFrm"}, {"MenuItem2", "UntFrm"}, {"MenuItem3", "PayFrm"}, {"BitBtn11", "MonFrm"}};
    for (const auto &c : commands) {
        EXPECT_TRUE(MainFrm->HasCommand(u(c.command))) << c.command;
        // Stays empty if no window comes, which then fails the name check below.
        QString opened;
        QWidget *owner = nullptr;
        // Armed before the command runs, because the call does not return until the window is
        // closed; reject() is what closes it.
        modal::onNext([&](QWidget *w) {
            opened = w->objectName();
            owner = w->parentWidget();
            static_cast<QDialog *>(w)->reject();
        });
        if (auto *action = MainFrm->findChild<QAction *>(u(c.command))) {
            EXPECT_TRUE(action->isEnabled()) << c.command;
            action->trigger();
        } else {
            auto *button = MainFrm->findChild<QPushButton *>(u(c.command));
            EXPECT_TRUE(button->isEnabled()) << c.command;
            button->click();
        }
        EXPECT_EQ(opened, u(c.window));
        // Being a child of MainFrm is also what lets the next check find a window that was left
        // alive.
        EXPECT_EQ(owner, MainFrm) << c.command;
        // Freed when the command ends.
        EXPECT_EQ(MainFrm->findChild<QDialog *>(u(c.window)), nullptr) << c.command;
    }
}

} // namespace
