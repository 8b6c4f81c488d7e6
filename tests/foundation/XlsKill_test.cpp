// An Excel 97-2003 file killed in the making: the program is ended with
// SIGKILL at twenty moments spread over the saving of a 20,000-row workbook
// over an earlier file, and the officer's folder holds the earlier file or
// the complete new one, and nothing else.

#include "FaultChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

constexpr int Rows = 20000;
constexpr int Kills = 20;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in the folder, hidden ones too, as one line.
std::string entries(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char('|'))
        .toStdString();
}

class SavingChild
{
public:
    explicit SavingChild(const QString &file)
    {
        m_child.start(faultchild::program(), {QStringLiteral("xls"), file, QString::number(Rows)});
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
        EXPECT_TRUE(m_output.contains("SAVED")) << m_output.toStdString() << m_child.readAllStandardError().toStdString();
        return took;
    }

    // SIGKILL at the given microseconds after "SAVING".
    void killAt(qint64 micros)
    {
        const qint64 wait = micros - m_clock.nsecsElapsed() / 1000;
        if (wait > 0)
            QThread::usleep(static_cast<unsigned long>(wait));
        m_child.kill();
        EXPECT_TRUE(m_child.waitForFinished(10000));
    }

private:
    QProcess m_child;
    QByteArray m_output;
    QElapsedTimer m_clock;
};

TEST(XlsKill, AKilledSaveLeavesTheEarlierFileOrTheWholeNewOne)
{
    testsupport::TempFolder folder;
    const QString file = folder.file(QStringLiteral("รายชื่อ.xls"));
    const QByteArray earlier("an earlier file the officer keeps");

    // One save left to finish: the new file, and how long saving takes here.
    qint64 saving = 0;
    {
        SavingChild child(file);
        ASSERT_TRUE(child.waitForSaving());
        saving = child.finish();
    }
    const QByteArray complete = readAll(file);
    ASSERT_TRUE(complete.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)));
    ASSERT_EQ(entries(folder.path()), "รายชื่อ.xls");

    int earlierKept = 0;
    int completed = 0;
    for (int k = 0; k < Kills; ++k) {
        QFile::remove(file);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        SavingChild child(file);
        ASSERT_TRUE(child.waitForSaving());
        // From the start of the save to a little past its usual end.
        child.killAt(saving * (k + 1) / Kills + saving / 10);
        SCOPED_TRACE(k);
        EXPECT_EQ(entries(folder.path()), "รายชื่อ.xls");
        const QByteArray left = readAll(file);
        EXPECT_TRUE(left == earlier || left == complete) << left.size() << " bytes";
        earlierKept += left == earlier;
        completed += left == complete;
    }
    // The kills fell before and after the file went into place alike.
    std::cout << "earlier file kept " << earlierKept << ", new file complete " << completed << ", save took "
              << saving / 1000 << " ms" << std::endl;
}

} // namespace
