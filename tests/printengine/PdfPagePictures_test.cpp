// The pages of an exported PDF file, rendered by a reader we did not write
// (pdftoppm), against renderings of the same document kept from the export
// as it was before page pictures were written as they are made: the first
// and the last page must look the same.

#include "printengine/FakePrinterDevice.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"

#include "PdfTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A certificate-like run: a title, boxes with digits, 8-point Thai lines, a
// grey band and a table, different text on every page.
void recordRun(TPrintControl &pc, int pages)
{
    pc.SetShowProgress(false);
    pc.SetAutoPaging(false);
    pc.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    pc.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            pc.NewPage();
        pc.SetFont(u("AngsanaUPC"), 18, fsBold, Qt::black);
        pc.SetY(0.7f);
        pc.WriteCenter(u("หนังสือรับรองการหักภาษี ณ ที่จ่าย ตามมาตรา 50 ทวิ แห่งประมวลรัษฎากร"));
        pc.FillRectangle(0, 220, 0.6f, 1.1f, 7.6f, 1.5f, true);
        pc.SetFont(u("AngsanaUPC"), 14, 0, Qt::black);
        pc.SetXY(0.7f, 1.15f);
        pc.Write(u("ผู้ถูกหักภาษี ณ ที่จ่าย :  นางสาวปิยะนุช ศรีสุข ลำดับที่ ") + QString::number(page));
        const QString id = QString::number(3100500000000LL + page * 7919LL);
        for (int digit = 0; digit < id.size(); ++digit) {
            const float x = 1.0f + digit * 0.25f;
            pc.DrawRectangle(1, true, x, 1.7f, x + 0.25f, 1.95f);
            pc.TextOut(id.mid(digit, 1), x + 0.07f, 1.72f);
        }
        pc.SetFont(u("AngsanaUPC"), 8, 0, Qt::black);
        for (int line = 0; line < 12; ++line)
            pc.TextOut(u("ประเภทเงินได้พึงประเมินที่จ่าย ภาษีที่หักและนำส่งไว้ บรรทัดที่ ") + QString::number(line + 1)
                           + u(" ของหน้า ") + QString::number(page),
                       0.7f, 2.2f + line * 0.16f);
        pc.SetColumns({3.5f, 1.5f, 1.5f});
        pc.SetFont(u("AngsanaUPC"), 12, 0, Qt::black);
        pc.SetY(4.4f);
        for (int row = 0; row < 8; ++row) {
            pc.WriteColumnLeft(1, u("เงินเดือน ค่าจ้าง เบี้ยเลี้ยง โบนัส ฯลฯ ตามมาตรา 40 (1)"));
            pc.WriteColumnRight(2, QString::number(120000 + page * 13 + row) + u(".00"));
            pc.WriteColumnRight(3, QString::number(3000 + page + row) + u(".50"));
            pc.NewLine();
        }
        pc.DrawColumnLines(1, 3, 4.4f, true);
        pc.DrawLine(2, 0.6f, 10.0f, 7.6f, 10.0f);
    }
    pc.ShowPreview();
}

QImage renderPage(const QString &pdf, int page, const QString &folder)
{
    const QString prefix = QDir(folder).filePath(u("page%1").arg(page));
    const auto run = pdftest::runTool(u("pdftoppm"), {u("-r"), u("40"), u("-gray"), u("-png"), u("-f"),
                                                      QString::number(page), u("-l"), QString::number(page),
                                                      u("-singlefile"), pdf, prefix});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    return QImage(prefix + u(".png")).convertToFormat(QImage::Format_Grayscale8);
}

TEST(PdfPagePictures, FirstAndLastPagesLookAsBefore)
{
    printServices() = PrintServices{};
    testsupport::TempFolder folder;
    TPrintControl control(std::make_shared<FakePrinterDevice>(
        FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17)));
    constexpr int Pages = 30;
    std::unique_ptr<TPrintControl> kept;
    printServices().showPreview = [&folder](TPrintControl &pc) {
        ASSERT_EQ(ExportPagesToPdf(pc, 1, pc.PageCount(), folder.file(u("run.pdf"))), TPdfExportResult::Written);
    };
    recordRun(control, Pages);
    printServices() = PrintServices{};
    const QString pdf = folder.file(u("run.pdf"));
    const auto check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();

    const QString references = testsupport::sourceDir() + u("/tests/printengine/data");
    // Set to a folder, the renderings are written there instead (made once
    // with the export as it was).
    const QString making = qEnvironmentVariable("PAYMORA_MAKE_PAGE_REFERENCES");
    for (const int page : {1, Pages}) {
        const QImage now = renderPage(pdf, page, folder.path());
        ASSERT_FALSE(now.isNull());
        const QString name = u("ExportedPage%1.png").arg(page == 1 ? u("First") : u("Last"));
        if (!making.isEmpty()) {
            now.save(QDir(making).filePath(name));
            continue;
        }
        const QImage before(QDir(references).filePath(name));
        ASSERT_FALSE(before.isNull()) << name.toStdString();
        const QImage old = before.convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(now.size(), old.size());
        long long total = 0;
        long long far = 0;
        for (int y = 0; y < now.height(); ++y) {
            const uchar *a = now.constScanLine(y);
            const uchar *b = old.constScanLine(y);
            for (int x = 0; x < now.width(); ++x) {
                const int difference = std::abs(int(a[x]) - int(b[x]));
                total += difference;
                far += difference > 48;
            }
        }
        const double pixels = double(now.width()) * now.height();
        // JPEG noise moves a few levels; a moved or missing stroke moves many.
        EXPECT_LT(total / pixels, 2.0) << name.toStdString();
        EXPECT_LT(far / pixels, 0.002) << name.toStdString();
    }
}

} // namespace
