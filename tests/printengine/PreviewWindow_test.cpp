/*
 * Drives the preview window as a user would, through its buttons, keys, menu actions and print
 * dialogs, and checks the page shown, the picture's place and what reaches the printer. The
 * fixture records a short document on a fake A4 printer and shows it in a window that is not
 * modal, so a test can go on working with it. Controls are found by object name, which makes those
 * names part of what is tested. Where a command opens a modal dialog, its answer is queued first,
 * since the command returns only after the dialog has closed. The print services are shared by the
 * whole program, so tests that replace them also hold a reset object.
 */
#include "printengine/gui/PDFOptUnt.h"
#include "printengine/gui/PreviewWindow.h"
#include "printengine/gui/QtPrinterDevice.h"
#include "printengine/gui/ThumbControl.h"

#include "PdfTestSupport.h"
#include "PrintTestSupport.h"
#include "foundation/ModalDriver.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using printtest::u;

// Progress of a print job that lets a test act between pages.
class SteppedProgress : public PrintProgress
{
public:
    explicit SteppedProgress(std::function<void()> onStep) : m_onStep(std::move(onStep)) {}
    void setTitle(const QString &) override {}
    void setMax(int) override {}
    void setOnCancel(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    // Whatever the callback throws passes through here into the print loop, which is how a test
    // makes a job fail between pages.
    void stepIt() override { m_onStep(); }

private:
    std::function<void()> m_onStep;
};

// The order of the members matters. The preview holds a plain pointer to the control, so it is
// declared after it and destroyed before it; the reset object comes first and is destroyed last.
class PreviewTest : public ::testing::Test
{
protected:
    printtest::ServicesReset reset;
    // A4 portrait at 600 dpi with quarter-inch unprintable margins.
    std::shared_ptr<FakePrinterDevice> device = std::make_shared<FakePrinterDevice>(
        600, 600, QSize(4960, 7016), QMargins(150, 150, 150, 150));
    TPrintControl control{device};
    std::unique_ptr<TPreview> preview;

    // A finished document of count pages, shown in a preview window (not modal).
    void open(int count)
    {
        control.BeginDoc();
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                control.NewPage();
            control.WriteLeft(QStringLiteral("page %1").arg(i));
        }
        control.ShowPreview(); // no preview service: only ends the document
        // The pages must outlast the end of the document, since the preview reads them from the
        // control. ASSERT_EQ can only stand in a function returning void, so open gives nothing
        // back.
        ASSERT_EQ(control.PageCount(), count);
        preview = std::make_unique<TPreview>();
        preview->SetPrintControl(&control);
        preview->FullBtnClick();
        preview->show();
        preview->activateWindow();
        QApplication::processEvents();
        // Called by hand after the events are handled, so the activation work is done even where
        // the window system sends no activation.
        preview->FormActivate();
        paint();
    }

    // Grabbing a widget renders it at once, so the paint code runs here without waiting for a
    // paint event. The picture itself is dropped.
    void paint() { child<QWidget>("PreviewImg")->grab(); }

    template <typename T> T *child(const char *name)
    {
        // Both the name and the type must match. A renamed control, or one of another class, is
        // reported with the name that was looked for.
        T *found = preview->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString pageNum() { return child<QLineEdit>("PageNum")->text(); }

    void typePage(const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>("PageNum");
        edit->setFocus();
        edit->setText(text);
        // Return is what commits the text; setText alone does not go to the page. The key is
        // handled before this returns, so the caller can check the result right away.
        key(edit, Qt::Key_Return);
    }

    static void key(QWidget *target, int code, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, code, Qt::NoModifier);
        // sendEvent delivers directly and does not take ownership, so the event can live on the
        // stack. Unlike a real keystroke it goes to the given widget whether or not that has the
        // focus.
        QApplication::sendEvent(target, &event);
    }

    std::vector<bool> navigation()
    {
        // The order is first, previous, next, last; the expected vectors in the tests rely on it.
        std::vector<bool> enabled;
        for (const char *name : {"FirstBtn", "PrevBtn", "NextBtn", "LastBtn"})
            enabled.push_back(child<QToolButton>(name)->isEnabled());
        return enabled;
    }
};

