#include "printengine/TextFit.h"

#include "printengine/FontResolver.h"
#include "printengine/PrintControl.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace {

const QString &ellipsis()
{
    static const QString text(QChar(0x2026));
    return text;
}

int widthOf(const TPrintControl &printer, const QString &text)
{
    // Trailing blanks take no room on paper: a line broken after a word keeps none.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return printer.TextWidth(end == text.size() ? text : text.left(end));
}

// The pieces of text between the places where a line may break: after each
// blank only, or (thaiWords) also where a Thai word ends, as Qt's line
// breaking finds it.  Each piece keeps its trailing blanks.
QStringList pieces(const QString &text, bool thaiWords)
{
    QStringList parts;
    if (!thaiWords) {
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char(' '), start);
            end = end < 0 ? text.size() : end;
            while (end < text.size() && text.at(end) == QLatin1Char(' '))
                ++end;
            parts << text.mid(start, end - start);
            start = end;
        }
        return parts;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        parts << text.mid(start, at - start);
        start = at;
    }
    if (start < text.size())
        parts << text.mid(start);
    return parts;
}

// Greedy lines of at most room pixels from the pieces; empty when a piece
// alone is too wide or more than maxLines lines are needed.
QStringList breakLines(const TPrintControl &printer, const QStringList &parts, int room, int maxLines)
{
    QStringList lines;
    QString pending;
    for (const QString &part : parts) {
        if (!pending.isEmpty() && widthOf(printer, pending + part) > room) {
            lines << pending.trimmed();
            pending.clear();
        }
        pending += part;
        if (widthOf(printer, pending) > room)
            return {};
    }
    if (!pending.trimmed().isEmpty())
        lines << pending.trimmed();
    if (lines.size() > maxLines)
        return {};
    return lines;
}

QStringList wrapped(const TPrintControl &printer, const QString &text, int room, int maxLines)
{
    if (maxLines < 2)
        return {};
    // At blanks, unless breaking where Thai words end takes fewer lines.
    const QStringList atBlanks = breakLines(printer, pieces(text, false), room, maxLines);
    const QStringList atWords = breakLines(printer, pieces(text, true), room, maxLines);
    if (!atBlanks.isEmpty() && (atWords.isEmpty() || atBlanks.size() <= atWords.size()))
        return atBlanks;
    return atWords;
}

// At the smallest size: as many whole pieces as fit on each line, the last
// line (or a piece wider than a whole line) cut.
QStringList cutLines(const TPrintControl &printer, const QString &text, float width, int maxLines)
{
    const int room = printer.InchToPixelX(width);
    QStringList lines;
    QString pending;
    const QStringList parts = pieces(text, true);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!pending.isEmpty() && widthOf(printer, pending + parts.at(i)) > room
            && lines.size() + 1 < maxLines) {
            lines << pending.trimmed();
            pending.clear();
        }
        pending += parts.at(i);
    }
    lines << pending.trimmed();
    for (QString &line : lines)
        line = CutWithEllipsis(printer, line, width);
    return lines;
}

FitWatch &fitWatch()
{
    static FitWatch watch;
    return watch;
}

} // namespace

FitWatch WatchFitting(FitWatch watch)
{
    std::swap(fitWatch(), watch);
    return watch;
}

QString CutWithEllipsis(const TPrintControl &printer, const QString &text, float width)
{
    const int room = printer.InchToPixelX(width);
    if (widthOf(printer, text) <= room)
        return text;
    // Cut only between whole letters: a Thai vowel or tone mark stays with
    // the consonant it sits on.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QList<qsizetype> ends;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends << at;
    for (qsizetype i = ends.size() - 1; i >= 0; --i) {
        const QString candidate = text.left(ends.at(i)).trimmed() + ellipsis();
        if (widthOf(printer, candidate) <= room)
            return candidate;
    }
    return ellipsis();
}

