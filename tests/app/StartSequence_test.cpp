#include "app/StartSequence.h"

#include "banking/gui/KtoUnt.h"
#include "banking/gui/SljUnt.h"
#include "dataexchange/gui/InpUnt.h"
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
#include "foundation/FaultChild.h"
#include "foundation/ModalDriver.h"
#include "foundation/PasswordCheck.h"
#include "foundation/ProgramLock.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/OpenProblem.h"
#include "foundation/schema/ScriptError.h"
#include "payrecords/MainTestSupport.h"
#include "support/ReadOnlyFolder.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QAction>
#include <QListWidget>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

TEST(StartSequence, PersonCommandsAreWiredAtTheStart)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ProgramWindows windows(folder.path());
    for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "SpeedButton9"}) {
        const QString n = QLatin1String(name);
        EXPECT_TRUE(MainFrm->HasCommand(n)) << name;
        auto *button = MainFrm->findChild<QAbstractButton *>(n);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    for (const char *name : {"MenuItem68", "MenuItem69", "MenuItem32", "MenuItem33", "MenuItem41", "MenuItem14",
                             "MenuItem45", "MenuItem56", "MenuItem140", "MenuItem141", "MenuItem144"}) {
        const QString n = QLatin1String(name);
        EXPECT_TRUE(MainFrm->HasCommand(n)) << name;
        auto *item = MainFrm->findChild<QAction *>(n);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }
}

TEST(StartSequence, ColumnImportOpensForItsMode)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
    ProgramWindows windows(folder.path());
    for (const auto &[name, first] : {std::pair{"MenuItem26", "*** รายการรับ ***"}, std::pair{"BitBtn35", "*** ข้อมูลอื่น ***"}}) {
        ASSERT_TRUE(MainFrm->HasCommand(QLatin1String(name))) << name;
        QString shown;
        modal::onNext(
            [&shown](QWidget *w) {
                shown = w->findChild<QListWidget *>(QStringLiteral("SList"))->item(0)->text();
                w->close();
            },
            [](QWidget *w) { return qobject_cast<TInpFrm *>(w) != nullptr; });
        MainFrm->RunCommand(QLatin1String(name));
        EXPECT_EQ(shown, QString::fromUtf8(first)) << name;
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder whose Backup holds a good copy from an earlier start.
struct FolderWithGoodCopy
{
    FolderWithGoodCopy()
    {
        schematest::copyProgramFiles(folder.path());
        QDir(folder.path()).mkdir(QStringLiteral("Backup"));
        EXPECT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("Backup/KORVANE.FDB"))));
        good = bytesOf(folder.file(QStringLiteral("Backup/KORVANE.FDB")));
    }
    testsupport::TempFolder folder;
    QByteArray good;
};

TEST(StartSequence, ADamagedDatabaseIsReportedAndTheLastGoodCopyStays)
{
    FolderWithGoodCopy f;
    {
        QFile live(f.folder.file(QStringLiteral("KORVANE.FDB")));
        ASSERT_TRUE(live.open(QIODevice::WriteOnly));
        live.write(QByteArray(32768, '\x5a'));
    }
    QString error;
    modal::answerBox(&error);
    {
        ProgramWindows windows(f.folder.path());
        EXPECT_FALSE(DatFrm->SalTbl.isOpen());
    }
    EXPECT_EQ(error, QString::fromUtf8("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !\n")
                         + schema::OpenProblemText(schema::OpenProblem::NotADatabase, QStringLiteral("KORVANE.FDB")));
    EXPECT_TRUE(bytesOf(f.folder.file(QStringLiteral("Backup/KORVANE.FDB"))) == f.good);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

QByteArray checksumOf(const QString &path)
{
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex();
}

// What makes a live file what a case says, kept until the case ends.
using Guard = std::shared_ptr<void>;

Guard readOnlyFile(const QString &live)
{
    auto guard = std::make_shared<testsupport::ReadOnlyFile>(live);
    EXPECT_TRUE(guard->unwritable()) << "no way to make a file unwritable here";
    return guard;
}

Guard markedReadOnly(const QString &live)
{
    EXPECT_EQ(QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-mode"), QStringLiteral("read_only"),
                                                          QStringLiteral("-user"), QStringLiteral("SYSDBA"), live}),
              0);
    return Guard();
}

