/*
 * Builds a PDF document from pages that each carry fonts and JPEG pictures. m_state leads the
 * work: 0 nothing begun, 1 between pages, 2 page open, 3 complete. AppendPage opens a page,
 * SelectFont and the Place methods add to it, and closing it turns its content and pictures into
 * numbered objects; CloseDocument then writes fonts, page tree, information, catalog and
 * cross-reference table. Output gathers in m_pieces and m_buffer until Document or SaveToFile
 * takes it, or leaves for the file after each page if WriteToFile was called before the first.
 */
#include "printengine/LibKvPdf.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/FileError.h"
#include "foundation/StrUtil.h"
#include "printengine/JpegEncoder.h"
#include "printengine/MetaFile.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <charconv>
#include <cmath>
#include <utility>

namespace {

QByteArray num(qint64 value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, end - text);
}

// Sizes of creation are kept as they would read back from their printed form.
double roundTo(double value, int decimals)
{
    const QByteArray text = TKvPdf::FormatFixed(value, decimals);
    double result = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), result);
    return result;
}

// "yyyymmddhhnnss" of the local clock, read anew for every call.
QByteArray pdfDate()
{
    // One reading serves all the parts, so a date and a time from either side of midnight are
    // never mixed.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    QByteArray text = num(date.year());
    for (int part : {date.month(), date.day(), time.hour(), time.minute(), time.second()}) {
        // Parts below 10 get a leading zero to keep the fixed width: month 3 is written 03.
        if (part < 10)
            text += '0';
        text += num(part);
    }
    return text;
}

const char *familyName(TPdfFontFamily family)
{
    switch (family) {
    case TPdfFontFamily::Courier: return "Courier";
    case TPdfFontFamily::Helvetica: return "Helvetica";
    case TPdfFontFamily::Times: return "Times";
    case TPdfFontFamily::Symbol: return "Symbol";
    case TPdfFontFamily::ZapfDingbats: return "ZapfDingbats";
    case TPdfFontFamily::THSarabun: return "THSarabun";
    }
    return "Times";
}

const char *styleSuffix(TPdfFontStyle style)
{
    switch (style) {
    case TPdfFontStyle::Regular: return "";
    case TPdfFontStyle::Bold: return "-Bold";
    case TPdfFontStyle::Oblique: return "-Oblique";
    case TPdfFontStyle::BoldOblique: return "-BoldOblique";
    }
    return "";
}

} // namespace

TKvPdf::TKvPdf(TPdfOrientation orientation, TPdfUnit unit, TPdfPageFormat format)
{
    // m_k is the number of points in one user unit, about 2.834646 for millimetres.
    switch (unit) {
    case TPdfUnit::Pt: m_k = 1; break;
    case TPdfUnit::Mm: m_k = 72 / 25.4; break;
    case TPdfUnit::Cm: m_k = 72 / 2.54; break;
    case TPdfUnit::In: m_k = 72; break;
    }
    // The sizes are in points and in portrait; landscape is made by swapping them.
    switch (format) {
    case TPdfPageFormat::A3: m_fwPt = 841.89; m_fhPt = 1190.55; break;
    case TPdfPageFormat::A4: m_fwPt = 595.28; m_fhPt = 841.89; break;
    case TPdfPageFormat::A5: m_fwPt = 420.94; m_fhPt = 595.28; break;
    case TPdfPageFormat::Letter: m_fwPt = 612; m_fhPt = 792; break;
    case TPdfPageFormat::Legal: m_fwPt = 612; m_fhPt = 1008; break;
    }
    // An A4 page in millimetres gives 210.0016 by 297.0001, kept as 210 by 297.
    m_fw = roundTo(m_fwPt / m_k, 2);
    m_fh = roundTo(m_fhPt / m_k, 2);

    // Only portrait and landscape make a document; default stands for portrait here.
    m_defOrientation = orientation == TPdfOrientation::Landscape ? TPdfOrientation::Landscape
                                                                 : TPdfOrientation::Portrait;
    m_curOrientation = m_defOrientation;
    if (m_defOrientation == TPdfOrientation::Portrait) {
        m_wPt = m_fwPt, m_hPt = m_fhPt, m_w = m_fw, m_h = m_fh;
    } else {
        m_wPt = m_fhPt, m_hPt = m_fwPt, m_w = m_fh, m_h = m_fw;
    }

    m_fontSize = roundTo(m_fontSizePt / m_k, 2);
    // 0.567 points come to 0.2 in a document measured in millimetres.
    m_lineWidth = roundTo(0.567 / m_k, 3);
    SetOpenView(TPdfDisplayMode::FullWidth);
}

