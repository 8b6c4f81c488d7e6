// The control register's dialog offscreen: the choices shown and stored
// however it closes, "บันทึก" writing the workbook, Enter in the boxes, and
// the direct-pay window's menu item that opens it.

#include "banking/ControlRegister.h"
#include "banking/gui/TotUnt.h"
#include "foundation/Globals.h"
#include "foundation/gui/ThaiInterface.h"

#include "SljWindowSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// Drives the control register's dialog with no officer present: prompts are answered from a
// script, today is fixed at 15 March 2568, and results are read back from the stored RECEIVE
// settings, the prompt log or the saved file. Execute holds the test until the dialog closes, so
// whileOpen arms a handler first, and that handler does the work and closes the window. The last
// tests go further out, opening the dialog from the direct-pay window's menu and saving a picture
// of it on request.
class TotWindowTest : public DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the window would be built over a half-made fixture.
        if (HasFatalFailure())
            return;
        nameIncomeColumns();
        window = std::make_unique<TTotFrm>();
        window->SetPrompts(&prompts);
        window->Today = [] { return EncodeDateBE(2568, 3, 15); };
    }

    void TearDown() override
    {
        // The window goes before the base takes down the fixture it was working over.
        window.reset();
        DirectPayTest::TearDown();
    }

    // Runs body while the dialog is up, then closes it as given.
    void whileOpen(const std::function<void()> &body, const std::function<void()> &closing)
    {
        // Armed before Execute, which would otherwise wait with nobody to close the dialog. A
        // failed ASSERT in body leaves only body, so closing still runs and the test cannot hang
        // there.
        modal::onNext(
            [body, closing](QWidget *) {
                body();
                closing();
            },
            [this](QWidget *w) { return w == window.get(); });
        window->Execute(u("ข้าราชการ"));
    }

    // k counts from 1 as the RECEIVE keys do: kind(11) is element 10 of Kinds().
    QComboBox *kind(int k) { return window->Kinds().at(k - 1); }

    // Declared before the window, which keeps a pointer to it, so it is destroyed after the
    // window.
    ScriptedPrompts prompts;
    std::unique_ptr<TTotFrm> window;
};

// The eleven choices are stored whichever way the dialog closes.
TEST_F(TotWindowTest, TheChoicesAreShownAndStoredHoweverItCloses)
{
    setting("RECEIVE", u("1"), u("2..รายรับ 2"));
    setting("RECEIVE", u("4"), u("6..ชื่อเดิม"));
    const std::vector<std::pair<const char *, std::function<void()>>> closings{
        {"ยกเลิก", [this] { window->findChild<QPushButton *>(u("SpeedButton2"))->click(); }},
        {"frame", [this] { window->close(); }},
    };
    // Both passes share one window and database, so the second starts from what the first stored:
    // box 4 then finds an empty text instead of the old caption and must still show no line.
    for (const auto &[what, closing] : closings) {
        SCOPED_TRACE(what);
        whileOpen(
            [&] {
                EXPECT_EQ(window->findChild<QLabel *>(u("Label2"))->text(), u("ข้าราชการ"));
                ASSERT_EQ(window->Kinds().size(), 11);
                EXPECT_EQ(kind(11)->count(), 11);
                EXPECT_EQ(kind(11)->itemText(0), u("0..ไม่ระบุชื่อช่องรายรับ"));
                EXPECT_EQ(kind(1)->currentText(), u("2..รายรับ 2"));
                // A caption changed since: no line to show.
                EXPECT_EQ(kind(4)->currentIndex(), -1);
                EXPECT_EQ(kind(5)->currentText(), u("0..ไม่ระบุชื่อช่องรายรับ"));
                // An index is not the number in the caption: index 3 is the line "4..รายรับ 4", as
                // the stored value below shows.
                kind(7)->setCurrentIndex(3);
            },
            closing);
        const std::map<QString, QString> stored = sector(u("RECEIVE"));
        // Only two keys were set beforehand; closing writes a row for untouched boxes too.
        ASSERT_EQ(stored.size(), 11u);
        EXPECT_EQ(stored.at(u("1")), u("2..รายรับ 2"));
        EXPECT_EQ(stored.at(u("4")), QString());
        EXPECT_EQ(stored.at(u("7")), u("4..รายรับ 4"));
        EXPECT_EQ(stored.at(u("11")), u("0..ไม่ระบุชื่อช่องรายรับ"));
    }
}

