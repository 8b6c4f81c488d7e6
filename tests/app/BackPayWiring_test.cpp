// The back-pay tab's commands as the start sequence wires them.

#include "app/StartSequence.h"

#include "foundation/DatUnt.h"
#include "payrecords/gui/MainUnt.h"

#include "foundation/DatFrmTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Starts the program's windows on a temporary folder holding the program files and a prepared
// database, then looks up buttons and menu actions by object name under the global MainFrm. Those
// it checks must exist and be enabled with nothing clicked beforehand, and the SPop menu must hold
// its captions in a fixed order.
TEST(BackPayWiring, TabCommandsAreOnFromTheStart)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    // The database has to lie in the folder before ProgramWindows is built on it. Locals are
    // destroyed in reverse order, so the windows go before the folder does.
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ProgramWindows windows(folder.path());
    for (const char *name : {"BitBtn27", "BitBtn28", "BitBtn29", "BitBtn40"}) {
        auto *button = MainFrm->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    for (const char *name : {"MenuItem39", "MenuItem40", "MenuItem17", "MenuItem18", "MenuItem19", "MenuItem43",
                             "MenuItem21", "MenuItem22", "MenuItem22Tag1", "MenuItem22Tag2", "MenuItem22Tag3",
                             "MenuItem22Tag4"}) {
        auto *item = MainFrm->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }
    // The Excel import of the add menu has its own window.
    EXPECT_TRUE(MainFrm->findChild<QAction *>(QStringLiteral("MenuItem8"))->isEnabled());
    QMenu *send = MainFrm->PopupMenu(QStringLiteral("SPop"));
    ASSERT_NE(send, nullptr);
    QStringList captions;
    for (QAction *a : send->actions())
        captions << a->text();
    // actions() also returns separators, whose text is empty here, so the QString() in third place
    // matches one.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("บันทึกข้อมูลลงบัตรเงินเดือน"),
                                     QStringLiteral("ส่งอัตราใหม่เข้าเงินเดือนปัจจุบัน"), QString(),
                                     QStringLiteral("ส่งข้อมูลแบบ 4111 ไป MS Excel"),
                                     QStringLiteral("ส่งข้อมูลเข้าบัญชีรับ - จ่าย")}));
}

} // namespace
