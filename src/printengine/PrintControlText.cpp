// Text, tables and drawing of the print control.

#include "printengine/FontResolver.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Above and below marks that reports centre and right-align as if absent, so
// that a Thai word measures by its base letters.  U+0E36 is not among them.
bool isThaiMark(QChar c)
{
    switch (c.unicode()) {
    case 0x0E31:
    case 0x0E34:
    case 0x0E35:
    case 0x0E37:
    case 0x0E38:
    case 0x0E39:
    case 0x0E3A:
    case 0x0E47:
    case 0x0E48:
    case 0x0E49:
    case 0x0E4A:
    case 0x0E4B:
    case 0x0E4C:
    case 0x0E4D:
        return true;
    default:
        return false;
    }
}

// The two characters backslash and n, the line separator of text boxes.
const QString &lineSeparator()
{
    static const QString separator = QStringLiteral("\\n");
    return separator;
}

} // namespace

namespace {

// Blanks after a text take no room on paper.
QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end == text.size() ? text : text.left(end);
}

} // namespace

bool TPrintControl::canDraw() const
{
    return !m_closed && PageCount() > 0 && m_canvas;
}

// ---------------------------------------------------------------- font

QFont TPrintControl::pageFont(const TPrintFont &font) const
{
    return MakePrintFont(font.Name, PrintFontPixels(font.Name, font.Size, m_ydpi), font.Style);
}

void TPrintControl::SetFont(const QString &name, int size, int style, const QColor &color)
{
    if (m_closed)
        return;
    m_font = TPrintFont{name, size, style, color};
    ApplyFont(m_font);
}

void TPrintControl::ApplyFont(const TPrintFont &font)
{
    const auto key = std::make_tuple(font.Name, font.Size, font.Style, m_ydpi);
    auto found = m_measuredFonts.find(key);
    if (found == m_measuredFonts.end()) {
        MeasuredFont measured(pageFont(font));
        const TCanvasFontMetrics &metrics = measured.canvasMetrics = TMetaFileCanvas::metricsOf(measured.font);
        measured.textHeight = metrics.ascent + metrics.descent;
        measured.externalLeading = metrics.leading;
        measured.averageCharWidth = metrics.averageWidth;
        found = m_measuredFonts.emplace(key, std::move(measured)).first;
    }
    m_measured = &found->second;
    if (m_fontsSeen)
        m_fontsSeen->push_back(m_measured);
    m_qfont = m_measured->font;
    if (m_canvas)
        m_canvas->setFont(m_qfont, font.Color, m_measured->canvasMetrics);
    m_textHeight = m_measured->textHeight;
    m_externalLeading = m_measured->externalLeading;
    m_averageCharWidth = m_measured->averageCharWidth;
    m_cellInset = PixelToInchX(m_averageCharWidth) / 2;
    m_rowInset = LineHeight() / 3;
}

void TPrintControl::SaveFont()
{
    m_savedFont = m_font;
    m_fontSaved = true;
}

void TPrintControl::RestoreFont()
{
    // Nothing saved yet: an empty slot would set a nameless font of size 0.
    if (m_fontSaved)
        SetFont(m_savedFont.Name, m_savedFont.Size, m_savedFont.Style, m_savedFont.Color);
}

int TPrintControl::LineHeightPixels() const
{
    return m_textHeight + m_externalLeading;
}

float TPrintControl::LineHeight() const
{
    return float(LineHeightPixels()) / float(m_ydpi);
}

QString RemoveThaiMarks(const QString &text)
{
    // Most texts of a report (amounts, codes) have no mark: shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), isThaiMark))
        return text;
    QString base(text.size(), Qt::Uninitialized);
    QChar *out = base.data();
    for (const QChar c : text) {
        if (!isThaiMark(c))
            *out++ = c;
    }
    base.truncate(out - base.constData());
    return base;
}

int TPrintControl::measuredWidth(const QString &text) const
{
    if (!m_measured)
        return QFontMetrics(m_qfont).horizontalAdvance(text);
    return m_measured->widths.width(text);
}

