/*
 * Exports recorded pages to PDF files and checks the result from outside: by searching the raw
 * bytes, by comparing with a stored file, and by running qpdf, pdfinfo, pdfimages and pdftoppm,
 * which must be installed. Pages come either straight from addPage or from a print control with a
 * fake device. Each page ends up as one JPEG picture with a quarter of the page's pixels each way,
 * and several tests rely on that ratio to tell which pages were written. The last tests cover
 * refusals, progress and cancelling, where an existing file must survive and no new one may
 * remain.
 */
#include "printengine/PdfPageExport.h"

#include "foundation/FileError.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"

#include "PdfTestSupport.h"
#include "PrintTestSupport.h"
#include "foundation/MoneyText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

using printtest::u;

// Gives empty bytes for a file that cannot be opened, so callers that need content see a failed
// comparison or assert on emptiness.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A recorded page of width x height pixels with a caption and a framed box.
void addPage(TPageList &pages, int width, int height, const QString &caption, const QColor &colour = Qt::black)
{
    TMetaFile &page = pages.Add();
    page.SetWidth(width);
    page.SetHeight(height);
    TMetaFileCanvas canvas(page, 600, 600);
    QFont font(u("Liberation Sans"));
    // The font grows with the page: 7016 pixels high gives 175, 400 gives 10. The floor of 8 keeps
    // the size valid on very low pages.
    font.setPixelSize(std::max(8, height / 40));
    canvas.setFont(font, colour);
    canvas.textOut(width / 10, height / 10, caption);
    canvas.rectangle(width / 10, height / 5, width * 9 / 10, height * 4 / 5);
}

// The image dictionaries' widths, in placing order.
std::vector<int> imageWidths(const QByteArray &pdf)
{
    // Searches the raw bytes for the exact text the writer puts at the head of a picture's
    // dictionary, so a change in key order or line breaks there would make the list come back
    // empty.
    std::vector<int> widths;
    for (qsizetype at = pdf.indexOf("/Subtype /Image\n/Width "); at >= 0;
         at = pdf.indexOf("/Subtype /Image\n/Width ", at + 1)) {
        // 23 is the length of the search text, which leaves start on the first digit; the number
        // runs to the next line break.
        const qsizetype start = at + 23;
        widths.push_back(pdf.mid(start, pdf.indexOf('\n', start) - start).toInt());
    }
    return widths;
}

class PdfPageExportTest : public ::testing::Test
{
protected:
    printtest::ServicesReset services;
    testsupport::TempFolder folder;
};

TEST_F(PdfPageExportTest, PortraitAndLandscapeFilesPassTheTools)
{
    // The pages are A4 at 600 dpi. A quarter of 4960 x 7016 is 1240 x 1754, which is 150 dpi on
    // the finished page. The first case has only black ink and expects one grey component, the
    // second a dark blue caption and expects three.
    const struct
    {
        TPrinterOrientation orientation;
        int pages, width, height;
        const char *pageSize, *picture;
        QColor caption;
        const char *space, *components;
    } cases[] = {
        // A page with nothing in colour is kept in grey, one with colour in colour.
        {poPortrait, 1, 4960, 7016, "595.28 x 841.89 pts (A4)", "1240 1754", Qt::black, "gray", "1"},
        {poLandscape, 3, 7016, 4960, "841.89 x 595.28 pts (A4)", "1754 1240", Qt::darkBlue, "rgb", "3"},
    };
    for (const auto &c : cases) {
        TPageList pages;
        for (int p = 1; p <= c.pages; ++p)
            addPage(pages, c.width, c.height, u("หน้า ") + QString::number(p), c.caption);
        const QString path = folder.file(QString::number(c.pages) + u(".pdf"));
        ASSERT_EQ(ExportPagesToPdf(pages, c.orientation, 1, c.pages, path), TPdfExportResult::Written);

        const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), path});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        EXPECT_TRUE(check.out.contains(u("No syntax or stream encoding errors"))) << check.out.toStdString();

        const pdftest::ToolRun info = pdftest::runTool(u("pdfinfo"), {path});
        ASSERT_EQ(info.exitCode, 0) << info.out.toStdString();
        EXPECT_EQ(pdftest::infoField(info.out, u("PDF version")), u("1.7"));
        EXPECT_EQ(pdftest::infoField(info.out, u("Page size")), QString::fromLatin1(c.pageSize));
        EXPECT_EQ(pdftest::infoField(info.out, u("Title")), u("Paymora"));
        EXPECT_EQ(pdftest::infoField(info.out, u("Pages")), QString::number(c.pages));

        const pdftest::ToolRun images = pdftest::runTool(u("pdfimages"), {u("-list"), path});
        ASSERT_EQ(images.exitCode, 0) << images.out.toStdString();
        // The first two lines of the listing are the column heads and the rule under them. One row
        // per page must remain, so a page split into several pictures would fail the count.
        QStringList rows = images.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        ASSERT_EQ(rows.size(), c.pages) << images.out.toStdString();
        for (int p = 0; p < c.pages; ++p) {
            // page num type width height color comp bpc enc
            const QStringList f = rows[p].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Stops before the fixed indexes below, up to f[8], could run past a short row.
            ASSERT_GE(f.size(), 9);
            EXPECT_EQ(f[0], QString::number(p + 1));
            EXPECT_EQ(f[2], u("image"));
            EXPECT_EQ(f[3] + u(" ") + f[4], QString::fromLatin1(c.picture));
            EXPECT_EQ(f[5], QString::fromLatin1(c.space));
            EXPECT_EQ(f[6], QString::fromLatin1(c.components));
            EXPECT_EQ(f[7], u("8"));
            EXPECT_EQ(f[8], u("jpeg"));
        }
        pdftest::checkXref(readFile(path));
    }
}

