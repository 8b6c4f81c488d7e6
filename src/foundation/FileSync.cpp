#include "foundation/FileSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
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

// A large file about to be replaced, held open across the rename: the system
// frees a file's blocks when its last name and its last open handle go, and
// for a file of megabytes that takes milliseconds the rename would otherwise
// spend while the officer waits.  The handle is let go on a thread of its own.
class ReplacedFile
{
public:
    explicit ReplacedFile(const QString &path)
    {
        // Not blocking: a pipe of that name would wait for a writer.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        struct stat st;
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < LargeFile))
            release();
    }
    ~ReplacedFile() { release(); }
    ReplacedFile(const ReplacedFile &) = delete;
    ReplacedFile &operator=(const ReplacedFile &) = delete;

    // The rename is done: the old blocks are freed away from the caller.
    void letGoAside()
    {
        if (m_fd < 0)
            return;
        try {
            std::thread([fd = m_fd] { ::close(fd); }).detach();
            m_fd = -1;
        } catch (const std::system_error &) {
            release();
        }
    }

private:
    static constexpr off_t LargeFile = 1 << 20;
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
};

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

bool RenameOver(const QString &from, const QString &to)
{
    ReplacedFile replaced(to);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    replaced.letGoAside();
    return true;
}

} // namespace filesync
