#pragma once

// The peer measurement the database benchmarks compare against: isql-fb
// printing a SELECT to /dev/null.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace benchsupport {

inline double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs `select` (one statement with its semicolon) through isql-fb on the
// database, once per iteration, and keeps the fastest run in `best`. The script
// goes to `folder`.
inline void isqlSelect(benchmark::State &state, const QString &folder, const char *select, const QString &database,
                       double &best)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        state.SkipWithError("isql-fb is not installed");
        return;
    }
    const QString script = QDir(folder).filePath(QStringLiteral("select.sql"));
    QFile sf(script);
    if (!sf.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the isql script");
    sf.write(select);
    sf.write("\n");
    sf.close();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QProcess proc;   // inherits FIREBIRD_LOCK, so both share one lock folder
        proc.setStandardOutputFile(QProcess::nullDevice());
        proc.start(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                          QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-i"), script, database});
        if (!proc.waitForFinished(600000) || proc.exitCode() != 0) {
            state.SkipWithError(proc.readAllStandardError().constData());
            return;
        }
        best = std::min(best, secondsSince(t0));
    }
}

} // namespace benchsupport