TKvPdf::~TKvPdf() = default;

// A zoom is kept as its decimal digits in the same field as the mode words; WriteCatalog takes
// whatever is none of those words for a percentage.
void TKvPdf::SetOpenView(TPdfDisplayMode mode, qint16 zoom)
{
    switch (mode) {
    case TPdfDisplayMode::FullPage: m_layoutMode = "fullpage"; break;
    case TPdfDisplayMode::FullWidth: m_layoutMode = "fullwidth"; break;
    case TPdfDisplayMode::RealSize: m_layoutMode = "real"; break;
    case TPdfDisplayMode::Default: m_layoutMode = "default"; break;
    case TPdfDisplayMode::Zoom: m_layoutMode = num(zoom); break;
    }
}

QByteArray TKvPdf::FormatNumber(double value)
{
    // Infinity and NaN have no PDF notation, and a negative zero would otherwise keep its sign.
    if (!std::isfinite(value) || value == 0)
        return "0";
    // Fifteen significant digits from the scientific form, then placed around
    // the point by hand: the general form would switch to an exponent.
    char sci[40];
    // Fourteen decimals after the leading digit make the fifteen significant ones.
    const char *end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14).ptr;
    const char *p = sci;
    QByteArray text;
    if (*p == '-') {
        text += '-';
        ++p;
    }
    QByteArray digits;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    int exponent = 0;
    // from_chars does not accept a plus sign, so it is stepped over; a minus is left for it to
    // read.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // Trailing zeros carry no value here; those an integer needs are put back below.
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    // Three cases by exponent: 0.05 has digits 5 and exponent -2, giving 0. then one zero then 5;
    // 1200 has 12 and 3, so two zeros are added; 595.28 has 59528 and 2, so the point goes in
    // after three digits.
    if (exponent < 0) {
        text += "0.";
        text += QByteArray(-exponent - 1, '0');
        text += digits;
    } else if (digits.size() <= exponent + 1) {
        text += digits;
        text += QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        text += digits.left(exponent + 1);
        text += '.';
        text += digits.mid(exponent + 1);
    }
    return text;
}

QByteArray TKvPdf::FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    // The largest double has 309 digits before the point, which leaves ample room for the few
    // decimals asked for.
    char text[400];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    QByteArray out(text, result.ptr - text);
    // A negative value that rounds to zero is written without its sign.
    bool zero = true;
    // -0.004 with two decimals prints as -0.00; no other digit is found, so the sign is dropped
    // below.
    for (char c : out)
        zero = zero && (c == '-' || c == '0' || c == '.');
    if (zero && out.startsWith('-'))
        out.remove(0, 1);
    return out;
}

QByteArray TKvPdf::EscapeText(const QByteArray &text)
{
    QByteArray out = text;
    // Backslashes go first; otherwise the ones added before the brackets would be doubled in turn.
    out.replace("\\", "\\\\");
    out.replace(")", "\\)");
    out.replace("(", "\\(");
    return out;
}

