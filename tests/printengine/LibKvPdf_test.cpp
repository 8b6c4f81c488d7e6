/*
 * Tests a PDF writer by comparing the bytes it produces with hand-written fragments, a golden file
 * and the answers of pdfinfo and qpdf. A typical test builds a writer, appends pages, places
 * pictures or fonts, and then asks for the finished document, which completes it and moves its
 * state to 3. Page content can be read back before that point, so operators and object layout are
 * checked separately. Other tests cover failed saves, the reduction of a recorded page to a JPEG,
 * the encoder on its own, and output under a locale with decimal commas. That last test changes
 * process-wide locale settings and puts them back before it checks the result.
 */
#include "foundation/FileError.h"
#include "printengine/JpegEncoder.h"
#include "printengine/LibKvPdf.h"
#include "printengine/MetaFile.h"

#include "PdfTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// The source holds its texts as UTF-8, Thai included, so they are decoded explicitly here.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A file that cannot be opened gives the same empty result as an empty one, so callers that need
// the content must check for that.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The writer as the export drives it: A4 in millimetres, Times bold 16 chosen
// before the first page, the product name in every information entry.
std::unique_ptr<TKvPdf> exportLikeWriter(TPdfOrientation orientation)
{
    auto pdf = std::make_unique<TKvPdf>(orientation, TPdfUnit::Mm, TPdfPageFormat::A4);
    // With no page yet there is nowhere to write a font operator. The writer registers the font
    // and remembers it for the first page.
    pdf->SelectFont(TPdfFontFamily::Times, TPdfFontStyle::Bold, 16);
    // The five setters share one signature, so a list of member pointers can call them in turn
    // with the same text.
    for (auto set : {&TKvPdf::SetDocTitle, &TKvPdf::SetDocSubject, &TKvPdf::SetDocAuthor,
                     &TKvPdf::SetDocCreator, &TKvPdf::SetDocKeywords})
        (pdf.get()->*set)(u("Paymora"));
    return pdf;
}

TEST(KvPdf, OnePageMatchesTheHandMadeLayout)
{
    auto pdf = exportLikeWriter(TPdfOrientation::Portrait);
    pdf->AppendPage();
    pdf->PlaceJpeg("JPEGBYTES!", 1240, 1754);
    const QByteArray bytes = pdf->Document();
    EXPECT_EQ(pdf->State(), 3);
    // The eight objects are the page tree, the shared font dictionary, the page, its content, the
    // picture, the one font, the information and the catalog.
    EXPECT_EQ(pdf->ObjectCount(), 8);

    const QByteArray golden =
        readFile(testsupport::sourceDir() + u("/tests/printengine/data/KvPdfOnePage.golden"));
    // Stops here when the golden file is missing or unreadable, instead of comparing the document
    // with nothing.
    ASSERT_FALSE(golden.isEmpty());
    // The dates change from run to run, so they are masked before the comparison and checked on
    // their own below.
    EXPECT_EQ(pdftest::maskDates(bytes).toStdString(), golden.toStdString());
    pdftest::checkXref(bytes);

    // The dates are the local clock's, digits only.
    const QByteArray today = QDate::currentDate().toString(u("yyyyMMdd")).toLatin1();
    EXPECT_TRUE(bytes.contains("/ModDate (D:" + today));
    EXPECT_TRUE(bytes.contains("/CreationDate (D:" + today));
}

