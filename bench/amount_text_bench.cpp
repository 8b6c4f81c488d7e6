// What the invisible-character check costs every amount read.  ReadAmountText
// looks at each character of a text once more, for a no-break or zero-width
// space hidden in the number, before it reads the digits.  Side "read" reads
// 2,000,000 texts of the shapes sheets and files hold (grouped, plain, Thai
// digits, blanks around) as every import does; side "scan" runs that check
// alone over the same texts (the edges trimmed, each character asked); the
// reading without the check is the first less the second.  Each side is a
// process of its own, the first run counted.
//
// Run: build/bench/amount_text_bench   (prints both sides and the check's share of a reading)

#include "foundation/reading/AmountText.h"

#include "OfficeSides.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int Rounds = benchsupport::roundsOf(3);
const int Texts = benchsupport::sized(2000000);

std::vector<benchsupport::Side> g_sides;

QStringList texts()
{
    const QStringList shapes = {QStringLiteral("1,234.56"), QStringLiteral("15000"), QStringLiteral("๑๒,๓๔๕.๕๐"),
                                QStringLiteral("  250.00  "), QStringLiteral("1234567.89"), QStringLiteral("-75.25")};
    QStringList out;
    out.reserve(Texts);
    for (int i = 0; i < Texts; ++i)
        out.append(shapes[i % shapes.size()]);
    return out;
}

// The check as ReadAmountText makes it: the blanks at the edges passed over,
// then each character asked whether it is one nobody sees.
std::int64_t invisibleScan(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin].unicode() <= 0x20 || IsInvisibleChar(text[begin])))
        ++begin;
    while (end > begin && (text[end - 1].unicode() <= 0x20 || IsInvisibleChar(text[end - 1])))
        --end;
    std::int64_t seen = 0;
    for (qsizetype i = begin; i < end; ++i)
        seen += IsInvisibleChar(text[i]) ? 1 : 0;
    return seen + (end - begin);
}

// In a side's process (argument: "read" or "scan"): the texts made before the
// clock; the sum of what was read.
int runSide(const QStringList &args)
{
    if (args.size() != 1)
        return 2;
    const bool read = args[0] == QLatin1String("read");
    const QStringList all = texts();
    return benchsupport::timeSide([&] {
        std::int64_t sum = 0;
        for (const QString &t : all) {
            if (read) {
                const AmountText a = ReadAmountText(t, 2);
                sum += a.kind == AmountText::Kind::Number ? a.amount.raw() % 1000 : -1;
            } else {
                sum += invisibleScan(t);
            }
        }
        return sum;
    });
}

void BM_AmountText(benchmark::State &state)
{
    for (auto _ : state)
        if (!benchsupport::runRound(state, g_sides))
            return;
}

BENCHMARK(BM_AmountText)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    g_sides = {{"read", {QStringLiteral("read")}, {}}, {"scan", {QStringLiteral("scan")}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("%d amounts, %d rounds, each side a process of its own:\n", Texts, Rounds);
    officesides::printSide(g_sides, "  read by the grammar", "read", Rounds);
    officesides::printSide(g_sides, "  the invisible-character check alone", "scan", Rounds);
    const benchsupport::Side *read = officesides::completeSide(g_sides, "read", Rounds);
    const benchsupport::Side *scan = officesides::completeSide(g_sides, "scan", Rounds);
    if (read && scan)
        std::printf("  the check's share of a reading: first run %.2f, median %.2f; the reading without it would "
                    "take %.3f s (median)\n",
                    scan->results.front().seconds / read->results.front().seconds,
                    scan->medianSeconds() / read->medianSeconds(), read->medianSeconds() - scan->medianSeconds());
    return 0;
}