QByteArray TKvPdf::InfoText(const QString &text)
{
    if (IsAsciiText(text))
        return EscapeText(text.toLatin1());

    // Thai and any other script as UTF-16BE after FE FF.  Line ends are
    // escaped too, so that no byte of a code unit is read as a line break.
    QByteArray out("\xFE\xFF");
    for (QChar c : text) {
        // High byte first. U+0E28 yields the bytes 0E 28, and 28 is an opening bracket, so the
        // escapes must be decided byte by byte and not by character.
        for (char byte : {char(c.unicode() >> 8), char(c.unicode() & 0xFF)}) {
            switch (byte) {
            case '\\': out += "\\\\"; break;
            case '(': out += "\\("; break;
            case ')': out += "\\)"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += byte;
            }
        }
    }
    return out;
}

// Does not return, so the callers go on below it without a check of their own.
void TKvPdf::Fail(const QString &detail) const
{
    throw EKvPdfError(QStringLiteral("KvPDF error: ") + detail);
}

// An error of 0 is reported as EIO, so that the message always has a cause to name.
void TKvPdf::FailToWrite(const QString &fileName, int error) const
{
    // The writer's own words stay first; the officer reads on in Thai what
    // happened to which file.
    Fail(QStringLiteral("Unable to create output file: ") + fileName + QLatin1Char('\n')
         + FileSaveFailure(fileName, error ? error : EIO));
}

// While a page is open its lines gather in that page's content; in every other state they go to
// the document itself. Code that writes objects must therefore have left state 2 first.
void TKvPdf::Emit(const QByteArray &line)
{
    QByteArray &target = m_state == 2 ? m_pages[static_cast<size_t>(m_pageCount)] : m_buffer;
    target += line;
    target += '\n';
}

// Appends a block of bytes as a piece of its own. The text gathered so far is moved out ahead of
// it to keep the order, and QByteArray's sharing spares a copy of the picture.
void TKvPdf::AppendData(const QByteArray &data)
{
    if (!m_buffer.isEmpty()) {
        m_pieceBytes += m_buffer.size();
        m_pieces.push_back(std::move(m_buffer));
        // A moved-from buffer is set to a known empty value before more text is added.
        m_buffer = QByteArray();
    }
    m_pieceBytes += data.size();
    m_pieces.push_back(data);
}

void TKvPdf::StartObject()
{
    ++m_objectCount;
    if (m_offsets.size() <= static_cast<size_t>(m_objectCount))
        m_offsets.resize(static_cast<size_t>(m_objectCount) + 1, 0);
    // The offset must be taken before the object's first line is emitted, since the
    // cross-reference table points at that line.
    m_offsets[static_cast<size_t>(m_objectCount)] = DocumentSize();
    Emit(num(m_objectCount) + " 0 obj");
}

void TKvPdf::OpenDocument()
{
    // Entries 1 and 2 stay open for the page tree and the font dictionary: pages refer to them by
    // number from the start, but WriteTail writes them last.
    m_offsets.assign(3, 0);
    // Entry 0 is a filler, so pages are indexed by their number from 1; the orientation flags work
    // the same way.
    m_pages.assign(1, QByteArray());
    m_orientationChanges.assign(1, false);
    m_state = 1;
    Emit("%PDF-1.7");
}

QByteArray TKvPdf::OrientationCode(TPdfOrientation orientation) const
{
    switch (orientation) {
    case TPdfOrientation::Portrait: return "P";
    case TPdfOrientation::Landscape: return "L";
    case TPdfOrientation::Default: break;
    }
    // An empty code for the default lets OpenPageContent put the document's own orientation in its
    // place.
    return QByteArray();
}

int TKvPdf::FontRegistered(const QByteArray &name) const
{
    for (const TKvfont &font : m_fonts) {
        if (font.Name == name)
            return font.Index;
    }
    // Font numbers start at 1, so 0 can mean not registered.
    return 0;
}

