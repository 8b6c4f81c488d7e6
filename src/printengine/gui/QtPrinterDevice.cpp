/*
 * Prints recorded pages through Qt, to a native printer or into a PDF file. A job is beginJob,
 * then printPage with newSheet between sheets, then endJob or abandonJob. writesFile chooses the
 * way at the start; from then on a set m_writer marks a file job. Both ways draw with m_painter,
 * and a failed step leaves its text in m_failure.
 */
#include "printengine/gui/QtPrinterDevice.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/FileError.h"
#include "foundation/gui/DialogParts.h"
#include "printengine/MetaFile.h"
#include "printengine/PrintServices.h"

#include <QApplication>
#include <QIODevice>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// The PDF writer's bytes, straight into the file being written.
class AtomicFileDevice : public QIODevice
{
public:
    // Opens itself, so that the PDF writer can use it at once. The file is held by reference and
    // must outlive this device.
    explicit AtomicFileDevice(AtomicFileWriter &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A write counts as a whole or not at all: the full size, or -1, which Qt takes as an error.
    qint64 writeData(const char *data, qint64 size) override { return m_file.write(data, size) ? size : -1; }

private:
    AtomicFileWriter &m_file;
};

QList<QPageSize> offeredSizes(const QPrinter &printer)
{
    const QPrinterInfo info(printer);
    if (!info.isNull())
        return info.supportedPageSizes();
    // A printer writing a file takes any standard paper.
    QList<QPageSize> sizes;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        // Ids without a valid, named size are left out, because paper is chosen by name.
        if (size.isValid() && !size.name().isEmpty())
            sizes.append(size);
    }
    return sizes;
}

// Cuts towards zero, so a size is never rounded up past the real area: 4960.6 gives 4960.
int truncated(qreal value)
{
    return static_cast<int>(std::trunc(value));
}

} // namespace

