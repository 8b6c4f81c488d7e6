// The promotion and salary-card commands as the start sequence wires them.

#include "app/StartSequence.h"

#include "foundation/DatUnt.h"
#include "payrecords/gui/MainUnt.h"

#include "foundation/DatFrmTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// Walks one office folder from start to the month box: buttons and menu entries are looked up by
// object name and must exist before their state is read, so a renamed control stops the test at
// its own name.
TEST(CardWiring, PromotionAndCardCommandsAreOnFromTheStart)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    // ProgramWindows is given the folder alone, so the program files and the database must already
    // lie there, the database under the name KORVANE.FDB.
    ProgramWindows windows(folder.path());
    for (const char *name : {"BitBtn33", "BitBtn38", "BitBtn39", "BitBtn26", "BitBtn24", "BitBtn25"}) {
        auto *button = MainFrm->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    for (const char *name : {"MenuItem37", "MenuItem15", "MenuItem16"}) {
        auto *item = MainFrm->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }
    EXPECT_TRUE(MainFrm->HasCommand(QStringLiteral("DBGrid3")));
    // The entry for everybody asks its conditions first.
    EXPECT_TRUE(MainFrm->findChild<QAction *>(QStringLiteral("MenuItem38"))->isEnabled());

    auto *cards = MainFrm->findChild<QCheckBox *>(QStringLiteral("XCheck"));
    auto *month = MainFrm->findChild<QWidget *>(QStringLiteral("MCombo"));
    // Read before and after XCheck is ticked, so a month box that is enabled from the start fails
    // here.
    EXPECT_FALSE(month->isEnabled());
    cards->setChecked(true);
    EXPECT_TRUE(month->isEnabled());
    EXPECT_TRUE(MainFrm->findChild<QWidget *>(QStringLiteral("EBud"))->isEnabled());
}

} // namespace
