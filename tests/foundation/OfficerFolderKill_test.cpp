// Every writer of a file into a folder the officer chose (.xls whole and
// streamed, .xlsx, an .xlsx sheet merged into, PDF), over an earlier file:
// - killed (SIGKILL) at twenty points of the save, at each of its four syncs
//   (the pending record's, the program folder's, the file's, the officer
//   folder's) and at sixteen moments spread over it: after the next start
//   (RemoveLeftoverFiles), the officer's folder holds the earlier file or the
//   complete new one and nothing else, and the program's folder nothing;
// - on a disk with too little room (ulimit -f, or a full disk): the earlier
//   file kept, nothing left, and the reason said in Thai with the file.

#include "FaultChild.h"

#include "foundation/FileError.h"
#include "foundation/LeftoverFiles.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <string>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct Writer
{
    const char *name;  // the fault child's name for it
    const char *file;  // the officer's file
    int size;          // rows, or pages
    bool workbook;     // read back as a workbook, else a PDF
};

// Each save takes a few tenths of a second here, so that the moments spread
// over it fall in its different steps.
const Writer Writers[] = {
    {"xls", "รายชื่อ.xls", 20000, true},
    {"streamed", "แบบ4111.xls", 20000, true},
    {"xlsx", "รายชื่อ.xlsx", 12000, true},
    {"merge", "ส่งข้อมูล_2.xlsx", 12000, true},
    {"pdf", "รายงาน.pdf", 200, false},
};

const QByteArray Earlier("an earlier file the officer keeps");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in the folder, hidden ones too, as one line.
std::string entries(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char('|'))
        .toStdString();
}

// The program's folder and the officer's, the officer's file holding the earlier bytes.
struct Office
{
    testsupport::TempFolder root;
    QString program, office, target;

    explicit Office(const Writer &w, const QString &officeName = u("office"))
    {
        QDir dir(root.path());
        dir.mkpath(u("program"));
        dir.mkpath(officeName);
        program = dir.filePath(u("program"));
        office = dir.filePath(officeName);
        target = office + u("/") + u(w.file);
        putEarlier();
    }
    void putEarlier() const
    {
        QFile::remove(target);
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Earlier);
    }
};

class SavingChild
{
public:
    SavingChild(const Writer &w, const Office &office, const QStringList &environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_child.setProcessEnvironment(env);
        m_child.start(faultchild::program(),
                      {u("save"), u(w.name), office.program, office.target, QString::number(w.size)});
    }

    ~SavingChild()
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(10000);
        }
    }

    // True once the child has said it begins to save; the clock starts there.
    bool waitForSaving()
    {
        while (!m_output.contains("SAVING")) {
            if (!m_child.waitForReadyRead(60000))
                return false;
            m_output += m_child.readAllStandardOutput();
        }
        m_clock.start();
        return true;
    }

    // Microseconds from "SAVING" to the end of a save left to finish.
    qint64 finish()
    {
        EXPECT_TRUE(m_child.waitForFinished(60000));
        const qint64 took = m_clock.nsecsElapsed() / 1000;
        m_output += m_child.readAllStandardOutput();
        return took;
    }

    // SIGKILL at the given microseconds after "SAVING".
    void killAt(qint64 micros)
    {
        const qint64 wait = micros - m_clock.nsecsElapsed() / 1000;
        if (wait > 0)
            QThread::usleep(static_cast<unsigned long>(wait));
        m_child.kill();
        EXPECT_TRUE(m_child.waitForFinished(testsupport::EventWaitMs));
    }

    bool killed() const { return m_child.exitStatus() == QProcess::CrashExit; }
    // What the child said after "SAVING".
    QString said() const { return QString::fromUtf8(m_output.mid(m_output.indexOf("SAVING") + 7)).trimmed(); }
    QString errors() { return QString::fromUtf8(m_child.readAllStandardError()); }

private:
    QProcess m_child;
    QByteArray m_output;
    QElapsedTimer m_clock;
};

// One preparation of what a writer saves (the rows, the workbook a merge starts
// from, the page picture), kept by a fault child that saves it again in a copy
// of itself for each save asked: making it costs more than most saves, and the
// twenty kills need it twenty times.
class SaveServer
{
public:
    explicit SaveServer(const Writer &w)
    {
        m_child.start(faultchild::program(), {u("serve"), u(w.name), QString::number(w.size)});
        m_ready = waitFor("READY", nullptr);
    }

