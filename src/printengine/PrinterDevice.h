#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

class TMetaFile;

enum TPrinterOrientation { poPortrait, poLandscape, poReverseLandscape, poReversePortrait };

// The printer services have no usable printer: the print control then lays
// pages out on its own default paper.
class EPrinterError : public std::runtime_error
{
public:
    explicit EPrinterError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// What the officer is told when a print job cannot go where it was sent.
QString NoPrinterText();
// printerName may be empty when the printer has no name to show.
QString PrintRefusedText(const QString &printerName);
QString PrintFileFailedText(const QString &fileName);
QString PrintFileNameMissingText();

// What the page set-up reads of a printer, in printer pixels.
struct PageMetrics
{
    int dpiX = 0;
    int dpiY = 0;
    QSize paper;      // the whole sheet
    QRect printable;  // the printable area, its offset measured from the paper's top-left
};

// The printer the print control lays out for and prints on.  Qt's printer
// stands behind it in the program; tests use FakePrinterDevice.
class PrinterDevice
{
public:
    virtual ~PrinterDevice();

    // False when the printer services list no printer at all.
    virtual bool hasPrinter() const = 0;

    virtual void setOrientation(TPrinterOrientation orientation) = 0;
    virtual void setJobTitle(const QString &title) = 0;

    // Throws EPrinterError when there is no usable printer.
    virtual PageMetrics pageMetrics() const = 0;

    // Paper by name, as the printer names its papers.
    virtual QStringList paperNames() const = 0;
    virtual QString paperName() const = 0;
    virtual void setPaperName(const QString &name) = 0;

    // A4 at 100 %, landscape or portrait, set on the printer's own settings.
    virtual void setA4(bool landscape) = 0;

    // A print job: begin, pages separated by newSheet, end.  Each step answers
    // false when the printer (or the file it writes) refuses it; failure() then
    // says why.  endJob is called after every job that began, also after a
    // refused sheet, so that the printer is left ready for the next one.
    virtual bool beginJob(const QString &title) = 0;
    virtual bool newSheet() = 0;
    virtual void printPage(const TMetaFile &page, const QRect &target) = 0;
    virtual bool endJob() = 0;
    // Ends a job that failed part-way: a printer gets the sheets it took, a
    // file being written is dropped so that no half report is left in its place.
    virtual void abandonJob() { endJob(); }
    // True when the printer itself gave the running job up.
    virtual bool jobAborted() const { return false; }
    // Why the last job failed, in the officer's words; empty when the device
    // cannot tell more than that the printer refused.
    virtual QString failure() const { return QString(); }

    // The printable area's size now, which may differ from the one pages were laid out for.
    virtual QSize printableSize() const = 0;
};
