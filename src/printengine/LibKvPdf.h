#pragma once

#include "printengine/PrintControl.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class AtomicFileWriter;
class TMetaFile;

// The order of every enumeration below is part of its meaning: callers pass
// the values by position.
enum class TPdfOrientation : int { Portrait, Landscape, Default };
enum class TPdfUnit : int { Pt, Mm, Cm, In };
enum class TPdfPageFormat : int { A3, A4, A5, Letter, Legal };
enum class TPdfFontFamily : int { Courier, Helvetica, Times, Symbol, ZapfDingbats, THSarabun };
enum class TPdfFontStyle : int { Regular, Bold, Oblique, BoldOblique };
enum class TPdfDisplayMode : int { FullPage, FullWidth, RealSize, Default, Zoom };

// The writer's own failures; the message starts with "KvPDF error: ".
class EKvPdfError : public EPrintError
{
public:
    using EPrintError::EPrintError;
};

struct TKvfont
{
    QByteArray Name; // PDF base font name, e.g. "Times-Roman"
    int Index = 0;   // "/F" + Index in the resources
};

struct TPdfImageInfo
{
    QByteArray Name; // "META_" + Index
    QByteArray Data; // the JPEG bytes until the document is completed
    int Index = 0;   // "/I" + Index in the resources
    double Width = 0;
    double Height = 0;
    QByteArray ColourSpace = "DeviceRGB";
    int BitsPerComponent = 8;
    QByteArray Filter = "DCTDecode";
    int Object = 0; // its object number, once written
};

// How the page pictures are made: the picture is 1/Divisor of the recorded
// page's pixels across and down, a JPEG of Quality; a page with nothing in
// colour is kept in grey (one component) when GreyWhenNoColour.  The export's
// settings were measured on the section 50 bis certificates at 600 dpi:
// quality 40 in grey keeps the form's 8-point Thai lines as legible at 100 %
// zoom as quality 75 in colour did, at 121 KB a page instead of 202 KB.
struct TPdfPictureSettings
{
    int Divisor = 4;
    int Quality = 40;
    bool GreyWhenNoColour = true;
};

// A PDF document written page by page: pages whose content streams are kept
// uncompressed, standard Type1 fonts referred to by name, JPEG pictures, one
// shared resource dictionary, a classic cross-reference table.  Each page is
// written as soon as it closes (its page object, its content, then its
// pictures), so the writer holds one page at a time: into memory, or, after
// WriteToFile, straight into the file's temporary name.  Objects are
// numbered in writing order and their offsets taken as they start, so the
// table needs no second pass; objects 1 (page tree) and 2 (resources) are
// written last but numbered first, with the fonts, the information and the
// catalog.  Every line ends with a single line feed and numbers always use ".".
class TKvPdf
{
public:
    TKvPdf(TPdfOrientation orientation, TPdfUnit unit, TPdfPageFormat format);
    virtual ~TKvPdf();

    TKvPdf(const TKvPdf &) = delete;
    TKvPdf &operator=(const TKvPdf &) = delete;

    // Texts of the information dictionary; ASCII is written as it is, any other
    // text as UTF-16BE with a byte-order mark.
    void SetDocTitle(const QString &text) { m_title = text; }
    void SetDocSubject(const QString &text) { m_subject = text; }
    void SetDocAuthor(const QString &text) { m_author = text; }
    void SetDocKeywords(const QString &text) { m_keywords = text; }
    void SetDocCreator(const QString &text) { m_creator = text; }

    // zoom is a percentage, used by the zoom mode only.
    void SetOpenView(TPdfDisplayMode mode, qint16 zoom = 100);
    // size in points; 0 keeps the current size.
    void SelectFont(TPdfFontFamily family, TPdfFontStyle style, double size);
    void AppendPage(TPdfOrientation orientation = TPdfOrientation::Default);
    // The recorded page at a quarter of its pixel size, as a JPEG over the whole current page.
    void PlacePageGraphic(const TMetaFile &graphic);
    // The picture PlacePageGraphic makes of a page, with its pixel size.
    struct PagePicture
    {
        QByteArray Jpeg;
        int Width = 0;
        int Height = 0;
        bool Grey = false;
    };
    static PagePicture MakePagePicture(const TMetaFile &graphic, const TPdfPictureSettings &settings);
    // A picture made beforehand (the export makes them ahead, on other cores).
    void PlacePicture(const PagePicture &picture);
    // An already encoded JPEG of width x height pixels over the whole current page.
    void PlaceJpeg(const QByteArray &jpeg, int width, int height);