TEST_F(PdfPageExportTest, OnePageFileFollowsTheLayoutWithItsPictureMasked)
{
    TPageList pages;
    // A red caption keeps the picture in colour, which is the form the stored file describes.
    addPage(pages, 4960, 7016, u("บัญชีจ่ายเงินเดือน"), Qt::red);
    const QString path = folder.file(u("one.pdf"));
    ExportPagesToPdf(pages, poPortrait, 1, 1, path);
    const QByteArray pdf = readFile(path);
    pdftest::checkXref(pdf);

    // Cut the picture out: its bytes, then the length written before them.
    const QByteArray lengthKey = "/Filter /DCTDecode\n/Length ";
    // A missing key gives -1 plus the key's length, one less than the length itself, so the
    // assertion below catches it.
    const qsizetype lengthAt = pdf.indexOf(lengthKey) + lengthKey.size();
    ASSERT_GT(lengthAt, lengthKey.size());
    // 10 is the length of the text searched for, so dataAt is the first byte of the JPEG. The
    // digits between lengthAt and the closing brackets are the length the writer declared.
    const qsizetype dataAt = pdf.indexOf(">>\nstream\n", lengthAt) + 10;
    const qsizetype length = pdf.mid(lengthAt, dataAt - 10 - lengthAt).toLongLong();
    const QByteArray jpeg = pdf.mid(dataAt, length);
    // Proves the declared length right: exactly that many bytes on, the stream ends and object 6
    // begins.
    EXPECT_TRUE(pdf.mid(dataAt + length).startsWith("\nendstream\nendobj\n6 0 obj\n<</Type /Font\n"));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(jpeg, "JPEG"));
    EXPECT_EQ(picture.size(), QSize(1240, 1754));

    // JPEG bytes can differ between encoder builds, so the picture is replaced by ten fixed
    // characters and its length by 10. Everything else can then be compared byte for byte, once
    // the offsets that moved are put right.
    QByteArray masked = pdf.left(lengthAt) + "10>>\nstream\nJPEGBYTES!" + pdf.mid(dataAt + length);
    // How many bytes the file lost, digits of the length included. A picture of 5000 bytes would
    // lose 4990 bytes of data and two digits, so shift would be 4992 and an object at 6000 would
    // move to 1008.
    const qsizetype shift = pdf.size() - masked.size();
    // The search text is ten characters long, so xref is the start of the entry for object 0. If
    // the table is missing the result is 9, which the next line rejects.
    const qsizetype xref = masked.lastIndexOf("\nxref\n0 9\n") + 10;
    ASSERT_GT(xref, 10);
    // Object 0 heads the list of free objects and has no place in the file, so only entries 1 to 8
    // are corrected. Each entry is 20 bytes long and starts with a ten-digit offset.
    for (int object = 1; object <= 8; ++object) {
        const qsizetype entry = xref + 20 * object;
        qsizetype offset = masked.mid(entry, 10).toLongLong();
        // Objects that begin before the picture's length kept their place; only those after it
        // moved.
        if (offset > lengthAt)
            offset -= shift;
        // Padded with zeros to ten digits, 1008 becoming 0000001008, so that the entry keeps its
        // width and the later ones stay where the loop looks for them.
        const QByteArray digits = QByteArray::number(offset);
        masked.replace(entry, 10, QByteArray(10 - digits.size(), '0') + digits);
    }
    const qsizetype startxref = masked.lastIndexOf("startxref\n") + 10;
    // xref - 10 is the line break before the keyword, so one more gives the position of the word
    // itself, which is what startxref has to name.
    masked = masked.left(startxref) + QByteArray::number(xref - 10 + 1) + "\n%%EOF\n";

    const QByteArray golden =
        readFile(testsupport::sourceDir() + u("/tests/printengine/data/KvPdfOnePage.golden"));
    ASSERT_FALSE(golden.isEmpty());
    // The dates change from run to run and are masked before the comparison; the stored file is
    // compared as it is and so has to hold the masked form.
    EXPECT_EQ(pdftest::maskDates(masked).toStdString(), golden.toStdString());
}

