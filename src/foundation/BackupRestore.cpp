/*
 * Copies a database file out to a backup or puts a chosen file in place of a target, while the
 * program may have the live database open. Both directions first settle the cases that need no
 * copy, then release the live database if asked, move the file, and reopen. A restore does its
 * copying and checking before the release, so a bad file is turned away with the connection still
 * up. CopyResult carries the outcome through these steps, and BackupHost does the closing and
 * reopening.
 */
#include "foundation/BackupRestore.h"
#include "foundation/reading/CountRules.h"

#include "foundation/FileSync.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ErrorText.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/DatabaseHeader.h"
#include "foundation/schema/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

DatabaseFileBackupHost::DatabaseFileBackupHost(schema::DatabaseFile &file, std::function<bool()> taxYearCopyOpen,
                                               std::function<void()> afterReopen)
    : m_file(file)
    , m_taxYearCopyOpen(std::move(taxYearCopyOpen))
    , m_afterReopen(std::move(afterReopen))
{
}

QString DatabaseFileBackupHost::appDir() const
{
    return m_file.appDir();
}

bool DatabaseFileBackupHost::taxYearCopyOpen() const
{
    // An empty function counts as no tax copy open.
    return m_taxYearCopyOpen && m_taxYearCopyOpen();
}

void DatabaseFileBackupHost::releaseDatabase()
{
    m_file.UpgradeSchema(false);
    m_file.Disconnect();
}

bool DatabaseFileBackupHost::reopenDatabase()
{
    // The main window's lists are refreshed only after a successful opening; an exception from the
    // opening passes on to the caller.
    if (!m_file.OpenCurrentDatabase())
        return false;
    if (m_afterReopen)
        m_afterReopen();
    return true;
}

