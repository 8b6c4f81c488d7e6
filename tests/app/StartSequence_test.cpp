#include "app/StartSequence.h"

#include "banking/gui/KtoUnt.h"
#include "banking/gui/SljUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/DayUnt.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/P13Unt.h"
#include "registers/gui/PrnUnt.h"
#include "registers/gui/SigUnt.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"
#include "taxdocs/gui/VEmUnt.h"

#include "foundation/DatFrmTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(StartSequence, CreatesTheLongLivedWindowsAndFreesThemAtTheEnd)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    {
        ProgramWindows windows(folder.path());
        ASSERT_NE(MainFrm, nullptr);
        EXPECT_EQ(&windows.Main(), MainFrm);
        EXPECT_EQ(MainFrm->AppDir(), QDir(folder.path()).absolutePath() + QLatin1Char('/'));
        ASSERT_NE(DatFrm, nullptr);
        EXPECT_EQ(DatFrm->AppDir(), MainFrm->AppDir());
        EXPECT_TRUE(DatFrm->SalTbl.isOpen());
        // The pay calculation is on the person list from the start.
        EXPECT_NE(DatFrm->SalTbl.findField(QStringLiteral("P_TOTAL3")), nullptr);
        const QList<QWidget *> windowsOfTheRun{DayFrm, PrnFrm, SljFrm, SigFrm, P202Frm, P203Frm,
                                               P216Frm, KtoFrm, P13Frm, VEmFrm};
        const QStringList names{QStringLiteral("DayFrm"),  QStringLiteral("PrnFrm"),  QStringLiteral("SljFrm"),
                                QStringLiteral("SigFrm"),  QStringLiteral("P202Frm"), QStringLiteral("P203Frm"),
                                QStringLiteral("P216Frm"), QStringLiteral("KtoFrm"),  QStringLiteral("P13Frm"),
                                QStringLiteral("VEmFrm")};
        for (int i = 0; i < windowsOfTheRun.size(); ++i) {
            ASSERT_NE(windowsOfTheRun[i], nullptr) << names[i].toStdString();
            EXPECT_EQ(windowsOfTheRun[i]->objectName(), names[i]);
            EXPECT_FALSE(windowsOfTheRun[i]->isVisible());
        }
        // The main window has not been activated: nothing asked yet.
        EXPECT_TRUE(MainFrm->FirstActivation());
        EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Backup/KORVANE.FDB"))).isFile());
    }
    EXPECT_EQ(MainFrm, nullptr);
    EXPECT_EQ(DatFrm, nullptr);
    EXPECT_EQ(PrnFrm, nullptr);
    EXPECT_EQ(VEmFrm, nullptr);
    EXPECT_EQ(DayFrm, nullptr);
}

} // namespace
