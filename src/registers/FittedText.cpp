/*
 * Measures text in inches with the printer's current font and, where it is too wide for its place,
 * sets it smaller, breaks it or cuts it. The caller has to choose the columns and the font first,
 * because the measuring starts from them. One-line cells go from CellRoom through FitCellText to a
 * size and a text, which are then written while a SizedText holds that size. FittedTexts and
 * FittedHeads keep their fittings, so that captions repeated on page after page are not fitted
 * again.
 */
#include "registers/FittedText.h"

#include "printengine/FontResolver.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/ReportHelpers.h"


namespace {

// TextWidth counts pixels while margins and column edges are in inches, so widths are converted
// here before they are compared.
float widthOf(const TPrintControl &printer, const QString &text)
{
    return printer.PixelToInchX(printer.TextWidth(text));
}

float widestOf(const TPrintControl &printer, const QStringList &texts)
{
    // An empty list gives 0, so FittingSize then keeps the current size in any room that is not
    // negative.
    float widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, widthOf(printer, text));
    return widest;
}

// An alignment other than 1 or 2 is written left.
void writeColumn(TPrintControl &printer, int column, int alignment, const QString &text)
{
    if (alignment == 1)
        printer.WriteColumnCenter(column, text);
    else if (alignment == 2)
        printer.WriteColumnRight(column, text);
    else
        printer.WriteColumnLeft(column, text);
}

} // namespace

void WriteLeftWithin(TPrintControl &printer, const QString &text, float right)
{
    // Both ends count from the paper's edge: a left margin of 0.5 and a right end of 3.0 leave 2.5
    // inches.
    const float room = right - printer.LeftMargin();
    if (widthOf(printer, text) <= room)
        printer.WriteLeft(text);
    else
        WriteTextInBox(printer, text, printer.LeftMargin(), printer.GetY(), room, 0, 1);
}

float LeftOfCentredTitle(TPrintControl &printer, const QString &title, int size, int style)
{
    // A copy, because the title's width can only be measured with its own font set, and the
    // caller's font must come back afterwards.
    const TPrintFont font = printer.Font();
    printer.SetFont(font.Name, size, style, font.Color);
    const float width = widthOf(printer, title);
    printer.SetFont(font.Name, font.Size, font.Style, font.Color);
    // With margins at 0.5 and 7.5 and a title 3 inches wide, the centre 4 less 1.5 less the gap
    // 0.1 gives 2.4.
    return (printer.LeftMargin() + printer.RightLimit()) / 2 - width / 2 - 0.1f;
}

float WriteTableBand(TPrintControl &printer, int first, int last, float top, const QString &text, int maxLines)
{
    const float bandTop = printer.DrawColumnLines(first, last, top, true);
    const float left = printer.ColumnLeft(first), right = printer.ColumnRight(last);
    const float inset = printer.CellInset();
    const int lines =
        WriteTextInBox(printer, text, left + inset, bandTop + printer.RowOffset(), right - left - 2 * inset, 0, maxLines);
    // The band is at least one line deep, even when the text took no line, so its bottom lies
    // below its top.
    printer.NewLines(std::max(1, lines));
    const float bandBottom = printer.GetY();
    // Only the outer sides and the bottom are ruled, so the inner column rules don't cut through
    // the text.
    printer.DrawLine(1, left, bandTop, left, bandBottom);
    printer.DrawLine(1, right, bandTop, right, bandBottom);
    printer.DrawLine(1, left, bandBottom, right, bandBottom);
    return bandBottom;
}

int FittingSize(TPrintControl &printer, const QStringList &texts, float width)
{
    const TPrintFont font = printer.Font();
    int size = font.Size;
    // Each pass measures with the font just set: if 14 and 13 points are too wide and 12 fits, the
    // answer is 12. The loop also ends at MinFittedSize, where the texts may still be wider than
    // the room.
    while (size > MinFittedSize && widestOf(printer, texts) > width)
        printer.SetFont(font.Name, --size, font.Style, font.Color);
    if (size != font.Size)
        printer.SetFont(font.Name, font.Size, font.Style, font.Color);
    return size;
}

float CellRoom(const TPrintControl &printer, int column)
{
    // A column from 1.0 to 1.8 with an inset of 0.03 leaves 0.74 inches.
    return printer.ColumnRight(column) - printer.ColumnLeft(column) - 2 * printer.CellInset();
}

SizedText::SizedText(TPrintControl &printer, int size)
    : m_printer(printer)
{
    const TPrintFont &font = printer.Font();
    // With m_changed still false the destructor does nothing, so a Y moved by the caller within
    // the scope stays moved.
    if (size == font.Size)
        return;
    // The outer font and Y are stored before SetFont replaces them; the destructor has no other
    // source for them.
    m_changed = true;
    m_name = font.Name;
    m_size = font.Size;
    m_style = font.Style;
    m_y = printer.GetY();
    const float ascent = FontAscent(printer, font.Size);
    printer.SetFont(m_name, size, m_style, font.Color);
    // Smaller type has a shorter ascent and must start lower to share the baseline: ascents of
    // 0.20 and 0.15 move Y down by 0.05.
    m_offset = ascent - FontAscent(printer, size);
    printer.SetY(m_y + m_offset);
}

