// The bank transfers from the pay records on the 20,000 persons of the bench
// office, each against walking the same rows with the same query: what the
// officer waits for after pressing the button.
//
// Every side is a process of its own on the office as built, timed from the
// person query (the list as the print window's send command leaves it, pay
// calculation plugged in) to the end of its work: the walk reads BID, PID,
// FullName, P_TOTAL3, BACKTAX and FSTATUS of every row; the Krung Thai
// calculation counts and totals; the POST.TRF and .ATP writers walk, build
// and write their file under a temporary name, synced and renamed.  Every round
// counts, the first too; each side reports its wall and processor time and the
// peak memory of its process.  The writer's check total is learnt once from a
// calculation run before the rounds.
//
// Run: build/bench/bank_transfer_bench   (prints the medians and the ratios; target 1.3 at most for each writer)

#include "banking/AtpTransfer.h"
#include "banking/KtbFile.h"
#include "banking/KtbTransfer.h"
#include "banking/TransferPerson.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "registers/ReportScope.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int Rounds = benchsupport::roundsOf(5);
constexpr double Target = 1.3;

std::vector<benchsupport::Side> g_sides;

KtbFileRequest postTrfRequest(Currency checkTotal)
{
    KtbFileRequest request;
    request.layout = PostTrfLayoutOf(QStringLiteral("ONE DAY"), QStringLiteral("SALARY_130"));
    request.officeAccount = QStringLiteral("123-4-56789-0");
    request.officeName = QStringLiteral("สพป.ทดสอบ");
    request.transferDate = CurrentDate();
    request.checkTotal = checkTotal;
    return request;
}

AtpEntries atpEntries()
{
    AtpEntries entries;
    entries.branchCode = QStringLiteral("14");
    entries.companyId = QStringLiteral("001");
    entries.companyName = QStringLiteral("Primary Education Office");
    entries.extCode = QStringLiteral("7");
    entries.fee = Currency::baht(5);
    return entries;
}

// The walk every figure is measured against: the same rows, the same fields.
std::int64_t walkSameRows(db::Dataset &persons)
{
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &bid = persons.field(QStringLiteral("BID"));
    const db::Field &name = persons.field(QStringLiteral("FullName"));
    const db::Field &net = persons.field(QStringLiteral("P_TOTAL3"));
    const db::Field &backTax = persons.field(QStringLiteral("BACKTAX"));
    const db::Field &fStatus = persons.field(QStringLiteral("FSTATUS"));
    std::int64_t length = 0;
    persons.disableControls();
    for (persons.first(); !persons.eof(); persons.next())
        length += pid.asString().size() + bid.asString().size() + name.asString().size() + net.asCurrency().raw()
            + backTax.asInteger() + fStatus.asInteger();
    persons.enableControls();
    return length;
}

// ---------------------------------------------------------------- the sides

// Arguments: "walk", "calculation", "posttrf" <check total in ten-thousandths>
// or "atp"; then the office folder.
int runSide(const QStringList &args)
{
    if (args.size() < 2)
        return 2;
    const QString &kind = args[0];
    const QString folder = args.constLast();
    db::prepareEngine();
    int status = 0;
    {
        ResetSettingsToDefaults();
        TDatFrm data(folder);
        InstallPayCalculation(data);
        db::Dataset &persons = data.SalTbl;
        const benchsupport::SideClock clock;
        ApplyReportFilter(persons, ReportScope{});
        std::int64_t checksum = 0;
        if (kind == QLatin1String("walk")) {
            checksum = walkSameRows(persons);
        } else if (kind == QLatin1String("calculation")) {
            KtbCalculation calc;
            ForEachTransferPerson(persons, {}, [&calc](const TransferPerson &p) { calc.add(p); });
            checksum = calc.CheckTotal.raw();
        } else if (kind == QLatin1String("posttrf") && args.size() == 3) {
            const Currency checkTotal = Currency::fromRaw(args[1].toLongLong());
            const KtbFileOutcome outcome = WriteKtbTransferFile(persons, postTrfRequest(checkTotal),
                                                                QDir(folder).filePath(QStringLiteral("POST.TRF")), {});
            if (!outcome.written) {
                std::fprintf(stderr, "POST.TRF refused: %s\n", qPrintable(outcome.message));
                status = 1;
            }
            checksum = QFileInfo(QDir(folder).filePath(QStringLiteral("POST.TRF"))).size();
        } else if (kind == QLatin1String("atp")) {
            const QString path = QDir(folder).filePath(QStringLiteral("B14_001.ATP"));
            WriteAtpFile(persons, atpEntries(), CurrentDate(), path, {});
            checksum = QFileInfo(path).size();
        } else {
            status = 2;
        }
        if (status == 0)
            clock.report(checksum);
    }
    db::shutdown();
    return status;
}

