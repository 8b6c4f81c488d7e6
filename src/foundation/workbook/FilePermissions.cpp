/*
 * Copies an existing target's permissions and stops there; only with no target does it briefly
 * zero the process's umask, put it back, and build Qt flags from it.
 */
#include "foundation/workbook/FilePermissions.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace workbook {

void GiveFinishedPermissions(const QString &written, const QString &target)
{
    const QFileInfo replaced(target);
    // A link whose target is gone counts as not existing, so it takes the umask path.
    if (replaced.exists()) {
        QFile::setPermissions(written, QFile::permissions(replaced.absoluteFilePath()));
        return;
    }
    // The process's umask can only be read by setting it; one thread writes files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Starting from 0666 means no execute bit is ever given: a umask of 022 leaves 0644, one of
    // 077 leaves 0600.
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    // Qt's flags have other values than the mode bits, so each bit is translated by itself.
    if (mode & S_IRUSR)
        permissions |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        permissions |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        permissions |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        permissions |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        permissions |= QFileDevice::WriteOther;
    QFile::setPermissions(written, permissions);
}

} // namespace workbook
