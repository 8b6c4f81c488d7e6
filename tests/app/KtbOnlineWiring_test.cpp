// The bank reports and the KTB Online list plugged into the print window at
// start: codes 3, 211 and 218 provided, "เตรียมไฟล์ KTB" opening the list
// emptied, and the list's and the Krung Thai window's print buttons printing.

#include "app/StartSequence.h"
#include "banking/KtoRowsModel.h"
#include "banking/gui/KtbUnt.h"
#include "banking/gui/KtoUnt.h"
#include "foundation/DatUnt.h"
#include "registers/ReportScope.h"
#include "registers/gui/PrnUnt.h"

#include "banking/KtoTestSupport.h"
#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// Goes first through the list that the print window opens, then through a bank window made by the
// test itself; both print into the same recorder, so the pages are counted on from one part to the
// next.
TEST(KtbOnlineWiring, ThePrintWindowOpensTheListAndItsReportsArePrinted)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    // Declared before the windows so that it outlives them: locals are destroyed in reverse order.
    reporttest::RecordingPrintServices services;
    ProgramWindows windows(folder.path());
    for (const int code : {3, 211, 218})
        EXPECT_TRUE(PrnFrm->Codes().available(code)) << code;
    EXPECT_FALSE(PrnFrm->findChild<QRadioButton *>(u("PItem3"))->isHidden());

    auto *prepare = PrnFrm->findChild<QPushButton *>(u("SpeedButton1"));
    ASSERT_NE(prepare, nullptr);
    EXPECT_TRUE(prepare->isEnabled());
    // The list is filled beforehand, so the count of 0 read when it opens shows that opening
    // emptied it.
    KtoFrm->Rows().setRows(ktotest::goldenRows());
    // Starts at -1, so a handler that never ran cannot pass for an emptied list.
    int rowsShown = -1;
    bool printable = false;
    modal::onNext([&](QWidget *w) {
        EXPECT_EQ(w, KtoFrm);
        rowsShown = KtoFrm->Rows().rowCount();
        // The list's print button prints report 218 through the print window.
        KtoFrm->Rows().setRows(ktotest::goldenRows());
        // The rows were set straight into the model, so the totals are brought up to date before
        // the print button's state is read.
        KtoFrm->UpdateTransferTotals();
        printable = KtoFrm->findChild<QPushButton *>(u("SpeedButton2"))->isEnabled();
        // Answers the confirmation that the next click raises, so it must be set up first.
        modal::answerBox(nullptr, QMessageBox::Yes);
        KtoFrm->findChild<QPushButton *>(u("SpeedButton2"))->click();
        w->close();
    });
    prepare->click();
    EXPECT_EQ(rowsShown, 0) << "the print window opens the list emptied";
    EXPECT_TRUE(printable);
    ASSERT_EQ(services.shown.size(), 1u);
    EXPECT_TRUE(reporttest::textsOn(services.shown[0].recorded[0], u("     นายสมชาย ใจดี")) == 1);

    // The Krung Thai Bank window's "พิมพ์" prints the control sheet once calculated.
    DatFrm->ZConnect.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, SALARY1, BID) "
                               "values ('01', '01', '01', 1, 'นาย', 'สมชาย ใจดี', '4..ลูกจ้างชั่วคราว', 1000, "
                               "'1112333334')"));
    // The person went in through the connection and not through SalTbl, so the default scope is
    // applied to the dataset before the bank window opens.
    ApplyReportFilter(DatFrm->SalTbl, ReportScope{});
    TKtbFrm bank(PrnFrm);
    bank.show();
    bank.findChild<QPushButton *>(u("BitBtn1"))->click();
    auto *printSheet = bank.findChild<QPushButton *>(u("BitBtn4"));
    ASSERT_TRUE(printSheet->isEnabled());
    QStringList asked;
    // One click raises two questions, the bank window's own and then the print window's general
    // one.
    modal::answerBoxes(&asked, 2);
    printSheet->click();
    EXPECT_EQ(asked, QStringList({u("ยืนยันจะพิมพ์ใบสรุปงบหน้ารายงานการโอนเงินใช่หรือไม่ ?"),
                                  u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?")}));
    // The first page recorded is the list's from above, so the control sheet is the second.
    ASSERT_EQ(services.shown.size(), 2u);
    EXPECT_EQ(reporttest::textsOn(services.shown[1].recorded[0], u("* * * CONTROL REPORT FOR TRANSFER * * *")), 1);
}

} // namespace
