// Start-up of the main window on an office of 5,000 persons, all in the first
// unit's first sub-unit: from the creation of the main window to its first
// activation having shown the first person (backup copy, data module, log-in,
// lists, person list, captions, pages painted), against isql-fb opening the same
// database and printing the same rows of that scope to /dev/null.
//
// Run: build/bench/startup_bench   (prints both times and the ratio ours / isql-fb)

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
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
#include <limits>
#include <vector>

namespace {

constexpr int PERSONS = 5000;

benchoffice::BenchOffice *g_office = nullptr;
double g_ours = std::numeric_limits<double>::max();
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

void BM_MainWindowStart(benchmark::State &state)
{
    QTimer answers;
    answerModalWindows(answers);
    for (auto _ : state) {
        ResetSettingsToDefaults();
        const auto t0 = std::chrono::steady_clock::now();
        {
            TMainFrm window(g_office->folder());
            TDatFrm module(window.AppDir());
            InstallPayCalculation(module);
            window.show();
            window.FormActivate();
            QApplication::processEvents();
            if (module.SalTbl.recordCount() != PERSONS || module.SalTbl.recNo() != 1)
                state.SkipWithError("the first person is not shown");
            g_ours = std::min(g_ours, benchsupport::secondsSince(t0));
            window.hide();
        }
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

BENCHMARK(BM_MainWindowStart)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_IsqlSelect)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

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
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office(PERSONS, true);
    if (!office.ready())
        return 1;
    g_office = &office;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ours < std::numeric_limits<double>::max() && !g_isql.empty()) {
        const double isql = *std::min_element(g_isql.begin(), g_isql.end());
        std::printf("main window start to first person: %.3f s, isql-fb: %.3f s, ratio ours/isql-fb: %.2f\n", g_ours,
                    isql, g_ours / isql);
    }
    db::shutdown();
    return 0;
}
