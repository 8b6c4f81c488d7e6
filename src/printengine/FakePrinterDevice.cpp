/*
 * Stands in for a printer: page metrics are computed from plain numbers, and each page handed over
 * is recorded with its target rectangle. A job runs beginJob, printPage, newSheet before each
 * further page, then endJob; m_inJob gates the last three, which do nothing or answer false
 * outside a job. A chosen refusal makes one step of that sequence go wrong. The counters and the
 * sheet list carry on from one job to the next.
 */
#include "printengine/FakePrinterDevice.h"

#include <cmath>

FakePrinterDevice::FakePrinterDevice(int dpiX, int dpiY, QSize paper, QMargins unprintable)
    : m_dpiX(dpiX)
    , m_dpiY(dpiY)
    , m_paper(paper)
    , m_unprintable(unprintable)
{
    setPaperList({QStringLiteral("A4"), QStringLiteral("Letter"), QStringLiteral("Legal")});
}

FakePrinterDevice FakePrinterDevice::fromInches(int dpi, double paperWidth, double paperHeight,
                                                double marginLeft, double marginTop,
                                                double marginRight, double marginBottom)
{
    // Fractions of a pixel are dropped, not rounded: 11.693 inches at 300 dpi is 3507.9 and gives
    // 3507.
    const auto px = [dpi](double inches) { return static_cast<int>(std::trunc(inches * dpi)); };
    return FakePrinterDevice(dpi, dpi, QSize(px(paperWidth), px(paperHeight)),
                             QMargins(px(marginLeft), px(marginTop), px(marginRight),
                                      px(marginBottom)));
}

void FakePrinterDevice::setPaperList(const QStringList &names)
{
    m_paperNames = names;
    m_paperName = names.isEmpty() ? QString() : names.first();
}

void FakePrinterDevice::setOrientation(TPrinterOrientation orientation)
{
    m_orientation = orientation;
}

bool FakePrinterDevice::landscape() const
{
    return m_orientation == poLandscape || m_orientation == poReverseLandscape;
}

PageMetrics FakePrinterDevice::pageMetrics() const
{
    if (m_noPrinter)
        throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    PageMetrics m;
    m.dpiX = m_dpiX;
    m.dpiY = m_dpiY;
    QSize paper = m_paper;
    QMargins margins = m_unprintable;
    if (landscape()) {
        paper.transpose();
        // Mirrors the margins along with the transposed paper: left 10, top 20, right 30, bottom
        // 40 become 20, 10, 40, 30.
        margins = QMargins(margins.top(), margins.left(), margins.bottom(), margins.right());
    }
    m.paper = paper;
    m.printable = QRect(margins.left(), margins.top(),
                        paper.width() - margins.left() - margins.right(),
                        paper.height() - margins.top() - margins.bottom());
    return m;
}

void FakePrinterDevice::setPaperName(const QString &name)
{
    // The name is not looked up in m_paperNames, and setting the current name again still counts
    // as a change.
    m_paperName = name;
    ++m_paperChanges;
}

void FakePrinterDevice::setA4(bool landscape)
{
    // Only the flag and the orientation change; the paper size, its name and the change count stay
    // as they were.
    m_a4 = true;
    m_orientation = landscape ? poLandscape : poPortrait;
}

bool FakePrinterDevice::beginJob(const QString &title)
{
    if (m_noPrinter || m_refusal == Refusal::Begin)
        return false;
    m_title = title;
    ++m_jobsStarted;
    m_inJob = true;
    m_gaveUp = false;
    // The first sheet is opened here, so newSheet is needed only from the second page on.
    m_sheets.push_back(Sheet{});
    return true;
}

bool FakePrinterDevice::newSheet()
{
    if (!m_inJob || m_refusal == Refusal::NewSheet)
        return false;
    m_sheets.push_back(Sheet{});
    return true;
}

void FakePrinterDevice::printPage(const TMetaFile &page, const QRect &target)
{
    if (!m_inJob)
        return;
    // A second page printed without newSheet replaces the first on the same sheet.
    m_sheets.back().page = page;
    m_sheets.back().target = target;
    if (m_refusal == Refusal::Abort)
        m_gaveUp = true;
}

bool FakePrinterDevice::endJob()
{
    if (!m_inJob)
        return false;
    // The job is counted and closed even when the refusal makes the answer false.
    ++m_jobsEnded;
    m_inJob = false;
    return m_refusal != Refusal::End;
}

QSize FakePrinterDevice::printableSize() const
{
    // A default QSize is invalid, so without an override the page metrics decide, and those throw
    // when there is no printer.
    if (m_printableNow.isValid())
        return m_printableNow;
    return pageMetrics().printable.size();
}