// General numbers carry at most 15 significant digits and drop trailing zeros. That is why 0.1 +
// 0.2 comes out as 0.3, and 123456789012345678 is rounded to 123456789012346 followed by three
// zeros. Negative zero loses its sign, and very large or small values are spelled out because PDF
// has no exponent notation.
TEST(KvPdf, NumbersAreWrittenWithAPointAndNoExponent)
{
    const struct
    {
        double value;
        const char *general;
    } cases[] = {
        {612, "612"},
        {841.89, "841.89"},
        {0.2, "0.2"},
        {1.5, "1.5"},
        {-297, "-297"},
        {0, "0"},
        {-0.0, "0"},
        {72 / 25.4, "2.83464566929134"},
        {1e20, "100000000000000000000"},
        {1.25e-7, "0.000000125"},
        {123456789012345678.0, "123456789012346000"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TKvPdf::FormatNumber(c.value), QByteArray(c.general)) << c.general;

    // Fixed numbers keep their trailing zeros, unlike the general ones. 16 points divided by
    // 2.8346 points per millimetre is 5.644, written as 5.64. A value that rounds to zero, such as
    // -0.001 at two places, must not keep a minus sign.
    EXPECT_EQ(TKvPdf::FormatFixed(72 / 25.4, 6), QByteArray("2.834646"));
    EXPECT_EQ(TKvPdf::FormatFixed(1, 6), QByteArray("1.000000"));
    EXPECT_EQ(TKvPdf::FormatFixed(16 / (72 / 25.4), 2), QByteArray("5.64"));
    EXPECT_EQ(TKvPdf::FormatFixed(-0.001, 2), QByteArray("0.00"));
}

// The transform scales user units to points and moves the origin to the top of the page, which is
// why pictures are placed with a negative height. The picture fills the page in whole units with
// the fraction dropped: 841.89 points gives 841, 29.7 cm gives 29 and 11.69 inches gives 11.
TEST(KvPdf, CreationSizesFollowTheUnit)
{
    const struct
    {
        TPdfUnit unit;
        double lineWidth;
        const char *transform;
        const char *placement;
    } cases[] = {
        {TPdfUnit::Mm, 0.2, "2.834646 0 0 2.834646 0 841.89 cm", "q 210 0 0 297 0 -297 cm /I1 Do Q"},
        {TPdfUnit::Pt, 0.567, "1.000000 0 0 1.000000 0 841.89 cm",
         "q 595 0 0 841 0 -841 cm /I1 Do Q"},
        {TPdfUnit::Cm, 0.02, "28.346457 0 0 28.346457 0 841.89 cm", "q 21 0 0 29 0 -29 cm /I1 Do Q"},
        {TPdfUnit::In, 0.008, "72.000000 0 0 72.000000 0 841.89 cm", "q 8 0 0 11 0 -11 cm /I1 Do Q"},
    };
    for (const auto &c : cases) {
        TKvPdf pdf(TPdfOrientation::Portrait, c.unit, TPdfPageFormat::A4);
        EXPECT_DOUBLE_EQ(pdf.LineWidth(), c.lineWidth);
        pdf.AppendPage();
        pdf.PlaceJpeg("x", 1, 1);
        const QList<QByteArray> lines = pdf.PageContent(1).split('\n');
        // Guards the indexing below: three set-up lines, the picture and the empty piece after the
        // last newline are expected.
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], QByteArray(c.transform));
        EXPECT_EQ(lines[1], QByteArray("2 J"));
        EXPECT_EQ(lines[2], TKvPdf::FormatNumber(c.lineWidth) + " w");
        EXPECT_EQ(lines.last(), QByteArray());
        // The content ends with a newline, so the split leaves an empty last element and the
        // picture operator is the one before it.
        EXPECT_EQ(lines[lines.size() - 2], QByteArray(c.placement));
    }
}

// The size stands in the page tree right after the page count, where pages inherit it. Landscape
// swaps the two sides, so A4 becomes 841.89 by 595.28 and Legal 1008 by 612.
TEST(KvPdf, PageFormatsGiveThePageTreeSize)
{
    const struct
    {
        TPdfPageFormat format;
        TPdfOrientation orientation;
        const char *mediaBox;
    } cases[] = {
        {TPdfPageFormat::A3, TPdfOrientation::Portrait, "/MediaBox [0 0 841.89 1190.55]"},
        {TPdfPageFormat::A4, TPdfOrientation::Landscape, "/MediaBox [0 0 841.89 595.28]"},
        {TPdfPageFormat::A5, TPdfOrientation::Portrait, "/MediaBox [0 0 420.94 595.28]"},
        {TPdfPageFormat::Letter, TPdfOrientation::Portrait, "/MediaBox [0 0 612 792]"},
        {TPdfPageFormat::Legal, TPdfOrientation::Landscape, "/MediaBox [0 0 1008 612]"},
    };
    for (const auto &c : cases) {
        TKvPdf pdf(c.orientation, TPdfUnit::Pt, c.format);
        pdf.AppendPage();
        const QByteArray bytes = pdf.Document();
        EXPECT_TRUE(bytes.contains("/Count 1\n" + QByteArray(c.mediaBox) + "\n>>\n")) << c.mediaBox;
        pdftest::checkXref(bytes);
    }
}

