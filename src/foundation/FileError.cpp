/*
 * Turns a system error number into a Thai reason and puts it into the message for a file that
 * could not be saved. Numbers with the same meaning for the user share one text.
 */
#include "foundation/FileError.h"

#include <QDir>

#include <cerrno>
#include <cstring>

// Takes the number as an argument rather than reading errno, so the caller must save it before
// another call overwrites it.
QString FileErrorReason(int error)
{
    switch (error) {
    // A used-up quota is told as a full disk, even if the disk itself has room.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("พื้นที่ในดิสก์เต็ม ไม่มีที่ว่างพอสำหรับแฟ้มนี้");
    case EFBIG:
        return QStringLiteral("แฟ้มใหญ่เกินขนาดที่ดิสก์หรือระบบยอมให้เขียน");
    case EACCES:
    case EPERM:
        return QStringLiteral("ไม่มีสิทธิ์เขียนแฟ้มในโฟลเดอร์นี้");
    case EROFS:
        return QStringLiteral("ดิสก์หรือโฟลเดอร์นี้เขียนไม่ได้ (อ่านได้อย่างเดียว)");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ไม่พบโฟลเดอร์ที่จะบันทึก (อาจถูกลบ ย้าย หรือถอดดิสก์ออกแล้ว)");
    case EISDIR:
        return QStringLiteral("มีโฟลเดอร์ชื่อเดียวกับแฟ้มนี้อยู่แล้ว");
    case ENAMETOOLONG:
        return QStringLiteral("ชื่อแฟ้มหรือโฟลเดอร์ยาวเกินไป");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("แฟ้มนี้ถูกโปรแกรมอื่นใช้อยู่");
    case EIO:
        return QStringLiteral("อ่านหรือเขียนดิสก์ไม่ได้ (ดิสก์อาจเสียหรือถูกถอดออก)");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("ระบบมีทรัพยากรไม่พอ ลองปิดโปรแกรมอื่นแล้วบันทึกใหม่");
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
        return QStringLiteral("ติดต่อดิสก์หรือโฟลเดอร์ในเครือข่ายไม่ได้");
    default:
        break;
    }
    // Something rarer: the system's number goes with it, so that whoever
    // helps the office can tell what it was.
    return QStringLiteral("ระบบไม่ยอมให้เขียนแฟ้ม (รหัสข้อผิดพลาด %1: %2)")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

QString FileSaveFailure(const QString &path, const QString &reason)
{
    // Both markers are filled in one call, so a %2 inside the path stays text. With chained calls
    // the reason would land there as well.
    return QStringLiteral("ไม่สามารถบันทึกแฟ้ม %1 ได้\n%2").arg(QDir::toNativeSeparators(path), reason);
}

QString FileSaveFailure(const QString &path, int error)
{
    // Only the reason is worked out here; the other overload keeps the wording in one place.
    return FileSaveFailure(path, FileErrorReason(error));
}
