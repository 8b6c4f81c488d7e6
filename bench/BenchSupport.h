#pragma once

// What the benchmarks share: the isql-fb peer printing a SELECT to /dev/null, and
// the sides of a comparison run as processes of their own, each timed from attach
// to detach and reporting its peak memory.

#include "foundation/db/Dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace benchsupport {

// A smoke run (PAYMORA_BENCH_SMOKE=1, as the test suite runs every benchmark):
// each side once, on a hundredth of the office, so that a change that breaks
// a benchmark is seen where it is made.  Its figures say nothing of speed.
inline bool smokeRun()
{
    static const bool smoke = qEnvironmentVariableIntValue("PAYMORA_BENCH_SMOKE") == 1;
    return smoke;
}

// A benchmark's size (persons, rows, pages): as given, or a hundredth of it,
// at least `least`, in a smoke run.
inline int sized(int full, int least = 1)
{
    return smokeRun() ? std::max(least, full / 100) : full;
}

// A benchmark's rounds: as given, or one in a smoke run.
inline int roundsOf(int full)
{
    return smokeRun() ? 1 : full;
}

inline double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Reads every field of every row of an open dataset once, as a report does: texts
// as text, amounts as amounts, the rest as integers. Returns a sum of what was read.
inline std::int64_t readEveryField(db::Dataset &ds)
{
    std::vector<const db::Field *> fields;
    for (int i = 0; i < ds.fieldCount(); ++i)
        fields.push_back(&ds.field(i));
    std::int64_t checksum = 0;
    ds.disableControls();
    for (ds.first(); !ds.eof(); ds.next()) {
        for (const db::Field *f : fields) {
            switch (f->type()) {
            case db::FieldType::Text:
                checksum += f->asString().size();
                break;
            case db::FieldType::Currency:
                checksum += f->asCurrency().raw();
                break;
            default:
                checksum += f->asInteger();
                break;
            }
        }
    }
    ds.enableControls();
    return checksum;
}

// The isql-fb script that runs `select` (one statement with its semicolon), written
// to `folder`; empty when it cannot be written.
inline QString isqlScript(const QString &folder, const char *select)
{
    const QString script = QDir(folder).filePath(QStringLiteral("select.sql"));
    QFile sf(script);
    if (!sf.open(QIODevice::WriteOnly))
        return {};
    sf.write(select);
    sf.write("\n");
    return script;
}

// One run of isql-fb printing the script's rows to /dev/null: its time, or nothing
// (and the benchmark stopped) when isql-fb is missing or fails.
inline std::optional<double> isqlRun(benchmark::State &state, const QString &script, const QString &database)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty() || script.isEmpty()) {
        state.SkipWithError(isql.isEmpty() ? "isql-fb is not installed" : "cannot write the isql script");
        return std::nullopt;
    }
    const auto t0 = std::chrono::steady_clock::now();
    QProcess proc;   // inherits FIREBIRD_LOCK, so both share one lock folder
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.start(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                      QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-i"), script, database});
    if (!proc.waitForFinished(600000) || proc.exitCode() != 0) {
        state.SkipWithError(proc.readAllStandardError().constData());
        return std::nullopt;
    }
    return secondsSince(t0);
}

// One run of isql-fb on a script that turns its statistics on ("set stats
// on;"): its time, and the pages the database wrote as isql-fb counts them
// after each statement, summed; nothing (and the benchmark stopped) when
// isql-fb is missing or fails.
inline std::optional<std::pair<double, std::int64_t>> isqlRunCountingWrites(benchmark::State &state, const QString &script,
                                                                             const QString &database)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        state.SkipWithError("isql-fb is not installed");
        return std::nullopt;
    }
    const auto t0 = std::chrono::steady_clock::now();
    QProcess proc;   // inherits FIREBIRD_LOCK, so both share one lock folder
    proc.start(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                      QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-i"), script, database});
    if (!proc.waitForFinished(600000) || proc.exitCode() != 0) {
        state.SkipWithError(proc.readAllStandardError().constData());
        return std::nullopt;
    }
    const double seconds = secondsSince(t0);
    std::int64_t writes = 0;
    for (const QByteArray &line : proc.readAllStandardOutput().split('\n')) {
        const QByteArray plain = line.simplified();
        if (plain.startsWith("Writes = "))
            writes += plain.mid(9).toLongLong();
    }
    return std::pair{seconds, writes};
}