// The start copies the database into Backup only once its own attachment holds
// the file: a file it then refuses (read-only, or held by another program that
// may be writing it) never replaces the last good copy.  A file it holds is
// copied, before anything of the start changes it.
TEST(StartSequence, TheBackupCopyIsTakenOnlyOfAFileTheStartHolds)
{
    const struct
    {
        const char *what;
        std::function<Guard(const QString &live)> make;
        bool copied;
    } cases[] = {
        {"a read-only file", readOnlyFile, false},
        {"a database marked read-only", markedReadOnly, false},
        {"a database another program holds",
         [](const QString &live) {
             auto holder = std::make_shared<faultchild::Holder>(live);
             EXPECT_TRUE(holder->held());
             return Guard(holder);
         },
         false},
        {"a database the start holds", [](const QString &) { return Guard(); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FolderWithGoodCopy f;
        const QString live = f.folder.file(QStringLiteral("KORVANE.FDB"));
        const QString copy = f.folder.file(QStringLiteral("Backup/KORVANE.FDB"));
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), live));
        {
            // The live database differs from the copy, so a copy would show.
            db::Connection conn;
            conn.open(live);
            conn.execute(QStringLiteral("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'x')"));
            conn.close();
        }
        const QByteArray before = checksumOf(copy);
        {
            const Guard guard = c.make(live);
            // The refusal is the one box such a start shows.
            QString error;
            if (!c.copied)
                modal::answerBox(&error);
            ProgramWindows windows(f.folder.path());
            EXPECT_EQ(DatFrm->SalTbl.isOpen(), c.copied);
            EXPECT_EQ(error.isEmpty(), c.copied) << error.toStdString();
        }
        if (!c.copied) {
            EXPECT_EQ(checksumOf(copy), before);
            continue;
        }
        EXPECT_NE(checksumOf(copy), before);
        db::Connection conn;
        conn.open(copy);
        EXPECT_EQ(db::valueToString(conn.scalar(QStringLiteral("select NAME from TB_DISTRICT where DCODE = '01'"))),
                  QStringLiteral("x"));
        conn.close();
    }
}

// A database the start cannot open is told once, in the words of its cause:
// the log-in that follows has no password to check, and its own advice (look
// at the file, or put the backup back) would send the officer to lay an older
// copy over a file that is sound but read-only, held by another program or of
// another engine.  Only a start that could say no more than "cannot connect"
// leaves the log-in to say why the program cannot be used.
TEST(StartSequence, ADatabaseThatCannotBeOpenedIsToldOnceInTheWordsOfItsCause)
{
    const auto connectFailed = [](schema::OpenProblem problem) {
        return schema::DatabaseFile::connectFailedText() + QLatin1Char('\n')
               + schema::OpenProblemText(problem, QStringLiteral("KORVANE.FDB"));
    };
    // Each makes the live file what the case says and gives back what undoes it.
    struct Case
    {
        const char *what;
        std::function<Guard(const QString &live)> make;
        QStringList boxes;
    };
    const Case cases[] = {
        {"a read-only file", readOnlyFile, {connectFailed(schema::OpenProblem::Unwritable)}},
        {"a database marked read-only", markedReadOnly, {connectFailed(schema::OpenProblem::Unwritable)}},
        {"no database at all",
         [](const QString &live) {
             QFile file(live);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(32768, '\x5a'));
             return Guard();
         },
         {connectFailed(schema::OpenProblem::NotADatabase)}},
        // Nothing to open and nothing to make it from: no cause to name.
        {"no file and no template",
         [](const QString &live) {
             QFile::remove(live);
             QFile::remove(QFileInfo(live).dir().filePath(QStringLiteral("KORVANE.FD_")));
             return Guard();
         },
         {schema::DatabaseFile::connectFailedText(), StoredPasswordUnreadableText()}},
    };
    testsupport::TempFolder home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        schematest::copyProgramFiles(folder.path());
        const QString live = folder.file(QStringLiteral("KORVANE.FDB"));
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), live));
        const Guard guard = c.make(live);
        const QByteArray before = bytesOf(live);
        ResetSettingsToDefaults();
        maintest::StandInUser user;
        EXPECT_EQ(RunProgram(folder.path()), 0);
        EXPECT_EQ(user.boxes, c.boxes);
        EXPECT_EQ(user.logIns, 0);
        EXPECT_TRUE(bytesOf(live) == before);
        EXPECT_EQ(MainFrm, nullptr);
        if (c.boxes.first().contains(QStringLiteral("เขียนไม่ได้"))) {
            for (const QString &box : user.boxes)
                EXPECT_FALSE(box.contains(QStringLiteral("แฟ้มสำรอง"))) << box.toStdString();
        }
    }
    qputenv("HOME", realHome);
}