QRect TPrintControl::laidOut(int left, int top, int width, int flags, const QString &text)
{
    constexpr int Deep = 1 << 20;
    if (!m_measured)
        return QFontMetrics(m_qfont).boundingRect(QRect(left, top, width, Deep), flags, text);
    // A laid-out box moves with its corner: whole pixels shift every line alike.
    auto &layouts = m_measured->layouts;
    const auto laidAs = [&](const QString &key, QRect &laid) {
        const auto found = layouts.find(key);
        if (found != layouts.end())
            for (const MeasuredFont::Layout &layout : found->second)
                if (layout.width == width && layout.flags == flags) {
                    laid = layout.laid.translated(left, top);
                    return true;
                }
        return false;
    };
    // The text itself first: a row measured is drawn with the same texts.
    QRect known;
    if (laidAs(text, known))
        return known;
    const QString key = m_measured->widths.digitsShareWidths() ? TextWidths::DigitsAsZero(text) : text;
    if (key != text && laidAs(key, known))
        return known;
    auto found = layouts.find(key);
    // Names differ from row to row: the texts of a few pages are kept.
    if (layouts.size() > 4096) {
        layouts.clear();
        found = layouts.end();
    }
    const QRect laid = QFontMetrics(m_measured->font).boundingRect(QRect(0, 0, width, Deep), flags, text);
    if (found == layouts.end())
        found = layouts.emplace(key, std::vector<MeasuredFont::Layout>{}).first;
    found->second.push_back({width, flags, laid});
    return laid.translated(left, top);
}

int TPrintControl::TextWidthThai(const QString &text) const
{
    return measuredWidth(RemoveThaiMarks(text));
}

int TPrintControl::TextWidth(const QString &text) const
{
    return measuredWidth(text);
}

// ---------------------------------------------------------------- position

void TPrintControl::setX(float x)
{
    m_x = x;
    m_textEnd = {};
}

float TPrintControl::GetX() const
{
    if (m_textEnd.font) {
        m_x = m_textEnd.x + PixelToInchX(m_textEnd.font->widths.width(RemoveThaiMarks(m_textEnd.text))) + 0.001f;
        m_textEnd = {};
    }
    return m_x;
}

void TPrintControl::SetXY(float x, float y)
{
    setX(x);
    m_y = y;
}

void TPrintControl::NewLine()
{
    setX(LeftMargin());
    m_y += LineHeight();
    if (m_autoPaging && PageFull())
        NewPage();
}

void TPrintControl::NewLineAndHalf()
{
    NewLine();
    m_y += LineHeight() / 2;
    if (m_autoPaging && PageFull())
        NewPage();
}

void TPrintControl::NewLines(int count)
{
    for (int i = 0; i < count; ++i)
        NewLine();
}

// ---------------------------------------------------------------- text

void TPrintControl::TextOut(const QString &text, float x, float y)
{
    if (!canDraw() || text.isEmpty())
        return;
    // Text never starts in the unprintable margin.
    const int px = std::max(InchToPixelX(x), m_minLeft);
    const int py = std::max(InchToPixelY(y), m_minTop);
    m_canvas->textOut(px - m_minLeft, py - m_minTop, text);
    if (m_measured)
        m_textEnd = TextEnd{text, m_measured, x};
    else
        setX(x + PixelToInchX(TextWidthThai(text)) + 0.001f);
}

void TPrintControl::Write(const QString &text)
{
    TextOut(text, GetX(), m_y);
}

void TPrintControl::WriteAt(const QString &text, float x, float y)
{
    setX(x);
    m_y = y;
    Write(text);
}

void TPrintControl::WriteLeft(const QString &text)
{
    TextOut(text, LeftMargin(), m_y);
}

float TPrintControl::PageNumberReserve(float y) const
{
    const TPageNumberRecord &line = m_pageNumberLine;
    if (!m_pageNumber || (line.Alignment != 0 && line.Alignment != 1))
        return 0;
    const QFontMetrics metrics(pageFont(TPrintFont{line.FontName, line.Size, line.Style, line.Color}));
    const float height = float(metrics.height()) / float(m_ydpi);
    if (y + LineHeight() <= line.Y || y >= line.Y + height)
        return 0;
    // Room for a page number of three digits, whatever page this is.
    const QString widest = line.Caption + QStringLiteral(" 888");
    return PixelToInchX(metrics.horizontalAdvance(widest)) + 0.1f;
}