TEST_F(PreviewTest, WindowHasItsCaptionAndControls)
{
    open(3);
    EXPECT_EQ(preview->windowTitle(), u("ภาพตัวอย่างก่อนพิมพ์ . . ."));
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(child<QLabel>("PageCount")->text(), u("of 3 page(s)."));
    EXPECT_EQ(child<QToolButton>("PrintBtn")->text(), u("พิมพ์"));
    EXPECT_EQ(child<QToolButton>("CloseBtn")->text(), u("ยกเลิก"));
    EXPECT_EQ(child<QToolButton>("FullBtn")->toolTip(), u("Show Full Page"));
    EXPECT_EQ(child<QToolButton>("WidthBtn")->toolTip(), u("Show page width"));
    EXPECT_EQ(child<QToolButton>("GridBtn")->toolTip(), u("Show grid"));
    EXPECT_EQ(child<QAction>("MenuItem1")->text(), u("Print to printer"));
    EXPECT_EQ(child<QAction>("MenuItem2")->text(), u("Save to PDF file"));
    EXPECT_EQ(child<QWidget>("Panel1")->height(), 34);
    EXPECT_EQ(child<QWidget>("Thumb")->width(), 230);

    // The close and print buttons keep to the right edge.
    const int panel = child<QWidget>("Panel1")->width();
    EXPECT_EQ(child<QToolButton>("CloseBtn")->x(), panel - 80 - 6);
    // Each button is 80 wide, with 6 pixels at the right edge and 4 between the two, so this one
    // starts 170 pixels before the panel's end.
    EXPECT_EQ(child<QToolButton>("PrintBtn")->x(), panel - 80 - 6 - 4 - 80);

    // The strip's pictures keep the page's proportions: 6716 * 160 / 4660.
    auto *thumb = child<TThumbControl>("Thumb");
    // The exact value is 230.59; it is cut to 230, not rounded to 231.
    EXPECT_EQ(thumb->ThumbHeight(), 230);
    EXPECT_EQ(thumb->Loader().Count(), 3);
}

TEST_F(PreviewTest, OnePageDisablesAllNavigation)
{
    open(1);
    EXPECT_EQ(navigation(), std::vector<bool>(4, false));
    EXPECT_EQ(pageNum(), u("1"));
    EXPECT_EQ(child<QLabel>("PageCount")->text(), u("of 1 page(s)."));
}

