// A page like the program's pay registers, drawn through the print control and
// put out twice: replayed onto a picture and printed into a PDF file.  Set
// PAYMORA_SAMPLE_OUT to a folder to keep both for a look.

#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "printengine/gui/QtPrinterDevice.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Decodes the literal as UTF-8, so the Thai texts reach the control whole whatever the locale.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Draws the same page into whichever control it is given. The caller sets device and print mode
// first, because BeginDoc is called in here; ending the document is left to the caller as well.
// Most heights are read back from GetY, so moving one call shifts what follows.
void drawSample(TPrintControl &pc)
{
    pc.SetAutoPaging(false);
    pc.SetPageNumber(true);
    pc.SetPageNumberFormat(u("หน้า"), 1, 0.5f, u("AngsanaUPC"), 14, 0, Qt::black);
    pc.SetMargins(0.6f, 0.6f, 0.7f, 0.5f);
    pc.BeginDoc();

    pc.SetFont(u("AngsanaUPC"), 20, fsBold, Qt::black);
    pc.SetY(0.8f);
    pc.WriteCenter(u("บัญชีจ่ายเงินเดือน"));
    pc.NewLine();
    pc.SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    pc.WriteCenter(u("ประจำเดือน มกราคม พ.ศ. ๒๕๖๗  สำนักงานเขตพื้นที่การศึกษา"));
    pc.NewLine();
    pc.NewLine();

    // The widths add up to 6.9 inches, which has to fit between the side margins of an A4 page
    // 8.27 inches wide. Columns are numbered from 1.
    pc.SetColumns({0.6f, 2.4f, 1.3f, 1.3f, 1.3f});
    // Kept because the text and SetY move the position, while the rules are still to start from
    // here.
    const float headTop = pc.GetY();
    // Filled before the heads are written, since later drawing covers what lies beneath it.
    pc.FillRectangle(0, 210, pc.ColumnLeft(1), headTop + 0.05f, pc.ColumnRight(5),
                     headTop + 0.05f + pc.LineHeight() * 1.2f, true);
    pc.SetFont(u("AngsanaUPC"), 16, fsBold, Qt::black);
    pc.PrintColumnArray({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1},
                        {u("ลำดับ"), u("ชื่อ - สกุล"), u("เงินเดือน"), u("รายการหัก"), u("คงเหลือจ่าย")});
    pc.DrawLine(1, pc.ColumnLeft(1), headTop, pc.ColumnRight(5), headTop);
    // DrawColumnLines is given only the top of the block, so Y has to stand at its bottom first.
    pc.SetY(headTop + pc.LineHeight() * 1.2f);
    pc.DrawColumnLines(1, 5, headTop, true);

    pc.SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    // The amounts are plain texts and nothing adds them up. The totals further down are typed to
    // match: 86,499.99 less 12,593.75 is 73,906.24. A changed row needs its totals changed too.
    const char *rows[][5] = {
        {"1", "นายสมชาย ใจดี", "25,430.00", "3,215.50", "22,214.50"},
        {"2", "นางสาวปิยะนุช ศรีสุข", "18,960.00", "1,896.00", "17,064.00"},
        {"3", "นายกิตติศักดิ์ บุญมี", "32,110.00", "7,482.25", "24,627.75"},
        {"4", "นางวิไลวรรณ ทองคำ", "9,999.99", "0.00", "9,999.99"},
    };
    const float bodyTop = pc.GetY();
    for (const auto &row : rows) {
        pc.WriteColumnCenter(1, u(row[0]));
        pc.WriteColumnLeft(2, u(row[1]));
        // Columns count from 1 and the array from 0, so column 3 takes row[2].
        for (int c = 3; c <= 5; ++c)
            pc.WriteColumnRight(c, u(row[c - 1]));
        pc.NewLine();
    }
    pc.DrawColumnLines(1, 5, bodyTop, true);
    const float totalTop = pc.GetY();
    pc.SetFont(u("AngsanaUPC"), 16, fsBold, Qt::black);
    pc.WriteColumnCenter(2, u("รวมทั้งสิ้น"));
    pc.WriteColumnRight(3, u("86,499.99"));
    pc.WriteColumnRight(4, u("12,593.75"));
    pc.WriteColumnRight(5, u("73,906.24"));
    pc.NewLine();
    pc.DrawColumnLines(1, 5, totalTop, true);
    pc.DrawLine(1, pc.ColumnLeft(1), pc.GetY() + 0.03f, pc.ColumnRight(5), pc.GetY() + 0.03f);

    pc.SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    pc.NewLine();
    pc.DrawCheckBox(u("ข้าราชการ"), true, 1.0f, pc.GetY());
    pc.DrawCheckBox(u("ลูกจ้างประจำ"), false, 3.0f, pc.GetY());
    pc.NewLines(2);
    // The doubled backslash passes on a backslash and an n as two characters, not a newline.
    pc.TextBox(u("ลงชื่อ ...............................................\\n(นายผู้จ่าย เงินเดือน)\\nเจ้าหน้าที่การเงิน"),
               4.5f, pc.GetY(), 3.0f, 0, false);
    pc.DrawRectangle(1, false, 0.8f, pc.GetY() + 0.2f, 3.5f, pc.GetY() + 0.9f);
    pc.TextInWidth(u("หมายเหตุ"), 0.9f, pc.GetY() + 0.3f, 2.5f, 0, true);
}

TEST(SampleReport, RecordedPageReplaysOnAPictureAndIntoAPdf)
{
    // The services are shared by the whole process, so settings left by another test are cleared
    // before a control is made.
    printServices() = PrintServices{};
    testsupport::TempFolder folder;
    QString outDir = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    if (outDir.isEmpty())
        outDir = folder.path();
    QDir().mkpath(outDir);

    // Without a printer: A4 at 300 dpi, replayed at a third of its size.
    TPrintControl plain(std::shared_ptr<PrinterDevice>{});
    drawSample(plain);
    plain.ShowPreview();
    ASSERT_EQ(plain.PageCount(), 1);
    // Pages count from 1. The reference is taken only once the page is known to exist, and the
    // control must outlive it.
    const TMetaFile &page = *plain.PageMetaFile(1);
    QImage picture(page.Width() / 3, page.Height() / 3, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The painter has its own block so that it has let go of the picture before this is saved
        // and read.
        QPainter painter(&picture);
        page.Draw(painter, picture.rect());
    }
    const QString png = outDir + QStringLiteral("/sample-picture.png");
    ASSERT_TRUE(picture.save(png));
    // The heading is ink at the top centre.
    int ink = 0;
    // At a third of 300 dpi an inch is 100 pixels, so the heading set at 0.8 inch starts near row
    // 80, inside the rows searched.
    for (int x = picture.width() / 3; x < picture.width() * 2 / 3; ++x) {
        for (int y = 60; y < 130; ++y)
            ink += qGray(picture.pixel(x, y)) < 128;
    }
    EXPECT_GT(ink, 200);

    // Through Qt's printer into a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    // The output settings come before BeginDoc, as a QPrinter does not take them while it is
    // printing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = outDir + QStringLiteral("/sample.pdf");
    printer.setOutputFileName(pdf);
    // The device gets a bare pointer to the printer, which is declared first and so outlives the
    // control.
    TPrintControl pc(std::make_shared<QtPrinterDevice>(&printer));
    pc.SetShowProgress(false);
    pc.SetPrintMode(tdPrinter);
    drawSample(pc);
    // Ends the print job, without which the PDF would not be complete for the checks below.
    pc.EndDoc();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    // This also fails when qpdf cannot be started, so the test needs it installed.
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

} // namespace