TEST_F(PdfPageExportTest, TypedRangesPickThePages)
{
    // Page p is 400 + 40p pixels wide, so its picture is 100 + 10p wide.
    TPageList pages;
    for (int p = 1; p <= 5; ++p)
        addPage(pages, 400 + 40 * p, 400, QString::number(p));
    // The range is brought within the five pages instead of being refused: 4 to 2 gives page 4
    // alone, 7 to 9 the last page, 0 to 99 the whole document. Text without a number in both boxes
    // gives page 1, and 2.9 counts as 2.
    const struct
    {
        const char *from, *to;
        std::vector<int> exported;
    } cases[] = {
        {"3", "5", {3, 4, 5}}, {"4", "2", {4}},       {"7", "9", {5}},
        {"", "", {1}},         {"x", "x", {1}},       {"1", "5", {1, 2, 3, 4, 5}},
        {"0", "99", {1, 2, 3, 4, 5}}, {"2.9", "3", {2, 3}},
    };
    for (const auto &c : cases) {
        // The same name is used for each case, so every export but the first also has to replace
        // the file before it.
        const QString path = folder.file(u("range.pdf"));
        ExportPagesToPdf(pages, poPortrait, ProgramTextInt(u(c.from)), ProgramTextInt(u(c.to)), path);
        std::vector<int> expected;
        for (int p : c.exported)
            expected.push_back(100 + 10 * p);
        EXPECT_EQ(imageWidths(readFile(path)), expected) << c.from << ".." << c.to;
    }
    // Page numbers count from 1, positions in the list from 0.
    const TPdfPagePositions one = PdfPagePositions(1, 1, 1);
    EXPECT_EQ(one.First, 0);
    EXPECT_EQ(one.Last, 0);
}

TEST_F(PdfPageExportTest, ControlOrientationGivesThePageShape)
{
    // The reversed orientations give the same page shape as their plain forms; only portrait
    // against landscape swaps the two sides.
    const struct
    {
        TPrinterOrientation orientation;
        const char *mediaBox;
    } cases[] = {
        {poPortrait, "/MediaBox [0 0 595.28 841.89]"},
        {poLandscape, "/MediaBox [0 0 841.89 595.28]"},
        {poReverseLandscape, "/MediaBox [0 0 841.89 595.28]"},
        {poReversePortrait, "/MediaBox [0 0 595.28 841.89]"},
    };
    for (const auto &c : cases) {
        TPrintControl pc(std::make_shared<FakePrinterDevice>(
            FakePrinterDevice::fromInches(100, 8.27, 11.69, 0.2, 0.2, 0.2, 0.2)));
        // Set before BeginDoc, so that the pages are recorded in the orientation under test.
        pc.SetOrientation(c.orientation);
        pc.SetShowProgress(false);
        pc.BeginDoc();
        pc.WriteAt(u("หน้าแรก"), 1, 1);
        pc.NewPage();
        pc.WriteAt(u("หน้าสอง"), 1, 1);
        pc.ShowPreview();
        ASSERT_EQ(pc.PageCount(), 2);
        const QString path = folder.file(u("control.pdf"));
        ExportPagesToPdf(pc, 1, 2, path);
        const QByteArray pdf = readFile(path);
        // The box must follow the page count directly, which places it on the page tree's node,
        // where both pages inherit it.
        EXPECT_TRUE(pdf.contains("/Count 2\n" + QByteArray(c.mediaBox) + "\n")) << c.mediaBox;
        EXPECT_EQ(pc.PageCount(), 2);
    }
}

