/*
 * Drives the export options dialog and the whole save-to-PDF flow through real widgets, found by
 * their object names. A modal window holds up its caller until it closes, so a test first
 * registers what to do with the next window and only then makes the call that opens it. The first
 * tests run the dialog alone through execute and check the range and flags that come back. The
 * later ones record three pages in a print control and follow SavePagesToPdf from the options
 * dialog through the file dialog to the closing message or the opened file.
 */
#include "printengine/gui/PDFOptUnt.h"
#include "printengine/gui/PdfExportCommand.h"

#include "foundation/FileError.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"

#include "PrintTestSupport.h"
#include "foundation/ModalDriver.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <cerrno>

#include <gtest/gtest.h>

// Stands in for the desktop's PDF viewer.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices finds this slot at run time by the name "open", so a renamed slot or
    // another parameter type would still compile but receive nothing.
    void open(const QUrl &url) { urls << url; }
};

namespace {

using printtest::u;

template <typename T> T *child(QWidget *dialog, const char *name)
{
    // A missing child is reported by name with EXPECT, since gtest's fatal ASSERT works only in
    // functions that return void.
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// What one run of the dialog gave back: saved is Execute's return value, the other three are the
// variables it was handed by reference.
struct Result
{
    bool saved = false;
    int first = 0;
    int last = 0;
    bool open = false;
};

// Runs Execute with the range first..last while action works the dialog.
Result execute(int first, int last, std::function<void(TPDFOpt *)> action)
{
    // Registered before Execute, which does not return until the dialog closes; the action
    // therefore has to end in a click or close that ends the dialog. The cast yields null if some
    // other window comes up.
    modal::onNext([action](QWidget *w) { action(qobject_cast<TPDFOpt *>(w)); });
    TPDFOpt dialog;
    Result r;
    r.first = first;
    r.last = last;
    r.saved = dialog.Execute(r.first, r.last, r.open);
    return r;
}

void click(TPDFOpt *d, const char *name)
{
    // QAbstractButton covers push buttons, radio buttons and check boxes alike. A click on a check
    // box toggles it, so COpen is clicked once to go from off to on.
    child<QAbstractButton>(d, name)->click();
}

TEST(PDFOpt, OpensOnAllPagesWithTheRangeDisabled)
{
    const Result r = execute(1, 5, [](TPDFOpt *d) {
        ASSERT_NE(d, nullptr);
        // The global PDFOpt points at the dialog while it lives; the check after the run sees it
        // null again, once execute has destroyed its local dialog.
        EXPECT_EQ(PDFOpt, d);
        EXPECT_EQ(d->windowTitle(), u("ตั้งค่าจำนวนหน้าพิมพ์"));
        EXPECT_EQ(d->size(), QSize(348, 125));
        EXPECT_EQ(child<QGroupBox>(d, "ROpt")->title(), u(" กำหนดจำนวนหน้า "));
        EXPECT_EQ(child<QRadioButton>(d, "ROptItem0")->text(), u("ทั้งหมดทุกหน้า"));
        EXPECT_EQ(child<QRadioButton>(d, "ROptItem1")->text(), u("ตามจำนวนที่ระบุ"));
        EXPECT_EQ(d->ROptIndex(), 0);
        EXPECT_EQ(child<QLineEdit>(d, "StPg")->text(), u("1"));
        EXPECT_EQ(child<QLineEdit>(d, "EdPg")->text(), u("5"));
        // The boxes already show 1 and 5 but cannot be edited until the second radio button is
        // chosen; their labels follow the same state.
        for (const char *name : {"StPg", "EdPg", "Label1", "Label2"})
            EXPECT_FALSE(child<QWidget>(d, name)->isEnabled()) << name;
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), u("จากหน้า"));
        EXPECT_EQ(child<QLabel>(d, "Label2")->text(), u("ถึงหน้า"));
        EXPECT_FALSE(child<QCheckBox>(d, "COpen")->isChecked());
        EXPECT_EQ(child<QCheckBox>(d, "COpen")->text(), u("เปิดดูเมื่อสร้างเสร็จ"));
        EXPECT_EQ(child<QPushButton>(d, "BitBtn1")->text(), u("บันทึก"));
        EXPECT_EQ(child<QPushButton>(d, "BitBtn2")->text(), u("ยกเลิก"));
        click(d, "BitBtn1");
    });
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 5);
    EXPECT_FALSE(r.open);
    EXPECT_EQ(PDFOpt, nullptr);
}

