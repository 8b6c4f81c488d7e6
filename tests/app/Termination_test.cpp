#include "app/StartSequence.h"

#include "foundation/DatUnt.h"
#include "foundation/TerminationSignals.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/gui/MainUnt.h"

#include "payrecords/MainTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <signal.h>

using namespace maintest;

namespace {

// A program folder with the prepared database and one person on it.
class TerminationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        ResetSettingsToDefaults();
        schematest::copyProgramFiles(folder.path());
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
        db::Connection conn;
        conn.open(folder.file(QStringLiteral("KORVANE.FDB")));
        id = std::get<std::int64_t>(
            conn.scalar(QStringLiteral("insert into TB_SALARY (ITEMNUM, SUR, NAME, PTYPE, SALARY1) "
                                       "values (1, ?, ?, ?, 10000) returning ID"),
                        {u("นาย"), u("สมชาย ใจดี"), u("1..ข้าราชการ")}));
        conn.close();
    }

    db::Value stored(const QString &column)
    {
        db::Connection conn;
        conn.open(folder.file(QStringLiteral("KORVANE.FDB")));
        const db::Value v = conn.scalar(QStringLiteral("select %1 from TB_SALARY where ID = ?").arg(column), {id});
        conn.close();
        return v;
    }

    // Runs the program's event loop with a box open on top of the main window;
    // while the box is up, SIGTERM arrives.  True when the loop ended with 0 and
    // the box was let go.
    bool endWhileABoxIsOpen()
    {
        bool boxReturned = false;
        QTimer::singleShot(0, [&boxReturned] {
            QTimer::singleShot(50, [] { ::raise(SIGTERM); });
            QMessageBox box(QMessageBox::Information, u("x"), u("กำลังทำงาน"), QMessageBox::Ok, MainFrm);
            box.exec();
            boxReturned = true;
        });
        const int code = QApplication::exec();
        return code == 0 && boxReturned;
    }

    testsupport::TempFolder folder;
    testsupport::TempFolder home;
    std::int64_t id = 0;
};

void typeSurname(const QString &text)
{
    QLineEdit *name = editOf(MainFrm, u("NAME"));
    ASSERT_NE(name, nullptr);
    typeInto(name, text);
    ASSERT_TRUE(DatFrm->SalTbl.isEditing());
}

TEST_F(TerminationTest, ASignalSavesAValidEditClosesTheDatabaseAndEndsEveryLoop)
{
    ProgramWindows windows(folder.path());
    QObject::connect(&TerminationSignals::Install(), &TerminationSignals::requested, qApp,
                     [] { EndOnTerminationSignal(std::chrono::milliseconds(0)); });
    {
        StandInUser user;
        MainFrm->FormActivate();
    }
    MainFrm->show();
    typeSurname(u("สมศักดิ์ รักงาน"));

    EXPECT_TRUE(endWhileABoxIsOpen());
    EXPECT_FALSE(DatFrm->ZConnect.isConnected());
    EXPECT_EQ(db::valueToString(stored(u("NAME"))), u("สมศักดิ์ รักงาน"));
}

// The end of the run with one box refused among boxes typed right: the
// income typed is stored, and only the refused salary goes.
TEST_F(TerminationTest, ASignalKeepsTheValidBoxesAndDropsOnlyTheRefusedOne)
{
    ProgramWindows windows(folder.path());
    {
        StandInUser user;
        MainFrm->FormActivate();
    }
    MainFrm->show();
    QLineEdit *income = editOf(MainFrm, u("REC2"));
    typeInto(income, u("3,700"));
    ASSERT_TRUE(DatFrm->SalTbl.isEditing());
    typeInto(editOf(MainFrm, u("SALARY1")), u("18,00"));
    ASSERT_TRUE(DatFrm->SalTbl.isEditing());
    // What the signal settles first, before the windows go and the loops end
    // (the end itself is the other tests').
    MainFrm->SettleEditWithoutQuestion();
    EXPECT_FALSE(DatFrm->SalTbl.isEditing());
    const auto column = [this](const char *name) {
        return db::valueToString(
            DatFrm->ZConnect.scalar(u("select %1 from TB_SALARY where ID = ?").arg(u(name)), {id}), 2);
    };
    EXPECT_EQ(column("REC2"), u("3700.00"));
    EXPECT_EQ(column("SALARY1"), u("10000.00"));
}

