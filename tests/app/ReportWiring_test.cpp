// The print window plugged into the main window and the message list at start:
// each report command is on exactly while its code is provided.

#include "app/StartSequence.h"
#include "foundation/MessageList.h"
#include "foundation/gui/MesUnt.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// The main window's report commands and the codes they print (PrintByCode).
const std::pair<const char *, int> Commands[] = {
    {"MenuItem23", 1}, {"MenuItem24", 2}, {"MenuItem71", 16}, {"MenuItem70", 3},  {"BitBtn23", 5},
    {"MenuItem50", 4}, {"MenuItem51", 4}, {"MenuItem52", 4},  {"MenuItem53", 4}, {"MenuItem54", 4},
    {"MenuItem143", 32}};

bool enabled(const char *name)
{
    if (auto *a = MainFrm->findChild<QAction *>(u(name)))
        return a->isEnabled();
    return MainFrm->findChild<QPushButton *>(u(name))->isEnabled();
}

TEST(ReportWiring, CommandsLightUpExactlyForProvidedCodes)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    reporttest::RecordingPrintServices services;
    ProgramWindows windows(folder.path());
    EXPECT_TRUE(MainFrm->HasCommand(u("PrnFrm")));
    EXPECT_TRUE(MainFrm->findChild<QPushButton *>(u("BitBtn8"))->isEnabled());
    // The web login list (code 232) is the registers' own, provided at start.
    for (const auto &[name, code] : Commands)
        EXPECT_EQ(enabled(name), code == 32) << name;
    {
        TMesFrm list;
        EXPECT_FALSE(list.findChild<QPushButton *>(u("BitBtn2"))->isEnabled());
    }

    std::vector<int> printed;
    const auto record = [&printed](ReportRun &run) {
        printed.push_back(run.code * 10 + run.reportOption);
        run.printer.WriteLeft(u("หน้าแรก"));
    };
    PrnFrm->Codes().provide(205, record);
    PrnFrm->Codes().provide(204, record);
    for (const auto &[name, code] : Commands)
        EXPECT_EQ(enabled(name), code == 5 || code == 4 || code == 32) << name;

    // The salary card goes through the dispatcher.
    modal::answerBox(nullptr, QMessageBox::Yes);
    MainFrm->findChild<QPushButton *>(u("BitBtn23"))->click();
    EXPECT_EQ(printed, std::vector<int>{2050});
    EXPECT_EQ(services.shown.size(), 1u);

    // The message list prints once its report is there.
    int columns = -1;
    PrnFrm->Codes().provide(206, [&columns](ReportRun &run) {
        ASSERT_NE(run.messageList, nullptr);
        columns = run.messageList->columnCount;
        run.printer.WriteLeft(run.messageList->columnTitles.join(u(" ")));
    });
    TMesFrm list;
    list.LoadList({u("3|20|40|40"), u("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด"), u("1|นายสมชาย|ยอดติดลบ")});
    auto *print = list.findChild<QPushButton *>(u("BitBtn2"));
    ASSERT_TRUE(print->isEnabled());
    QString confirm;
    modal::answerBox(&confirm, QMessageBox::Yes);
    print->click();
    EXPECT_EQ(confirm, u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"));
    EXPECT_EQ(columns, 3);
    ASSERT_EQ(services.shown.size(), 2u);
    EXPECT_EQ(reporttest::textsOn(services.shown[1].recorded[0], u("เลขประชาชน ชื่อ - นามสกุล ความผิดพลาด")), 1);
}

} // namespace