void TKvPdf::SelectFont(TPdfFontFamily family, TPdfFontStyle style, double size)
{
    // A size of 0 keeps the current one.
    if (size == 0)
        size = m_fontSizePt;
    // Nothing is written when the selection is unchanged, which is why OpenPageContent resets the
    // family for a new page.
    if (family == m_fontFamily && style == m_fontStyle && size == m_fontSizePt)
        return;

    QByteArray name;
    if (family == TPdfFontFamily::Times) {
        // The Times faces have names of their own: the regular one is Times-Roman and the slanted
        // ones say Italic, as in Times-BoldItalic.
        name = style == TPdfFontStyle::Regular
                   ? QByteArray("Times-Roman")
                   : QByteArray("Times") + QByteArray(styleSuffix(style)).replace("Oblique", "Italic");
    } else {
        name = QByteArray(familyName(family)) + styleSuffix(style);
    }
    int index = FontRegistered(name);
    if (index == 0) {
        // A font is registered even while no page is open, so that WriteTail declares it.
        index = static_cast<int>(m_fonts.size()) + 1;
        m_fonts.push_back(TKvfont{name, index});
    }

    m_fontFamily = family;
    m_fontStyle = style;
    m_fontSizePt = size;
    // The size goes into the content in user units, because the page's matrix multiplies
    // everything by m_k.
    m_fontSize = roundTo(size / m_k, 2);
    // Only into an open page: after completion a font line would land behind the trailer.
    if (m_pageCount > 0 && m_state == 2)
        Emit("BT /F" + num(index) + " " + FormatFixed(m_fontSize, 2) + " Tf ET");
}

void TKvPdf::AppendPage(TPdfOrientation orientation)
{
    if (m_state == 0)
        OpenDocument();
    if (m_state == 3)
        Fail(QStringLiteral("The document is already complete!"));
    // The font and line width are noted before anything runs, because closing the old page,
    // opening the new one and the header may all change them.
    const TPdfFontFamily family = m_fontFamily;
    const TPdfFontStyle style = m_fontStyle;
    const double size = m_fontSizePt;
    const double lineWidth = m_lineWidth;
    if (m_state == 2) {
        PageFooter();
        ClosePageContent();
    }
    OpenPageContent(OrientationCode(orientation));
    // Line ends are drawn as projecting squares.
    Emit("2 J");
    Emit(FormatNumber(lineWidth) + " w");
    // Restores the font that the new page's reset took away, so the header starts with the
    // caller's selection.
    SelectFont(family, style, size);
    PageHeader();
    // Undoes whatever the header did to the line width, as the last call does for the font.
    if (m_lineWidth != lineWidth) {
        m_lineWidth = lineWidth;
        Emit(FormatNumber(lineWidth) + " w");
    }
    SelectFont(family, style, size);
}

void TKvPdf::OpenPageContent(const QByteArray &requested)
{
    ++m_pageCount;
    m_pages.emplace_back();
    m_orientationChanges.push_back(false);
    // From here on Emit writes into the page just added, so the entry must exist before the state
    // changes.
    m_state = 2;
    // A page starts without a font in the content stream, so the page's first
    // selection of anything but Times writes its font line.
    m_fontFamily = TPdfFontFamily::Times;

    // No requested code means the document's orientation and leaves the flag false; only a page
    // that differs is flagged, and WritePage gives it a MediaBox of its own.
    const QByteArray docCode = OrientationCode(m_defOrientation);
    QByteArray code = requested;
    if (code.isEmpty())
        code = docCode;
    else
        m_orientationChanges.back() = code != docCode;

    // The current orientation is carried over from the page before, so dimensions are swapped only
    // when it really changes.
    if (code != OrientationCode(m_curOrientation)) {
        if (code == "P") {
            m_wPt = m_fwPt, m_hPt = m_fhPt, m_w = m_fw, m_h = m_fh;
            m_curOrientation = TPdfOrientation::Portrait;
        } else {
            m_wPt = m_fhPt, m_hPt = m_fwPt, m_w = m_fh, m_h = m_fw;
            m_curOrientation = TPdfOrientation::Landscape;
        }
    }
    // Scales user units to points and moves the origin to the top left corner. For a portrait A4
    // page in millimetres the line is 2.834646 0 0 2.834646 0 841.89 cm. The y axis still points
    // up, so places down the page have negative y.
    const QByteArray k = FormatFixed(m_k, 6);
    Emit(k + " 0 0 " + k + " 0 " + FormatNumber(m_hPt) + " cm");
}

