/*
 * Drives the log-in window and the password-change window through their own edits and buttons,
 * against a database made afresh for the test, and checks the message texts, the password held in
 * memory and the value stored in the configuration table. A test queues a callback with
 * modal::onNext before it calls Execute or exec, because that call blocks until the window closes.
 * Inside the callback, the answer to a message box is queued before the button press that raises
 * it. Texts come back through captured locals and are mostly checked once the window has returned.
 */
#include "ModalDriver.h"

#include "foundation/Config.h"
#include "foundation/PasswordCheck.h"
#include "foundation/PasswordHash.h"
#include "foundation/db/Connection.h"
#include "foundation/gui/LogUnt.h"
#include "foundation/gui/PasUnt.h"

#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QLineEdit *edit(QWidget *w, const char *name)
{
    // The name must be the object name of a line edit below w; findChild gives null for any other.
    return w->findChild<QLineEdit *>(QString::fromLatin1(name));
}

void press(QWidget *w, const char *name)
{
    // click() runs the connected handler before it returns, so a message box raised by the press
    // has come and gone by the next statement. Its answer must therefore be queued beforehand.
    w->findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

class PasswordWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = tmp.file(QStringLiteral("login.fdb"));
        db::Connection::create(path);
        conn.open(path);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the table.
        ASSERT_TRUE(TConfig::CreateTable(conn));
    }

    QString stored() { return config.ReadString(u("System"), u("Password"), u("<none>")); }

    // The office password "office", stored with a light work factor.
    QString StorePasswordForTest()
    {
        const QString value = HashPassword(u("office"), 1000);
        config.WriteString(u("System"), u("Password"), value);
        return value;
    }

    // Types each entry in turn into the log-in box and presses "เข้าใช้"; the
    // error texts of refused entries are collected.
    bool logIn(QString &password, const QStringList &entries, QStringList *errors = nullptr, bool cancel = false)
    {
        TLogFrm form(config);
        modal::onNext([&](QWidget *w) {
            for (const QString &entry : entries) {
                edit(w, "Edit1")->setText(entry);
                QString error;
                // Only the last entry is expected to be accepted; the others need an answer
                // waiting for their error box. Entries are compared by value, not position: with
                // {"secret1", "Secret1"} the first queues an answer and the second does not, but
                // an earlier duplicate of the last entry would count as accepted too.
                if (entry != entries.last())
                    modal::answerBox(&error);
                press(w, "BitBtn1");
                // The text stays empty when no box was answered, so the accepted entry adds
                // nothing to the list.
                if (errors && !error.isEmpty())
                    errors->append(error);
                if (entry != entries.last()) {
                    EXPECT_TRUE(edit(w, "Edit1")->text().isEmpty()) << "a refused entry is cleared";
                }
            }
            if (cancel) {
                modal::answerBox(nullptr);
                press(w, "BitBtn2");
            }
        });
        return form.Execute(password);
    }

    // Types the old password (into an enabled box) and the new one twice into
    // the password window, presses "บันทึก", expects a refusal that leaves the
    // window open, and closes it.  The refusal's text; *oldEnabled tells whether
    // the old-password box took input.
    QString refusedChange(TPasFrm &form, const QString &old, const QString &entry, bool *oldEnabled = nullptr)
    {
        QString error;
        modal::onNext([&](QWidget *w) {
            if (oldEnabled)
                *oldEnabled = edit(w, "Edit1")->isEnabled();
            // setText would also fill a disabled box, so this check keeps the test to what a user
            // could type.
            if (edit(w, "Edit1")->isEnabled())
                edit(w, "Edit1")->setText(old);
            edit(w, "Edit2")->setText(entry);
            edit(w, "Edit3")->setText(entry);
            modal::answerBox(&error);
            press(w, "BitBtn1");
            EXPECT_TRUE(w->isVisible());
            // The refusal left the window open, so it has to be closed here for exec to return.
            press(w, "BitBtn2");
        });
        form.exec();
        return error;
    }

    // Members are built in this order and destroyed in reverse: config needs conn to exist first,
    // and the folder object outlives the connection to the file inside it. config is built before
    // SetUp opens conn.
    TempFolder tmp;
    db::Connection conn;
    TConfig config{conn};
};

