#include "foundation/schema/FileCopy.h"

#include "foundation/db/DbTypes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace schema {

namespace {

[[noreturn]] void fail(const QString &from, const QString &to, const QString &why)
{
    throw db::DbError(db::ErrorCategory::Io, QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, why));
}

} // namespace

bool CopyFileKeepingTime(const QString &from, const QString &to)
{
    return CopyFileKeepingTime(from, to, {});
}

bool CopyFileKeepingTime(const QString &from, const QString &to,
                         const std::function<bool(const QString &copy)> &accept)
{
    QFile source(from);
    if (!source.exists())
        return false;
    if (!source.open(QIODevice::ReadOnly))
        fail(from, to, source.errorString());

    const QFileInfo target(to);
    QTemporaryFile copy(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        fail(from, to, copy.errorString());

    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (copy.write(chunk) != chunk.size())
            fail(from, to, copy.errorString());
    }
    if (source.error() != QFileDevice::NoError)
        fail(from, to, source.errorString());
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        fail(from, to, copy.errorString());
    copy.setPermissions(source.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copy.close();
    // Whoever checks the copy may write to it (the engine does when it opens a
    // database), so the time is set after the check.
    if (accept && !accept(copy.fileName()))
        return false;
    QFile checked(copy.fileName());
    if (!checked.open(QIODevice::ReadWrite)
        || !checked.setFileTime(source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime))
        fail(from, to, checked.errorString());
    checked.close();

    std::error_code ec;
    std::filesystem::rename(copy.fileName().toStdString(), to.toStdString(), ec);
    if (ec)
        fail(from, to, QString::fromStdString(ec.message()));
    copy.setAutoRemove(false);
    return true;
}

} // namespace schema
