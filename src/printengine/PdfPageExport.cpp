/*
 * Turns a span of recorded pages into a PDF of A4 sheets, each holding one picture. The page
 * numbers become list positions, then a pipeline renders the pictures, normally on pool threads,
 * while the calling thread appends them in page order. WriteToFile opens the output before the
 * loop and SaveToFile completes it afterwards, so a cancelled run returns without that last call.
 * The picture settings are one shared object, copied when an export starts.
 */
#include "printengine/PdfPageExport.h"

#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"

#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>

// pageCount must be at least 1, as 0 would give position -1; ExportPagesToPdf handles an empty
// list before calling. Of 10 pages, 3..99 gives positions 2..9, 8..3 gives 7..7, and 15..20 gives
// 9..9.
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

namespace {

// Pictures made ahead on other cores, written strictly in page order: the
// window keeps a few pages in the making, never the document.
class PicturePipeline
{
public:
    // Keeps a reference to the page list, which must outlive the pipeline, but its own copy of the
    // settings. One core is left to the caller where possible: 8 cores give a window of 4, and 2
    // cores give 1.
    PicturePipeline(const TPageList &pages, int first, int last, const TPdfPictureSettings &settings)
        : m_pages(pages), m_next(first), m_last(last), m_settings(settings)
        , m_window(std::clamp(QThread::idealThreadCount() - 1, 1, 4))
    {
        // Text that is not a number reads as 0, and 0 makes take() render on the calling thread.
        if (const QByteArray fromEnv = qgetenv("PAYMORA_PDF_THREADS"); !fromEnv.isEmpty())
            m_window = std::max(0, fromEnv.toInt());
    }

    // A future taken from a promise does not wait in its own destructor, and the tasks hold plain
    // pointers into the page list, so the waiting is done here.
    ~PicturePipeline()
    {
        // A cancelled or failed export still waits for the pages in the making.
        for (auto &future : m_ahead)
            future.wait();
        // A future is ready slightly before its task has returned.
        m_pool.waitForDone();
    }

    // Must be called once per position, in rising order from first: with a pool the front of the
    // queue is returned whatever position says. With a window of 4, the first call queues up to 8
    // pages and each later call tops the queue up by one.
    TKvPdf::PagePicture take(int position)
    {
        if (m_window == 0)
            return TKvPdf::MakePagePicture(m_pages.Pages(position + 1), m_settings);
        // The pool's threads live as long as the export, so each loads its
        // fonts once.
        m_pool.setMaxThreadCount(m_window);
        m_pool.setExpiryTimeout(-1);
        while (m_next <= m_last && static_cast<int>(m_ahead.size()) < 2 * m_window) {
            const TMetaFile *page = &m_pages.Pages(m_next + 1);
            const TPdfPictureSettings settings = m_settings;
            // A promise can only be moved; the shared pointer lets the lambda be copied.
            auto promise = std::make_shared<std::promise<TKvPdf::PagePicture>>();
            m_ahead.push_back(promise->get_future());
            m_pool.start([page, settings, promise] {
                try {
                    promise->set_value(TKvPdf::MakePagePicture(*page, settings));
                } catch (...) {
                    // The error surfaces in take(), from get(), when this page's turn comes.
                    promise->set_exception(std::current_exception());
                }
            });
            ++m_next;
        }
        TKvPdf::PagePicture picture = m_ahead.front().get();
        m_ahead.pop_front();
        return picture;
    }

private:
    const TPageList &m_pages;
    int m_next;
    int m_last;
    TPdfPictureSettings m_settings;
    int m_window;
    QThreadPool m_pool;
    std::deque<std::future<TKvPdf::PagePicture>> m_ahead;
};

} // namespace

TPdfPictureSettings &ExportPictureSettings()
{
    static TPdfPictureSettings settings;
    return settings;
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
    // Each page goes to the file's temporary name as soon as its picture is made.
    pdf.WriteToFile(fileName);
    PicturePipeline pictures(pages, range.First, range.Last, ExportPictureSettings());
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
        const TKvPdf::PagePicture picture = pictures.take(i);
        pdf.AppendPage(TPdfOrientation::Default);
        pdf.PlacePicture(picture);
    }
    if (progress) {
        // The handler refers to the local flag, so it is removed before the window is let go.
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
