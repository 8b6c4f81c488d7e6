/*
 * Copies database files out of and back into a temporary program folder, first through the backup
 * functions and then through the window that drives them. The BackupTest fixture opens a live
 * database and stores a company name in it; reading that name later tells which copy of the data
 * is in place. A copy that involves the live file closes the connection, copies and connects
 * again, and the flags of the result tell how far it got. Tests that run the window put functions
 * in place of its file dialogs and queue their button presses before exec() blocks.
 */
#include "ModalDriver.h"
#include "SchemaTestSupport.h"

#include "foundation/BackupRestore.h"
#include "foundation/Config.h"
#include "foundation/db/Connection.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/DatabaseHeader.h"
#include "foundation/gui/BacUnt.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// Goes through UTF-8 explicitly, since the Thai texts in this file are plain char literals.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The year typed by the user becomes part of a file name, so text such as "../x" must give no name
// at all. An empty result is the refusal.
TEST(BackupNames, OnlyABuddhistYearNamesATaxCopyInArabicDigits)
{
    struct Case
    {
        const char *year;
        const char *name;
    };
    // Blanks and invisible characters at the edges are dropped, and Thai digits become Arabic
    // ones, so one year can't lead to two files. The same kind of character inside the number
    // refuses it. 2024 has four digits too, but it is too low for a Buddhist year.
    const Case cases[] = {
        {"2567", "KOR2567.FDB"}, {" 2567 ", "KOR2567.FDB"}, {"VANE", ""},  {"../x", ""},
        {"2567/../../x", ""},    {"25670", ""},             {"256", ""},   {"๒๕๖๗", "KOR2567.FDB"},
        {"", ""},                {"-256", ""},              {"2567\u200B", "KOR2567.FDB"},
        {"2024", ""},            {"2567.5", ""},            {"25\u00A067", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backup::TaxYearDatabaseName(u(c.year)), u(c.name)) << c.year;
    EXPECT_EQ(backup::LiveDatabaseName(), u("KORVANE.FDB"));
}

TEST(BackupNames, ProposedTaxYearTurnsInApril)
{
    // The Buddhist year is the Christian year plus 543, so 2025 is 2568. Until the end of March
    // the year before is proposed, hence 2567 on 31 March and 2568 on 1 April.
    EXPECT_EQ(backup::DefaultTaxYear(DateTimeOf(QDate(2025, 1, 15))), 2567);
    EXPECT_EQ(backup::DefaultTaxYear(DateTimeOf(QDate(2025, 3, 31))), 2567);
    EXPECT_EQ(backup::DefaultTaxYear(DateTimeOf(QDate(2025, 4, 1))), 2568);
    EXPECT_EQ(backup::DefaultTaxYear(DateTimeOf(QDate(2025, 12, 31))), 2568);
}

// A program folder with a live database made by the open sequence, its
// System/Company setting naming which copy of the data is in place.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        schematest::copyProgramFiles(app.path());
        // ASSERT and not EXPECT: a fatal failure in SetUp keeps the test body from running on a
        // database that was never opened.
        ASSERT_TRUE(file.OpenDatabaseFile());
        ASSERT_TRUE(conn.tableExists(QStringLiteral("TB_SALARY")));
        setCompany(u("ข้อมูลเดิม"));
    }

    void setCompany(const QString &name) { TConfig(conn).WriteString(u("System"), u("Company"), name); }
    QString company() { return TConfig(conn).ReadString(u("System"), u("Company"), u("<none>")); }
    QString live() const { return app.file(QStringLiteral("KORVANE.FDB")); }

    // A database file that the engine opens but that is no database of the program.
    QString foreignDatabase()
    {
        // Made outside the program folder, so that the checks on the folder's entries don't see
        // it.
        const QString path = outside.file(QStringLiteral("other.fdb"));
        db::Connection::create(path);
        db::Connection other;
        other.open(path);
        other.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        // Closed before the path is handed out, so that the restore under test doesn't meet a file
        // still held by this connection.
        other.close();
        return path;
    }

    // The order of these members matters. file is built from conn and app, and host from file, so
    // each must be declared after what it uses. Destruction runs the other way, so the connection
    // goes before the folders that hold its files.
    TempFolder app;
    TempFolder outside;
    db::Connection conn;
    schema::DatabaseFile file{conn, app.path()};
    bool taxCopyOpen = false;
    int reloads = 0;
    // The functions read the fixture's members when they are called, so a test can change
    // taxCopyOpen after the host is built. Each reload of the program's data is counted in
    // reloads.
    DatabaseFileBackupHost host{file, [this] { return taxCopyOpen; }, [this] { ++reloads; }};
};

