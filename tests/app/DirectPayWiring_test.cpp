// The direct-pay window behind the print window's send target at start: the
// send command opens it for the staff type and scope chosen there.

#include "app/StartSequence.h"
#include "banking/gui/SljUnt.h"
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

TEST(DirectPayWiring, TheSendTargetOpensTheWindowForTheScope)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ASSERT_TRUE(reporttest::writeFile(folder.file(u("slj6.dat")), "#N\r\n#NT_1\r\n#NT_2\r\n"));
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

} // namespace
