#pragma once

#include "foundation/TextHash.h"
#include "printengine/MetaFile.h"
#include "printengine/PrinterDevice.h"
#include "printengine/TextWidths.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <stdexcept>
#include <vector>

class PrintProgress;

enum TDestination { tdPrinter, tdPreview };

// Font styles travel as bits.
enum TFontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// An error of a drawing call (unequal table arrays, too many columns).
class EPrintError : public std::runtime_error
{
public:
    explicit EPrintError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Text without the Thai above and below marks that TextWidthThai leaves out of
// a width: U+0E31, U+0E34..U+0E35, U+0E37..U+0E3A, U+0E47..U+0E4D (not U+0E36).
QString RemoveThaiMarks(const QString &text);

// A header or footer line.  Alignment 1 right, 2 centre, other left.
struct THeaderRecord
{
    QString Text;
    float Y = 0;
    int Alignment = 0;
    QString FontName;
    int Size = 0;
    int Style = 0;
    QColor Color = Qt::black;
};
using TFooterRecord = THeaderRecord;

struct TPageNumberRecord
{
    float Y = 0;
    QString Caption;
    int Alignment = 0;
    QString FontName;
    int Size = 0;
    int Style = 0;
    QColor Color = Qt::black;
};

// The frame behind the header or footer lines.
struct TBoxRecord
{
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Visible = false;
    int Grey = 0;     // 0 outline only, otherwise the grey of the fill
    int PenWidth = 0; // pen units
};

struct TColumnInformationRecord
{
    float Left = 0;  // inches from the paper's left edge
    float Width = 0; // inches
    std::array<QString, 5> Texts;
    int Alignment = 0;
};

struct TTableHeaderRecord
{
    QString FontName;
    int Size = 0;
    int Style = 0;
    int Attribute = 0;
    bool Framed = false;
    int Grey = 0;
};

// The text font: a name as the forms give it (resolved through fontconfig),
// points, style bits and colour.
struct TPrintFont
{
    QString Name;
    int Size = 0;
    int Style = 0;
    QColor Color = Qt::black;
};

// The drawing surface of every printed report.  Positions and sizes are inches
// from the paper's top-left corner; each page is recorded (TMetaFile) against
// the printer's resolution and kept until the document ends, then printed or
// previewed.  Pages cover the printable area only: a paper position lands at
// page pixel (InchToPixelX(x) - MinLeft, InchToPixelY(y) - MinTop).
class TPrintControl : public QObject
{
    Q_OBJECT

public:
    // The printer from printServices().makeDevice, or the default paper when there is none.
    explicit TPrintControl(QObject *owner = nullptr);
    explicit TPrintControl(std::shared_ptr<PrinterDevice> device, QObject *owner = nullptr);
    ~TPrintControl() override;

    PrinterDevice *Device() const { return m_device.get(); }