TEST_F(PdfPageExportTest, NoPageAndUnwritableTargetLeaveNoFile)
{
    TPageList none;
    const QString path = folder.file(u("none.pdf"));
    bool progressMade = false;
    // Notes whether a progress window was asked for at all: an empty document has to be refused
    // before that.
    printServices().makeProgress = [&progressMade]() -> std::unique_ptr<PrintProgress> {
        progressMade = true;
        return nullptr;
    };
    try {
        ExportPagesToPdf(none, poPortrait, 1, 0, path);
        ADD_FAILURE() << "exported no page";
    } catch (const EKvPdfError &error) {
        EXPECT_EQ(error.message(), u("KvPDF error: Document contains no page!"));
    }
    EXPECT_FALSE(progressMade);
    EXPECT_FALSE(QFile::exists(path));

    // A plain file in the place of a folder makes creating the target fail with ENOTDIR, and the
    // system's reason must follow the path in the message.
    QFile blocker(folder.file(u("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TPageList pages;
    addPage(pages, 800, 1000, u("1"));
    const QString bad = folder.file(u("blocker/out.pdf"));
    try {
        ExportPagesToPdf(pages, poPortrait, 1, 1, bad);
        ADD_FAILURE() << "exported into a file";
    } catch (const EKvPdfError &error) {
        EXPECT_EQ(error.message(), u("KvPDF error: Unable to create output file: ") + bad + u("\n")
                                        + FileSaveFailure(bad, ENOTDIR));
    }
    // Hidden entries are listed too, so a temporary file with a leading dot left by the failed
    // export would show up beside blocker.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u("blocker")});
}

// A pay register page drawn through the print control, exported and drawn
// back by poppler.  Set PAYMORA_SAMPLE_OUT to a folder to keep both files.
TEST_F(PdfPageExportTest, ThaiReportPageComesBackFromTheFile)
{
    QString outDir = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    if (outDir.isEmpty())
        outDir = folder.path();
    QDir().mkpath(outDir);

    TPrintControl pc(std::make_shared<FakePrinterDevice>(
        FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17)));
    pc.SetShowProgress(false);
    pc.SetAutoPaging(false);
    pc.SetMargins(0.6f, 0.6f, 0.7f, 0.5f);
    pc.BeginDoc();
    pc.SetFont(u("AngsanaUPC"), 28, fsBold, Qt::black);
    pc.SetY(0.8f);
    pc.WriteCenter(u("บัญชีจ่ายเงินเดือน"));
    pc.NewLine();
    pc.SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    pc.WriteCenter(u("ประจำเดือน มกราคม พ.ศ. ๒๕๖๗  สำนักงานเขตพื้นที่การศึกษา"));
    pc.NewLines(2);
    pc.SetColumns({0.6f, 2.6f, 1.4f, 1.4f, 1.4f});
    // Kept for two later steps: the fill behind the heading row and the column lines, which start
    // at the same height.
    const float top = pc.GetY();
    // Filled before the headings are written, since later drawing covers earlier drawing and the
    // fill would hide them.
    pc.FillRectangle(0, 210, pc.ColumnLeft(1), top, pc.ColumnRight(5), top + pc.LineHeight(), true);
    pc.SetFont(u("AngsanaUPC"), 16, fsBold, Qt::black);
    pc.PrintColumnArray({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1},
                        {u("ลำดับ"), u("ชื่อ - สกุล"), u("เงินเดือน"), u("รายการหัก"), u("คงเหลือจ่าย")});
    pc.SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    const char *rows[][5] = {
        {"1", "นายสมชาย ใจดี", "25,430.00", "3,215.50", "22,214.50"},
        {"2", "นางสาวปิยะนุช ศรีสุข", "18,960.00", "1,896.00", "17,064.00"},
        {"3", "นายกิตติศักดิ์ บุญมี", "32,110.00", "7,482.25", "24,627.75"},
    };
    for (const auto &row : rows) {
        pc.WriteColumnCenter(1, u(row[0]));
        pc.WriteColumnLeft(2, u(row[1]));
        // Columns count from 1 and the row's texts from 0, so the amounts in columns 3 to 5 are
        // row[2] to row[4].
        for (int c = 3; c <= 5; ++c)
            pc.WriteColumnRight(c, u(row[c - 1]));
        pc.NewLine();
    }
    // Takes the top but no bottom, so it comes after the last row has been written.
    pc.DrawColumnLines(1, 5, top, true);
    pc.ShowPreview();

    const QString pdf = outDir + u("/thai-sample.pdf");
    ASSERT_EQ(ExportPagesToPdf(pc, 1, 1, pdf), TPdfExportResult::Written);
    const QString stem = outDir + u("/thai-sample");
    // With -singlefile the picture is named after the stem alone, without a page number, which is
    // the name loaded below. At 40 dpi 8.27 x 11.69 inches round to 331 x 468 pixels.
    const pdftest::ToolRun draw =
        pdftest::runTool(u("pdftoppm"), {u("-png"), u("-r"), u("40"), u("-singlefile"), pdf, stem});
    ASSERT_EQ(draw.exitCode, 0) << draw.out.toStdString();
    QImage picture(stem + u(".png"));
    ASSERT_FALSE(picture.isNull());
    // A4 at 40 dpi.
    EXPECT_EQ(picture.size(), QSize(331, 468));
    // The heading is ink at the top centre, the margin beside it is paper.
    const auto ink = [&picture](int x0, int x1, int y0, int y1) {
        // Counts the pixels darker than 160 in the rectangle, right and lower edges excluded; the
        // comparison adds 1 or 0.
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                n += qGray(picture.pixel(x, y)) < 160;
        return n;
    };
    // The band lies around the middle column, about 165 of 331, at the height of the heading. The
    // strip tested next is the left half inch over the whole height and must hold no ink at all.
    EXPECT_GT(ink(120, 210, 25, 50), 40);
    EXPECT_EQ(ink(0, 20, 0, 468), 0);
}

// A progress window that presses its cancel button at a chosen step (0: never).
class FakeProgress : public PrintProgress
{
public:
    // Writes to the caller's log, which must outlive the window, as the destructor still adds its
    // own line to it.
    FakeProgress(int cancelAt, QStringList &log)
        : m_cancelAt(cancelAt)
        , m_log(log)
    {
    }
    ~FakeProgress() override { m_log << u("freed"); }
    void setTitle(const QString &title) override { m_log << u("title ") + title; }
    void setMax(int count) override { m_log << u("max ") + QString::number(count); }
    void setOnCancel(std::function<void()> handler) override { m_cancel = std::move(handler); }
    void show() override { m_log << u("show"); }
    void hide() override { m_log << u("hide"); }
    void stepIt() override
    {
        // Logged before the cancel check, so the step at which the cancel comes is still in the
        // log: cancelling at 2 leaves two steps.
        m_log << u("step");
        // The count is 1 at the first step, so a cancelAt of 0 is never met. The handler is called
        // from within the step, while the export is still running.
        if (++m_steps == m_cancelAt && m_cancel)
            m_cancel();
    }

private:
    int m_cancelAt;
    QStringList &m_log;
    std::function<void()> m_cancel;
    int m_steps = 0;
};

TEST_F(PdfPageExportTest, ProgressCountsThePagesAndCancelWritesNothing)
{
    TPageList pages;
    for (int p = 1; p <= 5; ++p)
        addPage(pages, 800, 1000, QString::number(p));
    QStringList log;
    int cancelAt = 0;
    // Captures by reference, so each export gets a window with the value cancelAt has at that
    // moment, and all of them share one log.
    printServices().makeProgress = [&] { return std::make_unique<FakeProgress>(cancelAt, log); };

    const QString path = folder.file(u("รายงาน.pdf"));
    EXPECT_EQ(ExportPagesToPdf(pages, poPortrait, 2, 5, path), TPdfExportResult::Written);
    // Pages 2 to 5 make four steps. The title carries the file's name without its folder, and the
    // window is hidden before it is freed.
    EXPECT_EQ(log, QStringList({u("title Convert to PDF (รายงาน.pdf)"), u("max 4"), u("show"),
                                u("step"), u("step"), u("step"), u("step"), u("hide"), u("freed")}));
    const QByteArray written = readFile(path);
    EXPECT_EQ(imageWidths(written).size(), 4u);

    // Cancelled at the second page: the file from before stays as it was.
    log.clear();
    // The maximum is still 5, but no third step follows the cancel, and hide and freed come as
    // after a full run.
    cancelAt = 2;
    EXPECT_EQ(ExportPagesToPdf(pages, poPortrait, 1, 5, path), TPdfExportResult::Cancelled);
    EXPECT_EQ(log, QStringList({u("title Convert to PDF (รายงาน.pdf)"), u("max 5"), u("show"),
                                u("step"), u("step"), u("hide"), u("freed")}));
    // Compared with the bytes of the first export: the cancelled one must not have touched the
    // finished file.
    EXPECT_EQ(readFile(path), written);

    // The same with no file there before: a cancel at the first page must not leave a new one
    // under the target's name.
    const QString fresh = folder.file(u("fresh.pdf"));
    cancelAt = 1;
    EXPECT_EQ(ExportPagesToPdf(pages, poPortrait, 1, 5, fresh), TPdfExportResult::Cancelled);
    EXPECT_FALSE(QFile::exists(fresh));
}

} // namespace
