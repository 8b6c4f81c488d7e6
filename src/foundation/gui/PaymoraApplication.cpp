#include "foundation/gui/PaymoraApplication.h"

#include "foundation/ConvertError.h"
#include "foundation/db/DbTypes.h"

#include <QMessageBox>

PaymoraApplication::PaymoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

QString PaymoraApplication::errorText(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return dbError->userText() + QStringLiteral("\n\n") + dbError->message();
    if (const auto *convertError = dynamic_cast<const ConvertError *>(&error))
        return convertError->message();
    return QStringLiteral("เกิดข้อผิดพลาด: ") + QString::fromUtf8(error.what());
}

bool PaymoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), errorText(error));
    }
    return false;
}