    // Published properties.
    bool AutoPaging() const { return m_autoPaging; }
    void SetAutoPaging(bool value) { m_autoPaging = value; }
    TDestination PrintMode() const { return m_printMode; }
    void SetPrintMode(TDestination value) { m_printMode = value; }
    TPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPrinterOrientation value);
    QString Title() const { return m_title; }
    void SetTitle(const QString &value);
    bool Headers() const { return m_headers; }
    void SetHeaders(bool value) { m_headers = value; }
    bool Footers() const { return m_footers; }
    void SetFooters(bool value) { m_footers = value; }
    bool PageNumber() const { return m_pageNumber; }
    void SetPageNumber(bool value) { m_pageNumber = value; }
    bool ShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool value) { m_showProgress = value; }
    QString PaperSize() const { return m_paperSize; }
    void SetPaperSize(const QString &value);
    bool PrnCtrl() const { return m_prnCtrl; }
    void SetPrnCtrl(bool value) { m_prnCtrl = value; }

    // Document and pages.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    int PageCount() const { return m_pages.Count(); }
    // Page Index (1-based), or nullptr outside the pages.
    TMetaFile *PageMetaFile(int index) const;
    const TPageList &Pages() const { return m_pages; }
    // Send the recorded pages to the printer.  A printer that is missing or
    // refuses the job is reported to the officer through the print services,
    // and the answer is false; a range outside the pages prints nothing and is
    // no failure.
    bool PrintAll();
    bool PrintRange(int fromPage, int toPage);
    // True when there is a printer to send pages to; otherwise the officer is
    // told so and the answer is false.
    bool CheckPrinter();
    void ShowPreview();
    void CancelPrinting();
    bool Closed() const { return m_closed; }
    bool Aborted() const { return m_aborted; }

    // Page set-up and geometry.
    void PageSetup();
    void SetMargins(float top, float bottom, float left, float right);
    float LeftMargin() const;
    float TopMargin() const;
    float RightLimit() const;
    float BottomLimit() const;
    int InchToPixelX(float inches) const;
    int InchToPixelY(float inches) const;
    float PixelToInchX(int pixels) const;
    float PixelToInchY(int pixels) const;
    bool PageFull() const;
    void SetPageNumberFormat(const QString &caption, int alignment, float y,
                             const QString &fontName, int size, int style, const QColor &color);

    int XDPI() const { return m_xdpi; }
    int YDPI() const { return m_ydpi; }
    int PenScale() const { return m_penScale; }
    int PaperWidthPx() const { return m_paperWidthPx; }
    int PaperHeightPx() const { return m_paperHeightPx; }
    int PageWidthPx() const { return m_pageWidthPx; }
    int PageHeightPx() const { return m_pageHeightPx; }
    float PaperWidth() const { return m_paperWidth; }
    float PaperHeight() const { return m_paperHeight; }
    int MinLeft() const { return m_minLeft; }
    int MinTop() const { return m_minTop; }
    int MinRight() const { return m_minRight; }
    int MinBottom() const { return m_minBottom; }
    int LeftPx() const { return m_leftPx; }
    int TopPx() const { return m_topPx; }
    int RightPx() const { return m_rightPx; }
    int BottomPx() const { return m_bottomPx; }
    float TopValue() const { return m_topValue; }
    float BottomLine() const { return m_bottomLine; }

    QColor LineColour() const { return m_lineColour; }
    void SetLineColour(const QColor &colour) { m_lineColour = colour; }
    const TPrintFont &Font() const { return m_font; }
    const TPageNumberRecord &PageNumberLine() const { return m_pageNumberLine; }
    // Lines 1..5.  No operation of the program fills them; Create leaves them empty.
    THeaderRecord &HeaderLines(int line) { return m_headerLines.at(static_cast<size_t>(line - 1)); }
    TFooterRecord &FooterLines(int line) { return m_footerLines.at(static_cast<size_t>(line - 1)); }
    TBoxRecord &HeaderBox() { return m_headerBox; }
    TBoxRecord &FooterBox() { return m_footerBox; }

    // Font and metrics.
    void SetFont(const QString &name, int size, int style, const QColor &color = Qt::black);
    void ApplyFont(const TPrintFont &font);
    void SaveFont();
    void RestoreFont();
    int LineHeightPixels() const;
    float LineHeight() const;
    // Width in printer pixels with Thai above and below marks left out.
    int TextWidthThai(const QString &text) const;
    // Width in printer pixels as drawn, marks included.
    int TextWidth(const QString &text) const;

    // Current position.
    float GetX() const;
    float GetY() const { return m_y; }
    void SetY(float y) { m_y = y; }
    void SetXY(float x, float y);
    void NewLine();
    void NewLineAndHalf();
    void NewLines(int count);

    // Text.  Alignment 1 right, 2 centre, other left.
    void TextOut(const QString &text, float x, float y);
    void Write(const QString &text);
    void WriteAt(const QString &text, float x, float y);
    void WriteLeft(const QString &text);
    // A heading wider than the room between the margins is fitted there; on
    // the page number's line, the room on either side of the page number.
    void WriteCenter(const QString &text);
    void WriteRight(const QString &text);
    // The width the page number takes at the side of the line whose top is y,
    // with a gap before it, in inches; 0 when page numbers are off, or are
    // not aligned to a side, or stand on another line.
    float PageNumberReserve(float y) const;
    void TextInWidth(const QString &text, float x, float y, float width, int alignment,
                     bool underline);
    // The two characters backslash and n split text into lines.
    void TextBox(const QString &text, float x, float y, float width, int alignment, bool keepY);
    QString FillToWidth(QChar ch, float width) const;
    void DrawCheckBox(const QString &text, bool ticked, float x, float y);

    // Tables: columns 1..ColumnCount side by side from the left margin.
    void SetColumns(const std::vector<float> &widths);
    int ColumnCount() const { return m_columnCount; }
    const TColumnInformationRecord &Columns(int column) const;
    const TTableHeaderRecord &TableHeader() const { return m_tableHeader; }
    float CellInset() const { return m_cellInset; }
    float RowInset() const { return m_rowInset; }
    float RowOffset() const { return m_rowOffset; }
    void SetRowOffset(float value) { m_rowOffset = value; }
    float ColumnLeft(int column) const;
    float ColumnRight(int column) const;
    void WriteColumnLeft(int column, const QString &text);
    void WriteColumnRight(int column, const QString &text);
    void WriteColumnCenter(int column, const QString &text);
    void ColumnTextBox(int column, int alignment, const QString &text, bool keepY);
    void WriteColumnWrapped(int column, int alignment, const QString &text, bool keepY);
    // Alignment codes here: 0 left, 1 centre, 2 right.
    void PrintColumnArray(const std::vector<int> &columns, const std::vector<int> &aligns,
                          const QStringList &texts);
    float DrawColumnLines(int first, int last, float topY, bool bottom);

    // Lines, boxes and pictures.  Widths in pen units (YDPI / 300 pixels, at least one).
    void DrawLine(int width, float x1, float y1, float x2, float y2);
    void DrawRectangle(int width, bool square, float x1, float y1, float x2, float y2);
    void FillRectangle(int width, int grey, float x1, float y1, float x2, float y2, bool square);
    // Corners in page pixels.
    void DrawBox(int x1, int y1, int x2, int y2, int penWidth, int grey, bool square);
    void DrawImage(const QImage &image, float x, float y, float width, float height);

    // Blocks kept whole on a page.  A report that draws a variable number of
    // lines decides before each block whether the block, measured as it will
    // be drawn (wrapped and fitted texts included), stays above the page's
    // foot, and otherwise continues the form on a new page first.
    //
    // How far down the paper (inches from its top) draw() reaches when it
    // draws from the current position: the lower of where it leaves the
    // current line and the foot of the lowest thing it draws.  Nothing is
    // recorded, and the position, font and columns are left as they were;
    // draw may not start a page.
    float BlockBottom(const std::function<void()> &draw);
    // The foot a block must stay above: foot, or the bottom limit when foot is 0.
    bool FitsAboveFoot(float bottom, float foot = 0) const;
    // True when draw(), then pageEnd() under it (what the form prints where a
    // page ends: its carried or closing totals), measured as drawn from the
    // current position, stay above the bottom limit.  The test a report makes
    // before each row of a table.
    bool BlockFits(const std::function<void()> &draw, const std::function<void()> &pageEnd = {});
    // The same where pageEnd draws pageEndTexts alone (its words and
    // amounts, in the control's columns and fonts): a page end of texts alike
    // but for their digits is as deep wherever it stands, so its depth is
    // learnt once a page for each such shape, and a block that stays above
    // the foot with that depth under it is answered without measuring the
    // page end again.  Only blocks nearing the foot are measured whole; the
    // answer is always the one BlockFits gives.
    bool BlockFits(const std::function<void()> &draw, const std::function<void()> &pageEnd,
                   const QStringList &pageEndTexts);
    // draw() where it fits: when the block would reach below the foot,
    // continuation() first (what the form prints at a page's end, NewPage,
    // its heading again and what it carries over), then the block.  A block
    // deeper than a whole page is its caller's to divide.  Answers whether the
    // form continued.
    bool KeepOnPage(const std::function<void()> &draw, const std::function<void()> &continuation, float foot = 0);
    // The same where pageEnd must still stand on the page under the block:
    // the carried totals the form prints before it continues, or its closing
    // totals after its last block.  Both are measured together as drawn.
    bool KeepOnPage(const std::function<void()> &draw, const std::function<void()> &continuation,
                    const std::function<void()> &pageEnd);

    // How the room for a block is found.  Fast: a block is drawn on a canvas
    // kept for measuring that records nothing, and a boxed text is laid out to
    // learn its lines only where its box reaches the foot (above it, the box's
    // bottom already answers); the answers are Measured's.  Measured: every
    // block drawn on a scratch page of its own and laid out whole.  Floor: no
    // measuring at all, every block fits and only a report's own fixed-height
    // test breaks its pages (what a benchmark sets the check against; pages
    // printed so may pass their foot).
    enum class RoomCheck { Fast, Measured, Floor };
    void SetRoomCheck(RoomCheck check) { m_roomCheck = check; }
    RoomCheck GetRoomCheck() const { return m_roomCheck; }
    // What a print control made from now on takes.
    static void SetDefaultRoomCheck(RoomCheck check);
    static RoomCheck DefaultRoomCheck();

