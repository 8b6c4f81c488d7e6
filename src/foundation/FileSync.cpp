#include "foundation/FileSync.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace filesync {

namespace {

SyncWatcher &watcher()
{
    static SyncWatcher w;
    return w;
}

SyncFault &fault()
{
    static SyncFault f;
    return f;
}

// Tells the watcher; false, with errno set, when a test's fault refuses the sync.
bool tell(SyncKind kind, const QString &path)
{
    if (watcher())
        watcher()(kind, path);
    if (fault()) {
        if (const int error = fault()(kind, path)) {
            errno = error;
            return false;
        }
    }
    return true;
}

bool syncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

SyncWatcher SetSyncWatcher(SyncWatcher w)
{
    SyncWatcher old = std::move(watcher());
    watcher() = std::move(w);
    return old;
}

SyncFault SetSyncFault(SyncFault f)
{
    SyncFault old = std::move(fault());
    fault() = std::move(f);
    return old;
}

bool SyncOpenFile(int fd, const QString &path)
{
    return tell(SyncKind::File, path) && syncDescriptor(fd);
}

bool SyncFileAt(const QString &path)
{
    if (!tell(SyncKind::File, path))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncDescriptor(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool SyncFolderOf(const QString &path)
{
    return SyncFolder(QFileInfo(path).absolutePath());
}

bool SyncFolder(const QString &folder)
{
    if (!tell(SyncKind::Folder, folder))
        return false;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = syncDescriptor(fd);
    const int saved = errno;
    ::close(fd);
    // Some file systems (and some network shares) cannot sync a folder at all.
    if (!ok && (saved == EINVAL || saved == ENOTSUP || saved == EROFS))
        ok = true;
    errno = saved;
    return ok;
}

bool CommitSynced(QSaveFile &file, QString *why)
{
    const auto failed = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!file.flush())
        return failed(file.errorString());
    if (!SyncOpenFile(file.handle(), file.fileName())) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        file.commit();   // drops the temporary file
        return failed(reason);
    }
    if (!file.commit())
        return failed(file.errorString());
    if (!SyncFolderOf(file.fileName()))
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

} // namespace filesync
