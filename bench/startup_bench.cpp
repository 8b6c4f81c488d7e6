// Start-up of the main window on an office of 20,000 persons, all in the first
// unit's first sub-unit, as the officer waits for it: a fresh process from its
// start to the main window's first activation having shown the first person
// (libraries, engine, backup copy, every window the program makes, data
// module, log-in, lists, person list, captions, pages painted) and its exit, against isql-fb, also a process of
// its own, opening the same database and printing the same rows of that scope
// to /dev/null.  Every round's first run counts; the program's side also
// reports the time from its window's creation and its processor time.
//
// Run: build/bench/startup_bench   (prints each round, the medians and the ratio ours / isql-fb)

#include "app/StartSequence.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/gui/MainUnt.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const int PERSONS = benchsupport::sized(20000);
const int Rounds = benchsupport::roundsOf(3);

benchoffice::BenchOffice *g_office = nullptr;
// The whole process of each round, and what the process reported of itself.
std::vector<double> g_ours;
std::vector<benchsupport::SideResult> g_inside;
std::vector<double> g_isql;

QString databasePath()
{
    return g_office->database();
}

// Lets the user in (no password) and answers any message box, as the office would.
void answerModalWindows(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w->objectName() == QLatin1String("LogFrm")) {
            if (auto *b = w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1")))
                b->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            QAbstractButton *b = box->button(QMessageBox::No);
            if (!b)
                b = box->button(QMessageBox::Ok);
            if (b)
                b->click();
        }
    });
    timer.start(1);
}

// In the side's process: the program's windows made as the program makes
// them (the main window, the data module with the pay calculation plugged in
// before the person list is read, the other windows), the main window shown
// with its first person; 2 when it is not.
int startWindow(const QString &folder)
{
    QTimer answers;
    answerModalWindows(answers);
    db::prepareEngine();
    ResetSettingsToDefaults();
    const benchsupport::SideClock clock;
    bool shown = false;
    {
        ProgramWindows windows(folder);
        TMainFrm &window = windows.Main();
        window.show();
        window.FormActivate();
        QApplication::processEvents();
        shown = DatFrm && DatFrm->SalTbl.recordCount() == PERSONS && DatFrm->SalTbl.recNo() == 1;
        if (shown)
            clock.report(DatFrm->SalTbl.recordCount());
        window.hide();
    }
    db::shutdown();
    return shown ? 0 : 2;
}

void BM_MainWindowStart(benchmark::State &state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::optional<benchsupport::SideResult> r =
            benchsupport::runSide(state, {QStringLiteral("start"), g_office->folder()});
        if (!r)
            return;
        g_ours.push_back(benchsupport::secondsSince(t0));
        g_inside.push_back(*r);
    }
    state.counters["persons"] = PERSONS;
}

void BM_IsqlSelect(benchmark::State &state)
{
    benchsupport::isqlSelect(
        state, g_office->folder(),
        "select * from TB_SALARY where DCODE = '01' and SCODE = '01' and LCODE = '01' order by ITEMNUM;",
        databasePath(), g_isql);
}

BENCHMARK(BM_MainWindowStart)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();
BENCHMARK(BM_IsqlSelect)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A Thai desktop (no language warning) whose home takes the desktop launcher.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("LANG", "th_TH.UTF-8");
    QApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return side->size() == 2 && side->at(0) == QLatin1String("start") ? startWindow(side->at(1)) : 2;
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office(PERSONS, true);
    if (!office.ready())
        return 1;
    g_office = &office;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ours.size() == static_cast<std::size_t>(Rounds) && g_isql.size() == static_cast<std::size_t>(Rounds)) {
        for (int k = 0; k < Rounds; ++k)
            std::printf("round %d: our process %.3f s (from the window's creation %.3f s, processor %.3f s, peak "
                        "%.0f MB), isql-fb %.3f s\n",
                        k + 1, g_ours[k], g_inside[k].seconds, g_inside[k].cpuSeconds, g_inside[k].peakMb, g_isql[k]);
        const double ours = benchsupport::median(g_ours);
        const double isql = benchsupport::median(g_isql);
        std::printf("start to first person, whole process: first run %.3f s, median %.3f s; isql-fb: first run "
                    "%.3f s, median %.3f s; ratio ours/isql-fb: first run %.2f, median %.2f (target at most 1.0)\n",
                    g_ours.front(), ours, g_isql.front(), isql, g_ours.front() / g_isql.front(), ours / isql);
    }
    db::shutdown();
    return 0;
}
