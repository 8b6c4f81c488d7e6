#pragma once

#include <QByteArray>
#include <QString>

// Who may read an agency file once written.
enum class FileAccess {
    Usual,     // as the user's file-creation mask allows
    OwnerOnly, // read and write by the owner alone (0600): the file holds log-ins
};

// Writes bytes to path under a temporary name in the same folder, renamed over
// path only when complete: a failure leaves a file already there untouched and
// no temporary file behind.  With FileAccess::OwnerOnly the temporary file is
// made private before a byte is written, and the rename keeps it so.  Throws
// std::runtime_error with a Thai message naming the file.
void SaveAgencyFile(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::Usual);
