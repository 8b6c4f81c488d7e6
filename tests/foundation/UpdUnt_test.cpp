/*
 * Drives the update window through its own buttons, against the server and folder of the update
 * fixture. Prepare writes the opening log lines; a click on the start button then asks for
 * confirmation, downloads, checks and installs, and returns only when all that is over. Whatever
 * must happen during the click, such as answering a box or cancelling, therefore has to be
 * arranged before it. Results are read from the files in the folder, the log, the requests the
 * server saw and the fixture's started and quits.
 */
#include "ModalDriver.h"
#include "UpdateFixture.h"

#include "foundation/gui/UpdUnt.h"
#include "foundation/gui/Utility.h"

#include <QFrame>
#include <QTimer>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

using namespace updatetest;

namespace {

class UpdUnt : public UpdateSite
{
protected:
    void SetUp() override
    {
        // Runs first because the hooks and the folder used next come from the update fixture.
        UpdateSite::SetUp();
        window.setHooks(hooks);
        window.Prepare(PackageName, folder.path(), QStringLiteral("1.65"));
    }

    // Looks the button up by object name. A name that doesn't exist gives nullptr, which the tests
    // would use without a check.
    QToolButton *button(const char *name) { return window.findChild<QToolButton *>(QString::fromLatin1(name)); }

    TUpdFrm window;
};

TEST_F(UpdUnt, OpeningLines)
{
    const QStringList expected{
        QStringLiteral("File update: Pyx32B.mz"),
        QStringLiteral("File path: ") + folder.path(),
        QStringLiteral("Version: 1.65"),
        QStringLiteral("Update from: ") + server.base(),
        QStringLiteral("=================================="),
        QStringLiteral("การอัพเดรทโปรแกรมเครื่องคอมพิวเตอร์ต้องเชื่อมต่อกับระบบอินเทอร์เน็ต"),
        QStringLiteral("โปรดตรวจสอบให้เรียกร้อยก่อนคลิก \"เริ่มอัพเดรท\""),
        QStringLiteral("=================================="),
    };
    EXPECT_EQ(window.logLines(), expected);
    // a second Prepare starts the log again
    window.Prepare(PackageName, folder.path(), QStringLiteral("1.66"));
    // A log that was only added to would hold 16 lines here instead of 8.
    EXPECT_EQ(window.logLines().size(), expected.size());
}

TEST_F(UpdUnt, Layout)
{
    EXPECT_EQ(window.size(), QSize(434, 302));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    auto *strip = window.findChild<QFrame *>(QStringLiteral("Panel1"));
    auto *memo = window.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    auto *heading = window.findChild<QWidget *>(QStringLiteral("Panel2"));
    // Stops here if a child is missing, since the pointers are used right below.
    ASSERT_TRUE(strip && memo && heading);
    // 272 + 30 = 302, so the strip ends at the window's bottom edge.
    EXPECT_EQ(strip->geometry(), QRect(0, 272, 434, 30));
    // Counted from the right edge: this button starts at 340, and the next one, a gap of 4 and a
    // width of 90 further left, at 246.
    EXPECT_EQ(button("SpeedButton2")->geometry(), QRect(434 - 4 - 90, 2, 90, 26));
    EXPECT_EQ(button("SpeedButton1")->geometry(), QRect(434 - 4 - 90 - 4 - 90, 2, 90, 26));
    EXPECT_EQ(button("SpeedButton1")->text(), QStringLiteral("เริ่มอัพเดรท"));
    EXPECT_EQ(button("SpeedButton2")->text(), QStringLiteral("ยกเลิก"));
    EXPECT_FALSE(button("SpeedButton1")->icon().isNull());
    EXPECT_EQ(memo->width(), heading->width() - 10);
    EXPECT_EQ(memo->height(), heading->height() - 28);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(253, 232, 250));

    // Saves a picture for viewing when the variable names a file; the result of the test doesn't
    // depend on it.
    const QString picture = qEnvironmentVariable("PAYMORA_UPDFRM_PNG");
    if (!picture.isEmpty())
        window.grab().save(picture);
}