// A page that matches the document's orientation inherits the size from the page tree; one that
// differs must carry its own MediaBox. Object numbers follow writing order: page 1 takes 3 and 4,
// page 2 takes 5 and 6, its picture takes 7, and page 3 therefore starts at 8.
TEST(KvPdf, PagesOfTheOtherOrientationGetTheirOwnMediaBox)
{
    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    pdf.AppendPage(TPdfOrientation::Default);
    pdf.AppendPage(TPdfOrientation::Landscape);
    pdf.PlaceJpeg("x", 1, 1);
    pdf.AppendPage(TPdfOrientation::Portrait);
    EXPECT_TRUE(pdf.PageContent(1).startsWith("2.834646 0 0 2.834646 0 841.89 cm\n"));
    // The vertical offset is the height of this page, 595.28, not that of the document; otherwise
    // the flipped origin would lie above the landscape page.
    EXPECT_TRUE(pdf.PageContent(2).startsWith("2.834646 0 0 2.834646 0 595.28 cm\n"));
    EXPECT_TRUE(pdf.PageContent(2).endsWith("q 297 0 0 210 0 -210 cm /I1 Do Q\n"));
    EXPECT_TRUE(pdf.PageContent(3).startsWith("2.834646 0 0 2.834646 0 841.89 cm\n"));

    const QByteArray bytes = pdf.Document();
    EXPECT_TRUE(bytes.contains("3 0 obj\n<</Type /Page\n/Parent 1 0 R\n/Resources <</ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /Font 2 0 R>>\n"));
    EXPECT_TRUE(bytes.contains("5 0 obj\n<</Type /Page\n/Parent 1 0 R\n/MediaBox [0 0 841.89 595.28]\n"
                               "/Resources <</ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /Font 2 0 R\n/XObject <</I1 7 0 R>>>>\n/Contents 6 0 R>>\n"));
    // Portrait asked for by name in a portrait document is no change; the
    // picture of page 2 is written right after that page's content.
    EXPECT_TRUE(bytes.contains("7 0 obj\n<</Type /XObject\n"));
    EXPECT_TRUE(bytes.contains("8 0 obj\n<</Type /Page\n/Parent 1 0 R\n/Resources <</ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /Font 2 0 R>>\n"));
    EXPECT_TRUE(bytes.contains("/Kids [3 0 R 5 0 R 8 0 R ]\n/Count 3\n"));
    pdftest::checkXref(bytes);
}

TEST(KvPdf, LandscapeDocumentPlacesPicturesAcross)
{
    auto pdf = exportLikeWriter(TPdfOrientation::Landscape);
    pdf->AppendPage();
    pdf->PlaceJpeg("x", 1, 1);
    // The whole content is compared, so this also shows that the Times font chosen beforehand adds
    // no font line to the page.
    EXPECT_EQ(pdf->PageContent(1), QByteArray("2.834646 0 0 2.834646 0 595.28 cm\n2 J\n0.2 w\n"
                                              "q 297 0 0 210 0 -210 cm /I1 Do Q\n"));
    const QByteArray bytes = pdf->Document();
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 841.89 595.28]\n>>\n"));
    EXPECT_FALSE(bytes.contains("/MediaBox [0 0 595.28 841.89]"));
}