void TPrintControl::WriteCenter(const QString &text)
{
    // A heading wider than the room between the margins is fitted there;
    // beside the page number, in the room that leaves on both sides.
    const float reserve = PageNumberReserve(m_y);
    const int room = m_paperWidthPx - m_rightPx - m_leftPx - 2 * InchToPixelX(reserve);
    if (room > 0 && TextWidth(trimmedRight(text)) > room) {
        TextInWidth(text, PixelToInchX(m_leftPx) + reserve, m_y, PixelToInchX(room), 2, false);
        return;
    }
    const int x = (m_paperWidthPx - m_rightPx + m_leftPx) / 2 - TextWidthThai(text) / 2;
    TextOut(text, PixelToInchX(x), m_y);
}

void TPrintControl::WriteRight(const QString &text)
{
    const int x = m_paperWidthPx - m_rightPx - TextWidthThai(text);
    TextOut(text, PixelToInchX(x), m_y);
}

void TPrintControl::TextInWidth(const QString &text, float x, float y, float width,
                                int alignment, bool underline)
{
    if (!canDraw())
        return;
    // A text wider than its box is fitted into it (TextFit.h) instead of
    // running over the box's rules: the box is all the room a form gives it.
    // The fitted text fits, so this is entered again once at most.
    static thread_local bool fitting = false;
    if (!fitting && !text.isEmpty() && width > 0 && TextWidth(trimmedRight(text)) > InchToPixelX(width)) {
        fitting = true;
        WriteTextInBox(*this, text, x, y, width, alignment);
        fitting = false;
        if (underline)
            TextInWidth(QString(), x, y, width, alignment, true);
        return;
    }
    const int w = TextWidthThai(text);
    int px = InchToPixelX(x);
    const int wp = InchToPixelX(width);
    if (alignment == 1)
        px = px + wp - w;
    else if (alignment == 2)
        px = px + wp / 2 - w / 2;
    TextOut(text, PixelToInchX(px), y);
    if (underline) {
        QPen &pen = m_canvas->pen();
        const Qt::PenStyle style = pen.style();
        pen.setStyle(Qt::DotLine);
        const float lineY = y + LineHeight() - 0.1f;
        DrawLine(1, x + 0.01f, lineY, x + width - 0.01f, lineY);
        m_canvas->pen().setStyle(style);
        setX(x + width);
    }
}

void TPrintControl::TextBox(const QString &text, float x, float y, float width, int alignment,
                            bool keepY)
{
    if (text.isEmpty() || !canDraw())
        return;
    const float entryY = m_y;
    m_y = y;
    int k = 0;
    if (!text.contains(lineSeparator())) {
        const float left = x + 0.03f;
        const int l = InchToPixelX(left) - m_minLeft;
        const int t = InchToPixelY(y + 0.075f) - m_minTop;
        int flags = Qt::AlignTop | Qt::TextWordWrap;
        if (alignment == 1)
            flags |= Qt::AlignRight;
        else if (alignment == 2)
            flags |= Qt::AlignHCenter;
        else
            flags |= Qt::AlignLeft;
        const MeasuredFont::BoxFit fit = boxFit(text, x, width, alignment, l, flags);
        const int r = fit.right;
        const int n = fit.lines;
        if (fit.wide) {
            // A word wider than the box (an amount with its brackets) has no
            // place to break: the text is fitted by the one rule, on the
            // lines wrapping gave it, instead of being clipped at the box.
            const int depth = WriteTextInBox(*this, text, left, y + 0.075f, PixelToInchX(r - l), alignment,
                                             std::max(1, n));
            m_y = keepY ? entryY : entryY + float(std::max(1, depth)) * LineHeight();
            return;
        }
        const int bottom = InchToPixelY(y + float(n + 1) * LineHeight()) - m_minTop;
        m_canvas->textRect(l, t, r, bottom, flags, text);
        k = n;
    } else {
        const QStringList lines = text.split(lineSeparator(), Qt::KeepEmptyParts);
        for (const QString &line : lines) {
            const int px = InchToPixelX(x) + InchToPixelX(width) / 2 - TextWidthThai(line) / 2;
            TextOut(line, PixelToInchX(px), m_y + m_rowOffset);
            NewLine();
        }
        k = static_cast<int>(lines.size());
    }
    m_y = keepY ? entryY : entryY + float(k) * LineHeight();
}