TEST_F(UpdUnt, CancelledConfirmationChangesNothing)
{
    publish(newProgram, newProgram);
    // A leftover from an earlier run: it must survive a "No", so nothing may be cleaned up before
    // the answer.
    writeFile(unpacked(), "stale");
    // Taken after the files are in place, so that any later difference comes from the click.
    const QStringList before = entries();
    const QStringList lines = window.logLines();
    QString question;
    modal::answerBox(&question, QMessageBox::No);
    button("SpeedButton1")->click();
    EXPECT_EQ(question, QStringLiteral("เริ่มดาวโหลดและอัพเดรทโปรแกรมใช่หรือไม่ ?"));
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(readAll(unpacked()), QByteArray("stale"));
    EXPECT_EQ(window.logLines(), lines);
    // Not even a request may go out before the user agrees.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdUnt, UpdateThroughTheWindow)
{
    publish(newProgram, newProgram, 0);
    QString question;
    modal::answerBox(&question, QMessageBox::Yes);
    button("SpeedButton1")->click();
    EXPECT_EQ(readAll(program), newProgram);
    EXPECT_EQ(started, QStringList{program});
    EXPECT_EQ(quits, 1);
    const QStringList lines = window.logLines();
    // The eight opening lines, then five from the update itself.
    ASSERT_EQ(lines.size(), 8 + 5);
    EXPECT_EQ(lines.at(8), QStringLiteral("Start download \"Pyx32B.mz\" update file."));
    EXPECT_EQ(lines.at(9), QStringLiteral("    10,000 Byte(s)."));
    EXPECT_EQ(lines.last(), QStringLiteral("Update complete!"));
    EXPECT_TRUE(button("SpeedButton1")->isEnabled());

    const QString picture = qEnvironmentVariable("PAYMORA_UPDFRM_PNG");
    // The added suffix keeps this picture from overwriting the one saved by the layout test.
    if (!picture.isEmpty())
        window.grab().save(picture + QStringLiteral(".done.png"));
}

TEST_F(UpdUnt, TamperedPackageThroughTheWindow)
{
    // The two programs differ here, where the successful update passes the same one twice; that
    // mismatch is what the signature check must catch.
    publish(newProgram, programBytes(9989, 7));
    modal::answerBox(nullptr, QMessageBox::Yes);
    button("SpeedButton1")->click();
    EXPECT_EQ(readAll(program), oldProgram);
    // Only the installed program is left: neither the package nor anything unpacked from it stays
    // behind.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
    EXPECT_EQ(window.logLines().last(), QStringLiteral("    - Signature check fail! The update file is deleted."));
    EXPECT_EQ(quits, 0);
}

TEST_F(UpdUnt, DownloadFileShowsWhyItFailed)
{
    server.set(QStringLiteral("downloads/krut.jpg"), testhttp::Reply{200, "jpeg", -1, {}});
    const QString target = folder.file(QStringLiteral("krut.jpg"));
    EXPECT_TRUE(DownloadFile(QStringLiteral("krut.jpg"), target, 0));
    EXPECT_EQ(readAll(target), QByteArray("jpeg"));

    QString text;
    modal::answerBox(&text);
    // The same call worked a moment ago; the difference is that the target now exists.
    EXPECT_FALSE(DownloadFile(QStringLiteral("krut.jpg"), target, 0));
    EXPECT_EQ(text, QStringLiteral("Can not save temporary file."));

    modal::answerBox(&text);
    // This test gave the server no reply for this name, so the download fails with another message
    // and must leave no file.
    EXPECT_FALSE(DownloadFile(QStringLiteral("rd1_1.jpg"), folder.file(QStringLiteral("rd1_1.jpg")), 0));
    EXPECT_EQ(text, QStringLiteral("Open internet fail!"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("rd1_1.jpg"))));
}

// A package that comes 2 bytes a second: the window keeps taking clicks while
// it waits, and its cancel button ends the transfer without closing the window
// or leaving a part of the package behind.
TEST_F(UpdUnt, CancelEndsASlowDownload)
{
    publish(newProgram, newProgram);
    // Comes after publish to replace its reply for the package with the slow one; the final 2 is
    // the bytes per second.
    server.set(QStringLiteral("downloads/") + PackageName, testhttp::Reply{200, zlibPackage(newProgram), -1, {}, 2});
    window.show();
    modal::answerBox(nullptr, QMessageBox::Yes);
    // Cancelled once the package's first bytes are on their way, however long
    // the machine took to get there; the whole package would take hours.
    bool cancelled = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        const QList<QByteArray> asked = server.requests();
        // No request has named the package yet, so look again at the next tick.
        if (std::none_of(asked.begin(), asked.end(),
                         [](const QByteArray &head) { return head.contains(PackageName.toUtf8()); }))
            return;
        // Stopped before the click so that it happens once: a second click, with the transfer
        // over, would close the window.
        watch.stop();
        // While a transfer runs, a second one can't be started.
        EXPECT_FALSE(button("SpeedButton1")->isEnabled());
        cancelled = true;
        button("SpeedButton2")->click();
    });
    // Must be running before the click below, which doesn't return until the transfer has ended;
    // the timer fires from inside it.
    watch.start();
    button("SpeedButton1")->click();
    ASSERT_TRUE(cancelled) << "the download never started";
    EXPECT_EQ(server.slowBodiesFinished(), 0) << "the download went on after the cancel";
    EXPECT_EQ(window.logLines().last(), QStringLiteral("    - Download cancelled!"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(button("SpeedButton1")->isEnabled());
    EXPECT_EQ(readAll(program), oldProgram);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pyx32B")});
    // Not running any more, the button closes the window again.
    button("SpeedButton2")->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
