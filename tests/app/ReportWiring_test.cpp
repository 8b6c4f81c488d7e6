// The print window plugged into the main window and the message list at start:
// each report command is on exactly while its code is provided.

#include "app/StartSequence.h"
#include "foundation/MessageList.h"
#include "foundation/gui/MesUnt.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/RegisterQuestions.h"
#include "registers/ReportTestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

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
    // The current person's slip (code 201) and the web login list (code 232)
    // are the registers' own, provided at start;
    // the salary certificate and form 5110 with its cover letter (202, 203,
    // 216) are the tax documents', as are form 4111 (204, the back-pay
    // menu) and the salary card (205, the card tab's button).
    for (const auto &[name, code] : Commands)
        EXPECT_TRUE(enabled(name)) << name << " prints code " << code;

    // The print window's first report is the pay register, in either layout.
    EXPECT_FALSE(PrnFrm->findChild<QRadioButton *>(u("PItem0"))->isHidden());
    DatFrm->ZConnect.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, SALARY1) "
                               "values ('01', '01', '01', 1, 'นาย', 'สมชาย ใจดี', 25430)"));
    for (const int layout : {0, 1}) {
        QStringList seen;
        answerRegisterQuestions(&seen, layout, 1);
        PrnFrm->PrintReport(0);
        EXPECT_EQ(seen.size(), 5) << layout;
        ASSERT_EQ(services.shown.size(), static_cast<std::size_t>(layout + 1));
        const reporttest::Shown &shown = services.shown.back();
        EXPECT_EQ(shown.orientation, poLandscape);
        EXPECT_EQ(reporttest::textsOn(shown.recorded[0], u("บัญชีสรุปรายการรับ-จ่ายรายตัว")), 1);
        // The three-part register writes the name whole, the single sheet the surname on a line of its own.
        EXPECT_EQ(reporttest::textsOn(shown.recorded[0], layout == 0 ? u("นายสมชาย ใจดี") : u("ใจดี")), 1);
    }
    services.shown.clear();

    // The salary card goes through the dispatcher: code 205's portrait page without page numbers.
    modal::answerBox(nullptr, QMessageBox::Yes);
    MainFrm->findChild<QPushButton *>(u("BitBtn23"))->click();
    ASSERT_EQ(services.shown.size(), 1u);
    EXPECT_FALSE(services.shown[0].pageNumbers);

    // The registers provide the message-list report from the start: the
    // list's print button shows the list as a report in the preview.
    TMesFrm list;
    list.LoadList({u("3|20|40|40"), u("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด"), u("1|นายสมชาย|ยอดติดลบ")});
    auto *print = list.findChild<QPushButton *>(u("BitBtn2"));
    ASSERT_TRUE(print->isEnabled());
    QString confirm;
    modal::answerBox(&confirm, QMessageBox::Yes);
    print->click();
    EXPECT_EQ(confirm, u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"));
    ASSERT_EQ(services.shown.size(), 2u);
    const TMetaFile &page = services.shown[1].recorded[0];
    for (const char *text : {"รายงานข้อความผิดพลาด", "เลขประชาชน", "ความผิดพลาด", "นายสมชาย", "ยอดติดลบ"})
        EXPECT_EQ(reporttest::textsOn(page, u(text)), 1) << text;
}

} // namespace
