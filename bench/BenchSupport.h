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
#include <cstdio>
#include <map>
#include <string>

namespace benchsupport {

inline double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest time of each named figure over a benchmark's repetitions, and
// each figure printed as a ratio to the walk measured in the same run.
class BestTimes
{
public:
    void note(const std::string &name, double seconds)
    {
        const auto [it, fresh] = m_best.emplace(name, seconds);
        if (!fresh)
            it->second = std::min(it->second, seconds);
    }

    const double *find(const std::string &name) const
    {
        const auto it = m_best.find(name);
        return it == m_best.end() ? nullptr : &it->second;
    }

    // "name: 1.234 s, ratio to the walk: 1.50 (target at most 4)"; nothing
    // when the figure or the walk is missing.
    void printRatioToWalk(const std::string &name, double target) const
    {
        const double *walk = find("walk");
        const double *figure = find(name);
        if (walk && figure)
            std::printf("%s: %.3f s, ratio to the walk: %.2f (target at most %.0f)\n", name.c_str(), *figure,
                        *figure / *walk, target);
    }

private:
    std::map<std::string, double> m_best;
};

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
