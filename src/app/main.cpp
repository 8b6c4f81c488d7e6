#include "printengine/gui/PreviewWindow.h"
#include "printengine/gui/ProFrmProgress.h"
#include "printengine/gui/QtPrinterDevice.h"

#include "foundation/gui/PaymoraApplication.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    PaymoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Paymora"));
    InstallQtPrintServices();
    InstallPrintProgressWindow();
    InstallQtPreview();
    QMainWindow window;
    window.setObjectName(QStringLiteral("MainFrm"));
    window.setWindowTitle(QStringLiteral("ระบบเงินเดือน Paymora"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
