// The workbook lists are provided at start: the back-pay menu's "เพิ่มรายการตกเบิกจาก MS Excel" and the
// import menu's "เพิ่มข้อมูลใหม่จาก Excel" and "จัดการคอลัมน์รายรับ/รายจ่ายในเอ็กเซล" each open their window.

#include "app/StartSequence.h"
#include "payrecords/gui/MainUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using reporttest::u;

TEST(WorkbookListWiring, EachMenuItemOpensItsWindow)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ProgramWindows windows(folder.path());

    const std::pair<const char *, const char *> commands[] = {
        {"MenuItem8", "สร้างรายการตกเบิกจาก Excel"},
        {"MenuItem67", "เพิ่มข้อมูลใหม่จาก Excel"},
        {"MenuItem139", "จัดระเบียบช่องรายรับ/รายจ่ายในเอ็กเซล"}};
    for (const auto &[item, title] : commands) {
        ASSERT_TRUE(MainFrm->HasCommand(QLatin1String(item))) << item;
        QString caption;
        modal::onNext([&caption](QWidget *w) {
            caption = w->windowTitle();
            w->close();
        });
        MainFrm->RunCommand(QLatin1String(item));
        EXPECT_EQ(caption, u(title)) << item;
    }
}

} // namespace
