// Long print runs as the officer makes them: the section 50 bis certificates
// of the 20,000 persons of the bench office (one page each) and the monthly
// pay register of the same persons (three-part layout), each recorded through
// the dispatcher onto A4 pages of a 600-dpi printer and saved as one PDF file
// through the preview's export, in a fresh process of its own.  Each run
// prints its pages, the seconds of recording and of the export, pages per
// second of the export, the file's size, and the peak resident memory of the
// whole process (getrusage); the file is then checked with qpdf --check and
// its first and last pages rendered with pdftoppm.
//
// Run: build/bench/print_run_bench [certificates|register ...]
//      build/bench/print_run_bench --pictures <folder>   the picture settings
//        measured on the first 20 certificates: file size per setting, and
//        crops of each at 100 % zoom (96 dpi) written to <folder> to look at.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/MonthlyRegisterReports.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

struct RunFigures
{
    int pages = 0;
    double recordSeconds = 0;
    double exportSeconds = 0;
    double peakAfterRecording = 0;
};

// Records the report of code on the office in folder; preview runs with the
// recorded pages where the officer would see them.
void printReport(const QString &folder, int code, const std::function<void(TPrintControl &)> &preview)
{
    ResetSettingsToDefaults();
    TDatFrm data(folder);
    InstallPayCalculation(data);
    printServices().makeDevice = [] {
        return std::make_shared<FakePrinterDevice>(FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
    };
    printServices().showPreview = preview;
    ReportCodes codes;
    reportbench::FirstOptions officer;
    if (code == 0)
        codes.provide(0, PayRegisterReport);
    else
        RegisterTaxdocsReports(codes, officer);
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = &data;
    dispatcher.PrintReport(code, PrintWindowChoice{});
    printServices() = PrintServices{};
}

// One run in this process: recorded, then exported from the preview.
int runSide(const QString &folder, const QString &which, const QString &pdf)
{
    RunFigures figures;
    const auto t0 = std::chrono::steady_clock::now();
    printReport(folder, which == QStringLiteral("register") ? 0 : 6, [&](TPrintControl &control) {
        figures.pages = control.PageCount();
        figures.recordSeconds = benchsupport::secondsSince(t0);
        figures.peakAfterRecording = peakMegabytes();
        std::fprintf(stderr, "%s: %d pages recorded, %d in memory, %d in the spill file (%.0f MB)\n",
                     qPrintable(which), control.PageCount(), control.Pages().PagesInMemory(),
                     control.Pages().PagesSpilled(), control.Pages().Store().spilledBytes() / 1e6);
        const auto t1 = std::chrono::steady_clock::now();
        ExportPagesToPdf(control, 1, control.PageCount(), pdf);
        figures.exportSeconds = benchsupport::secondsSince(t1);
    });
    std::printf("run %s %d %.3f %.3f %lld %.1f %.1f\n", qPrintable(which), figures.pages, figures.recordSeconds,
                figures.exportSeconds, static_cast<long long>(QFileInfo(pdf).size()), figures.peakAfterRecording,
                peakMegabytes());
    return figures.pages > 0 ? 0 : 1;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QString();
}

int runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(1800000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The picture settings on the first 20 certificates: sizes, and crops of the
// top of the first page (title, boxed digits, 8-point lines) at 100 % zoom.
int measurePictures(const QString &folder, const QString &crops)
{
    struct Setting
    {
        int divisor, quality;
        bool grey;
    };
    const Setting settings[] = {{4, 75, false}, {4, 75, true}, {4, 60, true}, {4, 50, true}, {4, 40, true},
                                {4, 30, true},  {5, 60, true}, {6, 75, true}, {6, 60, true}, {8, 75, true}};
    printReport(folder, 6, [&](TPrintControl &control) {
        const int pages = std::min(20, control.PageCount());
        for (const Setting &s : settings) {
            ExportPictureSettings() = TPdfPictureSettings{s.divisor, s.quality, s.grey};
            const QString name = QStringLiteral("d%1-q%2-%3").arg(s.divisor).arg(s.quality).arg(s.grey ? QStringLiteral("grey") : QStringLiteral("rgb"));
            const QString pdf = QDir(crops).filePath(name + QStringLiteral(".pdf"));
            const auto t0 = std::chrono::steady_clock::now();
            ExportPagesToPdf(control, 1, pages, pdf);
            const double seconds = benchsupport::secondsSince(t0);
            const QString png = QDir(crops).filePath(name);
            runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                 QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, png});
            // The two 8-point lines at the top (the 12-point Angsana of the form),
            // each screen pixel shown as 3 x 3 to look at.
            const QImage page(png + QStringLiteral(".png"));
            page.copy(0, 0, page.width(), page.height() / 2).save(png + QStringLiteral(".png"));
            page.copy(30, 30, 400, 40)
                .scaled(1200, 120, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(png + QStringLiteral("-8pt.png"));
            std::printf("divisor %d (%d dpi), quality %d, %s: %.1f KB a page, %.1f pages/s\n", s.divisor,
                        600 / s.divisor, s.quality, s.grey ? "grey when no colour" : "colour", 
                        QFileInfo(pdf).size() / 1024.0 / pages, pages / seconds);
            QFile::remove(pdf);
        }
        ExportPictureSettings() = TPdfPictureSettings{};
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    db::prepareEngine();

    if (argc == 5 && std::strcmp(argv[1], "--side") == 0) {
        const int status = runSide(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                   QString::fromLocal8Bit(argv[4]));
        db::shutdown();
        return status;
    }

    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0) {
        const int status = measurePictures(office.folder(), QString::fromLocal8Bit(argv[2]));
        db::shutdown();
        return status;
    }
    // The office is opened once, so that no side pays for bringing it up to date.
    { const QString built = benchoffice::KeepBuiltCopy(office); }
    db::shutdown();

    QStringList runs;
    for (int i = 1; i < argc; ++i)
        runs << QString::fromLocal8Bit(argv[i]);
    if (runs.isEmpty())
        runs = {QStringLiteral("certificates"), QStringLiteral("register")};
    QTemporaryDir out;
    int failures = 0;
    for (const QString &which : runs) {
        const QString pdf = QDir(out.path()).filePath(which + QStringLiteral(".pdf"));
        const QString loadBefore = loadAverage();
        QByteArray report;
        const int status = runTool(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--side"), office.folder(), which, pdf}, &report);
        const QString loadAfter = loadAverage();
        QList<QByteArray> fields;
        for (const QByteArray &line : report.split('\n')) {
            if (line.startsWith("run "))
                fields = line.trimmed().split(' ');
            else if (!line.trimmed().isEmpty())
                std::fprintf(stderr, "%s\n", line.constData());
        }
        if (status != 0 || fields.size() != 8) {
            std::printf("%s: the run failed (%d)\n", qPrintable(which), status);
            ++failures;
            continue;
        }
        const int pages = fields[2].toInt();
        const double exportSeconds = fields[4].toDouble();
        QByteArray qpdf;
        const int checked = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &qpdf);
        for (const int page : {1, pages})
            runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                                 QString::number(page), QStringLiteral("-l"), QString::number(page),
                                                 QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                                 QStringLiteral("/tmp/print_run_%1_page%2").arg(which).arg(page)});
        std::printf("%s: %d pages, recorded in %.1f s, exported in %.1f s (%.1f pages/s), file %.1f MB "
                    "(%.1f KB a page), peak memory %.0f MB after recording, %.0f MB in all, qpdf --check %s; "
                    "load %s before, %s after\n",
                    qPrintable(which), pages, fields[3].toDouble(), exportSeconds, pages / exportSeconds,
                    fields[5].toDouble() / 1e6, fields[5].toDouble() / 1024.0 / pages, fields[6].toDouble(),
                    fields[7].toDouble(), checked == 0 ? "passed" : "FAILED", qPrintable(loadBefore),
                    qPrintable(loadAfter));
        std::fflush(stdout);
        failures += checked != 0;
        QFile::remove(pdf);
    }
    return failures == 0 ? 0 : 1;
}
