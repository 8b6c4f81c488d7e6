/*
 * Keeps the program running when an event handler throws: notify catches the exception around Qt's
 * own delivery and shows one message over the active window, worded by DescribeSaveFault for a
 * refused value and by errorText for the rest.
 */
#include "foundation/gui/PaymoraApplication.h"

#include "foundation/ConvertError.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/ErrorText.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/SaveFault.h"
#include "foundation/gui/ScreenFit.h"
#include "foundation/gui/ThaiInterface.h"

#include <QMessageBox>

PaymoraApplication::PaymoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    SetUpThaiInterface(*this);
    PlaceWindowsOnScreen();
}

QString PaymoraApplication::errorText(const std::exception &error)
{
    // The typed errors bring their own wording; any other exception shows its what() text, read as
    // UTF-8, behind a Thai prefix.
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return db::ShownText(*dbError);
    if (const auto *convertError = dynamic_cast<const ConvertError *>(&error))
        return convertError->message();
    return QStringLiteral("เกิดข้อผิดพลาด: ") + QString::fromUtf8(error.what());
}

bool PaymoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        QWidget *window = activeWindow();
        // A value the engine refused names the box to correct, in Thai only.
        const SaveFault fault = DescribeSaveFault(window, error);
        if (!fault.text.isEmpty())
            ShowSaveFault(window, fault);
        else
            QMessageBox::critical(window, ProgramTitle(), errorText(error));
    }
    // Reached only after an exception, so the event counts as not handled.
    return false;
}
