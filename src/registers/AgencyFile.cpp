#include "registers/AgencyFile.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/FileError.h"

#include <stdexcept>

void SaveAgencyFile(const QString &path, const QByteArray &bytes, FileAccess access)
{
    // Private to its owner from its first byte: the temporary file is made so,
    // and the finished one keeps it.
    AtomicFileWriter file(path);
    if (access == FileAccess::OwnerOnly)
        file.setFinalMode(0600);
    if (!file.write(bytes) || !file.commit())
        throw std::runtime_error(FileSaveFailure(path, file.errorString()).toStdString());
}
