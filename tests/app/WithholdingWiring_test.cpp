// The withholding data and the PND 1 files are provided at start: the main
// window's "จัดการภาษีที่มาจากกรมบัญชีกลาง" opens the withholding window on
// its tax year, and the print window's send target "กรมสรรพากรฯ" opens the
// Revenue Department window.

#include "app/StartSequence.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

TEST(WithholdingWiring, TheMenuItemAndTheSendTargetOpenTheirWindows)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ProgramWindows windows(folder.path());

    ASSERT_TRUE(MainFrm->HasCommand(u("MenuItem74")));
    QString shown, year;
    modal::onNext(
        [&](QWidget *w) {
            shown = w->objectName();
            year = w->findChild<QLineEdit *>(u("Edit1"))->text();
            w->close();
        },
        [](QWidget *w) { return w->objectName() == u("VatFrm"); });
    MainFrm->RunCommand(u("MenuItem74"));
    EXPECT_EQ(shown, u("VatFrm"));
    EXPECT_EQ(year.size(), 4);

    ASSERT_TRUE(PrnFrm->HasCommand(u("RadioButton6")));
    auto *target = PrnFrm->findChild<QRadioButton *>(u("RadioButton6"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isEnabled());
    target->setChecked(true);
    QString caption;
    modal::answerBox(nullptr, QMessageBox::Yes);
    modal::onNext(
        [&caption](QWidget *w) {
            caption = w->windowTitle();
            w->close();
        },
        [](QWidget *w) { return w->objectName() == u("RdFrm"); });
    PrnFrm->BitBtn2Click();
    EXPECT_EQ(caption, u("ส่งข้อมูลภาษีไปสรรพากร . . ."));
}

} // namespace