TPrintControl::MeasuredFont::BoxFit TPrintControl::boxFit(const QString &text, float x, float width, int alignment,
                                                          int l, int flags)
{
    std::vector<MeasuredFont::BoxFit> *known = nullptr;
    if (m_measured) {
        auto &fits = m_measured->boxFits;
        auto found = fits.find(text);
        if (found != fits.end()) {
            for (const MeasuredFont::BoxFit &fit : found->second)
                if (fit.x == x && fit.width == width && fit.alignment == alignment && fit.minLeft == m_minLeft)
                    return fit;
        } else {
            // Names differ from row to row: the texts of a few pages are kept.
            if (fits.size() > 4096)
                fits.clear();
            found = fits.emplace(text, std::vector<MeasuredFont::BoxFit>{}).first;
        }
        known = &found->second;
    }
    const int w = TextWidth(text);
    const int b = InchToPixelX(width);
    // The number of box widths the line spans.  A box narrower than a pixel
    // holds the line once instead of never being filled.
    int n = 0;
    if (w > 0)
        n = b > 0 ? (w + b - 1) / b : 1;
    int r = InchToPixelX(x + 0.03f + width) - m_minLeft;
    // The box starts 0.03 in inside its left edge and so ends as far past
    // its right one: a text that fills it is laid out short of that edge
    // instead, so that it never runs onto the rule there; and the box
    // is as deep as the lines that wrapping at words really makes.
    // The box is recorded from l to r with both edges in it, and drawn
    // so: it is laid out as wide as that, or a text that wraps one word
    // later there than here would run past the rule.  (A laid-out box's
    // size does not depend on where it stands.)
    QRect laid = laidOut(l, 0, std::max(1, r - l + 1), flags, text);
    if (alignment != 1 && laid.width() > InchToPixelX(width - 0.06f)) {
        r = std::max(l + 1, InchToPixelX(x + width - 0.03f) - m_minLeft);
        laid = laidOut(l, 0, r - l + 1, flags, text);
    }
    const int lineSpacing = std::max(1, LineHeightPixels());
    if (w > 0)
        n = std::max(n, (laid.height() + lineSpacing - 1) / lineSpacing);
    const MeasuredFont::BoxFit fit{x, width, alignment, m_minLeft, r, n, laid.width() > r - l + 1};
    if (known)
        known->push_back(fit);
    return fit;
}

QString TPrintControl::FillToWidth(QChar ch, float width) const
{
    QString result;
    if (width <= 0)
        return result;
    int current = TextWidthThai(result);
    while (PixelToInchX(current) < width) {
        const QString longer = result + ch;
        const int next = TextWidthThai(longer);
        // A character of no width would never fill the width.
        if (next <= current)
            break;
        result = longer;
        current = next;
    }
    return result;
}

void TPrintControl::DrawCheckBox(const QString &text, bool ticked, float x, float y)
{
    // The box stands where the symbol font's box character would, at the size
    // of the current font; it is drawn with lines so that no symbol font is needed.
    SaveFont();
    if (canDraw()) {
        const QFontMetrics metrics(m_qfont);
        const int em = m_qfont.pixelSize();
        const int side = std::max(2, em * 2 / 3);
        const int left = std::max(InchToPixelX(x), m_minLeft) - m_minLeft;
        const int baseline = std::max(InchToPixelY(y), m_minTop) - m_minTop + metrics.ascent();
        const int top = baseline - side;
        QPen &pen = m_canvas->pen();
        const QPen saved = pen;
        pen = QPen(Qt::black, std::max(m_penScale, em / 16), Qt::SolidLine, Qt::SquareCap,
                   Qt::MiterJoin);
        const QBrush savedBrush = m_canvas->brush();
        m_canvas->brush() = QBrush(Qt::NoBrush);
        m_canvas->rectangle(left, top, left + side, baseline);
        if (ticked) {
            m_canvas->line(left + side * 2 / 10, top + side * 5 / 10, left + side * 4 / 10,
                           top + side * 8 / 10);
            m_canvas->line(left + side * 4 / 10, top + side * 8 / 10, left + side * 8 / 10,
                           top + side * 2 / 10);
        }
        pen = saved;
        m_canvas->brush() = savedBrush;
    }
    RestoreFont();
    WriteAt(text, x + 0.25f, y);
}