    ~SaveServer()
    {
        m_child.closeWriteChannel();
        if (!m_child.waitForFinished(testsupport::EventWaitMs))
            m_child.kill();
        m_child.waitForFinished();
    }

    bool ready() const { return m_ready; }

    // One save into the office's file, with the environment's additions.
    void start(const Office &office, const QStringList &environment)
    {
        QByteArray line = QFile::encodeName(office.program).toPercentEncoding() + ' '
                          + QFile::encodeName(office.target).toPercentEncoding();
        for (const QString &pair : environment)
            line += ' ' + pair.toUtf8().toPercentEncoding();
        m_child.write(line + '\n');
        m_child.waitForBytesWritten(testsupport::EventWaitMs);
    }

    // Reads lines until one starts with what; the lines before it go to *before.
    bool waitFor(const QByteArray &what, QByteArray *before, QByteArray *found = nullptr)
    {
        for (;;) {
            const qsizetype end = m_output.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = m_output.left(end);
                m_output.remove(0, end + 1);
                if (line.startsWith(what)) {
                    if (found)
                        *found = line;
                    return true;
                }
                if (before)
                    *before += line + '\n';
                continue;
            }
            if (!m_child.waitForReadyRead(testsupport::EventWaitMs))
                return false;
            m_output += m_child.readAllStandardOutput();
        }
    }

    QString errors() { return QString::fromUtf8(m_child.readAllStandardError()); }

private:
    QProcess m_child;
    QByteArray m_output;
    bool m_ready = false;
};

// A save as SavingChild makes it, by a copy of the server's process.
class ServedSave
{
public:
    ServedSave(SaveServer &server, const Office &office, const QStringList &environment = {}) : m_server(server)
    {
        server.start(office, environment);
    }

    ~ServedSave()
    {
        if (!m_ended) {
            if (m_pid > 0)
                ::kill(m_pid, SIGKILL);
            end();
        }
    }

    bool waitForSaving()
    {
        QByteArray pid;
        if (!m_server.waitFor("PID ", nullptr, &pid))
            return false;
        m_pid = pid.mid(4).toLongLong();
        if (!m_server.waitFor("SAVING", nullptr))
            return false;
        m_clock.start();
        return true;
    }

    qint64 finish()
    {
        EXPECT_TRUE(end());
        return m_took;
    }

    void killAt(qint64 micros)
    {
        const qint64 wait = micros - m_clock.nsecsElapsed() / 1000;
        if (wait > 0)
            QThread::usleep(static_cast<unsigned long>(wait));
        ::kill(m_pid, SIGKILL);
        EXPECT_TRUE(end());
    }

    bool killed() const { return m_end == "END KILLED"; }
    QString said() const { return QString::fromUtf8(m_said).trimmed(); }
    QString errors() { return m_server.errors(); }

private:
    bool end()
    {
        m_ended = true;
        const bool ended = m_server.waitFor("END", &m_said, &m_end);
        m_took = m_clock.isValid() ? m_clock.nsecsElapsed() / 1000 : 0;
        return ended;
    }

    SaveServer &m_server;
    qint64 m_pid = 0;
    QElapsedTimer m_clock;
    QByteArray m_said;
    QByteArray m_end;
    qint64 m_took = 0;
    bool m_ended = false;
};

// The new file whole: the same bytes as the save left to finish, or, where the
// bytes carry the time of their making, read back whole.
bool complete(const Writer &w, const QByteArray &bytes, const QByteArray &finished, const QString &path)
{
    if (bytes == finished)
        return true;
    if (!w.workbook)
        return bytes.size() == finished.size() && bytes.startsWith("%PDF-") && bytes.endsWith("%%EOF\n");
    try {
        const workbook::Workbook book = workbook::ReadWorkbook(path);
        return book.sheetCount() == 1 && book.sheet(0).lastRow() == w.size - 1;
    } catch (const WorkbookError &) {
        return false;
    }
}

class OfficerFolderKill : public ::testing::TestWithParam<Writer>
{
};

