#include "foundation/AtomicFileWriter.h"

#include "foundation/FileError.h"
#include "foundation/FileSync.h"
#include "foundation/LeftoverFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString randomHex()
{
    return QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo target(m_path);
    if (target.fileName().isEmpty()) {
        failed(EISDIR);
        return;
    }
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_tempName = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                     + randomHex() + QStringLiteral(".part");
        // Recorded before the file exists, so that no kill leaves a file nobody knows of.
        m_record = RegisterPendingFile(m_path, m_tempName);
        m_fd = ::open(encoded(m_tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            const int why = errno;
            ReleasePendingFile(m_record);
            m_record.clear();
            if (why != EEXIST) {
                failed(why);
                break;
            }
        }
    }
    if (m_fd < 0) {
        if (m_error == 0)
            m_error = EEXIST;
        m_tempName.clear();
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(encoded(m_tempName).constData());
    }
    if (!m_record.isEmpty()) {
        ReleasePendingFile(m_record);
        m_record.clear();
    }
}

bool AtomicFileWriter::failed(int error)
{
    if (m_error == 0)
        m_error = error ? error : EIO;
    return false;
}

void AtomicFileWriter::fail(int error)
{
    failed(error);
}

QString AtomicFileWriter::errorString() const
{
    return FileErrorReason(m_error ? m_error : EIO);
}

mode_t AtomicFileWriter::usualMode()
{
    // The umask can only be read by setting it; files are written on one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool AtomicFileWriter::write(const char *data, qint64 size)
{
    if (m_fd < 0 || m_error != 0)
        return failed(EBADF);
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, static_cast<size_t>(size));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return failed(done == 0 ? ENOSPC : errno);
        data += done;
        size -= done;
        m_written += done;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0 || m_error != 0) {
        discard();
        return failed(EBADF);
    }
    mode_t mode = m_mode;
    if (mode == static_cast<mode_t>(-1)) {
        // The temporary file is private to its owner; the finished one gets the
        // permissions of the file it replaces, so that a colleague who could
        // open it still can, or the usual ones of a new file.
        struct stat old{};
        mode = ::stat(encoded(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777)
                                                                                        : usualMode();
    }
    // Before the sync, so that the permissions reach the disk with the bytes.
    ::fchmod(m_fd, mode);
    if (!filesync::SyncOpenFile(m_fd, m_tempName)) {
        failed(errno);
        discard();
        return false;
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 || !filesync::RenameOver(m_tempName, m_path)) {
        // A network share may report a lost write only at the close.
        failed(errno);
        ::unlink(encoded(m_tempName).constData());
        discard();
        return false;
    }
    m_placed = true;
    const bool lasting = filesync::SyncFolderOf(m_path);
    const int why = errno;
    ReleasePendingFile(m_record);
    m_record.clear();
    return lasting || failed(why);
}