TEST_F(BackupTest, BackupAndRestoreRoundTrip)
{
    const QString saved = outside.file(QStringLiteral("saved.fdb"));
    // The last argument says that the live database is involved and has to be released for the
    // copy.
    const backup::CopyResult out = backup::BackupFile(host, live(), saved, true);
    EXPECT_TRUE(out.copied);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_TRUE(out.released);
    EXPECT_TRUE(conn.isConnected()) << "the live database is back after the copy";
    EXPECT_EQ(reloads, 1);

    // Changes the live data after the backup. Without this, the old name at the end would prove
    // nothing, since it would be there even if the restore had done nothing.
    setCompany(u("แก้ไขภายหลัง"));
    const backup::CopyResult in = backup::RestoreFile(host, saved, live(), true);
    EXPECT_TRUE(in.copied);
    EXPECT_TRUE(in.error.isEmpty()) << in.error.toStdString();
    EXPECT_TRUE(conn.isConnected());
    EXPECT_EQ(company(), u("ข้อมูลเดิม"));
    EXPECT_EQ(reloads, 2);
    // The complete list is compared, so a leftover file under any name fails the test.
    EXPECT_EQ(schematest::folderEntries(app.path()),
              (QStringList{u("KORVANE.FDB"), u("KORVANE.FD_"), u("KORVANE.inc")}))
        << "no temporary file is left behind";
}

