#include "app/StartSequence.h"

#include "printengine/gui/PreviewWindow.h"
#include "printengine/gui/ProFrmProgress.h"
#include "printengine/gui/QtPrinterDevice.h"

#include "foundation/gui/PaymoraApplication.h"

int main(int argc, char *argv[])
{
    PaymoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Paymora"));
    InstallQtPrintServices();
    InstallPrintProgressWindow();
    InstallQtPreview();
    return RunProgram();
}