TextFitting FitTextInWidth(TPrintControl &printer, const QString &text, float width, int maxLines)
{
    const TPrintFont font = printer.Font();
    TextFitting fitting;
    fitting.size = font.Size;
    const int room = printer.InchToPixelX(width);
    if (text.isEmpty() || widthOf(printer, text) <= room) {
        fitting.lines << text;
        return fitting;
    }
    // A box of several lines is as deep as that many lines of the size asked
    // for; a smaller size has room for more of its own lines there.
    const int baseLine = std::max(1, printer.LineHeightPixels());
    const auto linesAt = [&] {
        return maxLines < 2 ? 1 : std::max(maxLines, maxLines * baseLine / std::max(1, printer.LineHeightPixels()));
    };
    const int smallest = std::min(font.Size, MinimumTextPoints);
    for (int size = font.Size; size >= smallest; --size) {
        if (size != printer.Font().Size)
            printer.SetFont(font.Name, size, font.Style, font.Color);
        fitting.size = size;
        if (widthOf(printer, text) <= room) {
            fitting.lines = QStringList{text};
            break;
        }
        fitting.lines = wrapped(printer, text, room, linesAt());
        if (!fitting.lines.isEmpty())
            break;
    }
    if (fitting.lines.isEmpty()) {
        fitting.lines = cutLines(printer, text, width, linesAt());
        fitting.cut = true;
    }
    const int used = static_cast<int>(fitting.lines.size()) * printer.LineHeightPixels();
    fitting.depth = std::max(1, (used + baseLine - 1) / baseLine);
    if (printer.Font().Size != font.Size)
        printer.SetFont(font.Name, font.Size, font.Style, font.Color);
    if ((fitting.cut || fitting.size < font.Size) && fitWatch())
        fitWatch()(text, font.Size, fitting);
    return fitting;
}

float FontAscent(const TPrintControl &printer, int size)
{
    // Reports ask for the same few sizes on every row.
    static QHash<QString, float> known;
    const TPrintFont &font = printer.Font();
    const int pixels = PrintFontPixels(font.Name, size, printer.YDPI());
    const QString key = font.Name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|')
                        + QString::number(font.Style) + QLatin1Char('|') + QString::number(printer.YDPI());
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, static_cast<float>(QFontMetricsF(MakePrintFont(font.Name, pixels, font.Style)).ascent())
                                   / static_cast<float>(printer.YDPI()));
    return it.value();
}

int WriteTextInBox(TPrintControl &printer, const QString &text, float x, float y, float width, int alignment,
                   int maxLines)
{
    if (text.isEmpty())
        return 0;
    const TextFitting fitting = FitTextInWidth(printer, text, width, maxLines);
    DrawFitting(printer, fitting, x, y, width, alignment);
    return fitting.depth;
}

void DrawFitting(TPrintControl &printer, const TextFitting &fitting, float x, float y, float width, int alignment)
{
    const TPrintFont font = printer.Font();
    const float savedY = printer.GetY();
    float lineY = y;
    if (fitting.size != font.Size) {
        const float ascent = FontAscent(printer, font.Size);
        printer.SetFont(font.Name, fitting.size, font.Style, font.Color);
        // A single smaller line stands on the row's baseline; several start at its top.
        if (fitting.lines.size() == 1)
            lineY += ascent - FontAscent(printer, fitting.size);
    }
    const float step = printer.LineHeight();
    for (const QString &line : fitting.lines) {
        printer.TextInWidth(line, x, lineY, width, alignment, false);
        lineY += step;
    }
    if (fitting.size != font.Size)
        printer.SetFont(font.Name, font.Size, font.Style, font.Color);
    printer.SetY(savedY);
}

int WriteColumnInBox(TPrintControl &printer, int column, int alignment, const QString &text, int maxLines)
{
    const float inset = printer.CellInset();
    const float left = printer.ColumnLeft(column) + inset;
    const float width = printer.ColumnRight(column) - printer.ColumnLeft(column) - 2 * inset;
    return WriteTextInBox(printer, text, left, printer.GetY() + printer.RowOffset(), width, alignment, maxLines);
}

int WriteLabelledInBox(TPrintControl &printer, const QString &label, const QString &value, float x, float y,
                       float width, int maxLines)
{
    const QString whole = label + value;
    if (whole.isEmpty())
        return 0;
    const float savedY = printer.GetY();
    if (widthOf(printer, whole) <= printer.InchToPixelX(width)) {
        printer.TextOut(whole, x, y);
        return 1;
    }
    printer.TextOut(label, x, y);
    const float labelWidth = printer.PixelToInchX(printer.TextWidth(label));
    const int lines = WriteTextInBox(printer, value.trimmed(), x + labelWidth, y, width - labelWidth, 0, maxLines);
    printer.SetY(savedY);
    return std::max(1, lines);
}