TKvPdf::PagePicture TKvPdf::MakePagePicture(const TMetaFile &graphic, const TPdfPictureSettings &settings)
{
    PagePicture picture;
    // The quotient is cut to whole pixels: a width of 4961 with a divisor of 4 gives 1240.
    picture.Width = static_cast<int>(graphic.Width() / double(settings.Divisor));
    picture.Height = static_cast<int>(graphic.Height() / double(settings.Divisor));
    picture.Grey = settings.GreyWhenNoColour && !graphic.Colourful();
    QImage raster(picture.Width, picture.Height, QImage::Format_RGB32);
    // QImage comes back null for a size of zero as well as when memory runs out, so a tiny page
    // with a large divisor ends here too.
    if (raster.isNull())
        throw EJpegError(QStringLiteral("JPEG error: the page picture cannot be made"));
    raster.fill(Qt::white);
    {
        // The painter must be finished before the raster is encoded, hence the inner block.
        QPainter painter(&raster);
        graphic.Draw(painter, QRect(0, 0, picture.Width, picture.Height));
    }
    picture.Jpeg = EncodeJpeg(raster, settings.Quality, picture.Grey);
    return picture;
}

void TKvPdf::PlacePageGraphic(const TMetaFile &graphic)
{
    PlacePicture(MakePagePicture(graphic, TPdfPictureSettings{4, 75, false}));
}

void TKvPdf::PlacePicture(const PagePicture &picture)
{
    PlaceJpeg(picture.Jpeg, picture.Width, picture.Height);
    // This amends the image that PlaceJpeg has just added. The image object is written only when
    // the page closes, so the change still reaches it, and it must agree with the single component
    // in the JPEG.
    if (picture.Grey)
        m_images.back().ColourSpace = "DeviceGray";
}

void TKvPdf::PlaceJpeg(const QByteArray &jpeg, int width, int height)
{
    // Without an open page the placement line would land in the file's own structure.
    if (m_state != 2)
        Fail(QStringLiteral("No page to place the picture on!"));
    TPdfImageInfo image;
    // Numbers run through the whole document, so names such as /I1 are never used twice.
    image.Index = static_cast<int>(m_images.size()) + 1;
    image.Name = "META_" + num(image.Index);
    image.Data = jpeg;
    image.Width = width;
    image.Height = height;
    m_images.push_back(std::move(image));

    // The picture covers the page in whole user units: 210 by 297 for portrait A4 in millimetres.
    // m_fw and m_fh are the portrait sizes, hence the swap.
    double w = std::trunc(m_fw);
    double h = std::trunc(m_fh);
    if (m_curOrientation == TPdfOrientation::Landscape)
        std::swap(w, h);
    const QByteArray ws = FormatNumber(w);
    const QByteArray hs = FormatNumber(h);
    // PDF draws an image in a unit square standing on its lower left corner, so it is stretched to
    // the page and lowered by its height: 210 0 0 297 0 -297 cm. The q and Q pair keeps this
    // matrix from whatever follows.
    Emit("q " + ws + " 0 0 " + hs + " 0 -" + hs + " cm /I" + num(m_images.back().Index) + " Do Q");
}

void TKvPdf::CloseDocument()
{
    if (m_pageCount == 0)
        Fail(QStringLiteral("Document contains no page!"));
    PageFooter();
    ClosePageContent();
    // The page is closed by now and the state is 1, so the tail goes to the document and not into
    // the last page's content.
    WriteTail();
    m_state = 3;
}

void TKvPdf::ClosePageContent()
{
    // The state must change first, or the page's objects would be emitted into the page's own
    // content.
    m_state = 1;
    WritePage(m_pageCount);
    Flush();
}

