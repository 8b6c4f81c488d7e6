/*
 * Picks the text shown for a database error and logs the engine's message only when it is not
 * empty and differs from the shown text.
 */
#include "foundation/db/ErrorText.h"

#include <QDebug>

namespace db {

QString ShownText(const DbError &error)
{
    const QString shown = error.userText();
    if (!error.message().isEmpty() && error.message() != shown)
        qWarning().noquote() << "database error:" << error.message();
    return shown;
}

QString UnwritableDatabaseText(const QString &fileName)
{
    return QStringLiteral("แฟ้มฐานข้อมูล %1 เป็นแฟ้มที่เขียนไม่ได้ (อ่านอย่างเดียว) โปรแกรมจึงบันทึกข้อมูลลงแฟ้มนี้ไม่ได้")
        .arg(fileName);
}

} // namespace db
