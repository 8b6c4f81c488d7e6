/*
 * Builds a file under a temporary name and puts it in the target's place only on commit(). The
 * constructor opens the descriptor and registers the pending record, write() appends through that
 * descriptor, and commit() syncs, closes and renames. A failed write is remembered and makes later
 * writes and the commit fail too, while the destructor clears up whatever is still held.
 */
#include "foundation/workbook/AtomicFileWriter.h"

#include "foundation/FileSync.h"
#include "foundation/LeftoverFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace workbook {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo target(m_path);
    // Only a name that is already taken earns another try, up to 16 names; another error, such as
    // a missing folder, would come back for every name.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const QString random = QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
        m_tempName = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') + random
                     + QStringLiteral(".part");
        // Recorded before the file exists, so that no kill leaves a file nobody knows of.
        m_record = RegisterPendingFile(m_tempName);
        m_fd = ::open(QFile::encodeName(m_tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            // Releasing the record may change errno, which the test below and systemError() after
            // the loop still need.
            const int why = errno;
            ReleasePendingFile(m_record);
            m_record.clear();
            errno = why;
            if (why != EEXIST)
                break;
        }
    }
    if (m_fd < 0) {
        m_error = systemError();
        m_tempName.clear();
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    // After a successful commit() both the descriptor and the record are cleared, so this does
    // nothing. Otherwise the file goes before its record, so a kill between the two leaves no
    // unrecorded file.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(QFile::encodeName(m_tempName).constData());
    }
    if (!m_record.isEmpty()) {
        ReleasePendingFile(m_record);
        m_record.clear();
    }
}

bool AtomicFileWriter::fail(const QString &what)
{
    // The first failure is the cause, so later ones do not replace its text.
    if (!m_failed)
        m_error = what;
    m_failed = true;
    return false;
}

bool AtomicFileWriter::write(const char *data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    while (size > 0) {
        // The system may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on
        // with the remaining 5904.
        const ssize_t done = ::write(m_fd, data, static_cast<size_t>(size));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk instead
            // of with a stale reason.
            if (done == 0)
                errno = ENOSPC;
            return fail(systemError());
        }
        data += done;
        size -= done;
        m_written += done;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0 || m_failed)
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    // Synced before the rename, so that the target's name does not come to point at data that has
    // not reached the disk.
    if (!filesync::SyncOpenFile(m_fd, m_tempName))
        return fail(systemError());
    // The temporary file is private to its owner; the finished one gets the
    // permissions of the file it replaces, or the usual ones.
    struct stat old{};
    const mode_t mode = ::stat(QFile::encodeName(m_path).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(m_fd, mode);
    if (::close(m_fd) != 0) {
        m_fd = -1;
        ::unlink(QFile::encodeName(m_tempName).constData());
        return fail(systemError());
    }
    m_fd = -1;
    if (::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_path).constData()) != 0) {
        // Taken before unlink, which may overwrite errno. The pending record stays until the
        // destructor releases it.
        const QString why = systemError();
        ::unlink(QFile::encodeName(m_tempName).constData());
        return fail(why);
    }
    filesync::SyncFolderOf(m_path);
    ReleasePendingFile(m_record);
    m_record.clear();
    return true;
}

} // namespace workbook