TEST_F(PasswordWindows, FirstStartTakesAnEmptyEntry)
{
    QString password;
    // The list holds one empty string rather than being empty itself, so the button is pressed
    // once with nothing typed.
    EXPECT_TRUE(logIn(password, {QString()}));
    EXPECT_TRUE(password.isEmpty());
}

TEST_F(PasswordWindows, WrongEntriesAreRefusedAndCancelEndsTheProgram)
{
    QString password = HashPassword(u("ถูกต้อง"), 1000);
    QStringList errors;
    TLogFrm form(config);
    modal::onNext([&](QWidget *w) {
        // save() only returns false when it cannot write the picture, so a missing folder does not
        // fail the test.
        w->grab().save(QStringLiteral("/tmp/paymora-shots/LogFrm.png"));
        // The empty entry, which opens the program when no password is set, must be refused once
        // there is one.
        for (const char *entry : {"ผิด", ""}) {
            edit(w, "Edit1")->setText(u(entry));
            QString error;
            modal::answerBox(&error);
            press(w, "BitBtn1");
            errors.append(error);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(edit(w, "Edit1")->text().isEmpty());
        }
        press(w, "BitBtn2");
    });
    EXPECT_FALSE(form.Execute(password));
    EXPECT_EQ(errors, (QStringList{u("ใส่รหัสไม่ถูกต้อง โปรดตรวจสอบ"), u("ใส่รหัสไม่ถูกต้อง โปรดตรวจสอบ")}));
    EXPECT_EQ(stored(), u("<none>")) << "a refusal writes nothing";
}

TEST_F(PasswordWindows, PlainPasswordIsRehashedAtLogIn)
{
    config.WriteString(u("System"), u("Password"), u("Secret1"));
    QString password = stored();
    QStringList errors;
    // "secret1" differs from the stored text only in case and gives the one error; "Secret1" is
    // accepted. Execute then replaces the caller's password with the hash it stored, so both can
    // be compared below.
    EXPECT_TRUE(logIn(password, {u("secret1"), u("Secret1")}, &errors));
    EXPECT_EQ(errors.size(), 1) << "the plain form is compared case and all";
    EXPECT_TRUE(IsHashedPassword(password));
    EXPECT_EQ(stored(), password);
    EXPECT_FALSE(stored().contains(u("Secret1")));

    // the next start finds the one-way form and still takes the same password
    QString next = stored();
    EXPECT_TRUE(logIn(next, {u("Secret1")}));
    // An already hashed password comes back unchanged, so a second log-in does not hash it again.
    EXPECT_EQ(next, password);
}

TEST_F(PasswordWindows, RecoveryPasswordOpensTheProgram)
{
    config.WriteString(u("System"), u("Recovery Password"), HashPassword(u("rescue"), 1000));
    QString none;
    QStringList errors;
    // With no office password loaded, "guess" is still refused and only "rescue" gets in, which
    // leaves one error.
    EXPECT_TRUE(logIn(none, {u("guess"), u("rescue")}, &errors));
    EXPECT_EQ(errors.size(), 1);

    QString password = HashPassword(u("office"), 1000);
    const QString before = password;
    EXPECT_TRUE(logIn(password, {u("rescue")}));
    EXPECT_EQ(password, before) << "the office password stays as it was";
}