    // Completes the document when needed and returns its bytes.
    QByteArray Document();
    // From now on every closed page goes to fileName's temporary name; only
    // before the first page.  Fails as SaveToFile does when the file cannot
    // be made.
    void WriteToFile(const QString &fileName);
    // Completes the document when needed and writes it under a temporary name
    // in the same folder, renamed over fileName when complete.  A document
    // written as it went (WriteToFile with the same name) is finished in place.
    void SaveToFile(const QString &fileName);
    // Bytes of the document held in memory: the open page and what waits to
    // be written.
    qint64 BytesHeld() const;

    // 0 nothing begun, 1 begun with no page open, 2 a page is open, 3 complete.
    int State() const { return m_state; }
    int PageCount() const { return m_pageCount; }
    int ObjectCount() const { return m_objectCount; }
    double K() const { return m_k; }
    double LineWidth() const { return m_lineWidth; }
    const std::vector<TKvfont> &Fonts() const { return m_fonts; }
    const std::vector<TPdfImageInfo> &Images() const { return m_images; }
    // The content stream of page (1-based).
    const QByteArray &PageContent(int page) const { return m_pages.at(static_cast<size_t>(page)); }

    // Up to 15 significant digits, no trailing zeros, never an exponent.
    static QByteArray FormatNumber(double value);
    // value with exactly `decimals` decimals.
    static QByteArray FormatFixed(double value, int decimals);
    // Backslash, ")" and "(" escaped by a backslash.
    static QByteArray EscapeText(const QByteArray &text);
    // A literal string body for the information dictionary (without parentheses).
    static QByteArray InfoText(const QString &text);

protected:
    // Called after a page opens and before it closes; nothing here.
    virtual void PageHeader() {}
    virtual void PageFooter() {}

private:
    void OpenDocument();
    void CloseDocument();
    void OpenPageContent(const QByteArray &code);
    void ClosePageContent();
    void WritePage(int page);
    // Hands what is written so far to the file, when there is one.
    void Flush();
    // The writer's "Unable to create output file" with the Thai reason.
    [[noreturn]] void FailToWrite(const QString &fileName, int error) const;
    void StartObject();
    void Emit(const QByteArray &line);
    // Bytes written to the document so far: the next object's offset.
    qint64 DocumentSize() const { return m_flushed + m_pieceBytes + m_buffer.size(); }
    // Puts data after the document's lines without copying it.
    void AppendData(const QByteArray &data);
    int FontRegistered(const QByteArray &name) const;
    [[noreturn]] void Fail(const QString &detail) const;
    QByteArray OrientationCode(TPdfOrientation orientation) const;
    void WriteTail();
    void WriteInfo();
    void WriteCatalog();

    int m_pageCount = 0;
    int m_objectCount = 2;
    std::vector<qint64> m_offsets;
    // The document is kept as pieces in writing order, so that the page
    // pictures join it without a copy: the lines so far in m_buffer, earlier
    // lines and the pictures' bytes in m_pieces.
    std::vector<QByteArray> m_pieces;
    qint64 m_pieceBytes = 0;
    QByteArray m_buffer;
    // Bytes already handed to the file.
    qint64 m_flushed = 0;
    std::unique_ptr<AtomicFileWriter> m_file;
    QString m_fileName;
    std::vector<QByteArray> m_pages;
    std::vector<int> m_pageObjects;
    // Pictures of the open page, not yet written.
    size_t m_firstUnwrittenImage = 0;
    int m_state = 0;

    TPdfOrientation m_defOrientation = TPdfOrientation::Portrait;
    TPdfOrientation m_curOrientation = TPdfOrientation::Portrait;
    std::vector<bool> m_orientationChanges;

    double m_k = 1;
    double m_fwPt = 0, m_fhPt = 0; // format size in points
    double m_fw = 0, m_fh = 0;     // format size in user units
    double m_wPt = 0, m_hPt = 0;   // current page size in points
    double m_w = 0, m_h = 0;       // current page size in user units
    double m_lineWidth = 0;

    std::vector<TKvfont> m_fonts;
    std::vector<TPdfImageInfo> m_images;
    TPdfFontFamily m_fontFamily = TPdfFontFamily::Times;
    TPdfFontStyle m_fontStyle = TPdfFontStyle::Regular;
    double m_fontSizePt = 12;
    double m_fontSize = 0;

    QByteArray m_layoutMode;
    QString m_title, m_subject, m_author, m_keywords, m_creator;
};
