// The program provides its tax documents at start: the print window's item 6
// shows, and code 217 waits for the withholding-data window.

#include "app/StartSequence.h"
#include "registers/gui/PrnUnt.h"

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
}

} // namespace