TEST(StartSequence, ASecondProgramOnTheSameFolderSaysSoAndCopiesNothing)
{
    FolderWithGoodCopy f;
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), f.folder.file(QStringLiteral("KORVANE.FDB"))));
    {
        // The live database differs from the copy, so a copy would show.
        db::Connection conn;
        conn.open(f.folder.file(QStringLiteral("KORVANE.FDB")));
        conn.execute(QStringLiteral("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'x')"));
        conn.close();
    }
    const ProgramLock first(f.folder.path());
    ASSERT_TRUE(first.acquired());
    QString said;
    modal::answerBox(&said);
    EXPECT_EQ(RunProgram(f.folder.path()), 1);
    EXPECT_EQ(said, ProgramLock::heldText());
    EXPECT_EQ(MainFrm, nullptr);
    EXPECT_EQ(DatFrm, nullptr);
    EXPECT_TRUE(bytesOf(f.folder.file(QStringLiteral("Backup/KORVANE.FDB"))) == f.good);
    // Once the first program lets go, the folder can be taken.
    EXPECT_FALSE(ProgramLock(f.folder.path()).acquired());
}

// What a killed run left half written goes at the next start; the office's
// own files stay, and so does everything while another program holds the folder.
TEST(StartSequence, LeftoversOfAnEarlierRunGoAtTheStart)
{
    FolderWithGoodCopy f;
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), f.folder.file(QStringLiteral("KORVANE.FDB"))));
    const QStringList stale{QStringLiteral("KORVANE.FDB.new.a1B2c3"), QStringLiteral("Backup/.KORVANE.FDB.Ab12Cd")};
    const QString other = QStringLiteral("KORVANE.FDB.new.txt");
    for (const QString &name : stale + QStringList{other}) {
        QFile file(f.folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        const ProgramLock first(f.folder.path());
        modal::answerBox(nullptr);
        EXPECT_EQ(RunProgram(f.folder.path()), 1);
        for (const QString &name : stale)
            EXPECT_TRUE(QFile::exists(f.folder.file(name))) << name.toStdString();
    }
    // The log-in is cancelled, which ends the program; its desktop launcher
    // goes to a home of the test's own.
    testsupport::TempFolder home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    modal::onNext([](QWidget *w) { w->findChild<QAbstractButton *>(QStringLiteral("BitBtn2"))->click(); },
                  [](QWidget *w) { return w->objectName() == QLatin1String("LogFrm"); });
    RunProgram(f.folder.path());
    qputenv("HOME", realHome);
    for (const QString &name : stale)
        EXPECT_FALSE(QFile::exists(f.folder.file(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(f.folder.file(other)));
    EXPECT_TRUE(QFile::exists(f.folder.file(QStringLiteral("KORVANE.FDB"))));
}

TEST(ProgramLockTest, OneHolderAtATimeAndFreeAgainWhenItGoes)
{
    testsupport::TempFolder folder;
    {
        ProgramLock a(folder.path());
        EXPECT_TRUE(a.acquired());
        EXPECT_FALSE(ProgramLock(folder.path()).acquired());
    }
    EXPECT_TRUE(ProgramLock(folder.path()).acquired());
}

// A table script the engine refuses on the first start: the progress window
// goes, the message says the tables could not be made, and no database is left.
TEST(StartSequence, ARefusedTableScriptClosesTheProgressAndLeavesNoDatabase)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFilesWithScript(folder.path(), "#NSCHOOL\nSCODE VARCHAR(2)\n#E\n#NSCHOLAR\nNAME VARCHAR(10)\n#E\n");
    QString error;
    bool progressUp = false;
    modal::onNext(
        [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            error = box->text();
            for (QWidget *top : QApplication::topLevelWidgets())
                progressUp = progressUp || (top->inherits("TProFrm") && top->isVisible());
            box->button(QMessageBox::Ok)->click();
        },
        modal::isMessageBox);
    {
        ProgramWindows windows(folder.path());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(DatFrm->SalTbl.isOpen());
    }
    EXPECT_EQ(error, schema::ScriptError::tableRefusedText(QStringLiteral("TB_SCHOLAR")));
    EXPECT_FALSE(progressUp) << "the progress window stayed up behind the message";
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("KORVANE.FDB"))));
}

} // namespace
