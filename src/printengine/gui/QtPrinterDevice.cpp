#include "printengine/gui/QtPrinterDevice.h"

#include "printengine/MetaFile.h"
#include "printengine/PrintServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

QList<QPageSize> offeredSizes(const QPrinter &printer)
{
    const QPrinterInfo info(printer);
    if (!info.isNull())
        return info.supportedPageSizes();
    // A printer writing a file takes any standard paper.
    QList<QPageSize> sizes;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (size.isValid() && !size.name().isEmpty())
            sizes.append(size);
    }
    return sizes;
}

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

QtPrinterDevice::QtPrinterDevice(QPrinter *printer)
    : m_printer(printer)
{
}

QtPrinterDevice::~QtPrinterDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool QtPrinterDevice::writesFile() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat;
}

bool QtPrinterDevice::hasPrinter() const
{
    // Qt falls back to writing PDF when no printer is installed; only a caller's
    // own file printer counts as a printer then.
    if (!m_owned)
        return writesFile() || m_printer->isValid();
    return !QPrinterInfo::availablePrinterNames().isEmpty() && !writesFile();
}

void QtPrinterDevice::setOrientation(TPrinterOrientation orientation)
{
    const bool landscape = orientation == poLandscape || orientation == poReverseLandscape;
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrinterDevice::setJobTitle(const QString &title)
{
    m_printer->setDocName(title);
}

PageMetrics QtPrinterDevice::pageMetrics() const
{
    if (!hasPrinter())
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
    m_printer->setDocName(title);
    return m_painter.begin(m_printer);
}

void QtPrinterDevice::newSheet()
{
    m_printer->newPage();
}

void QtPrinterDevice::printPage(const TMetaFile &page, const QRect &target)
{
    if (m_painter.isActive())
        page.Draw(m_painter, target);
}

void QtPrinterDevice::endJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool QtPrinterDevice::jobAborted() const
{
    return m_printer->printerState() == QPrinter::Aborted;
}

QSize QtPrinterDevice::printableSize() const
{
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    return QSize(truncated(page.width()), truncated(page.height()));
}

void InstallQtPrintServices()
{
    PrintServices &services = printServices();
    services.makeDevice = [] { return std::make_shared<QtPrinterDevice>(); };
    services.showMessage = [](const QString &text) {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                 text);
    };
}
