// The PDF export of 200 recorded A4 pages of a dense pay table (600 dpi, Thai
// names and amounts), on one core: pages per second for the whole export
// (drawing each page at a quarter size, JPEG, writing), and the writer alone
// (the same JPEG pictures from disk into one PDF file) against img2pdf placing
// those pictures in one PDF in the same round.
//
// Each of ours is a process of its own (the pages recorded, or the pictures'
// sizes read, before its clock starts), so the first run of a fresh process is
// what the officer waits for; img2pdf is timed from its start to its end.  The
// first run and the median of the rounds are printed, wall and processor time,
// with the peak memory.
//
// Run: build/bench/pdf_export_bench   (prints pages per second and the ratio ours / img2pdf)

#include "printengine/FakePrinterDevice.h"
#include "printengine/JpegEncoder.h"
#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"

#include "BenchSupport.h"
#include "OfficeSides.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <memory>

namespace {

const int PAGES = benchsupport::sized(200);
const int Rounds = benchsupport::roundsOf(3);

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<TPrintControl> control;
    QStringList jpegFiles;
};

std::vector<benchsupport::Side> g_sides;
std::vector<double> g_img2pdf;
QStringList g_jpegFiles;
QString g_folder;

// A4 at 600 dpi with a laser printer's unprintable edges.
std::unique_ptr<TPrintControl> newControl()
{
    return std::make_unique<TPrintControl>(std::make_shared<FakePrinterDevice>(
        FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17)));
}

QString amount(int seed)
{
    const int baht = 5000 + (seed * 7919) % 60000;
    const int satang = (seed * 31) % 100;
    QString text = QString::number(baht);
    if (text.size() > 3)
        text.insert(text.size() - 3, QLatin1Char(','));
    return text + QLatin1Char('.') + QString::number(satang).rightJustified(2, QLatin1Char('0'));
}

// Pay-register pages as the reports draw them: a heading, a shaded column
// heading, then rows of names and amounts with column lines, page after page.
void recordPages(TPrintControl &pc)
{
    const QString font = QStringLiteral("AngsanaUPC");
    const QString names[] = {QStringLiteral("นายสมชาย ใจดี"), QStringLiteral("นางสาวปิยะนุช ศรีสุข"),
                             QStringLiteral("นายกิตติศักดิ์ บุญมี"), QStringLiteral("นางวิไลวรรณ ทองคำ")};
    pc.SetAutoPaging(false);
    pc.SetShowProgress(false);
    pc.SetMargins(0.5f, 0.5f, 0.5f, 0.4f);
    pc.BeginDoc();
    int person = 0;
    for (int page = 1; page <= PAGES; ++page) {
        if (page > 1)
            pc.NewPage();
        pc.SetFont(font, 18, fsBold, Qt::black);
        pc.SetY(0.6f);
        pc.WriteCenter(QStringLiteral("บัญชีจ่ายเงินเดือน ประจำเดือน มกราคม พ.ศ. ๒๕๖๗  หน้า ") + QString::number(page));
        pc.NewLine();
        pc.SetColumns({0.45f, 2.0f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.5f});
        const float headTop = pc.GetY();
        pc.FillRectangle(0, 220, pc.ColumnLeft(1), headTop, pc.ColumnRight(8), headTop + pc.LineHeight(), true);
        pc.SetFont(font, 14, fsBold, Qt::black);
        pc.PrintColumnArray({1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1},
                            {QStringLiteral("ลำดับ"), QStringLiteral("ชื่อ - สกุล"), QStringLiteral("เงินเดือน"),
                             QStringLiteral("ค่าตอบแทน"), QStringLiteral("ภาษี"), QStringLiteral("กบข."),
                             QStringLiteral("คงเหลือ"), QStringLiteral("หมายเหตุ")});
        pc.NewLine();
        pc.SetFont(font, 14, 0, Qt::black);
        const float bodyTop = pc.GetY();
        while (pc.GetY() + pc.LineHeight() < pc.BottomLimit() - 0.3f) {
            ++person;
            pc.WriteColumnCenter(1, QString::number(person));
            pc.WriteColumnLeft(2, names[person % 4]);
            for (int c = 3; c <= 7; ++c)
                pc.WriteColumnRight(c, amount(person * 8 + c));
            pc.DrawLine(0, pc.ColumnLeft(1), pc.GetY() + pc.LineHeight(), pc.ColumnRight(8),
                        pc.GetY() + pc.LineHeight());
            pc.NewLine();
        }
        pc.DrawColumnLines(1, 8, bodyTop, true);
    }
    pc.ShowPreview();
}