namespace backup {

namespace {

const QString SourceMissingText = QStringLiteral("ค้นหาแฟ้มข้อมูลต้นฉบับไม่พบ");
const QString CopyFailedText = QStringLiteral("มีข้อผิดพลาดในการสำรองแฟ้มข้อมูล ไม่สามารถสำรองข้อมูลได้");
const QString NotProgramDatabaseText
    = QStringLiteral("แฟ้มที่เลือกไม่ใช่แฟ้มข้อมูลของโปรแกรม ไม่สามารถเรียกข้อมูลได้");

bool sameFile(const QString &a, const QString &b)
{
    // The canonical path resolves links and relative parts, so two spellings of one file compare
    // equal. It is empty for a file that does not exist, hence the check: a target not yet made is
    // never the same file.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A name nobody uses yet, beside target.
QString stagingName(const QString &target)
{
    // Opening creates an empty file under a unique name, which keeps the name taken. It lies in
    // the target's folder so that the later rename stays on one file system. Automatic removal is
    // off because the name outlives this object; the caller must remove the file on failure.
    QTemporaryFile reserve(target + QStringLiteral(".restore.XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return QString();
    return reserve.fileName();
}

// The outcome when there is nothing to copy: the source is missing, or it is the
// target itself. The live database is left alone either way.
std::optional<CopyResult> settledWithoutCopy(const QString &source, const QString &target)
{
    CopyResult result;
    if (!QFile::exists(source)) {
        result.error = SourceMissingText;
        return result;
    }
    // Copying a file onto itself counts as done, without closing the database.
    if (sameFile(source, target)) {
        result.copied = true;
        return result;
    }
    return std::nullopt;
}

// Closes the live database when asked to, before its file is touched.
void release(BackupHost &host, bool releaseLive, CopyResult &result)
{
    if (releaseLive) {
        host.releaseDatabase();
        result.released = true;
    }
}

// An error of the opening chain ends it, as at start-up; the caller shows it
// with the outcome of the copy.
void reopen(BackupHost &host, CopyResult &result)
{
    // Only a database that release() closed is opened again; otherwise reconnected keeps its
    // initial true.
    if (!result.released)
        return;
    QString failure;
    try {
        result.reconnected = host.reopenDatabase();
        return;
    } catch (const db::DbError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    result.reconnected = false;
    // A copy error already noted stays first, and the reopening's text follows on its own line.
    if (!result.error.isEmpty())
        result.error += QLatin1Char('\n');
    result.error += failure;
}

} // namespace

QString LiveDatabaseName()
{
    return schema::DatabaseFile::databaseFileName();
}

QString TaxYearDatabaseName(const QString &year)
{
    const BoxCount read = ReadBuddhistYear(year);
    if (!read.problem.isEmpty())
        return QString();
    return QStringLiteral("KOR") + QString::number(read.value) + QStringLiteral(".FDB");
}

int DefaultTaxYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    // 31 March 2568 gives 2567, and 1 April 2568 gives 2568.
    return month >= 4 ? year : year - 1;
}

QString ProgramDatabaseProblem(const QString &path)
{
    // The header is read first so that a file of another engine generation gets its own
    // explanation; any other result is left for the engine to judge below.
    switch (schema::ReadDatabaseHeader(path)) {
    case schema::DatabaseHeader::OlderEngine: return schema::OlderEngineText();
    case schema::DatabaseHeader::NewerEngine: return schema::NewerEngineText();
    default: break;
    }
    // A connection of its own, so the live one is not disturbed. It is closed before returning
    // because the caller then renames or removes the file.
    db::Connection probe;
    try {
        probe.open(path);
        const bool hasSalary = probe.tableExists(QStringLiteral("TB_SALARY"));
        probe.close();
        if (!hasSalary)
            return QStringLiteral("ไม่พบตาราง TB_SALARY ในแฟ้มที่เลือก");
    } catch (const db::DbError &e) {
        return QStringLiteral("โปรแกรมฐานข้อมูลเปิดแฟ้มนี้ไม่ได้: ") + db::ShownText(e);
    }
    return QString();
}

CopyResult BackupFile(BackupHost &host, const QString &source, const QString &target, bool releaseLive)
{
    if (auto settled = settledWithoutCopy(source, target))
        return *settled;
    CopyResult result;
    release(host, releaseLive, result);
    // A DbError is turned into text here so that control still reaches reopen() and the program
    // gets its database back.
    try {
        result.copied = schema::CopyFileKeepingTime(source, target);
        if (!result.copied)
            result.error = SourceMissingText;
    } catch (const db::DbError &e) {
        result.error = CopyFailedText + QLatin1Char('\n') + e.message();
    }
    reopen(host, result);
    return result;
}

CopyResult RestoreFile(BackupHost &host, const QString &source, const QString &target, bool releaseLive)
{
    if (auto settled = settledWithoutCopy(source, target))
        return *settled;
    CopyResult result;

    // From here the staging file exists, so each early return below removes it.
    const QString staging = stagingName(target);
    if (staging.isEmpty()) {
        result.error = CopyFailedText;
        return result;
    }
    try {
        if (!schema::CopyFileKeepingTime(source, staging)) {
            QFile::remove(staging);
            result.error = SourceMissingText;
            return result;
        }
    } catch (const db::DbError &e) {
        QFile::remove(staging);
        result.error = CopyFailedText + QLatin1Char('\n') + e.message();
        return result;
    }

    // The live database is still open and untouched here.
    const QString problem = ProgramDatabaseProblem(staging);
    if (!problem.isEmpty()) {
        QFile::remove(staging);
        result.error = NotProgramDatabaseText + QLatin1Char('\n') + problem;
        return result;
    }

    // The live database is closed only now, just before the rename, which keeps the time without a
    // connection short.
    release(host, releaseLive, result);
    std::error_code ec;
    // The rename replaces the target in one step. The error_code form reports failure without
    // throwing, so reopen() below still runs, and then it finds the old file in place.
    std::filesystem::rename(QFile::encodeName(staging).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(staging);
        result.error = CopyFailedText + QLatin1Char('\n') + QString::fromStdString(ec.message());
    } else {
        result.copied = true;
        // The copy was synced before the rename; the new name lasts once the folder is.
        filesync::SyncFolderOf(target);
    }
    // Runs after success and failure alike. A result can therefore have copied true and
    // reconnected false: the new file is in place but could not be opened.
    reopen(host, result);
    return result;
}

} // namespace backup