TEST_F(TerminationTest, AnEditTheDatabaseRefusesIsDroppedWhole)
{
    ProgramWindows windows(folder.path());
    {
        StandInUser user;
        MainFrm->FormActivate();
    }
    MainFrm->show();
    typeSurname(u("ชื่อใหม่"));
    // A value the column cannot hold: the post fails and nothing of the edit stays.
    DatFrm->SalTbl.field(u("PID")).setString(QString(200, QLatin1Char('1')));
    EndOnTerminationSignal(std::chrono::milliseconds(0));
    EXPECT_FALSE(DatFrm->SalTbl.isEditing());
    EXPECT_FALSE(DatFrm->ZConnect.isConnected());
    EXPECT_EQ(db::valueToString(stored(u("NAME"))), u("สมชาย ใจดี"));
    EXPECT_EQ(db::valueToString(stored(u("PID"))), QString());
}

// Whether the process's window thread sleeps waiting for input, as its event
// loop does once a window waits for the officer: the kernel names where a
// thread sleeps, and the start itself never sleeps there.
bool waitsForInput(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}

// The program itself, as the desktop ends it: SIGTERM (a log-out) or SIGINT
// (Ctrl+C) while the log-in window waits.  The embedded engine would take either
// signal for itself and leave the program running without its database.
TEST(TerminationProgram, EndsWithStatusZeroWithTheLogInWindowOpen)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testsupport::TempFolder program;
        schematest::copyProgramFiles(program.path());
        const QString exe = program.file(QStringLiteral("paymora"));
        ASSERT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("paymora")), exe));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), program.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(exe, {});
        ASSERT_TRUE(process.waitForStarted(testsupport::EventWaitMs));
        // The new database takes its name once it is complete; then the
        // program waits for the officer in the log-in window, however long a
        // busy machine took to get there.
        const auto loggingIn = [&] {
            return QFile::exists(program.file(QStringLiteral("KORVANE.FDB"))) && waitsForInput(process.processId());
        };
        QElapsedTimer waited;
        waited.start();
        while (!loggingIn() && process.state() == QProcess::Running && !waited.hasExpired(testsupport::EventWaitMs))
            QThread::msleep(20);
        ASSERT_TRUE(loggingIn()) << "the log-in window never waited";

        ::kill(static_cast<pid_t>(process.processId()), signal);
        // The program gives itself five seconds once the person's edit is safe.
        ASSERT_TRUE(process.waitForFinished(testsupport::EventWaitMs)) << "still running after the signal";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);

        // The database opens for another program afterwards.
        {
            db::Connection conn;
            EXPECT_NO_THROW(conn.open(program.file(QStringLiteral("KORVANE.FDB"))));
        }
        if (!isql.isEmpty()) {
            QProcess check;
            check.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                               program.file(QStringLiteral("KORVANE.FDB"))});
            check.write("select count(*) from TB_SALARY;\n");
            check.closeWriteChannel();
            ASSERT_TRUE(check.waitForFinished(testsupport::EventWaitMs));
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
        }
    }
}

} // namespace

namespace {

// Every message box shown from the moment it is created until the end, by its
// text, and SIGTERM raised the first time one is up.
class BoxWatch : public QObject
{
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *box = qobject_cast<QMessageBox *>(watched);
            if (box && !box->testAttribute(Qt::WA_DontShowOnScreen)) {
                shown << box->text();
                if (shown.size() == 1)
                    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
            }
        }
        return false;
    }
};

// SIGTERM while the first activation's first box is up: the box goes, and the
// steps after it, which go on once its loop ends, still find the database
// open; no other box comes up (a step that found the database closed showed
// "The database connection is not open") and the database closes at the end.
TEST_F(TerminationTest, ASignalWhileABoxIsUpShowsNoOtherBox)
{
    std::optional<BoxWatch> watch;
    ProgramWindows windows(folder.path());
    QObject::connect(&TerminationSignals::Install(), &TerminationSignals::requested, qApp,
                     [] { EndOnTerminationSignal(std::chrono::milliseconds(0)); });
    QTimer logIn;
    logIn.setInterval(2);
    QObject::connect(&logIn, &QTimer::timeout, [&logIn] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->objectName() == QLatin1String("LogFrm") && w->isVisible()) {
            logIn.stop();
            w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        }
    });
    logIn.start();
    watch.emplace();
    MainFrm->show();
    int code = -1;
    EXPECT_NO_THROW(code = QApplication::exec());
    EXPECT_EQ(code, 0);
    ASSERT_EQ(watch->shown.size(), 1) << watch->shown.join(u("\n")).toStdString();
    EXPECT_FALSE(DatFrm->ZConnect.isConnected());
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen)) << w->objectName().toStdString();
}

} // namespace
