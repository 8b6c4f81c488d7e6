/*
 * Runs the PDF export from the preview as a chain of steps: page choice, file name, writing, then
 * opening the file or a closing message. Each step starts only if the one before it succeeded, and
 * nothing is written until both dialogs have been accepted. An empty file name stands for a
 * cancelled file dialog.
 */
#include "printengine/gui/PdfExportCommand.h"

#include "foundation/gui/DialogParts.h"
#include "printengine/LibKvPdf.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "printengine/gui/PDFOptUnt.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include <exception>

namespace {

QString askFileName(QWidget *preview)
{
    QFileDialog sdd(preview);
    sdd.setObjectName(QStringLiteral("Sdd"));
    sdd.setAcceptMode(QFileDialog::AcceptSave);
    sdd.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without a suffix: "report" becomes "report.pdf".
    sdd.setDefaultSuffix(QStringLiteral("pdf"));
    sdd.setNameFilters({QStringLiteral("PDF File(s). (*.pdf)"), QStringLiteral("All File(s). (*.*)")});
    // An existing file of the chosen name is replaced without a question.
    sdd.setOption(QFileDialog::DontConfirmOverwrite);
    if (sdd.exec() != QDialog::Accepted || sdd.selectedFiles().isEmpty())
        return QString();
    return sdd.selectedFiles().constFirst();
}

} // namespace

void SavePagesToPdf(QWidget *preview, const TPrintControl &control)
{
    if (control.PageCount() == 0) {
        // Nothing to choose from; the writer's own words say why.
        try {
            TKvPdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4).Document();
        } catch (const EPrintError &error) {
            ErrorBox(preview, error.message());
        }
        return;
    }

    int first = 1;
    int last = control.PageCount();
    bool openWhenDone = false;
    {
        // The block destroys the options dialog, and with it clears PDFOpt, before the file dialog
        // opens.
        TPDFOpt options(preview);
        if (!options.Execute(first, last, openWhenDone))
            return;
    }
    const QString fileName = askFileName(preview);
    if (fileName.isEmpty())
        return;

    try {
        // A cancelled export leaves here, so neither the message nor the opening of the file
        // follows.
        if (ExportPagesToPdf(control, first, last, fileName) == TPdfExportResult::Cancelled)
            return;
    } catch (const EPrintError &error) {
        ErrorBox(preview, error.message());
        return;
    } catch (const std::exception &error) {
        ErrorBox(preview, QString::fromUtf8(error.what()));
        return;
    }

    if (openWhenDone) {
        // fromLocalFile turns the path into a proper file URL, also where it holds blanks or Thai
        // letters. The file is already written by now, so a failure here concerns only the
        // opening.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
            ErrorBox(preview, QStringLiteral("Open file \"") + fileName + QStringLiteral("\" error!"));
    } else {
        InfoBox(preview, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
    }
}