// Runs `select` through isql-fb on the database once per iteration and adds the
// time of each run to `times`.
inline void isqlSelect(benchmark::State &state, const QString &folder, const char *select, const QString &database,
                       std::vector<double> &times)
{
    const QString script = isqlScript(folder, select);
    for (auto _ : state) {
        const std::optional<double> t = isqlRun(state, script, database);
        if (!t)
            return;
        times.push_back(*t);
    }
}

// ---------------------------------------------------------------- sides in processes of their own

// A database file put back from the copy taken when it was built, so that every
// run starts from the same state; synced before the run, so that no run pays
// for writing the copy.  Stops the benchmark when the copy fails.
inline bool restoreDatabase(benchmark::State &state, const QString &original, const QString &database)
{
    QFile::remove(database);
    QFile copy(database);
    if (!QFile::copy(original, database) || !copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0) {
        state.SkipWithError("cannot restore the database");
        return false;
    }
    return true;
}

// The switch that makes a benchmark executable run one side and report it.
inline constexpr const char *SideSwitch = "--side";

// The figures one side reports: the time of its work (from attach to detach, or
// as the benchmark says), the processor time the process spent in it, which other
// programs on a busy machine disturb less, and the peak resident memory of the
// process.
struct SideResult
{
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMb = 0;
    // The lines the side printed with sideNote, in order.
    std::vector<std::string> notes;
};

// In the side's process: a line for the parent to print with the side's figures
// (the engine's figures of a batch, say).
inline void sideNote(const std::string &text)
{
    std::printf("side-note %s\n", text.c_str());
    std::fflush(stdout);
}

// The process's processor time so far, in seconds.
inline double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A figure of this process's memory from /proc/self/status ("VmHWM", "VmRSS"), in kB; -1 when unknown.
inline long statusKb(const char *field)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kb = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(f);
    return kb;
}

// The peak the process had reached before CommandMemory counted it again, in kB.
inline long &peakBeforeCommandKb()
{
    static long kb = 0;
    return kb;
}

// In the side's process, made when a command starts: the memory it takes
// beyond what the process already held (the workbook an officer opened before
// pressing the button, say), noted by note() as "memory the command took".
// The kernel counts the peak again from what the process holds now; the
// side's peak stays the whole process's (SideClock takes the earlier one).
class CommandMemory
{
public:
    CommandMemory()
        : m_heldKb(statusKb("VmRSS"))
    {
        peakBeforeCommandKb() = std::max(peakBeforeCommandKb(), statusKb("VmHWM"));
        if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            m_counted = std::fputs("5", f) >= 0;
            m_counted = std::fclose(f) == 0 && m_counted;
        }
    }

    void note() const
    {
        if (m_counted && m_heldKb >= 0)
            sideNote("memory the command took " + std::to_string((statusKb("VmHWM") - m_heldKb) / 1024.0) + " MB");
    }

private:
    long m_heldKb;
    bool m_counted = false;
};

// In the side's process: the clocks of the work, started when made.
class SideClock
{
public:
    SideClock()
        : m_wall(std::chrono::steady_clock::now())
        , m_cpu(processorSeconds())
    {
    }

    // Prints the line the parent reads.
    void report(std::int64_t checksum) const
    {
        const double cpu = processorSeconds() - m_cpu;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("side-result %.6f %.6f %ld %lld\n", secondsSince(m_wall), cpu,
                    std::max<long>(usage.ru_maxrss, peakBeforeCommandKb()), static_cast<long long>(checksum));
        std::fflush(stdout);
    }

private:
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

// In the side's process, for a side that does more than its batch (reads the
// person list again after it, say): the batch's own wall and processor time,
// from when made to note(), as notes "batch alone" and "processor of the batch
// alone".
class BatchAlone
{
public:
    BatchAlone()
        : m_wall(std::chrono::steady_clock::now())
        , m_cpu(processorSeconds())
    {
    }

