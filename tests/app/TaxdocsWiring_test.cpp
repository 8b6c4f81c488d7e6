// The program provides its tax documents at start: the print window's items 6
// and 14 show, codes 217 and 231 wait for their windows, the send command
// has the social-security file and the main window's tax menu the
// contractors' window.

#include "app/StartSequence.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/gui/VEmUnt.h"

#include "foundation/ModalDriver.h"

#include "registers/ReportTestSupport.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

TEST(TaxdocsWiring, TaxDocumentsAreProvidedAtStart)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    reporttest::RecordingPrintServices services;
    ProgramWindows windows(folder.path());
    EXPECT_TRUE(PrnFrm->Codes().available(6));
    EXPECT_TRUE(PrnFrm->Codes().available(217));
    auto *item = PrnFrm->findChild<QRadioButton *>(u("PItem6"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isHidden());
    EXPECT_EQ(item->text(), u("รายงานหนังสือรับรองภาษี"));

    EXPECT_TRUE(PrnFrm->Codes().available(14));
    EXPECT_TRUE(PrnFrm->Codes().available(231));
    auto *social = PrnFrm->findChild<QRadioButton *>(u("PItem14"));
    ASSERT_NE(social, nullptr);
    EXPECT_FALSE(social->isHidden());
    EXPECT_EQ(social->text(), u("แบบส่งเงินสมทบประกันสังคม"));
    EXPECT_TRUE(PrnFrm->HasCommand(u("RadioButton11")));
    auto *file = PrnFrm->findChild<QRadioButton *>(u("RadioButton11"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isEnabled());

    // The tax menu's items open the long-lived contractors' window in their mode.
    for (const auto &[name, mode] : {std::pair{"MenuItem137", 0}, std::pair{"MenuItem138", 1}}) {
        ASSERT_TRUE(MainFrm->HasCommand(u(name))) << name;
        int shownMode = -1;
        modal::onNext(
            [&shownMode](QWidget *w) {
                shownMode = VEmFrm->Mode();
                w->close();
            },
            [](QWidget *w) { return w == VEmFrm; });
        MainFrm->RunCommand(u(name));
        EXPECT_EQ(shownMode, mode) << name;
    }
}

} // namespace