TEST(KvPdf, FontsAreRegisteredOnceAndWrittenOnlyIntoPages)
{
    const struct
    {
        TPdfFontFamily family;
        TPdfFontStyle style;
        const char *name;
    } names[] = {
        {TPdfFontFamily::Times, TPdfFontStyle::Regular, "Times-Roman"},
        {TPdfFontFamily::Times, TPdfFontStyle::Bold, "Times-Bold"},
        {TPdfFontFamily::Times, TPdfFontStyle::Oblique, "Times-Italic"},
        {TPdfFontFamily::Times, TPdfFontStyle::BoldOblique, "Times-BoldItalic"},
        {TPdfFontFamily::Helvetica, TPdfFontStyle::BoldOblique, "Helvetica-BoldOblique"},
        {TPdfFontFamily::Courier, TPdfFontStyle::Regular, "Courier"},
        {TPdfFontFamily::Symbol, TPdfFontStyle::Regular, "Symbol"},
        {TPdfFontFamily::ZapfDingbats, TPdfFontStyle::Regular, "ZapfDingbats"},
        {TPdfFontFamily::THSarabun, TPdfFontStyle::Bold, "THSarabun-Bold"},
    };
    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    // Before the first page: registered, no line anywhere.
    pdf.SelectFont(TPdfFontFamily::Courier, TPdfFontStyle::Regular, 10);
    // Choosing the same font a second time must not register it again.
    pdf.SelectFont(TPdfFontFamily::Courier, TPdfFontStyle::Regular, 10);
    ASSERT_EQ(pdf.Fonts().size(), 1u);
    pdf.AppendPage();
    // The page starts in Times, so the remembered Courier is written once.
    EXPECT_EQ(pdf.PageContent(1).count("BT /F1 3.53 Tf ET\n"), 1);
    for (const auto &n : names) {
        pdf.SelectFont(n.family, n.style, 16);
        // Size 0 keeps the current size. Right after the same font at 16 nothing has changed, so
        // this call must add no line.
        pdf.SelectFont(n.family, n.style, 0);
    }
    // One line comes from the Courier remembered at the start of the page and nine from the loop.
    // Courier is among those nine because its size changes from 10 to 16.
    EXPECT_EQ(pdf.PageContent(1).count(" Tf ET\n"), 10);
    // THSarabun bold is the last new font and gets number 9, since Courier already took number 1.
    // Its 16 points are written as 5.64 millimetres.
    EXPECT_TRUE(pdf.PageContent(1).endsWith("BT /F9 5.64 Tf ET\n"));
    ASSERT_EQ(pdf.Fonts().size(), 9u);
    EXPECT_EQ(pdf.Fonts()[0].Name, QByteArray("Courier"));
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(pdf.Fonts()[i].Index, int(i) + 1);
    int named = 0;
    // The fonts are registered in order of first use, which differs from the order of the table,
    // so names are searched for rather than compared by position.
    for (const auto &n : names)
        named += std::any_of(pdf.Fonts().begin(), pdf.Fonts().end(),
                             [&](const TKvfont &f) { return f.Name == n.name; });
    EXPECT_EQ(named, 9);

    const QByteArray bytes = pdf.Document();
    // Symbol and ZapfDingbats have character sets of their own, so their dictionaries end without
    // the WinAnsi encoding that the text font below gets.
    EXPECT_TRUE(bytes.contains("/BaseFont /Symbol\n>>\n"));
    EXPECT_TRUE(bytes.contains("/BaseFont /ZapfDingbats\n>>\n"));
    EXPECT_TRUE(bytes.contains("/BaseFont /THSarabun-Bold\n/Encoding /WinAnsiEncoding\n>>\n"));
    // One page: fonts are objects 5..13 and listed in the shared font dictionary.
    EXPECT_TRUE(bytes.contains("5 0 obj\n<</Type /Font\n/Subtype /Type1\n/BaseFont /Courier\n"));
    EXPECT_TRUE(bytes.contains("2 0 obj\n<<\n/F1 5 0 R\n/F2 6 0 R\n"));
    EXPECT_TRUE(bytes.contains("/F9 13 0 R\n>>\nendobj\n"));
    EXPECT_FALSE(bytes.contains("/XObject"));
    pdftest::checkXref(bytes);
}