// Writes the page as consecutive objects: the page itself, its content stream, then every picture
// placed since the last page was written.
void TKvPdf::WritePage(int p)
{
    const bool landscape = m_defOrientation == TPdfOrientation::Landscape;
    const double docWidthPt = landscape ? m_fhPt : m_fwPt;
    const double docHeightPt = landscape ? m_fwPt : m_fhPt;

    StartObject();
    m_pageObjects.resize(static_cast<size_t>(p) + 1, 0);
    // Remembered for the page tree and the opening action, which are written at the end.
    m_pageObjects[static_cast<size_t>(p)] = m_objectCount;
    Emit("<</Type /Page");
    Emit("/Parent 1 0 R");
    // Only a turned page states its size, with the document's sides swapped; the others inherit
    // the box of the page tree.
    if (m_orientationChanges[static_cast<size_t>(p)])
        Emit("/MediaBox [0 0 " + FormatNumber(docHeightPt) + " " + FormatNumber(docWidthPt) + "]");
    // Each page names its own pictures: a reader looking up one page of a
    // long document must not load a dictionary of every picture in it.  The
    // fonts, known only at the end, are one dictionary (object 2) for all.
    const QByteArray resources = "/Resources <</ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /Font 2 0 R";
    if (m_firstUnwrittenImage < m_images.size()) {
        Emit(resources);
        QByteArray names = "/XObject <<";
        // The pictures are named before they are written, so their object numbers are foretold:
        // with the page as object 3 the content is 4 and the pictures are 5, 6 and so on. The
        // order of the objects below must keep to this.
        int object = m_objectCount + 2;
        for (size_t i = m_firstUnwrittenImage; i < m_images.size(); ++i)
            names += (i == m_firstUnwrittenImage ? "/I" : " /I") + num(m_images[i].Index) + " " + num(object++) + " 0 R";
        Emit(names + ">>>>");
    } else {
        Emit(resources + ">>");
    }
    Emit("/Contents " + num(m_objectCount + 1) + " 0 R>>");
    Emit("endobj");
    const QByteArray &content = m_pages[static_cast<size_t>(p)];
    StartObject();
    // The content ends with the line feed of its last Emit, which is counted in the length, so
    // endstream needs no separate break before it.
    Emit("<</Length " + num(content.size()) + ">>");
    Emit("stream");
    Emit(content + "endstream");
    Emit("endobj");

    for (; m_firstUnwrittenImage < m_images.size(); ++m_firstUnwrittenImage) {
        TPdfImageInfo &image = m_images[m_firstUnwrittenImage];
        StartObject();
        image.Object = m_objectCount;
        Emit("<</Type /XObject");
        Emit("/Subtype /Image");
        Emit("/Width " + FormatNumber(image.Width));
        Emit("/Height " + FormatNumber(image.Height));
        Emit("/ColorSpace /" + image.ColourSpace);
        Emit("/BitsPerComponent " + num(image.BitsPerComponent));
        Emit("/Filter /" + image.Filter);
        Emit("/Length " + num(image.Data.size()) + ">>");
        Emit("stream");
        AppendData(image.Data);
        // Gives up the image's own hold on the bytes; the piece keeps them until they are written
        // out.
        image.Data = QByteArray();
        // This line break lies outside the stated length, which covers the JPEG bytes alone.
        m_buffer += '\n';
        Emit("endstream");
        Emit("endobj");
    }
}

// Hands the gathered output to the file, if one was chosen; otherwise everything stays in memory
// for Document or SaveToFile.
void TKvPdf::Flush()
{
    if (!m_file)
        return;
    bool written = true;
    // After the first failed write the rest are skipped, so no later piece is written behind a
    // gap.
    for (const QByteArray &piece : m_pieces)
        written = written && m_file->write(piece);
    written = written && m_file->write(m_buffer);
    // m_flushed takes over the count of the bytes leaving memory; the piece count and buffer start
    // again from zero.
    m_flushed += m_pieceBytes + m_buffer.size();
    m_pieces.clear();
    m_pieceBytes = 0;
    m_buffer.clear();
    if (!written)
        FailToWrite(m_fileName, m_file->error());
}