TEST_F(TotWindowTest, SaveWritesTheRegisterAndTheDialogStays)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
               {u("SALARY1"), money(15000)}, {u("REC2"), money(3500)}});
    openScope();
    testsupport::TempFolder out;
    prompts.savePath = out.file(u("control.xls"));
    prompts.monthAnswer = std::pair<int, int>{5, 2567};
    whileOpen(
        [&] {
            kind(1)->setCurrentIndex(1);
            window->findChild<QPushButton *>(u("SpeedButton1"))->click();
            EXPECT_TRUE(window->isVisible());
        },
        [this] { window->close(); });
    // The whole log is compared, so order counts and an extra error would fail. The month offered,
    // 3 2568, comes from Today, although the scripted answer is 5 2567.
    const std::vector<QString> seen{u("month: เลือกเดือน 3 2568"), u("save: .xls "), u("progress: ส่งข้อมูล 1"),
                                    u("info: บันทึก \"") + prompts.savePath + u("\" เสร็จแล้ว")};
    EXPECT_EQ(prompts.seen, seen);
    EXPECT_TRUE(QFileInfo::exists(prompts.savePath));
}

TEST_F(TotWindowTest, EnterMovesToTheNextBox)
{
    whileOpen(
        [&] {
            // The window's own focus, whether the window system has activated it or not.
            kind(1)->setFocus();
            for (int k = 1; k <= 3; ++k) {
                // Checked before each press, so a skipped box is caught where it happens; three
                // presses lead from box 1 to box 4.
                ASSERT_EQ(window->focusWidget(), kind(k));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(kind(k), &enter);
            }
            EXPECT_EQ(window->focusWidget(), kind(4));
            EXPECT_TRUE(window->isVisible());
        },
        [this] { window->close(); });
}

TEST_F(TotWindowTest, TheDirectPayWindowOpensItForItsStaffType)
{
    ASSERT_TRUE(writeFile(folder.file(u("slj6.dat")), slj6Sample()));
    TSljFrm slj;
    slj.SetPrompts(&prompts);
    QString shown;
    modal::onNext(
        [&](QWidget *) {
            // The inner handler must be armed before the trigger, which returns only once the
            // dialog has closed. It matches by type because the direct-pay window makes the dialog
            // itself and the test has no pointer to it.
            modal::onNext(
                [&](QWidget *w) {
                    shown = w->findChild<QLabel *>(u("Label2"))->text();
                    w->close();
                },
                [](QWidget *w) { return qobject_cast<TTotFrm *>(w) != nullptr; });
            slj.findChild<QAction *>(u("MenuItem14"))->trigger();
            slj.close();
        },
        [&slj](QWidget *w) { return w == &slj; });
    slj.Execute(u("ลูกจ้างประจำ"), ReportScope());
    EXPECT_EQ(shown, u("ลูกจ้างประจำ"));
    EXPECT_EQ(sector(u("RECEIVE")).size(), 11u);
}

// A picture of the dialog for a look: with PAYMORA_SHOT_OUT set (under Xvfb,
// QT_QPA_PLATFORM=xcb, for the real fonts).
TEST_F(TotWindowTest, PictureOfTheDialog)
{
    const QString out = qEnvironmentVariable("PAYMORA_SHOT_OUT");
    if (out.isEmpty())
        GTEST_SKIP() << "PAYMORA_SHOT_OUT is not set";
    // Changes the whole application, so it comes after the skip and leaves ordinary runs alone.
    SetUpThaiInterface(*qApp);
    setting("RECEIVE", u("1"), u("2..รายรับ 2"));
    setting("RECEIVE", u("7"), u("4..รายรับ 4"));
    whileOpen(
        [&] {
            // Lets pending layout and paint events run before the grab.
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(out + u("/TotFrm.png")));
        },
        [this] { window->close(); });
}

} // namespace
