/*
 * Builds a database error and turns it into text for the user and into answers about its cause.
 * The constructor leaves the engine code list empty and the system error 0, so the cause checks
 * answer false until setEngineCodes runs. Text set with setUserText takes precedence over the
 * wording chosen by category.
 */
#include "foundation/db/DbTypes.h"

#include <ibase.h>

#include <algorithm>
#include <cerrno>

namespace db {

// what() gives the message as UTF-8, while message() keeps the QString.
DbError::DbError(ErrorCategory category, const QString &message, long sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString())
    , m_category(category)
    , m_message(message)
    , m_sqlCode(sqlCode)
    , m_gdsCode(gdsCode)
{
}

bool DbError::hasEngineCode(long code) const
{
    // Searches only the list; m_gdsCode is not consulted.
    return std::find(m_engineCodes.begin(), m_engineCodes.end(), code) != m_engineCodes.end();
}

bool DbError::fileHeldElsewhere() const
{
    return hasEngineCode(isc_already_opened);
}

bool DbError::fileUnwritable() const
{
    // Any one of the three is enough; a system error left at 0 never equals EROFS.
    return hasEngineCode(isc_no_priv) || hasEngineCode(isc_read_only_database) || m_systemError == EROFS;
}

void DbError::setEngineCodes(std::vector<long> codes, int systemError)
{
    // Replaces the earlier list rather than adding to it.
    m_engineCodes = std::move(codes);
    m_systemError = systemError;
}

QString DbError::textWithDetail(const QString &separator) const
{
    // With separator ": ", a Syntax error gives its Thai sentence, ": ", then m_message.
    return m_userText.isEmpty() ? userText() + separator + m_message : m_userText;
}

QString DbError::userText() const
{
    if (!m_userText.isEmpty())
        return m_userText;
    switch (m_category) {
    case ErrorCategory::Connection:
        return QStringLiteral("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !");
    case ErrorCategory::Syntax:
        return QStringLiteral("คำสั่งฐานข้อมูลไม่ถูกต้อง");
    case ErrorCategory::Constraint:
        return QStringLiteral("ข้อมูลซ้ำหรือขัดกับเงื่อนไขของตาราง ไม่สามารถบันทึกได้");
    case ErrorCategory::Conflict:
        return QStringLiteral("ข้อมูลกำลังถูกใช้งานอยู่ กรุณาลองใหม่อีกครั้ง");
    case ErrorCategory::Conversion:
        return QStringLiteral("ค่าของข้อมูลไม่ถูกต้องหรือเกินขนาดที่กำหนด");
    case ErrorCategory::Io:
        return QStringLiteral("ไม่สามารถอ่านหรือเขียนแฟ้มฐานข้อมูลได้");
    case ErrorCategory::Usage:
        return QStringLiteral("การใช้งานข้อมูลไม่ถูกต้อง");
    // Leaves the switch for the general sentence below.
    case ErrorCategory::Other:
        break;
    }
    return QStringLiteral("เกิดข้อผิดพลาดในระบบฐานข้อมูล");
}

} // namespace db