TEST_F(PasswordWindows, ChangeNeedsTheOldPasswordOrTheRecoveryOne)
{
    QString cfg = StorePasswordForTest();
    config.WriteString(u("System"), u("Recovery Password"), HashPassword(u("rescue"), 1000));
    const QString before = cfg;

    // The form works on the caller's cfg: a refusal leaves it alone, and a successful change shows
    // up in it as well as in the table. The same form is run twice here.
    TPasFrm form(config, cfg);
    bool oldEnabled = false;
    EXPECT_EQ(refusedChange(form, u("wrong"), u("new"), &oldEnabled), u("รหัสเปิดโปรแกรมเดิมไม่ถูกต้อง"));
    EXPECT_TRUE(oldEnabled);
    EXPECT_EQ(cfg, before);
    EXPECT_EQ(stored(), before);

    QString info;
    modal::onNext([&](QWidget *w) {
        edit(w, "Edit1")->setText(u("rescue"));
        edit(w, "Edit2")->setText(u("ใหม่"));
        edit(w, "Edit3")->setText(u("ใหม่"));
        // Success raises a message box too, so it needs a queued answer just as a refusal does.
        modal::answerBox(&info);
        press(w, "BitBtn1");
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(info, u("บันทึกข้อมูลเสร็จแล้ว จะมีผลในการเปิดใช้โปรแกรมครั้งต่อไป"));
    EXPECT_EQ(stored(), cfg);
    EXPECT_TRUE(PasswordMatches(u("ใหม่"), cfg));
}

TEST_F(PasswordWindows, NewPasswordsMustAgree)
{
    QString cfg;
    TPasFrm form(config, cfg);
    QString error;
    QString oldText;
    modal::onNext([&](QWidget *w) {
        oldText = edit(w, "Edit1")->text();
        // With no password to check, the old-password box is disabled and shows a notice instead
        // of taking input.
        EXPECT_FALSE(edit(w, "Edit1")->isEnabled());
        edit(w, "Edit2")->setText(u("one"));
        edit(w, "Edit3")->setText(u("two"));
        w->grab().save(QStringLiteral("/tmp/paymora-shots/PasFrm.png"));
        modal::answerBox(&error);
        press(w, "BitBtn1");
        EXPECT_TRUE(edit(w, "Edit2")->text().isEmpty());
        EXPECT_TRUE(edit(w, "Edit3")->text().isEmpty());
        press(w, "BitBtn2");
    });
    form.exec();
    EXPECT_EQ(oldText, u("ยังไม่ได้กำหนดรหัส"));
    EXPECT_EQ(error, u("รหัสใหม่ทั้งสองครั้งไม่ตรงกัน"));
    EXPECT_EQ(stored(), u("<none>"));
}

TEST_F(PasswordWindows, EmptyNewPasswordRemovesOnlyTheOfficePassword)
{
    QString cfg = StorePasswordForTest();
    // The same key under another section shows that the removal goes by section and key together.
    config.WriteString(u("Web"), u("Password"), u("kept"));
    TPasFrm form(config, cfg);

    // answering No keeps everything
    QString question;
    // Edit2 and Edit3 stay empty, which makes the window ask for confirmation before it removes
    // the password.
    modal::onNext([&](QWidget *w) {
        edit(w, "Edit1")->setText(u("office"));
        modal::answerBox(&question, QMessageBox::No);
        press(w, "BitBtn1");
        EXPECT_TRUE(w->isVisible());
        press(w, "BitBtn2");
    });
    form.exec();
    EXPECT_EQ(question, u("ไม่ได้กำหนดรหัสเปิดโปรแกรมไว้ ต้องการบันทึกข้อมูลใช่หรือไม่ ?"));
    EXPECT_FALSE(cfg.isEmpty());

    modal::onNext([&](QWidget *w) {
        edit(w, "Edit1")->setText(u("office"));
        // Yes leads to one more message box. Its answer is queued inside the callback for the
        // question, before Yes is clicked, so that it meets the second box and not the question
        // itself.
        modal::onNext([](QWidget *box) {
            modal::answerBox(nullptr);
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
        });
        press(w, "BitBtn1");
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(cfg.isEmpty());
    EXPECT_EQ(stored(), u("<none>"));
    EXPECT_EQ(config.ReadString(u("Web"), u("Password"), QString()), u("kept"));

    // the next start asks, and an empty entry opens the program
    QString next = cfg;
    EXPECT_TRUE(logIn(next, {QString()}));
}

TEST_F(PasswordWindows, FailedSaveKeepsTheLoadedValue)
{
    QString cfg;
    TPasFrm form(config, cfg);
    // The table goes after the form is built, so the form starts normally and fails only when it
    // is used. The test accepts any refusal text, as long as there is one.
    conn.execute(QStringLiteral("DROP TABLE TB_CONFIG"));
    EXPECT_FALSE(refusedChange(form, QString(), u("new")).isEmpty());
    EXPECT_TRUE(cfg.isEmpty());
}

// The settings of this start could not be read, so the loaded password is
// empty: the log-in reads the stored one itself, and refuses every entry, with
// the reason, when that cannot be read either.
TEST_F(PasswordWindows, AStoredPasswordThatWasNotLoadedStillGuardsTheProgram)
{
    StorePasswordForTest();
    QString loaded;
    QStringList errors;
    // The empty entry comes first because it would open the program if the empty loaded value were
    // taken at its word; its refusal shows that the stored hash was consulted.
    EXPECT_TRUE(logIn(loaded, {QString(), u("office")}, &errors));
    EXPECT_EQ(errors, QStringList{u("ใส่รหัสไม่ถูกต้อง โปรดตรวจสอบ")});
}

TEST_F(PasswordWindows, AnUnreadablePasswordRefusesEveryEntry)
{
    // The order matters: dropping the table needs the open connection, which the second pass then
    // closes.
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        if (connected)
            conn.execute(QStringLiteral("DROP TABLE TB_CONFIG"));
        else
            conn.close();
        QString loaded;
        QString error;
        // Only an answer for the message box is queued and nothing is typed or cancelled, so
        // Execute has to show the reason and return false by itself.
        modal::answerBox(&error);
        TLogFrm form(config);
        EXPECT_FALSE(form.Execute(loaded));
        EXPECT_EQ(error, StoredPasswordUnreadableText());
    }
}

// The password window asks for the stored password even when it was not loaded,
// and saves nothing while it cannot be read.
TEST_F(PasswordWindows, ChangeChecksTheStoredPasswordWhenNoneWasLoaded)
{
    const QString before = StorePasswordForTest();
    QString cfg;
    TPasFrm form(config, cfg);
    bool oldEnabled = false;
    // cfg is empty, yet the old-password box is enabled and an empty old password is refused,
    // because a hash is stored.
    EXPECT_EQ(refusedChange(form, QString(), u("new"), &oldEnabled), u("รหัสเปิดโปรแกรมเดิมไม่ถูกต้อง"));
    EXPECT_TRUE(oldEnabled);
    EXPECT_EQ(stored(), before);

    // Closing the connection changes the reason: the same attempt on the same form now reports
    // that the stored password cannot be read.
    conn.close();
    EXPECT_EQ(refusedChange(form, QString(), u("new")), StoredPasswordUnreadableText());
    EXPECT_TRUE(cfg.isEmpty());
}

// A recovery password kept as plain text is nobody's: only its one-way form
// opens the program or authorises a change.
TEST_F(PasswordWindows, PlainRecoveryPasswordOpensNothing)
{
    config.WriteString(u("System"), u("Recovery Password"), u("rescue"));
    QString password = HashPassword(u("office"), 1000);
    QStringList errors;
    EXPECT_TRUE(logIn(password, {u("rescue"), u("office")}, &errors));
    EXPECT_EQ(errors, QStringList{u("ใส่รหัสไม่ถูกต้อง โปรดตรวจสอบ")});
    EXPECT_EQ(CheckLogin(u("rescue"), QString(), u("rescue")), LoginMatch::None);
    // The two calls differ only in the last argument: "rescue" as plain text authorises nothing,
    // while its hash does.
    EXPECT_FALSE(OldPasswordAccepted(u("rescue"), password, u("rescue")));
    EXPECT_TRUE(OldPasswordAccepted(u("rescue"), password, HashPassword(u("rescue"), 1000)));
}

} // namespace