// Object 3 is the first page, the target of the open action. The zoom is given in percent and
// written as a factor, so 150 becomes 1.5.
TEST(KvPdf, DisplayModesGiveTheOpenAction)
{
    const struct
    {
        TPdfDisplayMode mode;
        qint16 zoom;
        const char *action;
    } cases[] = {
        {TPdfDisplayMode::FullPage, 0, "/OpenAction [3 0 R /Fit]\n"},
        {TPdfDisplayMode::FullWidth, 0, "/OpenAction [3 0 R /FitH null]\n"},
        {TPdfDisplayMode::RealSize, 0, "/OpenAction [3 0 R /XYZ null null 1]\n"},
        {TPdfDisplayMode::Zoom, 150, "/OpenAction [3 0 R /XYZ null null 1.5]\n"},
        {TPdfDisplayMode::Default, 0, ""},
    };
    for (const auto &c : cases) {
        TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
        pdf.SetOpenView(c.mode, c.zoom);
        pdf.AppendPage();
        const QByteArray bytes = pdf.Document();
        EXPECT_TRUE(bytes.contains("<</Type /Catalog\n" + QByteArray(c.action) + "/Pages 1 0 R>>\n"))
            << c.action;
    }
}

// Parentheses and backslashes delimit and escape PDF strings, so a backslash goes before them. The
// expected run goes from title straight to keywords, which shows that skipped entries leave no
// gap. The author is set to a null string and is treated like the subject and creator that were
// never set.
TEST(KvPdf, InformationTextsAreEscapedAndEmptyOnesLeftOut)
{
    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    pdf.SetDocTitle(u("a(b)c\\d"));
    pdf.SetDocAuthor(QString());
    pdf.SetDocKeywords(u("pay"));
    pdf.AppendPage();
    const QByteArray bytes = pdf.Document();
    EXPECT_TRUE(bytes.contains("<</Producer (Paymora)\n/Title (a\\(b\\)c\\\\d)\n/Keywords (pay)\n/ModDate"));
    EXPECT_FALSE(bytes.contains("/Author"));
    EXPECT_FALSE(bytes.contains("/Subject"));
    EXPECT_FALSE(bytes.contains("/Creator"));
}

TEST(KvPdf, ThaiInformationIsWrittenAsUtf16)
{
    // ษ is 0E 29 and ช is 0E 0A: a ")" byte and a line feed byte that must not
    // end the string or the line.
    EXPECT_EQ(TKvPdf::InfoText(u("ษช")), QByteArray("\xFE\xFF\x0E\\)\x0E\\n", 8));
    EXPECT_EQ(TKvPdf::InfoText(u("A\\")), QByteArray("A\\\\"));
    // The explicit length is needed because the high byte of é is zero, where a plain C string
    // would end.
    EXPECT_EQ(TKvPdf::InfoText(u("é")), QByteArray("\xFE\xFF\x00\xE9", 4));

    testsupport::TempFolder folder;
    const QString path = folder.file(u("thai.pdf"));
    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    const QString title = u("บัญชีจ่ายเงินเดือน (ประจำเดือน) ษ");
    pdf.SetDocTitle(title);
    pdf.SetDocSubject(u("Pay (January)"));
    pdf.AppendPage();
    pdf.SaveToFile(path);
    // An outside reader decodes the file, so a mistake shared by the writer and these expectations
    // would still show. The title mixes Thai, parentheses and the letter with the 29 byte.
    const pdftest::ToolRun info =
        pdftest::runTool(u("pdfinfo"), {u("-enc"), u("UTF-8"), path});
    ASSERT_EQ(info.exitCode, 0) << info.out.toStdString();
    EXPECT_EQ(pdftest::infoField(info.out, u("Title")), title);
    EXPECT_EQ(pdftest::infoField(info.out, u("Subject")), u("Pay (January)"));
    EXPECT_EQ(pdftest::runTool(u("qpdf"), {u("--check"), path}).exitCode, 0);
}