qint64 TKvPdf::BytesHeld() const
{
    // Capacity, not size, because the memory reserved for a growing buffer is held as well.
    qint64 held = m_pieceBytes + m_buffer.capacity();
    if (m_state == 2)
        held += m_pages[static_cast<size_t>(m_pageCount)].capacity();
    for (size_t i = m_firstUnwrittenImage; i < m_images.size(); ++i)
        held += m_images[i].Data.size();
    return held;
}

void TKvPdf::WriteTail()
{
    const int pages = m_pageCount;
    const bool landscape = m_defOrientation == TPdfOrientation::Landscape;
    const double docWidthPt = landscape ? m_fhPt : m_fwPt;
    const double docHeightPt = landscape ? m_fwPt : m_fhPt;

    // Fonts are written only now, when every page has made its selections; the list keeps their
    // object numbers in the order of m_fonts.
    std::vector<int> fontObjects;
    for (const TKvfont &font : m_fonts) {
        StartObject();
        fontObjects.push_back(m_objectCount);
        Emit("<</Type /Font");
        Emit("/Subtype /Type1");
        Emit("/BaseFont /" + font.Name);
        // These two faces bring an encoding of their own, with symbols where the others have
        // letters.
        if (font.Name != "Symbol" && font.Name != "ZapfDingbats")
            Emit("/Encoding /WinAnsiEncoding");
        Emit(">>");
        Emit("endobj");
    }

    // Object 1 has its number already, so its offset is set by hand; StartObject would hand out a
    // new one.
    m_offsets[1] = DocumentSize();
    Emit("1 0 obj");
    Emit("<</Type /Pages");
    QByteArray kids = "/Kids [";
    for (int p = 1; p <= pages; ++p)
        kids += num(m_pageObjects[static_cast<size_t>(p)]) + " 0 R ";
    Emit(kids + "]");
    Emit("/Count " + num(pages));
    // The default page box, inherited by each page that writes none.
    Emit("/MediaBox [0 0 " + FormatNumber(docWidthPt) + " " + FormatNumber(docHeightPt) + "]");
    Emit(">>");
    Emit("endobj");

    m_offsets[2] = DocumentSize();
    Emit("2 0 obj");
    Emit("<<");
    // Font numbers count from 1 and the list from 0, hence the step back.
    for (const TKvfont &font : m_fonts)
        Emit("/F" + num(font.Index) + " " + num(fontObjects[static_cast<size_t>(font.Index - 1)]) + " 0 R");
    Emit(">>");
    Emit("endobj");

    WriteInfo();
    WriteCatalog();

    // Taken before the table's first line, since startxref must give the position of the word
    // xref.
    const qint64 xref = DocumentSize();
    Emit("xref");
    // One more than the objects written, for the free entry 0 that heads the table.
    Emit("0 " + num(m_objectCount + 1));
    Emit("0000000000 65535 f ");
    for (int i = 1; i <= m_objectCount; ++i) {
        QByteArray offset = num(m_offsets[static_cast<size_t>(i)]);
        // Each entry must be exactly 20 bytes. Offset 15 becomes 0000000015 00000 n, and the space
        // after the n with Emit's line feed makes up the length.
        Emit(QByteArray(10 - offset.size(), '0') + offset + " 00000 n ");
    }
    Emit("trailer");
    Emit("<</Size " + num(m_objectCount + 1));
    // The catalog is the last object and the information the one before it, so WriteInfo and
    // WriteCatalog must stay last and in that order.
    Emit("/Root " + num(m_objectCount) + " 0 R");
    Emit("/Info " + num(m_objectCount - 1) + " 0 R>>");
    Emit("startxref");
    Emit(num(xref));
    Emit("%%EOF");
    Flush();
}

