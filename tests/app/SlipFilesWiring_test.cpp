// The program wires its slip files at start: the print window's web slip,
// Excel slip and web tax targets run through the window's own dialogs, and
// the web slip file keeps the month's pay history through the main window.

#include "app/StartSequence.h"
#include "foundation/DatUnt.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/ProUnt.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/WebFiles.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// Answers every window of an export as it comes up: OK to the prompts and
// choosers as they propose, the given file or folder to the file dialogs, Yes
// or OK to the boxes; notes what it saw.
class ExportUser
{
public:
    // Polls every 2 ms because an export runs its dialogs modally and the test's own code is held
    // up until the last one closes. Construct it before triggering the export; the timer is a
    // member, so the answering ends with the object.
    ExportUser()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    // The path given to a file dialog that is not choosing a directory; folder below serves the
    // directory choosers. Set the one the export needs before triggering it.
    QString saveAs;
    QString folder;
    QStringList seen;

private:
    void click(QWidget *w, const char *button) { w->findChild<QAbstractButton *>(QLatin1String(button))->click(); }

    // Handles at most one window per tick, the active modal one, and tells its kind by object name
    // or by class. The order of seen is therefore the order in which the windows came up.
    void answer()
    {
        QWidget *w = QApplication::activeModalWidget();
        // The progress window comes and goes by itself.
        if (!w || !w->isVisible() || w == m_last || qobject_cast<TProFrm *>(w))
            return;
        // Remembered before the click, so a window still closing at the next tick is not answered
        // twice. The QPointer clears itself when the window is destroyed, so a later window at the
        // same address still counts as new.
        m_last = w;
        if (w->objectName() == QLatin1String("DayFrm")) {
            seen << u("day");
            click(w, "BitBtn1");
        } else if (w->objectName() == QLatin1String("SelFrm")) {
            // The title is noted because several questions share this one window and only the
            // title tells them apart.
            seen << w->findChild<QGroupBox *>(u("RadioGroup1"))->title();
            click(w, "BitBtn1");
        } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
            seen << input->windowTitle();
            input->accept();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            // Notes the dialog's object name, a space and the proposed file name without its
            // folder: "/tmp/a.upd" gives "a.upd". With nothing proposed, the part after the space
            // is empty.
            seen << dialog->objectName() + u(" ") + dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1);
            // A whole path typed into the name box, as the dialog reads it
            // whatever folder it shows at the moment.
            modal::chooseFile(dialog, dialog->fileMode() == QFileDialog::Directory ? folder : saveAs);
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen << box->text();
            QAbstractButton *b = box->button(QMessageBox::Yes);
            (b ? b : box->button(QMessageBox::Ok))->click();
        } else {
            // A window of no known kind is forgotten again, so the next tick looks at it afresh.
            m_last = nullptr;
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
};

class SlipFilesWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        schematest::copyProgramFiles(folder.path());
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(u("KORVANE.FDB"))));
        // Creates the windows and DatFrm, so it comes after the files are in place and before the
        // first use of the connection.
        windows = std::make_unique<ProgramWindows>(folder.path());
        db::Connection &conn = DatFrm->ZConnect;
        conn.execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'กลุ่มโรงเรียนหนองบัว')"));
        conn.execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')"));
        // Three persons under the same district, school and LCODE; the third has FSTATUS 1 and the
        // other two 0. The history count of two and the single Excel file below both depend on
        // this.
        for (int i = 1; i <= 3; ++i)
            conn.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PID, SALARY1, A101, "
                           "FSTATUS) values ('01', '01', '01', ?, 'นาย', ?, ?, 20000, 20000, ?)"),
                         {Currency::baht(i), u("คน%1 ดีมาก").arg(i), u("310010012345%1").arg(i),
                          std::int64_t(i == 3 ? 1 : 0)});
        // Only year and month are kept; the tests build the expected file names and the history
        // query from them, so they follow the current date.
        std::uint16_t day = 0;
        DecodeThaiDate(CurrentDate(), year, month, day);
    }

    // Runs even when SetUp gave up at its ASSERT, hence the test of PrnFrm for null. The print
    // window is closed while the program's windows still exist, and these go before the folder and
    // the print services they were started with.
    void TearDown() override
    {
        if (PrnFrm && PrnFrm->isVisible())
            PrnFrm->close();
        windows.reset();
    }

    QAction *action(const char *name) { return PrnFrm->findChild<QAction *>(u(name)); }
    QRadioButton *radio(const char *name) { return PrnFrm->findChild<QRadioButton *>(u(name)); }

    testsupport::TempFolder folder;
    reporttest::RecordingPrintServices services;
    // Declared after folder and services, so it would be destroyed before them even without the
    // reset in TearDown.
    std::unique_ptr<ProgramWindows> windows;
    std::uint16_t year = 0, month = 0;
};

