/*
 * Builds the exception for a failed table script, keeping the user's text as a QString for
 * message() and as UTF-8 for what(), with the cause apart in detail().
 */
#include "foundation/schema/ScriptError.h"

namespace schema {

ScriptError::ScriptError(const QString &baseName, const QString &detail)
    : std::runtime_error(messageFor(baseName).toStdString())
    , m_message(messageFor(baseName))
    , m_detail(detail)
{
}

ScriptError::ScriptError(const Message &message, const QString &detail)
    : std::runtime_error(message.text.toStdString())
    , m_message(message.text)
    , m_detail(detail)
{
}

// Wrapping the text in Message selects the private constructor; a plain QString would be taken for
// a base name and put into "Create table %1 error!".
ScriptError ScriptError::tableRefused(const QString &table, const QString &engineText)
{
    return ScriptError(Message{tableRefusedText(table)}, engineText);
}

QString ScriptError::tableRefusedText(const QString &table)
{
    return QStringLiteral("ไม่สามารถสร้างตารางข้อมูลในแฟ้มข้อมูลใหม่ได้ (ตาราง %1)\n"
                          "โปรแกรมจะไม่สร้างแฟ้มข้อมูลที่ไม่สมบูรณ์ไว้ โปรดตรวจสอบแฟ้ม KORVANE.inc และ KORVANE.FD_ "
                          "แล้วเปิดโปรแกรมใหม่")
        .arg(table);
}

QString ScriptError::messageFor(const QString &baseName)
{
    return QStringLiteral("Create table %1 error!").arg(baseName);
}

} // namespace schema
