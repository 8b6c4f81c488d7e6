#include "foundation/LeftoverFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// QTemporaryFile puts six letters or digits in place of XXXXXX.
const QString Random = QStringLiteral("[A-Za-z0-9]{6}");
const QString Database = QStringLiteral(R"((?:KORVANE|KOR[0-9]{4})\.FDB)");

const QList<QRegularExpression> &patterns()
{
    static const QList<QRegularExpression> list{
        // schema::DatabaseFile and backup::RestoreFile: the database under its staging name.
        QRegularExpression(QStringLiteral("^%1\\.(?:new|restore)\\.%2$").arg(Database, Random)),
        // schema::CopyFileKeepingTime: a hidden copy beside its target.
        QRegularExpression(QStringLiteral("^\\.%1(?:\\.(?:new|restore)\\.%2)?\\.%2$").arg(Database, Random)),
        // Downloads: the body arriving beside its target.
        QRegularExpression(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.part$")),
        // workbook::SaveXlsx, and libgsf for the .xls writer.
        QRegularExpression(QStringLiteral("^\\..+\\.xlsx\\.%1$").arg(Random), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^\\.gsf-save-%1$").arg(Random)),
        // TPageStore: the spill file of a long print run, between its making and its unlinking.
        QRegularExpression(QStringLiteral("^\\.paymora-pages\\.%1$").arg(Random)),
    };
    return list;
}

} // namespace

bool IsLeftoverName(const QString &fileName)
{
    for (const QRegularExpression &pattern : patterns()) {
        if (pattern.match(fileName).hasMatch())
            return true;
    }
    return false;
}

namespace {

const QRegularExpression &recordName()
{
    static const QRegularExpression name(QStringLiteral("^\\.pending\\.[0-9a-f]{8}$"));
    return name;
}

QString &recordFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void SetPendingRecordFolder(const QString &folder)
{
    recordFolder() = folder;
}

QString RegisterPendingFile(const QString &tempPath)
{
    if (recordFolder().isEmpty())
        return QString();
    const QDir folder(recordFolder());
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral(".pending.")
                             + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
        QFile record(folder.filePath(name));
        if (!record.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        record.write(tempPath.toUtf8());
        record.close();
        return record.fileName();
    }
    return QString();
}

void ReleasePendingFile(const QString &record)
{
    if (!record.isEmpty())
        QFile::remove(record);
}

QStringList RemoveLeftoverFiles(const QString &appDir)
{
    QStringList removed;
    const QDir program(appDir);
    for (const QFileInfo &entry : program.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!recordName().match(entry.fileName()).hasMatch())
            continue;
        QFile record(entry.absoluteFilePath());
        const QString named = record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
        record.close();
        // Only a temporary name of the program's own writers, never an office's file.
        if (!named.isEmpty() && IsLeftoverName(QFileInfo(named).fileName()) && QFile::remove(named))
            removed << named;
        QFile::remove(entry.absoluteFilePath());
    }
    for (const QDir &dir : {program, QDir(program.filePath(QStringLiteral("Backup")))}) {
        if (!dir.exists())
            continue;
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (IsLeftoverName(entry.fileName()) && QFile::remove(entry.absoluteFilePath()))
                removed << entry.absoluteFilePath();
        }
    }
    return removed;
}
