// The monthly pay register (report code 0) through the dispatcher on the
// 20,000 persons of the bench office, in both layouts, to recorded A4 pages:
// the print window's filter reopens the person list with the pay calculation
// on it, the register reads every payable person's figures and draws them.
// Each is set against walking the same rows of the same statement and reading
// the same fields, calculated ones included, without drawing, in the same run.
// Beside them: pages per second for the PDF export of the first pages of the
// three-part register.
//
// Run: build/bench/pay_register_bench   (prints the times and the ratios register / walk)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PersonPay.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/MonthlyRegisterReports.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportPrompts.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int PdfPages = 100;

TDatFrm *g_data = nullptr;
QTemporaryDir *g_out = nullptr;
double g_register[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
double g_walk = std::numeric_limits<double>::max();
double g_pdf = std::numeric_limits<double>::max();
int g_pages[2] = {0, 0};
int g_layout = 0;
bool g_export = false;

// An officer who confirms, chooses the layout of the run and a new page per
// sub-unit, and keeps the preset voucher and date.
class Officer : public ReportPrompts
{
public:
    void showError(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    bool selectOption(const QString &caption, const QString &, const QString &, int &index) override
    {
        index = caption == QStringLiteral("เลือกรูปแบบรายงาน") ? g_layout : 0;
        return true;
    }
    QString textPrompt(const QString &, const QString &, const QString &) override { return QStringLiteral("1/2568"); }
    bool dayPrompt(const QString &, int, std::uint16_t &, std::uint16_t &, std::uint16_t &) override { return true; }
    bool runDialog(const QString &, const ReportDialog &, QStringList &) override { return true; }
    void editSigner() override {}
    bool download(const QString &, const QString &) override { return false; }
};

void printRegister(benchmark::State &state, int layout)
{
    ReportCodes codes;
    codes.provide(0, PayRegisterReport);
    Officer officer;
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = g_data;
    g_layout = layout;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dispatcher.PrintReport(0, PrintWindowChoice{});
        g_register[layout] = std::min(g_register[layout], benchsupport::secondsSince(t0));
    }
    state.counters["pages"] = g_pages[layout];
}

void BM_ThreePartRegister(benchmark::State &state)
{
    printRegister(state, 0);
}

void BM_SingleSheetRegister(benchmark::State &state)
{
    printRegister(state, 1);
}

// The statement of the print window's filter, every row read with the
// fields the register prints, texts as texts and amounts as amounts.
void BM_WalkSameRows(benchmark::State &state)
{
    db::Dataset &persons = g_data->SalTbl;
    const ReportFilter filter = ReportFilterStatement(ReportScope{});
    const QStringList texts{QStringLiteral("FullName"), QStringLiteral("PID"),   QStringLiteral("BID"),
                            QStringLiteral("BANKCODE"), QStringLiteral("DCODE"), QStringLiteral("SCODE")};
    QStringList amounts{QStringLiteral("P_SALARY"), QStringLiteral("P_SALADD"), QStringLiteral("P_TOTAL1"),
                        QStringLiteral("P_TOTAL2"), QStringLiteral("P_TOTAL3"), QStringLiteral("P_KBK"),
                        QStringLiteral("P_CPK"),    QStringLiteral("P_CPS"),    QStringLiteral("P_CKNY"),
                        QStringLiteral("PAY1")};
    for (int n = 2; n <= 11; ++n)
        amounts << paycolumns::Rec(n);
    for (int n = 6; n <= 34; ++n)
        amounts << paycolumns::Pay(n);
    std::int64_t sum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        persons.close();
        persons.setSql(filter.sql);
        persons.setParams(filter.params);
        persons.open();
        std::vector<const db::Field *> textFields, amountFields;
        for (const QString &name : texts)
            textFields.push_back(&persons.field(name));
        for (const QString &name : amounts)
            amountFields.push_back(&persons.field(name));
        for (persons.first(); !persons.eof(); persons.next()) {
            if (!g_data->IsPayable())
                continue;
            for (const db::Field *field : textFields)
                sum += field->asString().size();
            for (const db::Field *field : amountFields)
                sum += field->asCurrency().raw();
        }
        g_walk = std::min(g_walk, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = persons.recordCount();
}

void BM_PdfOfTheThreePartRegister(benchmark::State &state)
{
    g_export = true;
    printRegister(state, 0);
    g_export = false;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ThreePartRegister)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SingleSheetRegister)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_PdfOfTheThreePartRegister)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
    QTemporaryDir out;
    g_out = &out;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        g_data = &data;
        printServices().makeDevice = [] {
            return std::make_shared<FakePrinterDevice>(
                FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
        };
        printServices().showPreview = [](TPrintControl &control) {
            g_pages[g_layout] = control.PageCount();
            if (!g_export)
                return;
            const auto t0 = std::chrono::steady_clock::now();
            ExportPagesToPdf(control, 1, PdfPages, QDir(g_out->path()).filePath(QStringLiteral("register.pdf")));
            g_pdf = std::min(g_pdf, benchsupport::secondsSince(t0));
        };
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        printServices() = PrintServices{};
    }
    if (g_walk < std::numeric_limits<double>::max()) {
        const char *names[] = {"three-part register", "single-sheet register"};
        for (int layout = 0; layout < 2; ++layout)
            if (g_register[layout] < std::numeric_limits<double>::max())
                std::printf("%s: %d pages in %.3f s, walking the same rows: %.3f s, ratio register/walk: %.2f\n",
                            names[layout], g_pages[layout], g_register[layout], g_walk,
                            g_register[layout] / g_walk);
    }
    if (g_pdf < std::numeric_limits<double>::max())
        std::printf("PDF export of the three-part register: %d pages in %.3f s, %.1f pages per second\n", PdfPages,
                    g_pdf, PdfPages / g_pdf);
    db::shutdown();
    return 0;
}