TEST_F(BackupTest, RestoreRefusesWhatIsNoProgramDatabase)
{
    const QString text = outside.file(QStringLiteral("notes.fdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
    }
    const QString foreign = foreignDatabase();
    // Read inside a function called at once, so that the result can be const and the file is
    // closed again before the restores run.
    const QByteArray before = [&] {
        QFile f(live());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // The two sources fail at different depths: the first is no database at all, the second opens
    // but lacks the program's tables. Both must be refused before the connection is touched.
    for (const QString &source : {text, foreign}) {
        const backup::CopyResult r = backup::RestoreFile(host, source, live(), true);
        EXPECT_FALSE(r.copied);
        EXPECT_FALSE(r.released) << "the live database is not even closed";
        EXPECT_TRUE(r.error.startsWith(u("แฟ้มที่เลือกไม่ใช่แฟ้มข้อมูลของโปรแกรม"))) << r.error.toStdString();
        EXPECT_TRUE(conn.isConnected());
        EXPECT_EQ(company(), u("ข้อมูลเดิม"));
    }
    // For a file that does open, the message also names the table that was looked for.
    EXPECT_TRUE(backup::RestoreFile(host, foreign, live(), true).error.contains(u("TB_SALARY")));

    // A backup of the older engine's database: the way to convert it.
    const QString older = outside.file(QStringLiteral("old-engine.fdb"));
    ASSERT_TRUE(QFile::copy(app.file(QStringLiteral("KORVANE.FD_")), older));
    {
        // The inner block closes the file and writes the changed byte out before the restore reads
        // it. Only the byte at offset 18 is altered; the rest stays a complete database.
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(18);
        f.write("\x0b", 1);
    }
    const backup::CopyResult r = backup::RestoreFile(host, older, live(), true);
    EXPECT_FALSE(r.copied);
    // The reason stands at the end of the message, so only the ending is compared.
    EXPECT_TRUE(r.error.endsWith(schema::OlderEngineText())) << r.error.toStdString();
    EXPECT_EQ(company(), u("ข้อมูลเดิม"));
    // The connection is closed before the live file is read again for its size.
    conn.close();
    QFile f(live());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().size(), before.size());
    EXPECT_EQ(schematest::folderEntries(app.path()),
              (QStringList{u("KORVANE.FDB"), u("KORVANE.FD_"), u("KORVANE.inc")}));
    // No refusal got as far as replacing the data, so nothing had to be loaded again.
    EXPECT_EQ(reloads, 0);
}

TEST_F(BackupTest, RestoredOlderDatabaseIsBroughtUpToDate)
{
    const QString saved = outside.file(QStringLiteral("old.fdb"));
    ASSERT_TRUE(backup::BackupFile(host, live(), saved, true).copied);
    {
        db::Connection old;
        old.open(saved);
        old.execute(QStringLiteral("DROP TABLE TB_SAVING"));
        // Table and generator go together, as in a database from before both existed. The steps
        // run on opening can then make the two again without a clash.
        old.execute(QStringLiteral("DROP GENERATOR GEN_SAVING_ID"));
        old.close();
    }
    ASSERT_TRUE(backup::RestoreFile(host, saved, live(), true).copied);
    EXPECT_TRUE(conn.tableExists(QStringLiteral("TB_SAVING")));

    // a chain that fails on the restored file is reported, not thrown: here the
    // table is gone but its generator is left, so making the table again fails
    const QString damaged = outside.file(QStringLiteral("damaged.fdb"));
    ASSERT_TRUE(backup::BackupFile(host, live(), damaged, true).copied);
    {
        db::Connection old;
        old.open(damaged);
        old.execute(QStringLiteral("DROP TABLE TB_SAVING"));
        old.close();
    }
    const backup::CopyResult broken = backup::RestoreFile(host, damaged, live(), true);
    // The copy itself succeeded and the failure came later, while the database was being opened.
    // So copied is true, reconnected is false, and the error carries the engine's words about the
    // generator.
    EXPECT_TRUE(broken.copied);
    EXPECT_FALSE(broken.reconnected);
    EXPECT_TRUE(broken.error.contains(u("GEN_SAVING_ID"))) << broken.error.toStdString();
}

TEST_F(BackupTest, FailuresAndMissingSources)
{
    // A missing source is found before anything is closed, hence released stays false.
    const backup::CopyResult missing = backup::RestoreFile(host, outside.file(QStringLiteral("none.fdb")), live(), true);
    EXPECT_EQ(missing.error, u("ค้นหาแฟ้มข้อมูลต้นฉบับไม่พบ"));
    EXPECT_FALSE(missing.released);

    // The target's folder doesn't exist, so the copy fails only after the live database was
    // closed. This is the case in which connecting again matters most: without it, the program
    // would go on with no database.
    const backup::CopyResult failed
        = backup::BackupFile(host, live(), outside.file(QStringLiteral("no/such/folder/x.fdb")), true);
    EXPECT_FALSE(failed.copied);
    EXPECT_TRUE(failed.error.startsWith(u("มีข้อผิดพลาดในการสำรองแฟ้มข้อมูล ไม่สามารถสำรองข้อมูลได้")));
    EXPECT_TRUE(failed.released);
    EXPECT_TRUE(failed.reconnected);
    EXPECT_TRUE(conn.isConnected()) << "connected again after a failed copy";
}

TEST_F(BackupTest, TaxYearCopyIsRestoredBesideTheOpenDatabase)
{
    const QString saved = outside.file(QStringLiteral("tax.fdb"));
    ASSERT_TRUE(backup::BackupFile(host, live(), saved, true).copied);
    // The target is a file of its own beside the live one, so the last argument is false and the
    // open connection is left alone.
    const backup::CopyResult r = backup::RestoreFile(host, saved, app.file(QStringLiteral("KOR2567.FDB")), false);
    EXPECT_TRUE(r.copied);
    EXPECT_FALSE(r.released);
    EXPECT_TRUE(conn.isConnected());
    EXPECT_TRUE(QFile::exists(app.file(QStringLiteral("KOR2567.FDB"))));
}

// ---------------------------------------------------------------- the window

template <typename T>
T *child(QWidget *w, const char *name)
{
    // findChild gives a null pointer when the name or the type doesn't match, so a renamed control
    // shows up as a crash in the test that uses it.
    return w->findChild<T *>(QString::fromLatin1(name));
}

TEST_F(BackupTest, WindowStartsWithTheProposedYearAndSwitchesItsButton)
{
    TBacFrm form(host);
    auto *year = child<QLineEdit>(&form, "Edit1");
    EXPECT_EQ(year->text(), QString::number(backup::DefaultTaxYear(CurrentDate())));
    // The year can be edited only while the box for the tax copy is ticked.
    EXPECT_FALSE(year->isEnabled());
    child<QCheckBox>(&form, "CheckBox1")->setChecked(true);
    EXPECT_TRUE(year->isEnabled());
    auto *go = child<QPushButton>(&form, "BitBtn1");
    // The caption follows the chosen direction: the word for saving with Selected0, the word for
    // reading with Selected1. Going back to Selected0 shows that it switches both ways.
    EXPECT_EQ(go->text(), u("บันทึก"));
    child<QRadioButton>(&form, "Selected1")->click();
    EXPECT_EQ(go->text(), u("อ่าน"));
    child<QRadioButton>(&form, "Selected0")->click();
    EXPECT_EQ(go->text(), u("บันทึก"));
    form.show();
    // The result of save() is ignored, so the test doesn't fail where that folder is missing.
    form.grab().save(QStringLiteral("/tmp/paymora-shots/BacFrm.png"));
}

// Runs the window: fills it through setUp, presses BitBtn1 and collects the
// texts of the expected number of message boxes.  True when it closed itself.
bool runWindow(TBacFrm &form, const std::function<void(QWidget *)> &setUp, int boxes, QStringList &texts)
{
    bool closed = false;
    // Queued before exec(), which doesn't return until the window is closed. The function may
    // refer to local variables because it runs while exec() is still on the stack.
    modal::onNext([&](QWidget *w) {
        setUp(w);
        // The answers must be set up before the click, because the message boxes open inside it
        // and would wait for someone to close them.
        modal::answerBoxes(&texts, boxes);
        child<QPushButton>(w, "BitBtn1")->click();
        // Noted before BitBtn2 is pressed; afterwards the window would be closed in either case.
        closed = !w->isVisible();
        // A refusal leaves the window open, and it has to be closed here or exec() would never
        // return.
        if (!closed)
            child<QPushButton>(w, "BitBtn2")->click();
    });
    form.exec();
    return closed;
}

TEST_F(BackupTest, WindowBacksUpAndRestores)
{
    const QString saved = outside.file(QStringLiteral("window.fdb"));
    TBacFrm form(host);
    QString proposed;
    form.chooseSaveFile = [&](const QString &p) {
        // Keeps the name that the window offers to the file dialog; the folder in front of it is
        // not compared, only the ending.
        proposed = p;
        return saved;
    };
    QStringList texts;
    EXPECT_TRUE(runWindow(form, [](QWidget *w) { child<QRadioButton>(w, "Selected0")->click(); }, 2, texts));
    EXPECT_EQ(texts, (QStringList{u("ยืนยันจะสำรองข้อมูลใช่หรือไม่ ?"), u("สำรองข้อมูลเสร็จแล้ว")}));
    EXPECT_TRUE(proposed.endsWith(u("/KORVANE.FDB")));
    EXPECT_TRUE(QFile::exists(saved));

    setCompany(u("แก้ไขภายหลัง"));
    TBacFrm again(host);
    again.chooseOpenFile = [&](const QString &) { return saved; };
    texts.clear();
    EXPECT_TRUE(runWindow(again, [](QWidget *w) { child<QRadioButton>(w, "Selected1")->click(); }, 2, texts));
    // The window shows the same closing text after a restore as after a backup. value() gives an
    // empty string if the box never came, so the check fails instead of stopping the program.
    EXPECT_EQ(texts.value(1), u("สำรองข้อมูลเสร็จแล้ว"));
    EXPECT_EQ(company(), u("ข้อมูลเดิม"));
}

TEST_F(BackupTest, WindowRefusals)
{
    struct Case
    {
        const char *what;
        int item;          // -1 none
        // An empty string differs from nullptr: it ticks the box and clears the proposed year.
        const char *year;  // nullptr: option unchecked
        bool taxCopyOpen;
        QStringList texts;
    };
    const QString confirm = u("ยืนยันจะสำรองข้อมูลใช่หรือไม่ ?");
    // The number of texts shows the order of the checks. A bad year is refused before the
    // question, so one box appears; a missing method, a missing tax copy and an open tax copy are
    // found after it, so two appear. The wording about the year also follows the direction chosen.
    const Case cases[] = {
        {"no method", -1, nullptr, false, {confirm, u("ยังไม่ได้เลือกวิธีการสำรองข้อมูล")}},
        {"empty year", 0, "", false, {u("ยังไม่ได้ระบุปีภาษีที่ต้องการสำรองข้อมูล")}},
        {"word for a year", 1, "VANE", false,
         {u("ข้อมูลในช่อง \"ปีภาษี\" \"VANE\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568) ไม่สามารถเรียกข้อมูลได้ "
            "กรุณาแก้ไขแล้วเรียกข้อมูลอีกครั้ง")}},
        {"path for a year", 0, "../x", false,
         {u("ข้อมูลในช่อง \"ปีภาษี\" \"../x\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568) ไม่สามารถสำรองข้อมูลได้ "
            "กรุณาแก้ไขแล้วสำรองข้อมูลอีกครั้ง")}},
        {"Christian year", 0, "2024", false,
         {u("ข้อมูลในช่อง \"ปีภาษี\" ปี \"2024\" ต้องไม่น้อยกว่า 2400 (เช่น 2568) ไม่สามารถสำรองข้อมูลได้ "
            "กรุณาแก้ไขแล้วสำรองข้อมูลอีกครั้ง")}},
        {"missing tax copy", 0, "2560", false, {confirm, u("ไม่พบไฟล์สำรองภาษี ต้องทำการสำรองภาษีไว้ก่อน")}},
        {"tax backup under a copy", 0, "2560", true,
         {confirm, u("ต้องปิดแฟ้มข้อมูลสำรองภาษีก่อนถึงจะสามารถสำรองข้อมูลภาษีได้")}},
        {"restore under a copy", 1, nullptr, true,
         {confirm, u("ต้องปิดแฟ้มข้อมูลสำรองภาษีก่อนถึงจะสามารถเรียกข้อมูลได้")}},
    };
    for (const Case &c : cases) {
        // Set before the window runs; the host reads it at the moment the window asks.
        taxCopyOpen = c.taxCopyOpen;
        TBacFrm form(host);
        int restoreDialogs = 0;
        // Counts the calls, because these refusals must come before the user is asked to pick a
        // file.
        form.chooseOpenFile = [&](const QString &) {
            ++restoreDialogs;
            return live();
        };
        form.chooseSaveFile = [&](const QString &) { return outside.file(QStringLiteral("x.fdb")); };
        QStringList texts;
        const bool closed = runWindow(
            form,
            [&](QWidget *w) {
                if (c.item >= 0)
                    child<QRadioButton>(w, c.item == 0 ? "Selected0" : "Selected1")->click();
                if (c.year) {
                    child<QCheckBox>(w, "CheckBox1")->setChecked(true);
                    child<QLineEdit>(w, "Edit1")->setText(u(c.year));
                }
            },
            int(c.texts.size()), texts);
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_FALSE(closed) << c.what;
        EXPECT_EQ(restoreDialogs, 0) << c.what;
        EXPECT_TRUE(conn.isConnected()) << c.what;
        EXPECT_FALSE(QFile::exists(outside.file(QStringLiteral("x.fdb")))) << c.what;
    }
    // After all the rows together, neither the data nor the folder has changed, so no tax copy was
    // left there either.
    EXPECT_EQ(company(), u("ข้อมูลเดิม"));
    EXPECT_EQ(schematest::folderEntries(app.path()),
              (QStringList{u("KORVANE.FDB"), u("KORVANE.FD_"), u("KORVANE.inc")}));
}

TEST_F(BackupTest, WindowKeepsTheDataWhenTheRestoredFileIsBad)
{
    const QString foreign = foreignDatabase();
    TBacFrm form(host);
    form.chooseOpenFile = [&](const QString &) { return foreign; };
    QStringList texts;
    // The window closes after the failed copy instead of offering it again.
    EXPECT_TRUE(runWindow(form, [](QWidget *w) { child<QRadioButton>(w, "Selected1")->click(); }, 2, texts));
    // Closing by itself is not a success: the result stays Rejected, so a caller can't take the
    // failed restore for a finished one.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // Stops here if a box is missing, since at(1) below must not go past the end of the list.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(1).startsWith(u("แฟ้มที่เลือกไม่ใช่แฟ้มข้อมูลของโปรแกรม"))) << texts.at(1).toStdString();
    EXPECT_TRUE(conn.isConnected());
    EXPECT_EQ(company(), u("ข้อมูลเดิม"));
}

} // namespace
