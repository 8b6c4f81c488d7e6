#include "printengine/PdfPageExport.h"

#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

TPdfPagePositions PdfPagePositions(int firstPage, int lastPage, int pageCount)
{
    TPdfPagePositions positions;
    positions.First = std::max(firstPage - 1, 0);
    positions.Last = std::min(lastPage - 1, pageCount - 1);
    positions.First = std::min(positions.First, pageCount - 1);
    if (positions.Last < positions.First)
        positions.Last = positions.First;
    return positions;
}

TPdfExportResult ExportPagesToPdf(const TPageList &pages, TPrinterOrientation orientation,
                                  int firstPage, int lastPage, const QString &fileName)
{
    // A reversed portrait sheet is still upright in shape.
    const bool portrait = orientation == poPortrait || orientation == poReversePortrait;
    TKvPdf pdf(portrait ? TPdfOrientation::Portrait : TPdfOrientation::Landscape, TPdfUnit::Mm,
               TPdfPageFormat::A4);
    pdf.SelectFont(TPdfFontFamily::Times, TPdfFontStyle::Bold, 16);
    const QString product = QStringLiteral("Paymora");
    pdf.SetDocTitle(product);
    pdf.SetDocSubject(product);
    pdf.SetDocAuthor(product);
    pdf.SetDocCreator(product);
    pdf.SetDocKeywords(product);

    // Without pages the writer itself refuses the document, before any file exists.
    if (pages.Count() == 0) {
        pdf.SaveToFile(fileName);
        return TPdfExportResult::Written;
    }

    const TPdfPagePositions range = PdfPagePositions(firstPage, lastPage, pages.Count());
    std::unique_ptr<PrintProgress> progress;
    if (printServices().makeProgress)
        progress = printServices().makeProgress();
    bool cancelled = false;
    if (progress) {
        progress->setTitle(QStringLiteral("Convert to PDF (") + QFileInfo(fileName).fileName()
                           + QStringLiteral(")"));
        progress->setMax(range.Last - range.First + 1);
        progress->setOnCancel([&cancelled] { cancelled = true; });
        progress->show();
    }
    for (int i = range.First; i <= range.Last; ++i) {
        if (progress)
            progress->stepIt();
        if (cancelled)
            break;
        pdf.AppendPage(TPdfOrientation::Default);
        pdf.PlacePageGraphic(pages.Pages(i + 1));
    }
    if (progress) {
        progress->setOnCancel({});
        progress->hide();
        progress.reset();
    }
    if (cancelled)
        return TPdfExportResult::Cancelled;
    pdf.SaveToFile(fileName);
    return TPdfExportResult::Written;
}

TPdfExportResult ExportPagesToPdf(const TPrintControl &control, int firstPage, int lastPage,
                                  const QString &fileName)
{
    return ExportPagesToPdf(control.Pages(), control.Orientation(), firstPage, lastPage, fileName);
}
