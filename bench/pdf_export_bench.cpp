// The PDF export of 200 recorded A4 pages of a dense pay table (600 dpi, Thai
// names and amounts), on one core: pages per second for the whole export
// (drawing each page at a quarter size, JPEG, writing), and the writer alone
// (the same JPEG pictures from disk into one PDF file) against img2pdf placing
// those pictures in one PDF in the same run.
//
// Run: build/bench/pdf_export_bench   (prints pages per second and the ratio ours / img2pdf)

#include "printengine/FakePrinterDevice.h"
#include "printengine/JpegEncoder.h"
#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr int PAGES = 200;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<TPrintControl> control;
    QStringList jpegFiles;
    std::vector<QSize> jpegSizes;
};

Fixture *g_fixture = nullptr;
double g_export = std::numeric_limits<double>::max();
double g_writer = std::numeric_limits<double>::max();
double g_img2pdf = std::numeric_limits<double>::max();

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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
        f.jpegSizes.push_back(raster.size());
    }
}

void BM_ExportPages(benchmark::State &state)
{
    const QString out = g_fixture->dir.filePath(QStringLiteral("export.pdf"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ExportPagesToPdf(*g_fixture->control, 1, PAGES, out);
        g_export = std::min(g_export, since(t0));
    }
    state.counters["pages"] = PAGES;
    state.counters["MB"] = QFile(out).size() / 1e6;
}

void BM_WriterAlone(benchmark::State &state)
{
    const QString out = g_fixture->dir.filePath(QStringLiteral("writer.pdf"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
        pdf.SelectFont(TPdfFontFamily::Times, TPdfFontStyle::Bold, 16);
        for (int i = 0; i < g_fixture->jpegFiles.size(); ++i) {
            QFile file(g_fixture->jpegFiles[i]);
            file.open(QIODevice::ReadOnly);
            pdf.AppendPage();
            pdf.PlaceJpeg(file.readAll(), g_fixture->jpegSizes[i].width(), g_fixture->jpegSizes[i].height());
        }
        pdf.SaveToFile(out);
        g_writer = std::min(g_writer, since(t0));
    }
}

void BM_Img2pdf(benchmark::State &state)
{
    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (img2pdf.isEmpty()) {
        state.SkipWithError("img2pdf is not installed");
        return;
    }
    const QString out = g_fixture->dir.filePath(QStringLiteral("img2pdf.pdf"));
    const QStringList args =
        QStringList{QStringLiteral("--pagesize"), QStringLiteral("A4"), QStringLiteral("-o"), out} + g_fixture->jpegFiles;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QProcess proc;
        proc.start(img2pdf, args);
        if (!proc.waitForFinished(600000) || proc.exitCode() != 0) {
            state.SkipWithError(proc.readAllStandardError().constData());
            return;
        }
        g_img2pdf = std::min(g_img2pdf, since(t0));
    }
}

BENCHMARK(BM_ExportPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WriterAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_Img2pdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // One core, also for whatever Qt would hand to its thread pool, and for img2pdf.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    // A4 at 600 dpi with a laser printer's unprintable edges.
    fixture.control = std::make_unique<TPrintControl>(std::make_shared<FakePrinterDevice>(
        FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17)));
    std::fprintf(stderr, "recording %d pages ...\n", PAGES);
    recordPages(*fixture.control);
    const TMetaFile &first = fixture.control->Pages().Pages(1);
    std::fprintf(stderr, "%d pages of %d x %d pixels, %zu drawing calls on the first\n",
                 fixture.control->PageCount(), first.Width(), first.Height(), first.Ops().size());
    makePictures(fixture);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_export < std::numeric_limits<double>::max())
        std::printf("export: %d pages in %.2f s, %.1f pages per second on one core\n", PAGES, g_export,
                    PAGES / g_export);
    if (g_writer < std::numeric_limits<double>::max() && g_img2pdf < std::numeric_limits<double>::max())
        std::printf("writer alone: %.3f s, img2pdf: %.3f s, ratio ours/img2pdf: %.2f\n", g_writer, g_img2pdf,
                    g_writer / g_img2pdf);
    return 0;
}