TEST_F(SlipFilesWiring, TheTargetsAndTheLoginListAreOnAtStart)
{
    EXPECT_TRUE(action("MenuItem3")->isEnabled());
    EXPECT_TRUE(action("MenuItem4")->isEnabled());
    EXPECT_TRUE(radio("RadioButton9")->isEnabled());
    EXPECT_TRUE(radio("RadioButton10")->isEnabled());
    EXPECT_TRUE(PrnFrm->Codes().available(232));
    EXPECT_TRUE(MainFrm->findChild<QAction *>(u("MenuItem143"))->isEnabled());
    // PAYMORA_SAMPLE_OUT keeps a picture of the window for a look.
    if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty()) {
        PrnFrm->show();
        radio("RadioButton9")->setChecked(true);
        PrnFrm->grab().save(QDir(keep).filePath(u("print_window.png")));
    }
}

TEST_F(SlipFilesWiring, WebSlipFileThroughThePrintWindowKeepsTheMonthsHistory)
{
    PrnFrm->show();
    PrnFrm->BuildReportFilter();
    ExportUser user;
    user.saveAs = folder.file(u("slips.upd"));
    action("MenuItem3")->trigger();
    // Compares the whole list, so a window that is missing, added or out of order fails the test.
    // The fifth entry also checks the file name the dialog proposes, although the file is saved as
    // slips.upd.
    EXPECT_EQ(user.seen, (QStringList{u("day"), u("กำหนดวันที่โอน"), u("เงื่อนไขข้อมูลปรับลดรายจ่าย"),
                                      u("กรณีมีผู้สำรองภาษี"), u("SDD ") + WebSlipFileName(month, year),
                                      u("เงื่อนไขเพิ่มเติม"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    // A file that cannot be opened gives empty bytes, and the count below then fails with 0
    // instead of 4.
    const QByteArray bytes = [&] {
        QFile f(user.saveAs);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(bytes.count("\r\n"), 4) << "the header and the three persons";
    // The month is matched as two digits, so January is looked up as "01".
    const auto rows = std::get<std::int64_t>(
        DatFrm->ZConnect.scalar(u("select count(*) from TB_PAYMONTH where AMONTH = ? and AYEAR = ?"),
                                {u("%1").arg(month, 2, 10, QLatin1Char('0')), QString::number(year)}));
    EXPECT_EQ(rows, 2) << "the two paid persons";
}

TEST_F(SlipFilesWiring, WebTaxFileFromTheSendButton)
{
    PrnFrm->show();
    radio("RadioButton10")->setChecked(true);
    ExportUser user;
    user.saveAs = folder.file(u("tax.tax"));
    PrnFrm->findChild<QPushButton *>(u("BitBtn2"))->click();
    // An ASSERT, since the lines below index into the list up to entry 4.
    ASSERT_EQ(user.seen.size(), 6) << user.seen.join(u(" / ")).toStdString();
    EXPECT_EQ(user.seen[0], u("ยืนยันจะส่งข้อมูลใช่หรือไม่ ?"));
    EXPECT_EQ(user.seen[1], u("กำหนดปีภาษี"));
    // Takes only the word before the first space, the dialog's object name, and leaves the
    // proposed file name unchecked.
    EXPECT_EQ(user.seen[4].section(QLatin1Char(' '), 0, 0), u("SDD"));
    EXPECT_TRUE(QFile::exists(user.saveAs));
}

TEST_F(SlipFilesWiring, ExcelSlipsIntoTheChosenFolder)
{
    PrnFrm->show();
    PrnFrm->BuildReportFilter();
    ExportUser user;
    user.folder = folder.file(u("excel"));
    // The folder is made first, because a directory chooser accepts only one that exists.
    ASSERT_TRUE(QDir().mkpath(user.folder));
    action("MenuItem4")->trigger();
    // Two digits of the year, then two of the month: year 2568 and month 1 give "D6801", and the
    // one file expected is "D68010101.xls".
    const QString prefix = u("D%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(QDir(user.folder).entryList(QDir::Files), QStringList{prefix + u("0101.xls")});
    ASSERT_FALSE(user.seen.isEmpty());
    // The question marks are literal: the closing message shows a pattern where the real file has
    // "0101".
    EXPECT_EQ(user.seen.last(), u("บันทึกข้อมูลใน \"") + user.folder + u("/") + prefix + u("????\" เสร็จแล้ว"));
}

} // namespace
