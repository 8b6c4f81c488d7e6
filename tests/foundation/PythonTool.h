#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Debian's Python modules for spreadsheets belong to /usr/bin/python3; another python3
// may come first on the PATH, so the tests name it in full.
inline QString systemPython()
{
    return QStringLiteral("/usr/bin/python3");
}

// Whether the system Python has all the given modules.
inline bool pythonHas(const QStringList &modules)
{
    if (!QFile::exists(systemPython()))
        return false;
    QProcess p;
    p.start(systemPython(), {QStringLiteral("-c"), QStringLiteral("import ") + modules.join(u',')});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs a script with arguments; the exit code and what it printed (standard output
// first, then standard error).
struct PythonResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline PythonResult runPython(const QString &script, const QStringList &args = {})
{
    QProcess p;
    p.start(systemPython(), QStringList{QStringLiteral("-c"), script} + args);
    PythonResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
