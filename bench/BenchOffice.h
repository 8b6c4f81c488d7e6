#pragma once

// A demo office for the benchmarks: a program folder in a temporary directory
// with the template database and the table script the build put into
// build/bin, and persons made by the mkdemo tool (build/tools/mkdemo), going
// round the three sub-units of its two units, or all in the first one.
// walkPersons is the baseline that batches over the office's persons are
// measured against.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Dataset.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace benchoffice {

// Fills folder with an office of persons; false when a file or the tool is missing.
inline bool buildOfficeFolder(const QString &folder, int persons, bool oneScope)
{
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (const char *name : {"KORVANE.FD_", "KORVANE.inc"})
        if (!QFile::copy(build.filePath(QStringLiteral("bin/") + QLatin1String(name)),
                         QDir(folder).filePath(QLatin1String(name))))
            return false;
    QStringList arguments{folder, QString::number(persons)};
    if (oneScope)
        arguments << QStringLiteral("one");
    QProcess mkdemo;
    mkdemo.setProcessChannelMode(QProcess::ForwardedChannels);
    mkdemo.start(build.filePath(QStringLiteral("tools/mkdemo")), arguments);
    return mkdemo.waitForFinished(600000) && mkdemo.exitStatus() == QProcess::NormalExit && mkdemo.exitCode() == 0;
}

// The shared office of the benchmarks: 20,000 persons unless told otherwise
// (a hundredth of them in a smoke run: benchsupport::sized).
class BenchOffice
{
public:
    explicit BenchOffice(int persons = benchsupport::sized(20000), bool oneScope = false)
        : m_persons(persons)
    {
        std::fprintf(stderr, "building an office of %d persons ...\n", m_persons);
        // PAYMORA_BENCH_KEEP=1 leaves the folder behind, so that a side can be
        // run again by hand (under a profiler) as `<bench> --side <name> <folder>`
        // after copying the prepared database over KORVANE.FDB.
        if (qEnvironmentVariableIntValue("PAYMORA_BENCH_KEEP") == 1) {
            m_dir.setAutoRemove(false);
            std::fprintf(stderr, "office folder kept: %s\n", qPrintable(m_dir.path()));
        }
        m_ready = m_dir.isValid() && buildOfficeFolder(m_dir.path(), m_persons, oneScope);
        if (!m_ready)
            std::fprintf(stderr, "cannot build the program folder (build the mkdemo tool first)\n");
    }

    bool ready() const { return m_ready; }
    int persons() const { return m_persons; }
    QString folder() const { return m_dir.path(); }
    QString database() const { return QDir(m_dir.path()).filePath(QStringLiteral("KORVANE.FDB")); }

private:
    QTemporaryDir m_dir;
    int m_persons;
    bool m_ready = false;
};

// The person list of a statement opened on the dataset (the data module's
// SalTbl, with its calculated fields) and walked row by row, reading the name,
// the net pay and the codes: what a window or a report does with every person
// of a scope.  Returns a sum of lengths, so that nothing is optimised away.
inline std::int64_t walkPersons(db::Dataset &persons, const QString &sql, const db::Params &params)
{
    persons.close();
    persons.setSql(sql);
    persons.setParams(params);
    persons.open();
    std::int64_t length = 0;
    for (persons.first(); !persons.eof(); persons.next())
        length += persons.field(QStringLiteral("FullName")).asString().size()
                  + persons.field(QStringLiteral("P_TOTAL3")).asCurrency().raw()
                  + persons.field(QStringLiteral("SCODE")).asString().size();
    return length;
}

// The rows of sql opened in a read-only dataset of their own, without the
// person list's calculated fields, and walked, rowText reading of each row
// what the measured job reads: the peer of a job that reads the tables
// itself.  Returns a sum of what was read.
inline std::int64_t walkRows(db::Connection &connection, const QString &sql, const db::Params &params,
                             const std::function<std::int64_t(db::Dataset &)> &rowText)
{
    db::Dataset rows(&connection);
    rows.setReadOnly(true);
    rows.setSql(sql);
    rows.setParams(params);
    rows.open();
    std::int64_t sum = 0;
    for (rows.first(); !rows.eof(); rows.next())
        sum += rowText(rows);
    return sum;
}

// Opens the office once as the program opens it (bringing its tables up to
// date), detaches, and keeps a copy of the database beside it, so that every
// side of a benchmark can start from the same file; the copy's path, or an
// empty text when it could not be made.
inline QString KeepBuiltCopy(const BenchOffice &office)
{
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
    }
    const QString copy = QDir(office.folder()).filePath(QStringLiteral("KORVANE.built"));
    if (!QFile::copy(office.database(), copy)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return QString();
    }
    return copy;
}

} // namespace benchoffice