private:
    void init();
    void finish();
    void finishPage();
    void writeBlock(const std::array<THeaderRecord, 5> &lines);
    void drawFrame(const TBoxRecord &box);
    void writeAligned(const QString &text, int alignment);
    bool canDraw() const;
    void freePages();
    bool printPages(int fromPage, int toPage);
    void startProgress(int count);
    bool sendSheets(int fromPage, int toPage);
    bool reportPrintFailure(const QString &text);
    QFont pageFont(const TPrintFont &font) const;
    const TColumnInformationRecord &column(int column) const;

    // Whether draw(), then pageEnd() under it, stay above foot (0: the bottom limit).
    bool fitsAboveFoot(const std::function<void()> &draw, const std::function<void()> &pageEnd, float foot);
    // How low draw() reaches from the current position, drawn on canvas (a
    // measuring one) with everything it changes given back afterwards.
    // endY: where draw() leaves the line, when wanted.
    float measureOn(std::unique_ptr<TMetaFileCanvas> &canvas, const std::function<void()> &draw,
                    float *endY = nullptr);
    // The same on a scratch page of its own, every boxed text laid out.
    float measureOnScratch(const std::function<void()> &draw);
    // The same on the canvas kept for measuring: a boxed text whose box ends
    // above exactBelow (page pixels) counts as deep as its box.
    float measureOnKept(const std::function<void()> &draw, int exactBelow, float *endY = nullptr);

    std::shared_ptr<PrinterDevice> m_device;
    TPageList m_pages;
    std::unique_ptr<TMetaFileCanvas> m_canvas;
    RoomCheck m_roomCheck = DefaultRoomCheck();
    // The canvas blocks are measured on, made once a document.
    TMetaFile m_measurePage;
    std::unique_ptr<TMetaFileCanvas> m_measureCanvas;
    // The columns as they were before a measured block changed them.
    std::array<TColumnInformationRecord, 50> m_keptColumns;
    bool m_columnsKept = false;
    TMetaFile *m_openPage = nullptr;
    std::unique_ptr<PrintProgress> m_progress;
    bool m_closed = true;
    bool m_aborted = false;
    bool m_measuring = false;

    bool m_autoPaging = true;
    TDestination m_printMode = tdPreview;
    TPrinterOrientation m_orientation = poPortrait;
    QString m_title;
    bool m_headers = false;
    bool m_footers = false;
    bool m_pageNumber = false;
    bool m_showProgress = true;
    QString m_paperSize;
    bool m_prnCtrl = false;

    TPrintFont m_font;
    TPrintFont m_savedFont;
    bool m_fontSaved = false;
    QFont m_qfont;
    int m_textHeight = 0;
    int m_externalLeading = 0;
    int m_averageCharWidth = 0;
    // A report sets the same few fonts and writes the same captions on every
    // row; shaping a text again for its width cost more than drawing it.
    struct MeasuredFont
    {
        explicit MeasuredFont(const QFont &page)
            : font(page)
            , widths(page)
        {
        }
        QFont font;
        int textHeight = 0;
        int externalLeading = 0;
        int averageCharWidth = 0;
        TCanvasFontMetrics canvasMetrics;
        TextWidths widths;
        // How a boxed text wraps, by its text (digits read as "0" where they
        // share one width), found once: a block is laid out when it is
        // measured and again when it is drawn.
        struct Layout
        {
            int width;
            int flags;
            QRect laid; // from the box's top-left corner
        };
        PlainTextMap<std::vector<Layout>> layouts;
        // A single-line boxed text's lines and right edge by its text and
        // box: a row is laid out when it is measured, and drawing it again
        // takes the answer instead of finding its width and layout anew.
        struct BoxFit
        {
            float x, width;
            int alignment, minLeft;
            int right, lines;
            bool wide; // a word wider than the box: fitted
        };
        PlainTextMap<std::vector<BoxFit>> boxFits;
    };
    // The rectangle text takes laid out in the box from (left, top) width
    // pixels wide with flags, as the page font's metrics give it.
    QRect laidOut(int left, int top, int width, int flags, const QString &text);
    // A single-line boxed text's right edge, lines and whether it must be
    // fitted, in the box at x width wide whose text starts at pixel l.
    MeasuredFont::BoxFit boxFit(const QString &text, float x, float width, int alignment, int l, int flags);
    // Name, size, style and resolution.
    std::map<std::tuple<QString, int, int, int>, MeasuredFont> m_measuredFonts;
    MeasuredFont *m_measured = nullptr;
    int measuredWidth(const QString &text) const;
    // The depths of this page's page ends (inches, every box counted whole)
    // by the shape of their texts and the font they start in; forgotten
    // when the page or the columns change.
    PlainTextMap<float> m_pageEndDepths;
    // The fonts a page end being learnt draws in, while it is measured.
    std::vector<MeasuredFont *> *m_fontsSeen = nullptr;
    QColor m_lineColour = Qt::black;

    int m_xdpi = 300;
    int m_ydpi = 300;
    int m_penScale = 1;
    int m_paperWidthPx = 0;
    int m_paperHeightPx = 0;
    int m_pageWidthPx = 0;
    int m_pageHeightPx = 0;
    float m_paperWidth = 0;
    float m_paperHeight = 0;
    int m_minLeft = 0;
    int m_minTop = 0;
    int m_minRight = 0;
    int m_minBottom = 0;
    int m_leftPx = 0;
    int m_topPx = 0;
    int m_rightPx = 0;
    int m_bottomPx = 0;
    float m_topValue = 0;
    float m_bottomLine = 0;
    // Where the last text ended is found when it is asked for: most texts stand
    // by their column, and measuring each once more for a place nobody reads
    // cost as much as recording it.
    struct TextEnd
    {
        QString text;
        MeasuredFont *font = nullptr;
        float x = 0;
    };
    mutable float m_x = 0;
    mutable TextEnd m_textEnd;
    void setX(float x);
    float m_y = 0;

    std::array<THeaderRecord, 5> m_headerLines;
    TBoxRecord m_headerBox;
    std::array<TFooterRecord, 5> m_footerLines;
    TBoxRecord m_footerBox;
    TPageNumberRecord m_pageNumberLine;

    std::array<TColumnInformationRecord, 50> m_columns;
    int m_columnCount = 0;
    float m_cellInset = 0;
    float m_rowInset = 0;
    float m_rowOffset = 0;
    TTableHeaderRecord m_tableHeader;
};