TEST(PDFOpt, TypedRangeComesBackAsTyped)
{
    const Result r = execute(1, 5, [](TPDFOpt *d) {
        click(d, "ROptItem1");
        for (const char *name : {"StPg", "EdPg", "Label1", "Label2"})
            EXPECT_TRUE(child<QWidget>(d, name)->isEnabled()) << name;
        child<QLineEdit>(d, "StPg")->setText(u("3"));
        // A Thai digit four: the box takes Thai numerals as well as Arabic ones, and 3 to ๔ comes
        // back as 3 and 4.
        child<QLineEdit>(d, "EdPg")->setText(u("๔"));
        click(d, "COpen");
        click(d, "BitBtn1");
    });
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.first, 3);
    EXPECT_EQ(r.last, 4);
    EXPECT_TRUE(r.open);
}

// A page box that holds no page of the document is told in page words on
// "บันทึก" and the dialog stays open on it: nothing is exported from page 0.
TEST(PDFOpt, APageThatIsNoPageIsToldAndTheDialogStays)
{
    // Each case spoils one box and leaves the other at its opening value. The limit of 5 in the
    // fourth message is the last page passed to execute.
    const struct
    {
        const char *box;
        const char *typed;
        const char *told;
    } cases[] = {
        {"EdPg", "x", "ข้อมูลในช่อง \"ถึงหน้า\" \"x\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"StPg", "1.5", "ข้อมูลในช่อง \"จากหน้า\" หน้า \"1.5\" ต้องเป็นจำนวนเต็ม ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"StPg", "0", "ข้อมูลในช่อง \"จากหน้า\" หน้า \"0\" ต้องไม่น้อยกว่า 1 ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"EdPg", "9", "ข้อมูลในช่อง \"ถึงหน้า\" หน้า \"9\" เกินกว่าที่รับได้ (ไม่เกิน 5) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"EdPg", "", "ข้อมูลในช่อง \"ถึงหน้า\" ยังไม่ได้ระบุหน้า ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QString told;
        bool stayed = false;
        const Result r = execute(1, 5, [&](TPDFOpt *d) {
            click(d, "ROptItem1");
            child<QLineEdit>(d, c.box)->setText(u(c.typed));
            // The message box opens inside the click on BitBtn1, so its answer has to be waiting
            // before that click.
            modal::answerBox(&told);
            click(d, "BitBtn1");
            // Read after the message was answered: still visible means the refused save did not
            // close the dialog.
            stayed = d->isVisible();
            // A valid page lets the second save through, which also ends Execute. With StPg
            // corrected the result is 2 to 5, with EdPg corrected 1 to 2, so the check below picks
            // the side that was typed.
            child<QLineEdit>(d, c.box)->setText(u("2"));
            click(d, "BitBtn1");
        });
        EXPECT_EQ(told, u(c.told));
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(r.saved);
        EXPECT_EQ(std::string(c.box) == "StPg" ? r.first : r.last, 2);
    }
}

TEST(PDFOpt, AllPagesWinsOverARangeTypedBefore)
{
    // The typed 2 and 3 stay in their boxes when the choice goes back to all pages, yet the result
    // is 1 to 5: the radio button decides, not the text.
    const Result r = execute(1, 5, [](TPDFOpt *d) {
        click(d, "ROptItem1");
        child<QLineEdit>(d, "StPg")->setText(u("2"));
        child<QLineEdit>(d, "EdPg")->setText(u("3"));
        click(d, "ROptItem0");
        EXPECT_FALSE(child<QWidget>(d, "StPg")->isEnabled());
        click(d, "BitBtn1");
    });
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 5);
}

TEST(PDFOpt, OnePageSnapsBackToAllPages)
{
    // With a range of 1 to 1 there is nothing to choose, so the click on the second radio button
    // ends with the first one selected and the boxes still disabled.
    const Result r = execute(1, 1, [](TPDFOpt *d) {
        click(d, "ROptItem1");
        EXPECT_EQ(d->ROptIndex(), 0);
        EXPECT_FALSE(child<QWidget>(d, "StPg")->isEnabled());
        click(d, "BitBtn1");
    });
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 1);
}

TEST(PDFOpt, CancelAndCloseBoxSaveNothing)
{
    EXPECT_FALSE(execute(1, 5, [](TPDFOpt *d) { click(d, "BitBtn2"); }).saved);
    EXPECT_FALSE(execute(1, 5, [](TPDFOpt *d) { d->close(); }).saved);
}

class SavePagesToPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        control.SetShowProgress(false);
        control.BeginDoc();
        for (int p = 1; p <= 3; ++p) {
            // BeginDoc already provides the first page, so a new one is started only before pages
            // 2 and 3; otherwise the count would not be 3.
            if (p > 1)
                control.NewPage();
            control.WriteAt(u("หน้า ") + QString::number(p), 1, 1);
        }
        control.ShowPreview();
    }

    // Answers the options dialog with save (opening when done as asked), then
    // the save dialog with path.
    void chooseAllPagesAndFile(const QString &path, bool openWhenDone)
    {
        modal::onNext([this, path, openWhenDone](QWidget *w) {
            auto *d = qobject_cast<TPDFOpt *>(w);
            ASSERT_NE(d, nullptr);
            if (openWhenDone)
                click(d, "COpen");
            // The answer for the file dialog is registered from inside the first one, before
            // BitBtn1 is clicked, so it is in place when the options dialog gives way to the file
            // dialog.
            modal::onNext([this, path](QWidget *w) {
                auto *sdd = qobject_cast<QFileDialog *>(w);
                ASSERT_NE(sdd, nullptr);
                EXPECT_EQ(sdd->objectName(), u("Sdd"));
                EXPECT_EQ(sdd->defaultSuffix(), u("pdf"));
                EXPECT_EQ(sdd->nameFilters(),
                          QStringList({u("PDF File(s). (*.pdf)"), u("All File(s). (*.*)")}));
                EXPECT_TRUE(sdd->testOption(QFileDialog::DontConfirmOverwrite));
                // Runs before the file is chosen, because a message that follows the choice is
                // modal too and needs its answer ready.
                if (afterFile)
                    afterFile();
                modal::chooseFile(sdd, path);
            });
            click(d, "BitBtn1");
        });
    }

    printtest::ServicesReset services;
    testsupport::TempFolder folder;
    TPrintControl control{std::make_shared<FakePrinterDevice>(
        FakePrinterDevice::fromInches(100, 8.27, 11.69, 0.2, 0.2, 0.2, 0.2))};
    // Optional step for tests that expect a message after the file dialog; left empty, it is
    // skipped.
    std::function<void()> afterFile;
};

TEST_F(SavePagesToPdfTest, WritesEveryPageAndSaysSo)
{
    const QString path = folder.file(u("pay.pdf"));
    chooseAllPagesAndFile(path, false);
    QString said;
    afterFile = [&said] { modal::answerBox(&said); };
    SavePagesToPdf(nullptr, control);
    EXPECT_EQ(said, u("บันทึกข้อมูลเสร็จแล้ว"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The page tree's count in the raw file. The control still holds its three pages afterwards,
    // so exporting does not use them up.
    EXPECT_TRUE(file.readAll().contains("/Count 3\n"));
    EXPECT_EQ(control.PageCount(), 3);
}

TEST_F(SavePagesToPdfTest, OpensTheFileInsteadOfSaying)
{
    OpenedUrls opened;
    // URL handlers belong to the whole application, so this one is removed again before opened
    // goes out of scope. No answer for a closing message is registered, as none is expected here.
    QDesktopServices::setUrlHandler(u("file"), &opened, "open");
    const QString path = folder.file(u("open me.pdf"));
    chooseAllPagesAndFile(path, true);
    SavePagesToPdf(nullptr, control);
    QDesktopServices::unsetUrlHandler(u("file"));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(SavePagesToPdfTest, WriteErrorIsShownAndNothingElse)
{
    // An ordinary file stands where the path needs a folder, so creating blocker/pay.pdf fails
    // with ENOTDIR whatever rights the user has.
    QFile blocker(folder.file(u("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString bad = folder.file(u("blocker/pay.pdf"));
    chooseAllPagesAndFile(bad, false);
    QStringList said;
    afterFile = [&said] { modal::answerBoxes(&said, 1); };
    SavePagesToPdf(nullptr, control);
    EXPECT_EQ(said, QStringList{u("KvPDF error: Unable to create output file: ") + bad + u("\n")
                                + FileSaveFailure(bad, ENOTDIR)});
}

TEST_F(SavePagesToPdfTest, NoPageIsSaidBeforeAnyQuestion)
{
    // A control without a device or pages. Only a message box is prepared for, not the options
    // dialog, as the refusal has to come first.
    TPrintControl empty{std::shared_ptr<PrinterDevice>{}};
    QString said;
    modal::answerBox(&said);
    SavePagesToPdf(nullptr, empty);
    EXPECT_EQ(said, u("KvPDF error: Document contains no page!"));
}

} // namespace

#include "PDFOptUnt_test.moc"
