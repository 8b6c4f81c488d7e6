/*
 * Turns a failed attach, copy or schema change into a cause, and the cause into the Thai line
 * shown for it. The codes carried by the error are asked first, and the file's header is read only
 * when they settle nothing. OpenError then carries the cause together with the shown text and the
 * codes of the original error.
 */
#include "foundation/schema/OpenProblem.h"

#include "foundation/db/ErrorText.h"
#include "foundation/schema/DatabaseHeader.h"

#include <QFileInfo>

#include <cerrno>

namespace schema {

OpenProblem ProblemOf(const db::DbError &error, const QString &path)
{
    // Comes before the header is read: a full disk can fail work on a file whose header is
    // Current, and an Io error would then be told as Damaged.
    if (error.systemError() == ENOSPC || error.systemError() == EDQUOT)
        return OpenProblem::DiskFull;
    if (error.fileHeldElsewhere())
        return OpenProblem::InUse;
    if (error.fileUnwritable())
        return OpenProblem::Unwritable;
    switch (ReadDatabaseHeader(path)) {
    case DatabaseHeader::NotADatabase: return OpenProblem::NotADatabase;
    case DatabaseHeader::Current:
        // The file is there and readable, and says it is a database of this engine.
        if (error.category() == db::ErrorCategory::Connection || error.category() == db::ErrorCategory::Io)
            return error.systemError() == EACCES || error.systemError() == EPERM ? OpenProblem::Unknown
                                                                                 : OpenProblem::Damaged;
        // An error of another category, such as a wrong use of a routine, proves nothing about the
        // file's contents.
        return OpenProblem::Unknown;
    // No line of their own here: Missing also covers a file that cannot be read, and the texts for
    // other engines are in OlderEngineText and NewerEngineText.
    case DatabaseHeader::Missing:
    case DatabaseHeader::OlderEngine:
    case DatabaseHeader::NewerEngine: break;
    }
    return OpenProblem::Unknown;
}

QString OpenProblemText(OpenProblem problem, const QString &fileName)
{
    switch (problem) {
    case OpenProblem::Unknown: break;
    case OpenProblem::NotADatabase:
        return QStringLiteral("แฟ้ม %1 ไม่ใช่แฟ้มฐานข้อมูล โปรแกรมไม่ได้เปลี่ยนแปลงแฟ้มนี้\n"
                              "สามารถเรียกข้อมูลคืนจากแฟ้มสำรองในโฟลเดอร์ Backup ได้")
            .arg(fileName);
    case OpenProblem::Damaged:
        return QStringLiteral("แฟ้มฐานข้อมูล %1 เสียหาย โปรแกรมอ่านข้อมูลในแฟ้มไม่ได้\n"
                              "สามารถเรียกข้อมูลคืนจากแฟ้มสำรองในโฟลเดอร์ Backup ได้")
            .arg(fileName);
    case OpenProblem::InUse:
        return QStringLiteral("แฟ้มฐานข้อมูล %1 กำลังถูกใช้งานโดยโปรแกรมอื่น "
                              "โปรดปิดโปรแกรมนั้นก่อน แล้วเปิดโปรแกรมนี้ใหม่")
            .arg(fileName);
    case OpenProblem::DiskFull:
        return QStringLiteral("พื้นที่ว่างในดิสก์ไม่พอ โปรดลบแฟ้มที่ไม่ใช้แล้วออกให้มีที่ว่าง แล้วเปิดโปรแกรมใหม่");
    case OpenProblem::Unwritable:
        return db::UnwritableDatabaseText(fileName)
               + QStringLiteral("\nโปรดแก้ไขให้แฟ้มนี้เขียนได้ (ยกเลิกการตั้งเป็นอ่านอย่างเดียว) แล้วเปิดโปรแกรมใหม่");
    }
    return QString();
}

// The base class gets the office's text as its message, so the cause's own message is kept apart
// in m_detail. The codes are copied so that systemError() still answers ENOSPC, for example, to
// whoever catches this as a plain DbError.
OpenError::OpenError(OpenProblem problem, const QString &text, const db::DbError &cause)
    : db::DbError(cause.category(), text, cause.sqlCode(), cause.gdsCode())
    , m_problem(problem)
    , m_detail(cause.message())
{
    setEngineCodes(cause.engineCodes(), cause.systemError());
}

} // namespace schema