// The pictures the export makes, kept as files for both writers.
void makePictures(Fixture &f)
{
    for (int i = 1; i <= f.control->PageCount(); ++i) {
        const TMetaFile &page = f.control->Pages().Pages(i);
        QImage raster(page.Width() / 4, page.Height() / 4, QImage::Format_RGB32);
        raster.fill(Qt::white);
        {
            QPainter painter(&raster);
            page.Draw(painter, raster.rect());
        }
        const QString path = f.dir.filePath(QStringLiteral("page%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(EncodeJpeg(raster, 75));
        f.jpegFiles << path;
    }
}

// The pictures in the folder, in page order.
QStringList picturesIn(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("page*.jpg")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

// In a side's process (arguments: "export" or "writer", the pictures' folder).
int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const QDir folder(args[1]);
    if (args[0] == QLatin1String("export")) {
        const std::unique_ptr<TPrintControl> control = newControl();
        recordPages(*control);
        const QString out = folder.filePath(QStringLiteral("export.pdf"));
        return benchsupport::timeSide([&] {
            ExportPagesToPdf(*control, 1, PAGES, out);
            return static_cast<std::int64_t>(QFile(out).size());
        });
    }
    if (args[0] != QLatin1String("writer"))
        return 2;
    const QStringList files = picturesIn(args[1]);
    std::vector<QSize> sizes;
    for (const QString &file : files)
        sizes.push_back(QImageReader(file).size());
    const QString out = folder.filePath(QStringLiteral("writer.pdf"));
    return benchsupport::timeSide([&] {
        TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
        pdf.SelectFont(TPdfFontFamily::Times, TPdfFontStyle::Bold, 16);
        for (qsizetype i = 0; i < files.size(); ++i) {
            QFile file(files[i]);
            file.open(QIODevice::ReadOnly);
            pdf.AppendPage();
            pdf.PlaceJpeg(file.readAll(), sizes[static_cast<std::size_t>(i)].width(),
                          sizes[static_cast<std::size_t>(i)].height());
        }
        pdf.SaveToFile(out);
        return static_cast<std::int64_t>(QFile(out).size());
    });
}

// img2pdf placing the pictures in one PDF: its time from start to end.
bool runImg2pdf(benchmark::State &state)
{
    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (img2pdf.isEmpty()) {
        state.SkipWithError("img2pdf is not installed");
        return false;
    }
    const QString out = QDir(g_folder).filePath(QStringLiteral("img2pdf.pdf"));
    const auto t0 = std::chrono::steady_clock::now();
    QProcess proc;
    proc.start(img2pdf, QStringList{QStringLiteral("--pagesize"), QStringLiteral("A4"), QStringLiteral("-o"), out}
                            + g_jpegFiles);
    if (!proc.waitForFinished(600000) || proc.exitCode() != 0) {
        state.SkipWithError(proc.readAllStandardError().constData());
        return false;
    }
    g_img2pdf.push_back(benchsupport::secondsSince(t0));
    return true;
}

void BM_ExportAndWriters(benchmark::State &state)
{
    for (auto _ : state)
        if (!benchsupport::runRound(state, g_sides) || !runImg2pdf(state))
            return;
}

BENCHMARK(BM_ExportAndWriters)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

void report()
{
    const benchsupport::Side *exportSide = officesides::completeSide(g_sides, "export", Rounds);
    const benchsupport::Side *writer = officesides::completeSide(g_sides, "writer", Rounds);
    officesides::printSide(g_sides, "export of 200 pages", "export", Rounds);
    if (exportSide)
        std::printf("export: first run %.1f pages per second, median %.1f, on one core\n",
                    PAGES / exportSide->results.front().seconds, PAGES / exportSide->medianSeconds());
    officesides::printSide(g_sides, "writer alone", "writer", Rounds);
    if (writer && g_img2pdf.size() == static_cast<std::size_t>(Rounds)) {
        const double img2pdf = benchsupport::median(g_img2pdf);
        std::printf("img2pdf: first run %.3f s, median %.3f s\n", g_img2pdf.front(), img2pdf);
        std::printf("ratio ours/img2pdf: first run %.2f, median of the rounds %.2f\n",
                    writer->results.front().seconds / g_img2pdf.front(), benchsupport::medianRatio(*writer, g_img2pdf));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // One core, also for whatever Qt would hand to its thread pool, for the
    // sides, which inherit it, and for img2pdf.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    fixture.control = newControl();
    std::fprintf(stderr, "recording %d pages ...\n", PAGES);
    recordPages(*fixture.control);
    const TMetaFile &first = fixture.control->Pages().Pages(1);
    std::fprintf(stderr, "%d pages of %d x %d pixels, %zu drawing calls on the first\n",
                 fixture.control->PageCount(), first.Width(), first.Height(), first.Ops().size());
    makePictures(fixture);
    g_folder = fixture.dir.path();
    g_jpegFiles = fixture.jpegFiles;
    g_sides = {{"export", {QStringLiteral("export"), g_folder}, {}}, {"writer", {QStringLiteral("writer"), g_folder}, {}}};

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d rounds, each of ours a process of its own:\n", Rounds);
    report();
    return 0;
}
