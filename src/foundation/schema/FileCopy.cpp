#include "foundation/schema/FileCopy.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/FileSync.h"
#include "foundation/db/DbTypes.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace schema {

namespace {

[[noreturn]] void fail(const QString &what, int error)
{
    db::DbError e(db::ErrorCategory::Io, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
    e.setEngineCodes({}, error);
    throw e;
}

[[noreturn]] void copyFailed(const QString &from, const QString &to, int error)
{
    fail(QStringLiteral("Cannot copy %1 to %2").arg(from, to), error);
}

void syncFailed(const QString &path)
{
    const int error = errno;
    fail(QStringLiteral("Cannot write %1 to the disk").arg(path), error);
}

// Every byte of from into the open file fd.  The kernel copies between the
// files itself where it can (no pass through this process's memory, which
// matters for the database copied at every start); a file system that cannot
// gets the plain read and write.
void copyBytes(const QString &from, const QString &to, QFile &source, int fd)
{
    const int in = source.handle();
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, fd, nullptr, 1 << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            copyFailed(from, to, errno);
        break;
    }
    // Whatever the kernel copied before it gave up stays; the rest follows.
    const off_t done = ::lseek(fd, 0, SEEK_CUR);
    if (done < 0 || !source.seek(done))
        copyFailed(from, to, EIO);
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        const char *data = chunk.constData();
        qsizetype left = chunk.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                copyFailed(from, to, written < 0 ? errno : ENOSPC);
            data += written;
            left -= written;
        }
    }
    if (source.error() != QFileDevice::NoError)
        copyFailed(from, to, EIO);
}

} // namespace

void SyncFile(const QString &path)
{
    if (!filesync::SyncFileAt(path))
        syncFailed(path);
}

void SyncFolder(const QString &path)
{
    if (!filesync::SyncFolder(path))
        syncFailed(path);
}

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
        copyFailed(from, to, EACCES);
    struct stat original{};
    if (::fstat(source.handle(), &original) != 0)
        copyFailed(from, to, errno);

    AtomicFileWriter copy(to);
    if (!copy.isOpen())
        copyFailed(from, to, copy.error());
    copyBytes(from, to, source, copy.handle());
    source.close();
    copy.setFinalMode((original.st_mode & 07777) | S_IRUSR | S_IWUSR);
    // Whoever checks the copy may write to it (the engine does when it opens a
    // database), so the time is set, and the file synced, after the check.
    if (accept && !accept(copy.temporaryName()))
        return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, original.st_mtim};
    if (::futimens(copy.handle(), times) != 0)
        copyFailed(from, to, errno);
    // A folder that cannot be synced once the copy is in place changes nothing for now.
    if (!copy.commit() && !copy.placed())
        copyFailed(from, to, copy.error());
    return true;
}

} // namespace schema