QtPrinterDevice::QtPrinterDevice()
    : m_owned(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_printer(m_owned.get())
{
}

// The caller keeps the printer and must keep it alive as long as this device. m_owned stays empty,
// which is how hasPrinter and isQtFallback know the printer was handed in.
QtPrinterDevice::QtPrinterDevice(QPrinter *printer)
    : m_printer(printer)
{
}

// The painter must end while the printer or writer it paints on still exists.
QtPrinterDevice::~QtPrinterDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool QtPrinterDevice::writesFile() const
{
    // A file name set on a native printer prints to that file as well.
    return m_printer->outputFormat() == QPrinter::PdfFormat || !m_printer->outputFileName().isEmpty();
}

bool QtPrinterDevice::hasPrinter() const
{
    if (!m_owned)
        return writesFile() || m_printer->isValid();
    // Qt's own printer falls back to writing PDF, to no file, when no printer is
    // installed; that is no printer to the officer.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool QtPrinterDevice::isQtFallback() const
{
    // With printers installed but none the default, Qt's own printer writes PDF
    // to no file until the print dialog chooses one; its paper is nobody's.
    return m_owned && writesFile() && m_printer->outputFileName().isEmpty();
}

// The page layout knows two orientations, so the reverse ones fall together with their plain
// forms.
void QtPrinterDevice::setOrientation(TPrinterOrientation orientation)
{
    const bool landscape = orientation == poLandscape || orientation == poReverseLandscape;
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrinterDevice::setJobTitle(const QString &title)
{
    m_printer->setDocName(title);
}

// Throws when there is no usable printer, so callers never receive measurements of a paper nobody
// chose. Sizes are in device pixels.
PageMetrics QtPrinterDevice::pageMetrics() const
{
    if (!hasPrinter() || isQtFallback())
        throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    PageMetrics m;
    m.dpiX = m_printer->logicalDpiX();
    m.dpiY = m_printer->logicalDpiY();
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    m.paper = QSize(truncated(paper.width()), truncated(paper.height()));
    m.printable = QRect(truncated(page.left()), truncated(page.top()), truncated(page.width()),
                        truncated(page.height()));
    return m;
}

QStringList QtPrinterDevice::paperNames() const
{
    QStringList names;
    for (const QPageSize &size : offeredSizes(*m_printer))
        names.append(size.name());
    return names;
}

QString QtPrinterDevice::paperName() const
{
    return m_printer->pageLayout().pageSize().name();
}

// The name must match exactly, as paperNames lists it; an unknown name leaves the paper as it was.
void QtPrinterDevice::setPaperName(const QString &name)
{
    for (const QPageSize &size : offeredSizes(*m_printer)) {
        if (size.name() == name) {
            m_printer->setPageSize(size);
            return;
        }
    }
}

void QtPrinterDevice::setA4(bool landscape)
{
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool QtPrinterDevice::beginJob(const QString &title)
{
    // An old text must go first, because closeFile writes its own only when none is there.
    m_failure.clear();
    m_printer->setDocName(title);
    if (writesFile())
        return beginFile(title);
    // begin can succeed on a printer that already reports an abort, so the state is asked too;
    // endPrinterJob then ends the painter that was begun.
    if (m_painter.begin(m_printer) && !jobAborted())
        return true;
    endPrinterJob();
    m_failure = PrintRefusedText(m_printer->printerName());
    return false;
}

bool QtPrinterDevice::beginFile(const QString &title)
{
    const QString fileName = m_printer->outputFileName();
    if (fileName.isEmpty()) {
        m_failure = PrintFileNameMissingText();
        return false;
    }
    // Written beside the chosen file and renamed only when complete; a write
    // error (a full disk) is kept until the commit, which then fails.
    m_file = std::make_unique<AtomicFileWriter>(fileName);
    if (m_file->isOpen()) {
        // The painter draws on the writer, the writer fills the device and the device writes to
        // the file. The page layout and resolution are set before the painter begins, since that
        // starts the first page.
        m_device = std::make_unique<AtomicFileDevice>(*m_file);
        m_writer = std::make_unique<QPdfWriter>(m_device.get());
        m_writer->setPdfVersion(m_printer->pdfVersion());
        m_writer->setResolution(m_printer->resolution());
        m_writer->setPageLayout(m_printer->pageLayout());
        m_writer->setTitle(title);
        m_writer->setCreator(QCoreApplication::applicationName());
        if (m_painter.begin(m_writer.get()))
            return true;
    }
    // The text is made before closeFile, which drops the file and with it the error code.
    m_failure = fileFailure(fileName);
    closeFile(false);
    return false;
}

// Beginning the job already opened the first sheet, so this is called only between sheets; three
// sheets need two calls.
bool QtPrinterDevice::newSheet()
{
    if (!m_painter.isActive())
        return false;
    if (m_writer ? m_writer->newPage() : m_printer->newPage())
        return true;
    m_failure = m_writer ? fileFailure(m_file->path())
                         : PrintRefusedText(m_printer->printerName());
    return false;
}

void QtPrinterDevice::printPage(const TMetaFile &page, const QRect &target)
{
    if (m_painter.isActive())
        page.Draw(m_painter, target);
}

bool QtPrinterDevice::endJob()
{
    if (m_writer) {
        // Ending the painter completes the PDF, so it comes before the file is closed, and a
        // failure here prevents the commit.
        const bool painted = m_painter.end();
        return closeFile(painted);
    }
    if (endPrinterJob())
        return true;
    m_failure = PrintRefusedText(m_printer->printerName());
    return false;
}

void QtPrinterDevice::abandonJob()
{
    if (m_writer) {
        m_painter.end();
        closeFile(false);
    } else {
        endPrinterJob();
    }
}

// Answers true only if the painter was active, ended well and the printer had not given up; an
// aborted job can still end without an error.
bool QtPrinterDevice::endPrinterJob()
{
    // The state is read before the end, which sets the printer idle again.
    const bool gaveUp = jobAborted();
    const bool ended = m_painter.isActive() && m_painter.end();
    return ended && !gaveUp;
}

// The writer goes before the device and the device before the commit, each being a user of the
// next. With keep false nothing is committed. The file itself is released last, as the failure
// text still reads its error.
bool QtPrinterDevice::closeFile(bool keep)
{
    const QString fileName = m_file->path();
    m_writer.reset();
    m_device.reset();
    const bool written = keep && m_file->commit();
    if (!written && m_failure.isEmpty())
        m_failure = fileFailure(fileName);
    m_file.reset();
    return written;
}

QString QtPrinterDevice::fileFailure(const QString &fileName) const
{
    QString text = PrintFileFailedText(fileName);
    // The reason is added on a second line only when the file recorded an error.
    if (m_file && m_file->error() != 0)
        text += QLatin1Char('\n') + FileErrorReason(m_file->error());
    return text;
}

bool QtPrinterDevice::jobAborted() const
{
    // In a file job the native printer is not the one working, so its state says nothing.
    if (m_writer)
        return false;
    const QPrinter::PrinterState state = m_printer->printerState();
    return state == QPrinter::Aborted || state == QPrinter::Error;
}

QSize QtPrinterDevice::printableSize() const
{
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    return QSize(truncated(page.width()), truncated(page.height()));
}

void InstallQtPrintServices()
{
    PrintServices &services = printServices();
    // Each call makes a device with its own printer, shared by whoever holds the pointer.
    services.makeDevice = [] { return std::make_shared<QtPrinterDevice>(); };
    services.showMessage = [](const QString &text) {
        // The active window is looked up when the message appears, not when the service is
        // installed.
        QMessageBox::information(QApplication::activeWindow(), ProgramTitle(), text);
    };
    services.showError = [](const QString &text) { ErrorBox(QApplication::activeWindow(), text); };
}