// The failure must come before anything touches the disk. The state stays below 3, and the empty
// folder shows that no partly written file was left under another name.
TEST(KvPdf, NoPageMeansNoDocumentAndNoFile)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("empty.pdf"));
    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    pdf.SelectFont(TPdfFontFamily::Times, TPdfFontStyle::Bold, 16);
    try {
        pdf.SaveToFile(path);
        FAIL() << "saved without a page";
    } catch (const EKvPdfError &error) {
        EXPECT_EQ(error.message(), u("KvPDF error: Document contains no page!"));
    }
    EXPECT_LT(pdf.State(), 3);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(KvPdf, UnwritableTargetFailsAndLeavesTheDocumentComplete)
{
    testsupport::TempFolder folder;
    // Tests run as root, so permissions stop nothing: a folder that is a file does.
    QFile blocker(folder.file(u("notafolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString bad = folder.file(u("notafolder/out.pdf"));

    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    pdf.AppendPage();
    pdf.PlaceJpeg("JPEGBYTES!", 2, 2);
    try {
        pdf.SaveToFile(bad);
        FAIL() << "saved into a file";
    } catch (const EKvPdfError &error) {
        // The message is built from three parts: the writer's own text, the path, and the system's
        // reason for the error number, here ENOTDIR because a parent of the path is a plain file.
        EXPECT_EQ(error.message(), u("KvPDF error: Unable to create output file: ") + bad + u("\n")
                                        + FileSaveFailure(bad, ENOTDIR));
    }
    // Completing the document does not depend on the file, so a failed save can be followed by
    // another one elsewhere.
    EXPECT_EQ(pdf.State(), 3);

    // Saving again elsewhere writes the same bytes twice, replacing what was there.
    const QString good = folder.file(u("out.pdf"));
    QFile old(good);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is over 4000 bytes, so a save that overwrote the start without cutting the
    // file would leave a tail and fail the comparison.
    old.write("an older and much longer file than the new one would be, if it were kept"
              + QByteArray(4000, 'x'));
    old.close();
    pdf.SaveToFile(good);
    const QByteArray first = readFile(good);
    pdf.SaveToFile(good);
    EXPECT_EQ(readFile(good), first);
    EXPECT_EQ(first, pdf.Document());
    // The two files are the blocker and the saved document. Hidden files are listed too, so a
    // leftover temporary file would be counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Completion is final: asking for the document closes it, and a later page is refused. Choosing a
// font afterwards is not refused, but it must leave the finished bytes as they are.
TEST(KvPdf, PlacingBeforeAnyPageOrAddingAfterCompletionFails)
{
    TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
    EXPECT_THROW(pdf.PlaceJpeg("x", 1, 1), EKvPdfError);
    pdf.AppendPage();
    const QByteArray bytes = pdf.Document();
    EXPECT_THROW(pdf.AppendPage(), EKvPdfError);
    pdf.SelectFont(TPdfFontFamily::Courier, TPdfFontStyle::Bold, 9);
    EXPECT_EQ(pdf.Document(), bytes);
}

TEST(KvPdf, PageGraphicBecomesAQuarterSizeJpeg)
{
    const struct
    {
        // Each side is divided by four and the remainder dropped: 4963 / 4 is 1240.75 and gives
        // 1240, 7019 / 4 is 1754.75 and gives 1754.
        int width, height, jpegWidth, jpegHeight;
    } sizes[] = {{4960, 7016, 1240, 1754}, {4963, 7019, 1240, 1754}, {7016, 4960, 1754, 1240}};
    for (const auto &s : sizes) {
        TMetaFile page;
        page.SetWidth(s.width);
        page.SetHeight(s.height);
        {
            TMetaFileCanvas canvas(page, 600, 600);
            canvas.brush() = QBrush(Qt::black);
            // Fills the upper-left quarter. The samples below sit in the middle of that quarter
            // and of the opposite one, well away from edges that scaling and JPEG blur.
            canvas.rectangle(0, 0, s.width / 2, s.height / 2);
        }
        TKvPdf pdf(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
        pdf.AppendPage();
        pdf.PlacePageGraphic(page);
        ASSERT_EQ(pdf.Images().size(), 1u);
        const TPdfImageInfo &image = pdf.Images().front();
        EXPECT_EQ(image.Name, QByteArray("META_1"));
        EXPECT_EQ(image.Width, s.jpegWidth);
        EXPECT_EQ(image.Height, s.jpegHeight);

        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(image.Data, "JPEG"));
        EXPECT_EQ(decoded.size(), QSize(s.jpegWidth, s.jpegHeight));
        // Black where the page was drawn, white where it was left.
        EXPECT_LT(qGray(decoded.pixel(s.jpegWidth / 4, s.jpegHeight / 4)), 40);
        EXPECT_GT(qGray(decoded.pixel(s.jpegWidth * 3 / 4, s.jpegHeight * 3 / 4)), 215);
        // Markers can be searched for in the raw bytes because JPEG follows an FF inside
        // compressed data with a zero byte or a restart marker.
        EXPECT_TRUE(image.Data.startsWith("\xFF\xD8"));
        // Baseline: a start-of-frame 0 marker, no progressive one.
        EXPECT_TRUE(image.Data.contains("\xFF\xC0"));
        EXPECT_FALSE(image.Data.contains("\xFF\xC2"));
    }
}

TEST(JpegEncoder, LibraryFailuresBecomeExceptions)
{
    // Wider than libjpeg allows: its fatal error must come back as an exception
    // instead of ending the process.
    QImage wide(70000, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    try {
        EncodeJpeg(wide, 75);
        FAIL() << "encoded a picture libjpeg refuses";
    } catch (const EJpegError &error) {
        EXPECT_TRUE(error.message().startsWith(u("JPEG error: "))) << error.message().toStdString();
        // 65500 is the largest side libjpeg accepts, so finding it shows that the library's own
        // message text reached the exception.
        EXPECT_TRUE(error.message().contains(u("65500"))) << error.message().toStdString();
    }

    // Other pixel formats go in as RGB; the encoder is fine after a failure.
    QImage grey(16, 8, QImage::Format_Grayscale8);
    grey.fill(128);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(EncodeJpeg(grey, 75), "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(16, 8));
    // JPEG is lossy, so colours are compared within a tolerance. The coloured picture gets a wider
    // one than the grey.
    EXPECT_NEAR(qRed(decoded.pixel(3, 3)), 128, 3);
    QImage red(16, 8, QImage::Format_RGB888);
    red.fill(QColor(200, 30, 30));
    ASSERT_TRUE(decoded.loadFromData(EncodeJpeg(red, 75), "JPEG"));
    EXPECT_NEAR(qRed(decoded.pixel(8, 4)), 200, 8);
    EXPECT_NEAR(qBlue(decoded.pixel(8, 4)), 30, 8);
}

// Makes a German locale in a temporary folder so that the C library itself
// writes decimal commas; false where localedef is not available.
bool commaLocale(const QString &folder)
{
    QProcess make;
    make.start(u("localedef"), {u("-i"), u("de_DE"), u("-f"), u("UTF-8"), folder + u("/de_DE.UTF-8")});
    // The wait also fails when the program cannot be started, so a system without localedef ends
    // up here.
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        return false;
    // The C library looks for locales in this folder, so the variable must be set before setlocale
    // is called. Both changes affect the whole process and are left for the caller to undo.
    qputenv("LOCPATH", folder.toLocal8Bit());
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(KvPdf, CommaLocaleChangesNoNumber)
{
    testsupport::TempFolder folder;
    const bool cLibrary = commaLocale(folder.path());
    // A default-constructed QLocale takes the current default, so this must be read before the
    // default is replaced.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (cLibrary) {
        char probe[16];
        // Proves that the C library now writes commas. Where the locale could not be made, the
        // test still runs with the Qt default alone.
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        EXPECT_STREQ(probe, "0,5");
    }

    auto pdf = exportLikeWriter(TPdfOrientation::Portrait);
    pdf->SetOpenView(TPdfDisplayMode::Zoom, 150);
    pdf->AppendPage();
    pdf->PlaceJpeg("JPEGBYTES!", 1240, 1754);
    const QByteArray bytes = pdf->Document();

    // The document is already built, so the settings can go back before the checks and do not leak
    // into later tests.
    std::setlocale(LC_ALL, "C");
    qunsetenv("LOCPATH");
    QLocale::setDefault(before);
    EXPECT_TRUE(bytes.contains("2.834646 0 0 2.834646 0 841.89 cm\n2 J\n0.2 w\n"));
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595.28 841.89]"));
    EXPECT_TRUE(bytes.contains("/XYZ null null 1.5]"));
    EXPECT_FALSE(bytes.contains("0,2"));
    EXPECT_FALSE(bytes.contains("841,89"));
}

} // namespace
