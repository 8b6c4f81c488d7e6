#include "foundation/LeftoverFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QStringList RemoveLeftoverFiles(const QString &appDir)
{
    QStringList removed;
    const QDir program(appDir);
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
