#pragma once

#include "printengine/PrinterDevice.h"

#include <QPainter>

#include <memory>

class AtomicFileWriter;
class QIODevice;
class QPdfWriter;
class QPrinter;

// The printer device over Qt's printer: the system's default printer, or a
// QPrinter the caller set up (a PDF file, a printer chosen in a dialog).
// A printer set to print to a file (the print dialog's choice) gets its pages
// as PDF under a temporary name beside that file, renamed over it when complete.
class QtPrinterDevice : public PrinterDevice
{
public:
    // The default printer of the printer services.
    QtPrinterDevice();
    // A printer the caller owns and keeps alive longer than this device.
    explicit QtPrinterDevice(QPrinter *printer);
    ~QtPrinterDevice() override;

    QPrinter *printer() const { return m_printer; }

    bool hasPrinter() const override;
    void setOrientation(TPrinterOrientation orientation) override;
    void setJobTitle(const QString &title) override;
    PageMetrics pageMetrics() const override;
    QStringList paperNames() const override;
    QString paperName() const override;
    void setPaperName(const QString &name) override;
    void setA4(bool landscape) override;
    bool beginJob(const QString &title) override;
    bool newSheet() override;
    void printPage(const TMetaFile &page, const QRect &target) override;
    bool endJob() override;
    void abandonJob() override;
    bool jobAborted() const override;
    QString failure() const override { return m_failure; }
    QSize printableSize() const override;

private:
    bool writesFile() const;
    bool isQtFallback() const;
    bool beginFile(const QString &title);
    bool closeFile(bool keep);
    QString fileFailure(const QString &fileName) const;
    bool endPrinterJob();

    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer = nullptr;
    // While a job prints to a file: the file, the device the PDF writer
    // writes on, and the writer.
    std::unique_ptr<AtomicFileWriter> m_file;
    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_failure;
};

// Puts Qt's printer and message boxes behind every print control the program
// creates.  The program calls it once after creating its application object.
void InstallQtPrintServices();