void BM_TransfersAgainstWalk(benchmark::State &state)
{
    for (auto _ : state) {
        if (!benchsupport::runRound(state, g_sides))
            return;
        state.SetIterationTime(g_sides[0].results.back().seconds);
    }
}

BENCHMARK(BM_TransfersAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

void printSide(const benchsupport::Side &side, const benchsupport::Side &walk, const char *what, bool writer)
{
    if (side.results.size() != static_cast<std::size_t>(Rounds))
        return;
    using benchsupport::SideResult;
    std::printf("%-30s %.3f s (processor %.3f s, peak %.0f MB), ratio to the walk, the median of the rounds %.2f "
                "(processor %.2f)",
                what, side.medianSeconds(), side.medianCpuSeconds(), side.medianPeakMb(),
                benchsupport::medianRatio(side, walk, &SideResult::seconds),
                benchsupport::medianRatio(side, walk, &SideResult::cpuSeconds));
    if (writer)
        std::printf(" (target at most %.1f)", Target);
    // On a busy machine the fastest rounds show the cost with the least of
    // other programs in it.
    std::printf("\n   fastest round %.3f s, ratio to the walk's fastest %.2f; each round:", side.fastestSeconds(),
                side.fastestSeconds() / walk.fastestSeconds());
    for (const benchsupport::SideResult &r : side.results)
        std::printf(" %.3f", r.seconds);
    std::printf(" s\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    if (benchoffice::KeepBuiltCopy(office).isEmpty())
        return 1;
    const QString folder = office.folder();
    // The check total the writer is handed, as the window's "คำนวณ" leaves it.
    QString checkTotal;
    {
        QProcess proc;
        proc.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(benchsupport::SideSwitch), QStringLiteral("calculation"), folder});
        proc.waitForFinished(600000);
        for (const QByteArray &line : proc.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 5 && parts[0] == "side-result")
                checkTotal = QString::fromLatin1(parts[4]);
        }
        if (checkTotal.isEmpty()) {
            std::fprintf(stderr, "the calculation side failed: %s\n", proc.readAllStandardError().constData());
            return 1;
        }
    }
    g_sides = {{"walk", {QStringLiteral("walk"), folder}, {}},
               {"calculation", {QStringLiteral("calculation"), folder}, {}},
               {"posttrf", {QStringLiteral("posttrf"), checkTotal, folder}, {}},
               {"atp", {QStringLiteral("atp"), folder}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &walk = g_sides[0];
    if (walk.results.size() == static_cast<std::size_t>(Rounds)) {
        std::printf("medians of %d rounds (the first counted), each side a process of its own, timed from the "
                    "person query to the synced file:\n",
                    Rounds);
        std::printf("%-30s %.3f s (processor %.3f s, peak %.0f MB) over %d persons\n   each round:",
                    "query and walk", walk.medianSeconds(), walk.medianCpuSeconds(), walk.medianPeakMb(),
                    office.persons());
        for (const benchsupport::SideResult &r : walk.results)
            std::printf(" %.3f", r.seconds);
        std::printf(" s\n");
        printSide(g_sides[1], walk, "Krung Thai calculation", false);
        printSide(g_sides[2], walk, "POST.TRF writer", true);
        printSide(g_sides[3], walk, ".ATP writer", true);
    }
    db::shutdown();
    return 0;
}
