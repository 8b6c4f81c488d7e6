#pragma once

// Runs the fault child (FaultChild.cpp) and reads what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace faultchild {

struct Outcome
{
    bool killed = false;     // ended by SIGKILL
    bool opened = false;     // printed "OPENED"
    bool causeTold = false;  // printed "CAUSE TOLD"
    long writes = 0;         // page writes it counted
    QString messages;        // everything else it printed
};

inline QString program()
{
    return QStringLiteral(PAYMORA_FAULT_CHILD);
}

// The open sequence on folder in a child process, with the environment's
// additions (PAYMORA_KILL_AT_WRITE, PAYMORA_DISK_ROOM), started at once and
// read by finish(): many may run side by side, each in a folder of its own.
class Opening
{
public:
    explicit Opening(const QString &folder, const QStringList &environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_child.setProcessEnvironment(env);
        m_child.start(program(), {QStringLiteral("open"), folder});
    }

    ~Opening()
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished();
        }
    }

    // The engine writes each page through to the disk, so a start takes its
    // time on a busy one: three minutes before the child counts as hung.
    Outcome finish()
    {
        Outcome outcome;
        if (!m_child.waitForFinished(180000)) {
            ADD_FAILURE() << "the child did not end";
            m_child.kill();
            m_child.waitForFinished();
            return outcome;
        }
        outcome.killed = m_child.exitStatus() == QProcess::CrashExit;
        QStringList rest;
        for (const QString &line : QString::fromUtf8(m_child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line == QLatin1String("OPENED"))
                outcome.opened = true;
            else if (line == QLatin1String("CAUSE TOLD"))
                outcome.causeTold = true;
            else if (line.startsWith(QLatin1String("WRITES ")))
                outcome.writes = line.mid(7).toLong();
            else if (line != QLatin1String("FAILED"))
                rest << line;
        }
        outcome.messages = rest.join(QLatin1Char('\n')).trimmed();
        return outcome;
    }

private:
    QProcess m_child;
};

// The open sequence on folder in a child process, waited for.
inline Outcome openIn(const QString &folder, const QStringList &environment = {})
{
    return Opening(folder, environment).finish();
}

// A second program that holds file attached while it lives.
class Holder
{
public:
    explicit Holder(const QString &file)
    {
        m_child.start(program(), {QStringLiteral("hold"), file});
        while (m_child.waitForReadyRead(testsupport::EventWaitMs)) {
            if (m_child.readAllStandardOutput().contains("HELD")) {
                m_held = true;
                break;
            }
        }
    }
    ~Holder()
    {
        m_child.closeWriteChannel();
        if (!m_child.waitForFinished(10000))
            m_child.kill();
        m_child.waitForFinished();
    }
    bool held() const { return m_held; }

private:
    QProcess m_child;
    bool m_held = false;
};

} // namespace faultchild