void TKvPdf::WriteInfo()
{
    StartObject();
    Emit("<</Producer (Paymora)");
    const std::pair<const char *, const QString *> entries[] = {
        {"/Title (", &m_title},       {"/Subject (", &m_subject}, {"/Author (", &m_author},
        {"/Keywords (", &m_keywords}, {"/Creator (", &m_creator},
    };
    for (const auto &[key, text] : entries) {
        // Empty fields are left out altogether; the others pass through InfoText, so brackets or
        // Thai text cannot break the string.
        if (!text->isEmpty())
            Emit(key + InfoText(*text) + ")");
    }
    Emit("/ModDate (D:" + pdfDate() + ")");
    Emit("/CreationDate (D:" + pdfDate() + ")>>");
    Emit("endobj");
}

void TKvPdf::WriteCatalog()
{
    StartObject();
    Emit("<</Type /Catalog");
    // Page 1 exists here, because CloseDocument refuses a document without pages.
    const QByteArray first = "/OpenAction [" + num(m_pageObjects[1]) + " 0 R ";
    // The default mode matches no branch and writes no opening action. A zoom of 150 is written as
    // the factor 1.5.
    if (m_layoutMode == "fullpage")
        Emit(first + "/Fit]");
    else if (m_layoutMode == "fullwidth")
        Emit(first + "/FitH null]");
    else if (m_layoutMode == "real")
        Emit(first + "/XYZ null null 1]");
    else if (m_layoutMode != "default")
        Emit(first + "/XYZ null null " + FormatNumber(m_layoutMode.toInt() / 100.0) + "]");
    Emit("/Pages 1 0 R>>");
    Emit("endobj");
}

QByteArray TKvPdf::Document()
{
    // With a file chosen, finished pages have already left memory, so the whole can no longer be
    // put together here.
    if (m_file)
        Fail(QStringLiteral("The document is written to ") + m_fileName);
    // Asking for the bytes completes the document; no page can be added afterwards, but a second
    // call gives the same bytes.
    if (m_state < 3)
        CloseDocument();
    QByteArray whole;
    whole.reserve(DocumentSize());
    for (const QByteArray &piece : m_pieces)
        whole += piece;
    return whole + m_buffer;
}

void TKvPdf::WriteToFile(const QString &fileName)
{
    // The file has to be chosen before the first page, and only once, so that it receives the
    // document from its first byte.
    if (m_state != 0 || m_file)
        Fail(QStringLiteral("The document has begun already!"));
    auto file = std::make_unique<AtomicFileWriter>(fileName);
    if (!file->isOpen())
        FailToWrite(fileName, file->error());
    // Kept only once it is open, so after a failure the document still works in memory.
    m_file = std::move(file);
    m_fileName = fileName;
}

void TKvPdf::SaveToFile(const QString &fileName)
{
    if (m_file) {
        // The output is bound to the file chosen at the start and cannot be sent elsewhere at the
        // end.
        if (fileName != m_fileName)
            Fail(QStringLiteral("Unable to create output file: ") + fileName);
        if (m_state < 3)
            CloseDocument();
        const bool done = m_file->commit();
        // The error is read before the reset, which destroys the writer that holds it.
        const int why = m_file->error();
        m_file.reset();
        if (!done)
            FailToWrite(fileName, why);
        return;
    }
    if (m_state < 3)
        CloseDocument();
    // Written beside the target and renamed only when complete, so a failed
    // write leaves whatever was there before.
    AtomicFileWriter file(fileName);
    // A writer that did not open starts this as false, so the writes and the commit are skipped
    // and its error is reported.
    bool written = file.isOpen();
    for (const QByteArray &piece : m_pieces)
        written = written && file.write(piece);
    written = written && file.write(m_buffer);
    if (!written || !file.commit())
        FailToWrite(fileName, file.error());
}
