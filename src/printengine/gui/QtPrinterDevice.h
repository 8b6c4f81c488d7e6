#pragma once

#include "printengine/PrinterDevice.h"

#include <QPainter>

#include <memory>

class QPrinter;

// The printer device over Qt's printer: the system's default printer, or a
// QPrinter the caller set up (a PDF file, a printer chosen in a dialog).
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
    void newSheet() override;
    void printPage(const TMetaFile &page, const QRect &target) override;
    void endJob() override;
    bool jobAborted() const override;
    QSize printableSize() const override;

private:
    bool writesFile() const;

    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer = nullptr;
    QPainter m_painter;
};

// Puts Qt's printer and message boxes behind every print control the program
// creates.  The program calls it once after creating its application object.
void InstallQtPrintServices();
