#pragma once

#include <QString>

#include <stdexcept>

// A workbook that cannot be read or written.  The message is Thai and names the file,
// so that a window can show it as it is.
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The reasons a workbook cannot be read or written, shown after the file's name.
namespace workbook::reason {

inline QString damaged()
{
    return QStringLiteral("แฟ้มเสียหายหรือไม่ใช่แฟ้ม Excel");
}

inline QString tooLarge()
{
    return QStringLiteral("แฟ้มมีข้อมูลเกินขนาดที่โปรแกรมอ่านได้");
}

inline QString encrypted()
{
    return QStringLiteral("แฟ้มถูกป้องกันด้วยรหัสผ่าน");
}

inline QString unsupported()
{
    return QStringLiteral("แฟ้มเป็นรูปแบบที่โปรแกรมอ่านไม่ได้");
}

inline QString textLayout()
{
    return QStringLiteral("แฟ้มมีข้อความที่ยาวหรือจัดเก็บในแบบที่โปรแกรมอ่านไม่ได้");
}

// A sheet whose cells cannot be told apart for sure (a row number given twice,
// a cell naming another row): a value written there could land where Excel and
// this program's reader do not look.  `what` names the place.
inline QString damagedSheet(const QString &sheetName, const QString &what)
{
    return QStringLiteral("แฟ้มเสียหาย: แผ่นงาน \"%1\" %2 กรุณาเปิดแฟ้มนี้ใน Excel แล้วบันทึกใหม่ก่อน").arg(sheetName, what);
}

// An .xlsx package whose parts came out cut short: its writer puts them
// together in the system's temporary folder and does not say when that
// folder's disk refuses them.
inline QString partsCutShort()
{
    return QStringLiteral("เขียนส่วนของแฟ้มได้ไม่ครบ "
                          "(พื้นที่ดิสก์ของโฟลเดอร์ชั่วคราวของระบบอาจเต็ม หรือแฟ้มใหญ่เกินที่ระบบยอมให้เขียน)");
}

} // namespace workbook::reason