TEST_F(PreviewTest, NavigationButtonsMoveThroughThePages)
{
    open(5);
    EXPECT_EQ(navigation(), (std::vector<bool>{false, false, true, true}));
    struct Step
    {
        const char *button;
        int page;
    };
    // Each step starts from the page the one before it left: 1, 2, 3, 5, 4 and back to 1.
    const Step steps[] = {{"NextBtn", 2}, {"NextBtn", 3}, {"LastBtn", 5}, {"PrevBtn", 4}, {"FirstBtn", 1}};
    for (const Step &s : steps) {
        child<QToolButton>(s.button)->click();
        EXPECT_EQ(preview->CurrentPage(), s.page) << s.button;
        EXPECT_EQ(pageNum(), QString::number(s.page));
        // The strip counts from 0 and the pages from 1, so page 5 is index 4.
        EXPECT_EQ(child<TThumbControl>("Thumb")->Loader().ActiveIndex(), s.page - 1);
    }
    child<QToolButton>("LastBtn")->click();
    EXPECT_EQ(navigation(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(PreviewTest, TypedPageIsKeptInsideTheDocument)
{
    open(5);
    struct Case
    {
        const char *typed;
        int shown;
    };
    // The cases share one window, so each starts from the page shown by the one before. The empty
    // text follows page 3 and must give page 1, which shows that it does not simply leave the page
    // alone. Spaces around a number are ignored and a Thai digit counts as a digit. The last text
    // is split into two literals because a hex escape would otherwise take in the 5 as one more
    // digit.
    const Case cases[] = {{"0", 1}, {"99", 5}, {"3", 3}, {"", 1}, {" 4 ", 4}, {"-2", 1}, {"๒", 2},
                          {"\xE2\x80\x8B" "5", 5}};
    for (const Case &c : cases) {
        typePage(QString::fromUtf8(c.typed));
        EXPECT_EQ(preview->CurrentPage(), c.shown) << c.typed;
        EXPECT_EQ(pageNum(), QString::number(c.shown)) << c.typed;
        EXPECT_EQ(child<TThumbControl>("Thumb")->Loader().ActiveIndex(), c.shown - 1);
    }
}

// Text that is no whole number is told in page words, the page shown stays
// and the box keeps what was typed: never page 0 taken as page 1.
TEST_F(PreviewTest, ATypedPageThatIsNoNumberIsTold)
{
    open(5);
    // Starting from page 3 tells a page that stayed apart from one that fell back to page 1.
    typePage(u("3"));
    // There are two different messages: 2.5 is a number but not a whole one, while the other two
    // are no numbers at all. The leading 4 of the last case must not be taken as page 4.
    const struct
    {
        const char *typed;
        const char *told;
    } cases[] = {
        {"abc", "ข้อมูลในช่อง \"หน้า\" \"abc\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่สามารถแสดงหน้าได้ กรุณาแก้ไขแล้วแสดงหน้าอีกครั้ง"},
        {"2.5", "ข้อมูลในช่อง \"หน้า\" หน้า \"2.5\" ต้องเป็นจำนวนเต็ม ไม่สามารถแสดงหน้าได้ กรุณาแก้ไขแล้วแสดงหน้าอีกครั้ง"},
        {"4 หน้า", "ข้อมูลในช่อง \"หน้า\" \"4 หน้า\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่สามารถแสดงหน้าได้ กรุณาแก้ไขแล้วแสดงหน้าอีกครั้ง"},
    };
    for (const auto &c : cases) {
        // The preview active again after the last box, as the officer finds it.
        preview->activateWindow();
        QApplication::processEvents();
        QString told;
        // Queued before the page is typed, because the message box is modal and typePage returns
        // only once it has been answered.
        modal::answerBox(&told);
        typePage(QString::fromUtf8(c.typed));
        EXPECT_EQ(told, QString::fromUtf8(c.told));
        EXPECT_EQ(preview->CurrentPage(), 3) << c.typed;
        EXPECT_EQ(pageNum(), QString::fromUtf8(c.typed));
    }
}

TEST_F(PreviewTest, PageKeysFollowTheButtons)
{
    open(3);
    QWidget *edit = child<QLineEdit>("PageNum");
    edit->setFocus();
    // On page 1 the previous button is disabled, so this key must change nothing.
    key(edit, Qt::Key_PageUp);
    EXPECT_EQ(preview->CurrentPage(), 1);
    key(edit, Qt::Key_PageDown);
    key(edit, Qt::Key_PageDown);
    EXPECT_EQ(preview->CurrentPage(), 3);
    key(edit, Qt::Key_PageDown); // NextBtn is disabled on the last page
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_EQ(pageNum(), u("3"));
    key(edit, Qt::Key_PageUp);
    EXPECT_EQ(preview->CurrentPage(), 2);

    // From the strip as well: the window sees its keys first.
    auto *thumb = child<TThumbControl>("Thumb");
    thumb->setFocus();
    key(thumb, Qt::Key_PageDown);
    EXPECT_EQ(preview->CurrentPage(), 3);
}

TEST_F(PreviewTest, ArrowKeysInTheStripStayWithinTheDocument)
{
    open(3);
    auto *thumb = child<TThumbControl>("Thumb");
    thumb->setFocus();
    // Sends both halves of a keystroke, so the test does not depend on whether the strip acts on
    // the press or on the release.
    const auto arrow = [&](int code) {
        key(thumb, code);
        key(thumb, code, QEvent::KeyRelease);
    };
    arrow(Qt::Key_Down);
    EXPECT_EQ(preview->CurrentPage(), 2);
    arrow(Qt::Key_Down);
    // Two more presses from page 2: the first reaches page 3, the second has nowhere to go and
    // must leave page and strip in step.
    arrow(Qt::Key_Down);
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_EQ(thumb->Loader().ActiveIndex(), 2);
    arrow(Qt::Key_Up);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(thumb->Loader().ActiveIndex(), 1);
}

TEST_F(PreviewTest, ChoosingAThumbnailShowsItsPage)
{
    open(3);
    auto *thumb = child<TThumbControl>("Thumb");
    // The active item is set first because the signal, sent by hand on the next line, passes that
    // item on. Index 2 stands for page 3.
    thumb->Loader().SetActiveIndex(2);
    emit thumb->OnSelectItem(thumb, thumb->Loader().ActiveItem());
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_EQ(pageNum(), u("3"));
}

TEST_F(PreviewTest, FullPageAndPageWidthViews)
{
    open(2);
    auto *box = child<QScrollArea>("PreviewBox");
    child<QToolButton>("FullBtn")->click();
    // 15 pixels stay free above and below the paper. The width follows by whole-number division
    // after multiplying: a height of 670 gives 670 * 4960 / 7016 = 473, and half of that, 236, is
    // taken from the middle of the space beside the strip.
    const int height = box->height() - 30;
    EXPECT_EQ(preview->PreviewImgRect(),
              QRect((preview->width() - 230) / 2 - height * 4960 / 7016 / 2, 15, height * 4960 / 7016, height));

    child<QToolButton>("WidthBtn")->click();
    const int width = preview->width() - 230;
    // The top is counted from the window, so the 34 pixels of the panel come before the 15 of free
    // space.
    EXPECT_EQ(preview->PreviewImgRect(), QRect(15, 34 + 15, width, width * 7016 / 4960));

    // Full page is worked out anew from the box, so the page width view before it leaves no trace
    // in the height.
    child<QToolButton>("FullBtn")->click();
    EXPECT_EQ(preview->PreviewImgRect().height(), height);
}

TEST_F(PreviewTest, ClicksZoomByAStepOfTheCurrentSize)
{
    open(1);
    QRect rect = preview->PreviewImgRect();
    for (int i = 0; i < 3; ++i) {
        // Worked out again in every round, since the step grows with the picture. In a window 1366
        // wide, a picture 473 wide would get left edges of 138, 41 and -73, which is how the third
        // click can push it out of view on the left.
        const int step = int(rect.width() * 0.35) / 2;
        // Near the page's bottom-right corner, which then moves to the middle of the window.
        const QPoint click(rect.width() - 10, rect.height() - 10);
        preview->PreviewImgMouseDown(Qt::LeftButton, click);
        EXPECT_EQ(preview->PreviewImgRect().width(), rect.width() + step) << i;
        EXPECT_EQ(preview->PreviewImgRect().left(), preview->width() / 2 - click.x() - step) << i;
        rect = preview->PreviewImgRect();
    }
    // The enlarged page now starts left of the view; its left part can still be scrolled to.
    ASSERT_LT(rect.left(), 0);
    auto *box = child<QScrollArea>("PreviewBox");
    // The rectangle reported follows the scroll bars, so at scroll value 0 the picture's edge must
    // be at 0. If the part left of the view could not be reached, this would stay negative.
    box->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(preview->PreviewImgRect().left(), 0);
    box->verticalScrollBar()->setValue(0);
    EXPECT_EQ(preview->PreviewImgRect().top(), 0);
    rect = preview->PreviewImgRect();

    preview->PreviewImgMouseDown(Qt::RightButton, QPoint(10, 10));
    EXPECT_EQ(preview->PreviewImgRect().width(), rect.width() - int(rect.width() * 0.35) / 2);
    // The expected width is still the one after the right click, so the middle button must neither
    // enlarge nor reduce.
    preview->PreviewImgMouseDown(Qt::MiddleButton, QPoint(10, 10));
    EXPECT_EQ(preview->PreviewImgRect().width(), rect.width() - int(rect.width() * 0.35) / 2);
}

TEST_F(PreviewTest, GridButtonTogglesTheGrid)
{
    open(1);
    EXPECT_FALSE(preview->Grid());
    // Taken while the grid is off, to compare with the same widget after the button: the flag
    // alone would not show that anything is drawn differently.
    const QImage plain = child<QWidget>("PreviewImg")->grab().toImage();
    child<QToolButton>("GridBtn")->click();
    EXPECT_TRUE(preview->Grid());
    const QImage grid = child<QWidget>("PreviewImg")->grab().toImage();
    EXPECT_NE(plain, grid);
    child<QToolButton>("GridBtn")->click();
    EXPECT_FALSE(preview->Grid());
}

TEST_F(PreviewTest, PrintDialogPrintsAllPagesOrTheRangeChosen)
{
    open(5);
    // All pages, as the dialog opens.
    modal::onNext([](QWidget *w) {
        auto *dialog = qobject_cast<QPrintDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u("Print Option . . ."));
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 5);
        EXPECT_EQ(dialog->fromPage(), 1);
        EXPECT_EQ(dialog->toPage(), 5);
        dialog->accept();
    });
    // Runs the dialog and the whole job before it returns, so the sheets can be counted on the
    // next line.
    child<QAction>("MenuItem1")->trigger();
    EXPECT_EQ(device->sheets().size(), 5u);
    EXPECT_TRUE(preview->isVisible());

    // Pages 2 to 3.
    device->clearSheets();
    modal::onNext([](QWidget *w) {
        w->findChild<QRadioButton *>(QStringLiteral("printRange"))->setChecked(true);
        w->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(2);
        w->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(3);
        static_cast<QDialog *>(w)->accept();
    });
    child<QAction>("MenuItem1")->trigger();
    // Both ends of the range are printed, so 2 to 3 makes two sheets.
    EXPECT_EQ(device->sheets().size(), 2u);

    // Cancelled: nothing printed.
    device->clearSheets();
    modal::onNext([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    child<QAction>("MenuItem1")->trigger();
    EXPECT_TRUE(device->sheets().empty());
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewTest, CommandsAreDisabledWhilePrinting)
{
    open(3);
    int steps = 0;
    // The progress object is the way into a running job: its callback is called once for each
    // page, while the print command is still on the stack. Capturing by reference works because
    // the job ends before this test's variables do.
    printServices().makeProgress = [&] {
        return std::make_unique<SteppedProgress>([&] {
            ++steps;
            EXPECT_TRUE(preview->Busy());
            EXPECT_FALSE(child<QToolButton>("PrintBtn")->isEnabled());
            EXPECT_FALSE(child<QToolButton>("CloseBtn")->isEnabled());
            EXPECT_FALSE(child<QAction>("MenuItem1")->isEnabled());
            // A close asked for meanwhile is refused.
            EXPECT_FALSE(preview->close());
            // Close and reject are two separate ways out of a dialog, and both must be refused
            // during the job.
            preview->reject();
            EXPECT_TRUE(preview->isVisible());
            // A second print does not start.
            child<QAction>("MenuItem1")->trigger();
        });
    };
    modal::onNext([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    child<QAction>("MenuItem1")->trigger();
    // One step for each of the three pages. Together with the single job below, this shows that
    // the trigger inside the callback started nothing, since a second job would have added steps
    // of its own.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(device->sheets().size(), 3u);
    EXPECT_EQ(device->jobsStarted(), 1);
    EXPECT_FALSE(preview->Busy());
    EXPECT_TRUE(child<QToolButton>("CloseBtn")->isEnabled());
    EXPECT_TRUE(child<QAction>("MenuItem1")->isEnabled());
    EXPECT_TRUE(preview->close());
}

TEST_F(PreviewTest, CommandsComeBackAfterAPrintError)
{
    open(2);
    printServices().makeProgress = [] {
        // Thrown at the first step, so the job breaks off in the middle and the busy state has to
        // be undone while the exception passes.
        return std::make_unique<SteppedProgress>([] { throw EPrintError(QStringLiteral("jammed")); });
    };
    modal::onNext([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    // The handler is called directly, not through the action, because Qt does not support
    // exceptions that travel through its signal and slot delivery.
    EXPECT_THROW(preview->MenuItem1Click(), EPrintError);
    EXPECT_FALSE(preview->Busy());
    EXPECT_TRUE(child<QToolButton>("PrintBtn")->isEnabled());
}

// Accepts the print dialog with pages from..to, after setting up whatever
// comes next.
void acceptPrintDialog(int from, int to, std::function<void()> next = {})
{
    // The values are captured by copy because the handler runs later, when this function has
    // already returned.
    modal::onNext([from, to, next](QWidget *w) {
        ASSERT_NE(qobject_cast<QPrintDialog *>(w), nullptr);
        w->findChild<QRadioButton *>(QStringLiteral("printRange"))->setChecked(true);
        w->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(from);
        w->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(to);
        // Has to come before accept: accepting starts the job, and a box shown by the job needs
        // its answer already waiting.
        if (next)
            next();
        static_cast<QDialog *>(w)->accept();
    });
}

int pdfPageCount(const QString &path)
{
    // If the tool gives no listing or the field is absent, the text is empty and the count becomes
    // 0, so the comparison in the test fails.
    return pdftest::infoField(pdftest::runTool(u("pdfinfo"), {path}).out, u("Pages")).toInt();
}

TEST_F(PreviewTest, NoPrinterIsSaidInsteadOfTheDialogAndPdfStillSaves)
{
    InstallQtPrintServices();
    device->setNoPrinter(true);
    open(2);
    QString said;
    modal::answerBox(&said);
    // With no printer the first modal window must be the message, whose text lands in said; no
    // handler for a print dialog is queued.
    child<QAction>("MenuItem1")->trigger();
    EXPECT_EQ(said, NoPrinterText());
    EXPECT_EQ(device->jobsStarted(), 0);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(child<QToolButton>("PrintBtn")->isEnabled());

    testsupport::TempFolder folder;
    const QString path = folder.file(u("report.pdf"));
    QString done;
    // The handlers are nested in the order the windows appear: options, file dialog, closing
    // message. Each queues the next one before the click or choice that opens it. All of them run
    // inside the trigger below, so the captured references are still valid.
    modal::onNext([&](QWidget *w) {
        ASSERT_NE(qobject_cast<TPDFOpt *>(w), nullptr);
        modal::onNext([&](QWidget *w) {
            auto *sdd = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(sdd, nullptr);
            modal::answerBox(&done);
            modal::chooseFile(sdd, path);
        });
        w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
    });
    child<QAction>("MenuItem2")->trigger();
    EXPECT_EQ(done, u("บันทึกข้อมูลเสร็จแล้ว"));
    // The file holds both pages although no job was ever started on the device.
    EXPECT_EQ(pdfPageCount(path), 2);
}

TEST_F(PreviewTest, RefusedPrintJobIsShownAndThePreviewStaysOpen)
{
    InstallQtPrintServices();
    device->setRefusal(FakePrinterDevice::Refusal::Begin);
    open(3);
    QString said;
    // The answer to the refusal is queued from inside the print dialog, just before it is
    // accepted, so it cannot be used up by the dialog itself.
    acceptPrintDialog(1, 3, [&said] { modal::answerBox(&said); });
    child<QAction>("MenuItem1")->trigger();
    EXPECT_EQ(said, PrintRefusedText(QString()));
    EXPECT_TRUE(device->sheets().empty());
    EXPECT_TRUE(preview->isVisible());
    // A job that never began must still release the window, or its commands would stay disabled.
    EXPECT_FALSE(preview->Busy());
    EXPECT_TRUE(child<QToolButton>("PrintBtn")->isEnabled());
}

TEST(PreviewPrintToFile, TheFileChosenInTheDialogGetsTheRange)
{
    printtest::ServicesReset reset;
    InstallQtPrintServices();
    testsupport::TempFolder folder;
    // A real QPrinter that writes PDF stands in for the fake device, so the output can be read by
    // other tools. It is declared before the control, whose device keeps a pointer to it, and so
    // outlives it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString target = folder.file(u("chosen.pdf"));
    printer.setOutputFileName(target);
    TPrintControl control(std::make_shared<QtPrinterDevice>(&printer));
    control.SetShowProgress(false);
    control.BeginDoc();
    for (int i = 1; i <= 5; ++i) {
        if (i > 1)
            control.NewPage();
        control.WriteLeft(QStringLiteral("page %1").arg(i));
    }
    control.ShowPreview(); // no preview service: only ends the document

    TPreview preview;
    preview.SetPrintControl(&control);
    preview.show();
    acceptPrintDialog(2, 4);
    preview.MenuItem1Click();
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), target});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    // Pages 2, 3 and 4 of the five.
    EXPECT_EQ(pdfPageCount(target), 3);
    // Hidden files are listed too, so a temporary file left beside the target would make this
    // fail.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("chosen.pdf")});
}

TEST_F(PreviewTest, InstalledPreviewShowsThePagesModallyUntilClosed)
{
    InstallQtPreview();
    control.BeginDoc();
    control.WriteLeft(QStringLiteral("one"));
    control.NewPage();
    control.WriteLeft(QStringLiteral("two"));
    // Set inside the handler: if no window ever opened, the checks in there would not run and the
    // test would pass without them.
    bool shown = false;
    modal::onNext([&](QWidget *w) {
        auto *window = qobject_cast<TPreview *>(w);
        ASSERT_NE(window, nullptr);
        shown = true;
        // The window must work on the caller's own control, not on another one, and start at page
        // 1 although page 2 was written last.
        EXPECT_EQ(window->PrintControl(), &control);
        EXPECT_EQ(window->CurrentPage(), 1);
        EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("PageCount"))->text(), u("of 2 page(s)."));
        // Escape leaves it open; the close button ends it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        EXPECT_TRUE(window->isVisible());
        window->findChild<QToolButton *>(QStringLiteral("CloseBtn"))->click();
    });
    // With the preview installed, ending the document opens the window and returns only after it
    // is closed, so the handler has to be queued before this call.
    control.EndDoc();
    EXPECT_TRUE(shown);
    // Unlike ShowPreview in the fixture's open, which leaves the pages in place, EndDoc has none
    // left once the window is closed.
    EXPECT_EQ(control.PageCount(), 0);
}

} // namespace
