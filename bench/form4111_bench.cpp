// Form 4111, the back-pay claim, over the 20,000 entries of the bench office's
// back-pay list (everybody's salary raised): the form (report code 204, by
// citizen ID) to recorded A4 pages and the form's workbook written to ".xls"
// as the back-pay tab's command writes it, each against walking the same
// entries and reading every field the form reads.
//
// Each side is a process of its own, timed from the list's query to the last
// page or the synced file, so the first run of a fresh process is what the
// officer waits for; every round's figures are printed, the first with the
// others, as wall and processor time with the peak memory.
//
// Run: build/bench/form4111_bench   (prints each side and the ratios to the walk)

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/Form4111Workbook.h"
#include "payrecords/PayInstall.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintServices.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "BackPayOffice.h"
#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

const int Rounds = benchsupport::roundsOf(3);

std::vector<benchsupport::Side> g_sides;

// The list read again from the database, as the command finds it after a change.
void reopen(db::Dataset &list)
{
    list.close();
    list.open();
}

std::int64_t walkEntries(db::Dataset &list)
{
    reopen(list);
    std::int64_t sum = 0;
    std::vector<const db::Field *> texts, amounts;
    for (const char *name : {"PID", "FULLNAME", "NOPOSIT", "POSIT", "COMMENT", "O_PATH", "N_PATH", "ST_NAME", "ED_NAME",
                             "P_TIME", "C_ORDER", "C_NAME"})
        texts.push_back(&list.field(QLatin1String(name)));
    for (const char *name : {"O_RATE", "N_RATE", "P_ADD", "P_PRICE", "KBK"})
        amounts.push_back(&list.field(QLatin1String(name)));
    list.disableControls();
    for (list.first(); !list.eof(); list.next()) {
        for (const db::Field *f : texts)
            sum += f->asString().size();
        for (const db::Field *f : amounts)
            sum += f->asCurrency().raw();
    }
    list.enableControls();
    return sum;
}

std::int64_t printForm(TDatFrm &data)
{
    ReportCodes codes;
    reportbench::FirstOptions officer;
    RegisterTaxdocsReports(codes, officer);
    reopen(data.BacTbl);
    return reportbench::printToPages(data, codes, officer, 204);
}

std::int64_t runBatch(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return walkEntries(data.BacTbl);
    if (name == QLatin1String("workbook"))
        return backpayoffice::saveForm4111(data);
    if (name == QLatin1String("form"))
        return printForm(data);
    return -1;
}

void BM_Form4111(benchmark::State &state)
{
    for (auto _ : state)
        if (!benchsupport::runRound(state, g_sides))
            return;
}

BENCHMARK(BM_Form4111)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text measuring needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return officesides::runSide(*side, runBatch);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    backpayoffice::prepareFolder(office.folder());
    for (const char *name : {"walk", "workbook", "form"})
        g_sides.push_back({name, {QString::fromLatin1(name), office.folder()}, {}});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d rounds, each side a process of its own:\n", Rounds);
    officesides::printSide(g_sides, "walking the entries", "walk", Rounds);
    officesides::printSide(g_sides, "form 4111 workbook (.xls)", "workbook", Rounds);
    officesides::printSide(g_sides, "form 4111 (code 204) to recorded pages", "form", Rounds);
    officesides::printRatio(g_sides, "workbook", "workbook", "walk", 1.5, Rounds);
    officesides::printRatio(g_sides, "form", "form", "walk", 8, Rounds);
    db::shutdown();
    return 0;
}
