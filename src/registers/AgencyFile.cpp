#include "registers/AgencyFile.h"

#include "foundation/FileSync.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

void SaveAgencyFile(const QString &path, const QByteArray &bytes, FileAccess access)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && access == FileAccess::OwnerOnly)
        written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString reason;
    written = written && file.write(bytes) == bytes.size() && filesync::CommitSynced(file, &reason);
    if (!written) {
        if (reason.isEmpty())
            reason = file.errorString();
        file.cancelWriting();
        throw std::runtime_error(QStringLiteral("ไม่สามารถบันทึกแฟ้ม %1 ได้\n%2")
                                     .arg(QDir::toNativeSeparators(path), reason)
                                     .toStdString());
    }
}