    void note() const
    {
        sideNote("batch alone " + std::to_string(secondsSince(m_wall)) + " s");
        sideNote("processor of the batch alone " + std::to_string(processorSeconds() - m_cpu) + " s");
    }

private:
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

// Starts this executable again as `--side <args>` and reads its report; a side
// that fails stops the benchmark with its error output.
inline std::optional<SideResult> runSide(benchmark::State &state, const QStringList &args)
{
    QProcess proc;   // inherits FIREBIRD_LOCK, so every side shares one lock folder
    proc.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(SideSwitch)} + args);
    if (!proc.waitForFinished(600000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        state.SkipWithError(("side " + args.join(QLatin1Char(' ')).toStdString() + " failed: "
                             + proc.readAllStandardError().toStdString())
                                .c_str());
        return std::nullopt;
    }
    std::vector<std::string> notes;
    for (const QByteArray &line : proc.readAllStandardOutput().split('\n')) {
        if (line.startsWith("side-note ")) {
            notes.push_back(line.mid(10).trimmed().toStdString());
            continue;
        }
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 5 && parts[0] == "side-result")
            return SideResult{parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble() / 1024.0, notes};
    }
    state.SkipWithError("a side reported nothing");
    return std::nullopt;
}

// A side of a comparison and what it reported in each round.
struct Side
{
    const char *label;
    QStringList args;   // after the switch
    std::vector<SideResult> results;

    double medianSeconds() const { return medianOf(&SideResult::seconds); }
    // The fastest round: what the side costs when nothing else on the machine gets
    // in its way.
    double fastestSeconds() const
    {
        double best = 0;
        for (const SideResult &r : results)
            best = best == 0 ? r.seconds : std::min(best, r.seconds);
        return best;
    }
    double medianCpuSeconds() const { return medianOf(&SideResult::cpuSeconds); }
    double medianPeakMb() const { return medianOf(&SideResult::peakMb); }

private:
    double medianOf(double SideResult::*figure) const
    {
        std::vector<double> v;
        for (const SideResult &r : results)
            v.push_back(r.*figure);
        return median(v);
    }
};

// The median of the rounds' ratios of a figure, each round's a set against the
// same round's b: the two ran close together, so a change in the machine's
// speed between rounds falls on both.  A ratio of two medians taken apart
// pairs figures of different rounds.
inline double medianRatio(const Side &a, const Side &b, double SideResult::*figure)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.results.size() && i < b.results.size(); ++i)
        if (b.results[i].*figure > 0)
            ratios.push_back(a.results[i].*figure / (b.results[i].*figure));
    return median(ratios);
}

// The same against a peer timed in each round outside the sides (isql-fb, say).
inline double medianRatio(const Side &a, const std::vector<double> &peer)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.results.size() && i < peer.size(); ++i)
        if (peer[i] > 0)
            ratios.push_back(a.results[i].seconds / peer[i]);
    return median(ratios);
}

// The number a side noted after "<what> " in a round's notes, or -1.
inline double notedNumber(const SideResult &result, const std::string &what)
{
    const std::string prefix = what + " ";
    for (const std::string &note : result.notes)
        if (note.rfind(prefix, 0) == 0)
            return std::stod(note.substr(prefix.size()));
    return -1;
}

// One round: every side once, one after the other, so that a change in the
// machine's load between rounds falls on all sides alike; each round starts with
// the next side, so that none is always the first after another program ran.
// False when a side failed.  beforeEach, when given, runs before every side (a
// side that writes wants the database put back first) and stops the round when
// it fails.
inline bool runRound(benchmark::State &state, std::vector<Side> &sides, const std::function<bool()> &beforeEach = {})
{
    std::size_t round = 0;
    for (const Side &side : sides)
        round = std::max(round, side.results.size());
    for (std::size_t k = 0; k < sides.size(); ++k) {
        Side &side = sides[(round + k) % sides.size()];
        if (beforeEach && !beforeEach())
            return false;
        const std::optional<SideResult> r = runSide(state, side.args);
        if (!r)
            return false;
        side.results.push_back(*r);
        state.counters[std::string(side.label) + "_s"] = r->seconds;
        state.counters[std::string(side.label) + "_cpu_s"] = r->cpuSeconds;
        state.counters[std::string(side.label) + "_MB"] = r->peakMb;
    }
    return true;
}

// In a side's process that needs no office: work timed and reported; 2 when
// it returns a negative checksum.
inline int timeSide(const std::function<std::int64_t()> &work)
{
    const SideClock clock;
    const std::int64_t checksum = work();
    if (checksum < 0)
        return 2;
    clock.report(checksum);
    return 0;
}

// The side named after the switch, or nothing when this process is the parent.
inline std::optional<QStringList> sideArguments(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], SideSwitch) != 0)
        return std::nullopt;
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

} // namespace benchsupport
