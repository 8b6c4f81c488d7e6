#include "foundation/schema/DatabaseFile.h"

#include "foundation/db/Connection.h"
#include "foundation/schema/DatabaseHeader.h"
#include "foundation/schema/FileCopy.h"
#include "foundation/schema/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace schema {

namespace {

// A name nobody uses yet, beside the live file.
QString stagingName(const QString &liveName)
{
    QTemporaryFile reserve(liveName + QStringLiteral(".new.XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw db::DbError(db::ErrorCategory::Io,
                          QStringLiteral("Cannot create a file beside %1: %2").arg(liveName, reserve.errorString()));
    return reserve.fileName();
}

} // namespace

QString DatabaseFile::connectFailedText()
{
    return QStringLiteral("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !");
}

QString DatabaseFile::defaultSupportContact()
{
    return QStringLiteral("ผู้ดูแลระบบของหน่วยงาน");
}

QString DatabaseFile::upgradeFailedText()
{
    return QStringLiteral("มีข้อผิดพลาดในการเปิดแฟ้มข้อมูล โปรดติดต่อ ");
}

DatabaseFile::DatabaseFile(db::Connection &conn, const QString &appDir, OpenHooks hooks)
    : m_conn(conn)
    , m_appDir(appDir)
    , m_databaseName(QDir(appDir).filePath(databaseFileName()))
    , m_hooks(std::move(hooks))
{
}

bool DatabaseFile::OpenDatabaseFile()
{
    UpgradeSchema(false);
    Disconnect();
    m_databaseName = QDir(m_appDir).filePath(databaseFileName());
    CreateDatabaseFile();
    return OpenCurrentDatabase();
}

bool DatabaseFile::OpenCurrentDatabase()
{
    if (!Connect())
        return false;
    WidenBankAccountColumn(m_conn);
    CreateMissingProgramTables(m_conn);
    AddCooperativeColumns(m_conn);
    if (m_hooks.loadSettings)
        m_hooks.loadSettings();
    return UpgradeSchema(true);
}

bool DatabaseFile::Connect()
{
    if (m_conn.isConnected())
        return true;
    // A file of another engine generation is never handed to the engine, whose
    // answer would be an English line about on-disk structures.
    const DatabaseHeader header = ReadDatabaseHeader(m_databaseName);
    if (header == DatabaseHeader::OlderEngine || header == DatabaseHeader::NewerEngine) {
        if (m_hooks.showError)
            m_hooks.showError(connectFailedText() + QLatin1Char('\n')
                              + (header == DatabaseHeader::OlderEngine ? OlderEngineText() : NewerEngineText()));
        return false;
    }
    try {
        m_conn.open(m_databaseName);
    } catch (const db::DbError &) {
        if (m_hooks.showError)
            m_hooks.showError(connectFailedText());
        return false;
    }
    return true;
}

void DatabaseFile::Disconnect()
{
    if (m_conn.isConnected())
        m_conn.close();
}

// A new database is put together under a temporary name and renamed to the live
// name only when its base tables are complete.  Made in place, a failure (a missing
// or refused table script, a template that already holds tables) would leave a live
// file without base tables that every later start would find and fail to upgrade;
// this way the next start simply tries again.  A missing template makes nothing:
// the connection to the missing live file then fails with its message.
void DatabaseFile::CreateDatabaseFile()
{
    if (QFile::exists(m_databaseName))
        return;
    Disconnect();
    const QString staging = stagingName(m_databaseName);
    try {
        if (!CopyFileKeepingTime(QDir(m_appDir).filePath(templateFileName()), staging)) {
            QFile::remove(staging);
            return;
        }
        m_conn.open(staging);
        CreateBaseTables();
        m_conn.close();
        if (!QFile::rename(staging, m_databaseName))
            throw db::DbError(db::ErrorCategory::Io,
                              QStringLiteral("Cannot rename %1 to %2").arg(staging, m_databaseName));
    } catch (...) {
        m_conn.close();
        QFile::remove(staging);
        throw;
    }
}

void DatabaseFile::CreateBaseTables()
{
    if (!Connect())
        return;
    if (m_hooks.createConfigTable)
        m_hooks.createConfigTable(m_conn);
    else
        CreateConfigTable(m_conn);
    CreateTablesFromScript(m_conn, m_appDir, scriptBaseName(), m_hooks.progress);
}

bool DatabaseFile::UpgradeSchema(bool open)
{
    if (!open) {
        if (m_hooks.closeDatasets)
            m_hooks.closeDatasets();
        return true;
    }
    if (!Connect()) {
        if (m_hooks.showError)
            m_hooks.showError(upgradeFailedText()
                              + (m_supportContact.trimmed().isEmpty() ? defaultSupportContact() : m_supportContact));
        return false;
    }
    RunUpgradeSteps(m_conn);
    if (m_hooks.openDatasets)
        m_hooks.openDatasets();
    return true;
}

bool DatabaseReadable(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        db::Connection conn;
        conn.open(path);
        conn.scalar(QStringLiteral("select count(*) from TB_SALARY"));
        conn.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

std::unique_ptr<db::Connection> OpenProgramDatabase(const QString &appDir, const OpenHooks &hooks)
{
    auto conn = std::make_unique<db::Connection>();
    DatabaseFile file(*conn, appDir, hooks);
    if (!file.OpenDatabaseFile())
        return nullptr;
    return conn;
}

} // namespace schema
