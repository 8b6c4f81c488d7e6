// The print window's bank menu opens the two transfer windows at start.

#include "app/StartSequence.h"
#include "banking/gui/KsrUnt.h"
#include "banking/gui/KtbUnt.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// Starts the windows on a temporary program folder, then triggers two entries of the BPop menu in
// PrnFrm and checks which window each brings up. A handler set beforehand notes the window's
// object name, checks its parent and closes it.
TEST(BankWiring, TheBankMenuOpensEachTransferWindowModally)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    reporttest::RecordingPrintServices services;
    ProgramWindows windows(folder.path());
    EXPECT_TRUE(PrnFrm->findChild<QRadioButton *>(u("RadioButton5"))->isEnabled());
    QMenu *bank = PrnFrm->findChild<QMenu *>(u("BPop"));
    ASSERT_NE(bank, nullptr);
    for (const char *item : {"MenuItem1", "MenuItem2"}) {
        QAction *action = bank->findChild<QAction *>(u(item));
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isEnabled()) << item;
        QString opened;
        // Must be set before trigger(), which does not return while a modal window is open;
        // close() lets it go on.
        modal::onNext([&opened](QWidget *w) {
            opened = w->objectName();
            EXPECT_EQ(w->parentWidget(), PrnFrm);
            w->close();
        });
        action->trigger();
        // opened starts empty on each pass, so an entry that opens nothing fails here.
        EXPECT_EQ(opened, QLatin1String(item) == QLatin1String("MenuItem1") ? u("KtbFrm") : u("KsrFrm")) << item;
    }
}

} // namespace
