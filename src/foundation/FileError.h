#pragma once

#include <QString>

// Why a file could not be saved, in the words a finance officer reads: the
// system's error number turned into Thai (a full disk, no permission, a
// folder that is gone), never the system's English.
QString FileErrorReason(int error);

// "ไม่สามารถบันทึกแฟ้ม <path> ได้" and, on the next line, the reason.
QString FileSaveFailure(const QString &path, const QString &reason);
QString FileSaveFailure(const QString &path, int error);