// ---------------------------------------------------------------- tables

const TColumnInformationRecord &TPrintControl::column(int column) const
{
    // A column outside the table counts as a column of no width at the paper's edge.
    static const TColumnInformationRecord none;
    if (column < 1 || column > m_columnCount)
        return none;
    return m_columns[static_cast<size_t>(column - 1)];
}

const TColumnInformationRecord &TPrintControl::Columns(int c) const
{
    return column(c);
}

void TPrintControl::SetColumns(const std::vector<float> &widths)
{
    // Page ends learnt in other columns are as deep as those made them.
    if (!m_measuring)
        m_pageEndDepths.clear();
    // A block measured before it is drawn gives the columns back afterwards:
    // they are kept the first time it changes them.
    if (m_measuring && !m_columnsKept) {
        m_keptColumns = m_columns;
        m_columnsKept = true;
    }
    if (widths.size() > m_columns.size())
        throw EPrintError(QStringLiteral("SetColumns: more than 50 columns"));
    float left = LeftMargin();
    for (size_t i = 0; i < widths.size(); ++i) {
        TColumnInformationRecord &c = m_columns[i];
        c.Left = left;
        c.Width = widths[i];
        c.Texts = {};
        c.Alignment = 2;
        left += widths[i];
    }
    m_columnCount = static_cast<int>(widths.size());
    m_rowOffset = m_rowInset;
    m_tableHeader = TTableHeaderRecord{m_font.Name, m_font.Size, m_font.Style, 0, false, 255};
}

float TPrintControl::ColumnLeft(int c) const
{
    return column(c).Left;
}

float TPrintControl::ColumnRight(int c) const
{
    const TColumnInformationRecord &info = column(c);
    return info.Left + info.Width;
}

void TPrintControl::WriteColumnLeft(int c, const QString &text)
{
    TextOut(text, column(c).Left + m_cellInset, m_y + m_rowOffset);
}

void TPrintControl::WriteColumnRight(int c, const QString &text)
{
    const TColumnInformationRecord &info = column(c);
    const int x = InchToPixelX(info.Left + info.Width - m_cellInset) - TextWidth(text);
    TextOut(text, PixelToInchX(x), m_y + m_rowOffset);
}

void TPrintControl::WriteColumnCenter(int c, const QString &text)
{
    const TColumnInformationRecord &info = column(c);
    const int x = InchToPixelX(info.Width) / 2 + InchToPixelX(info.Left) - TextWidthThai(text) / 2;
    TextOut(text, PixelToInchX(x), m_y + m_rowOffset);
}

void TPrintControl::ColumnTextBox(int c, int alignment, const QString &text, bool keepY)
{
    TextBox(text, ColumnLeft(c), m_y, ColumnRight(c) - ColumnLeft(c), alignment, keepY);
}

void TPrintControl::WriteColumnWrapped(int c, int alignment, const QString &text, bool keepY)
{
    if (!canDraw())
        return;
    const float startY = m_y;
    const int maxWidth = InchToPixelX(ColumnRight(c) - ColumnLeft(c));

    QStringList lines;
    QString pending;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype blank = text.indexOf(QLatin1Char(' '), start);
        const qsizetype end = blank < 0 ? text.size() : blank + 1;
        const QString word = text.mid(start, end - start);
        if (!pending.isEmpty() && TextWidth(pending + word) > maxWidth) {
            lines.append(pending);
            pending.clear();
        }
        pending += word;
        start = end;
    }
    if (!pending.isEmpty())
        lines.append(pending);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            NewLine();
        if (alignment == 1)
            WriteColumnRight(c, lines.at(i));
        else if (alignment == 2)
            WriteColumnCenter(c, lines.at(i));
        else
            WriteColumnLeft(c, lines.at(i));
    }
    if (keepY)
        m_y = startY;
}

