#pragma once

#include "printengine/MetaFile.h"
#include "printengine/PrinterDevice.h"

#include <QMargins>
#include <QSize>

#include <vector>

// A printer made of numbers for tests: any resolution, paper and unprintable
// margins.  It keeps what was printed (the page and where it went) instead of
// putting it on paper.
class FakePrinterDevice : public PrinterDevice
{
public:
    struct Sheet
    {
        TMetaFile page;
        QRect target;
    };

    // The step of a job at which the printer refuses it (Abort: it gives the job
    // up after the first page it takes).
    enum class Refusal { None, Begin, NewSheet, Abort, End };

    // paper in pixels; unprintable margins in pixels (left, top, right, bottom),
    // both for portrait.
    FakePrinterDevice(int dpiX, int dpiY, QSize paper, QMargins unprintable);
    // The same from inches.
    static FakePrinterDevice fromInches(int dpi, double paperWidth, double paperHeight,
                                        double marginLeft, double marginTop,
                                        double marginRight, double marginBottom);

    // No printer listed: pageMetrics throws and nothing prints.
    void setNoPrinter(bool none) { m_noPrinter = none; }
    // Paper names the printer offers; the first is current.
    void setPaperList(const QStringList &names);
    // Overrides the printable size reported at print time (another printer chosen meanwhile).
    void setPrintableSizeNow(QSize size) { m_printableNow = size; }
    void setRefusal(Refusal at) { m_refusal = at; }

    bool hasPrinter() const override { return !m_noPrinter; }
    void setOrientation(TPrinterOrientation orientation) override;
    void setJobTitle(const QString &title) override { m_title = title; }
    PageMetrics pageMetrics() const override;
    QStringList paperNames() const override { return m_paperNames; }
    QString paperName() const override { return m_paperName; }
    void setPaperName(const QString &name) override;
    void setA4(bool landscape) override;
    bool beginJob(const QString &title) override;
    bool newSheet() override;
    void printPage(const TMetaFile &page, const QRect &target) override;
    bool endJob() override;
    bool jobAborted() const override { return m_gaveUp; }
    QSize printableSize() const override;

    // What happened.
    TPrinterOrientation orientation() const { return m_orientation; }
    QString jobTitle() const { return m_title; }
    int jobsStarted() const { return m_jobsStarted; }
    int jobsEnded() const { return m_jobsEnded; }
    int paperChanges() const { return m_paperChanges; }
    bool a4Set() const { return m_a4; }
    // Sheets of every job, in order; a sheet with no page printed has an empty page.
    const std::vector<Sheet> &sheets() const { return m_sheets; }
    void clearSheets() { m_sheets.clear(); }

private:
    bool landscape() const;

    int m_dpiX;
    int m_dpiY;
    QSize m_paper;
    QMargins m_unprintable;
    bool m_noPrinter = false;
    QStringList m_paperNames;
    QString m_paperName;
    QSize m_printableNow;
    TPrinterOrientation m_orientation = poPortrait;
    QString m_title;
    int m_jobsStarted = 0;
    int m_jobsEnded = 0;
    int m_paperChanges = 0;
    bool m_a4 = false;
    bool m_inJob = false;
    Refusal m_refusal = Refusal::None;
    bool m_gaveUp = false;
    std::vector<Sheet> m_sheets;
};
