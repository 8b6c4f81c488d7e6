// The direct-pay window behind the print window's send target at start: the
// send command opens it for the staff type and scope chosen there, and its
// "พิมพ์ DEBT" prints through the print window's dispatcher.

#include "app/StartSequence.h"
#include "banking/gui/SljUnt.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// The program's files, the prepared database and an empty slj6.dat.
void programFolder(const testsupport::TempFolder &folder)
{
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ASSERT_TRUE(reporttest::writeFile(folder.file(u("slj6.dat")), "#N\r\n#NT_1\r\n#NT_2\r\n"));
}

TEST(DirectPayWiring, TheSendTargetOpensTheWindowForTheScope)
{
    testsupport::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(programFolder(folder));
    ProgramWindows windows(folder.path());
    EXPECT_TRUE(PrnFrm->HasCommand(u("RadioButton8")));
    EXPECT_TRUE(MainFrm->HasCommand(u("MenuItem130")));
    auto *target = PrnFrm->findChild<QRadioButton *>(u("RadioButton8"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isEnabled());
    target->setChecked(true);
    PrnFrm->findChild<QComboBox *>(u("TCombo"))->setCurrentIndex(2);

    QString staffType;
    modal::answerBox(nullptr, QMessageBox::Yes);
    modal::onNext(
        [&staffType](QWidget *w) {
            staffType = w->findChild<QLabel *>(u("Label25"))->text();
            w->close();
        },
        [](QWidget *w) { return w == SljFrm; });
    PrnFrm->BitBtn2Click();
    EXPECT_EQ(staffType, u("พนักงานราชการ"));
}

// "พิมพ์ DEBT" asks its question and prints the creditor list of code 212
// through the print window's dispatcher.
TEST(DirectPayWiring, PrintDebtGoesToTheDispatcher)
{
    testsupport::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(programFolder(folder));
    ProgramWindows windows(folder.path());
    // One debt item: it opens ticked.
    DatFrm->Config().WriteString(u("SLJ6"), u("DebtCount"), u("1"));
    DatFrm->Config().WriteString(u("SLJ6"), u("Debt011"), u("12..เงินกู้"));
    ASSERT_TRUE(PrnFrm->Codes().available(212));

    QString question;
    modal::onNext(
        [&question](QWidget *w) {
            modal::answerBox(&question, QMessageBox::No);
            w->findChild<QPushButton *>(u("SpeedButton10"))->click();
            w->close();
        },
        [](QWidget *w) { return w == SljFrm; });
    SljFrm->Execute(u("ข้าราชการ"), ReportScope());
    EXPECT_EQ(question, u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"));
}

} // namespace
