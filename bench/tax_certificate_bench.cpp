// Section 50 bis certificates for the 20,000 persons of the bench office,
// through the dispatcher onto recorded A4 pages (one page each, about two
// hundred drawing calls), against walking the same rows of the same
// statement and reading the fields a certificate shows, calculated fields
// included, without drawing, in the same run.
//
// Run: build/bench/tax_certificate_bench   (prints both times, the ratio
// certificates / walk, the pages per second and the peak memory)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PersonAddress.h"
#include "payrecords/TaxPeriod.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportPrompts.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

TDatFrm *g_data = nullptr;
double g_certificates = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_pages = 0;

// An officer who confirms, takes the first option of every chooser (the
// certificates, the fund certified, the ordinary form, the tax year) and has
// no download site.
class FirstOptions : public ReportPrompts
{
public:
    void showError(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    bool selectOption(const QString &, const QString &, const QString &, int &index) override
    {
        index = 0;
        return true;
    }
    QString textPrompt(const QString &, const QString &, const QString &value) override { return value; }
    bool dayPrompt(const QString &, int, std::uint16_t &, std::uint16_t &, std::uint16_t &) override { return true; }
    bool runDialog(const QString &, const ReportDialog &, QStringList &) override { return true; }
    void editSigner() override {}
    bool download(const QString &, const QString &) override { return false; }
};

void BM_CertificatesToPages(benchmark::State &state)
{
    ReportCodes codes;
    FirstOptions officer;
    RegisterTaxdocsReports(codes, officer);
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = g_data;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dispatcher.PrintReport(6, PrintWindowChoice{});
        g_certificates = std::min(g_certificates, benchsupport::secondsSince(t0));
    }
    state.counters["pages"] = g_pages;
}

// What a certificate reads of each person.
std::int64_t readCertificateFields(db::Dataset &persons, TDateTime today)
{
    std::int64_t length = 0;
    for (const char *text : {"PID", "FullName", "TID", "PTYPE", "DCODE", "SCODE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"P_TA1", "P_TA2", "P_TA3", "P_TA4", "P_TA5"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    length += PersonAddress(persons).size() + TaxPeriodText(0, persons, today).size();
    return length + (sum.isZero() ? 0 : 1);
}

void BM_WalkSameRows(benchmark::State &state)
{
    db::Dataset &persons = g_data->SalTbl;
    const ReportFilter filter = ReportFilterStatement(ReportScope{});
    const TDateTime today = CurrentDate();
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        persons.close();
        persons.setSql(filter.sql);
        persons.setParams(filter.params);
        persons.open();
        for (persons.first(); !persons.eof(); persons.next())
            length += readCertificateFields(persons, today);
        g_walk = std::min(g_walk, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    state.counters["rows"] = persons.recordCount();
}

BENCHMARK(BM_CertificatesToPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text measuring needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        g_data = &data;
        printServices().makeDevice = [] {
            return std::make_shared<FakePrinterDevice>(
                FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
        };
        printServices().showPreview = [](TPrintControl &control) { g_pages = control.PageCount(); };
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        printServices() = PrintServices{};
    }
    if (g_certificates < std::numeric_limits<double>::max() && g_walk < std::numeric_limits<double>::max())
        std::printf("certificates on %d pages: %.3f s (%.0f pages/s), walking the same rows: %.3f s, "
                    "ratio certificates/walk: %.2f, peak memory %.0f MB\n",
                    g_pages, g_certificates, g_pages / g_certificates, g_walk, g_certificates / g_walk,
                    peakMegabytes());
    db::shutdown();
    return 0;
}