// Kills one writer's save into the officer's folder of that name at twenty
// points, each followed by the next start.
void killSaves(const Writer &w, const QString &officeName)
{
    Office office(w, officeName);
    SaveServer server(w);
    ASSERT_TRUE(server.ready()) << server.errors().toStdString();

    // One save left to finish: the new file, and how long saving takes here.
    qint64 saving = 0;
    {
        ServedSave child(server, office);
        ASSERT_TRUE(child.waitForSaving());
        saving = child.finish();
        ASSERT_EQ(child.said(), u("SAVED")) << child.errors().toStdString();
    }
    const QByteArray finished = readAll(office.target);
    ASSERT_TRUE(complete(w, finished, finished, office.target));
    ASSERT_EQ(entries(office.office), QFileInfo(office.target).fileName().toStdString());
    ASSERT_EQ(entries(office.program), "");

    int earlierKept = 0;
    int completed = 0;
    for (int point = 0; point < 20; ++point) {
        SCOPED_TRACE(point);
        office.putEarlier();
        if (point < 4) {
            ServedSave child(server, office, {u("PAYMORA_KILL_AT_SYNC=%1").arg(point + 1)});
            ASSERT_TRUE(child.waitForSaving());
            child.finish();
            EXPECT_TRUE(child.killed()) << "killed at sync " << point + 1;
        } else {
            ServedSave child(server, office);
            ASSERT_TRUE(child.waitForSaving());
            child.killAt(saving * (2 * (point - 4) + 1) / 32);
        }
        // The next start.
        RemoveLeftoverFiles(office.program);
        EXPECT_EQ(entries(office.office), QFileInfo(office.target).fileName().toStdString());
        EXPECT_EQ(entries(office.program), "");
        const QByteArray left = readAll(office.target);
        const bool whole = complete(w, left, finished, office.target);
        EXPECT_TRUE(left == Earlier || whole) << left.size() << " bytes";
        earlierKept += left == Earlier;
        completed += whole;
    }
    // The kills fell before and after the file went into place alike.
    EXPECT_GT(earlierKept, 0);
    EXPECT_GT(completed, 0);
    std::cout << w.name << ": earlier file kept " << earlierKept << ", new file complete " << completed
              << ", save took " << saving / 1000 << " ms" << std::endl;
}

TEST_P(OfficerFolderKill, TheEarlierFileOrTheWholeNewOneAndNothingElseAfterTheNextStart)
{
    killSaves(GetParam(), u("office"));
}

// The pending record names the folder whatever its name holds: a line feed
// once cut the record into more lines than it has names, and the temporary
// file stayed for ever.
TEST_P(OfficerFolderKill, AFolderNamedWithALineFeedATabAndThaiLetters)
{
    killSaves(GetParam(), u("งาน\nการเงิน\tปี 2567"));
}

// Too little room on the officer's disk: the file refused past 64 KB, by the
// process's file size limit (ulimit -f) for every writer, and by a disk that
// is full for those that write through the program's own file calls.
TEST_P(OfficerFolderKill, ADiskTooSmallKeepsTheEarlierFileAndSaysWhyInThai)
{
    const Writer &w = GetParam();
    Office office(w);
    const bool xlsx = QLatin1String(w.name) == QLatin1String("xlsx");
    struct Limit
    {
        QString setting;
        QString reason;
    };
    // The .xlsx writer makes its parts in the system's temporary folder, where
    // the limit cuts them short before the file itself is written.
    std::vector<Limit> limits{
        {u("PAYMORA_FILE_LIMIT=65536"), xlsx ? workbook::reason::partsCutShort() : FileErrorReason(EFBIG)}};
    if (!xlsx)
        limits.push_back({u("PAYMORA_DISK_ROOM=65536"), FileErrorReason(ENOSPC)});
    for (const Limit &limit : limits) {
        SCOPED_TRACE(limit.setting.toStdString());
        SavingChild child(w, office, {limit.setting});
        ASSERT_TRUE(child.waitForSaving());
        child.finish();
        const QString reason = FileSaveFailure(office.target, limit.reason);
        const QString expected =
            w.workbook ? reason : u("KvPDF error: Unable to create output file: ") + office.target + u("\n") + reason;
        EXPECT_EQ(child.said(), u("FAILED\n") + expected) << child.errors().toStdString();
        EXPECT_EQ(readAll(office.target), Earlier);
        EXPECT_EQ(entries(office.office), QFileInfo(office.target).fileName().toStdString());
        EXPECT_EQ(entries(office.program), "") << "the record goes with its file";
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, OfficerFolderKill, ::testing::ValuesIn(Writers),
                         [](const ::testing::TestParamInfo<Writer> &info) { return std::string(info.param.name); });

} // namespace