SizedText::~SizedText()
{
    if (!m_changed)
        return;
    // The colour is the one current at the end of the scope, so a colour change made inside it is
    // kept. Y returns to the row's own value, which drops any line advance made inside.
    m_printer.SetFont(m_name, m_size, m_style, m_printer.Font().Color);
    m_printer.SetY(m_y);
}

FittedCell FitCellText(TPrintControl &printer, int column, const QString &text)
{
    const TextFitting fitting = FitTextInWidth(printer, text, CellRoom(printer, column), 1);
    return FittedCell{fitting.size, fitting.lines.value(0)};
}

void WriteColumnFitted(TPrintControl &printer, int column, int alignment, const QString &text)
{
    if (text.isEmpty())
        return;
    if (widthOf(printer, text) <= CellRoom(printer, column)) {
        writeColumn(printer, column, alignment, text);
        return;
    }
    // Fitted before SizedText changes the font, since the fitting starts from the table's own
    // size. The SizedText must be a named object to last until the text is written.
    const FittedCell cell = FitCellText(printer, column, text);
    const SizedText sized(printer, cell.size);
    writeColumn(printer, column, alignment, cell.text);
}

void FittedTexts::write(TPrintControl &printer, int column, int alignment, const QString &text)
{
    if (text.isEmpty())
        return;
    const TPrintFont &font = printer.Font();
    const float room = CellRoom(printer, column);
    // The room is keyed in whole pixels to avoid comparing floats. The face is not in the key, so
    // one object should serve one face.
    QHash<QString, FittedCell> &cells = m_sizes[std::make_tuple(printer.InchToPixelX(room), font.Size, font.Style)];
    auto it = cells.constFind(text);
    if (it == cells.constEnd())
        it = cells.insert(text, FitCellText(printer, column, text));
    const SizedText sized(printer, it.value().size);
    writeColumn(printer, column, alignment, it.value().text);
}

namespace {

// A centred head keeps a narrower gap from its column's rules than the cell
// padding of left- and right-aligned texts: "สหกรณ์ออม" then still fits a
// register's expense column at the head's own size.
constexpr float HeadGap = 0.015f;

float headRoom(const TPrintControl &printer, int column)
{
    // The smaller of the two gaps is taken, so a head has at least the room of a cell: 0.5 inches
    // wide with an inset of 0.03 gives 0.47 rather than 0.44.
    return printer.ColumnRight(column) - printer.ColumnLeft(column) - 2 * std::min(HeadGap, printer.CellInset());
}

} // namespace

const TextFitting &FittedHeads::fitting(TPrintControl &printer, int column, const QString &head, int lines)
{
    const TPrintFont &font = printer.Font();
    const float room = headRoom(printer, column);
    // The line count is part of the key because a head that is cut or shrunk on one line may stand
    // whole on two. The reference returned points into this hash, and a later insertion can
    // invalidate it.
    QHash<QString, TextFitting> &known =
        m_fittings[std::make_tuple(printer.InchToPixelX(room), font.Size, font.Style, lines)];
    auto it = known.constFind(head);
    if (it == known.constEnd())
        it = known.insert(head, FitTextInWidth(printer, head, room, lines));
    return it.value();
}

int FittedHeads::bandLines(TPrintControl &printer, const std::vector<std::pair<int, QString>> &heads)
{
    // One head that is too wide decides for the whole band; the caller passes the answer on to
    // write as lines.
    for (const auto &[column, head] : heads)
        if (widthOf(printer, head) > headRoom(printer, column))
            return 2;
    return 1;
}

void FittedHeads::write(TPrintControl &printer, int column, const QString &head, float top, int lines)
{
    if (head.isEmpty())
        return;
    const TextFitting &f = fitting(printer, column, head, lines);
    const TPrintFont font = printer.Font();
    const float lineHeight = printer.LineHeight();
    const float savedY = printer.GetY();
    // In a two-line band this head starts half a line down: top 1.0 and line height 0.2 give 1.1.
    if (f.lines.size() == 1 && f.size == font.Size) {
        // Whole on one line, where the column writer has always put it.
        printer.SetY(top + static_cast<float>(lines - 1) * lineHeight / 2);
        printer.WriteColumnCenter(column, head);
        printer.SetY(savedY);
        return;
    }
    float used = lineHeight;
    if (f.size != font.Size && f.lines.size() > 1) {
        // LineHeight follows the current font, so the fitted size is set just long enough to
        // measure the depth of the broken lines.
        printer.SetFont(font.Name, f.size, font.Style, font.Color);
        used = static_cast<float>(f.lines.size()) * printer.LineHeight();
        printer.SetFont(font.Name, font.Size, font.Style, font.Color);
    } else {
        used = static_cast<float>(f.lines.size()) * lineHeight;
    }
    // The band's middle, as the one-line heads beside a two-line band stand.
    const float y = top + printer.RowOffset() + (static_cast<float>(lines) * lineHeight - used) / 2;
    const float room = headRoom(printer, column);
    // The box is centred on the column: edges 1.0 and 1.5 with a room of 0.47 start it at 1.015.
    DrawFitting(printer, f, (printer.ColumnLeft(column) + printer.ColumnRight(column) - room) / 2, y, room, 2);
}

QStringList AmountRange::texts() const
{
    // Both ends are needed, as a minus sign and more digits can make the lowest amount the wider
    // one.
    return {ReportMoney(m_high), ReportMoney(m_low)};
}