void TPrintControl::PrintColumnArray(const std::vector<int> &columns,
                                     const std::vector<int> &aligns, const QStringList &texts)
{
    if (columns.size() != aligns.size() || columns.size() != static_cast<size_t>(texts.size()))
        throw EPrintError(QStringLiteral("PrintColumnArray: Column count not match"));
    const float topY = m_y;
    float maxY = m_y;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString &text = texts.at(static_cast<qsizetype>(i));
        if (!text.isEmpty()) {
            // This table's codes: 1 centre, 2 right; the text box's: 2 centre, 1 right.
            int boxAlignment = 0;
            float inset = 0;
            if (aligns[i] == 1) {
                boxAlignment = 2;
            } else if (aligns[i] == 2) {
                boxAlignment = 1;
                inset = 0.05f;
            }
            const int c = columns[i];
            m_y = topY;
            TextBox(text, ColumnLeft(c), topY, ColumnRight(c) - ColumnLeft(c) - inset,
                    boxAlignment, false);
        }
        maxY = std::max(maxY, m_y);
    }
    m_y = maxY;
}

float TPrintControl::DrawColumnLines(int first, int last, float topY, bool bottom)
{
    for (int c = first; c <= last; ++c)
        DrawLine(1, ColumnLeft(c), topY, ColumnLeft(c), m_y);
    DrawLine(1, ColumnRight(last), topY, ColumnRight(last), m_y);
    if (bottom)
        DrawLine(1, ColumnLeft(first), m_y, ColumnRight(last), m_y);
    return m_y;
}

// ---------------------------------------------------------------- lines, boxes, pictures

void TPrintControl::DrawLine(int width, float x1, float y1, float x2, float y2)
{
    if (!canDraw())
        return;
    // Rules lie 0.05 inch below the given Y so that a rule at a text row's Y
    // runs under that row's text.
    QPen &pen = m_canvas->pen();
    pen.setColor(m_lineColour);
    pen.setWidth(width * m_penScale);
    m_canvas->line(InchToPixelX(x1) - m_minLeft, InchToPixelY(y1 + 0.05f) - m_minTop,
                   InchToPixelX(x2) - m_minLeft, InchToPixelY(y2 + 0.05f) - m_minTop);
}

void TPrintControl::DrawRectangle(int width, bool square, float x1, float y1, float x2, float y2)
{
    DrawBox(InchToPixelX(x1) - m_minLeft, InchToPixelY(y1) - m_minTop,
            InchToPixelX(x2) - m_minLeft, InchToPixelY(y2) - m_minTop, width, 255, square);
}

void TPrintControl::FillRectangle(int width, int grey, float x1, float y1, float x2, float y2,
                                  bool square)
{
    DrawBox(InchToPixelX(x1) - m_minLeft, InchToPixelY(y1) - m_minTop,
            InchToPixelX(x2) - m_minLeft, InchToPixelY(y2) - m_minTop, width, grey, square);
}

void TPrintControl::DrawBox(int x1, int y1, int x2, int y2, int penWidth, int grey, bool square)
{
    if (!canDraw())
        return;
    QPen &pen = m_canvas->pen();
    const QColor savedColour = pen.color();
    pen.setColor(m_lineColour);
    pen.setWidth(penWidth * m_penScale);
    if (grey != 255) {
        // The box is outlined in its own fill colour.
        const QColor fill(qBound(0, grey, 255), qBound(0, grey, 255), qBound(0, grey, 255));
        m_canvas->brush() = QBrush(fill);
        pen.setColor(fill);
    } else {
        m_canvas->brush() = QBrush(Qt::NoBrush);
    }
    // Corners are signed: a box reaching past the printable area is clipped there.
    if (square)
        m_canvas->rectangle(x1, y1, x2, y2);
    else
        m_canvas->roundRect(x1, y1, x2, y2, 35);
    m_canvas->pen().setColor(savedColour);
}

void TPrintControl::DrawImage(const QImage &image, float x, float y, float width, float height)
{
    if (!canDraw() || image.isNull())
        return;
    const int left = InchToPixelX(x) - m_minLeft;
    const int top = InchToPixelY(y) - m_minTop;
    m_canvas->stretchDraw(left, top, left + InchToPixelX(width), top + InchToPixelY(height), image);
}
