#include "registers/FittedText.h"

#include "printengine/FontResolver.h"
#include "printengine/PrintControl.h"
#include "registers/ReportHelpers.h"

#include <QFontMetricsF>

namespace {

float widthOf(const TPrintControl &printer, const QString &text)
{
    return printer.PixelToInchX(printer.TextWidth(text));
}

float widestOf(const TPrintControl &printer, const QStringList &texts)
{
    float widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, widthOf(printer, text));
    return widest;
}

// The distance from a line's top to its baseline in a size of the printer's
// font, in inches, as the print control sizes its fonts.  A register asks for
// the same few sizes on every row.
float ascentAt(const TPrintControl &printer, int size)
{
    static QHash<QString, float> known;
    const TPrintFont &font = printer.Font();
    const int pixels = (StandInPoints(font.Name, size) * printer.YDPI() + 36) / 72;
    const QString key = font.Name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|')
                        + QString::number(font.Style) + QLatin1Char('|') + QString::number(printer.YDPI());
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, static_cast<float>(QFontMetricsF(MakePrintFont(font.Name, pixels, font.Style)).ascent())
                                   / static_cast<float>(printer.YDPI()));
    return it.value();
}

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

int FittingSize(TPrintControl &printer, const QStringList &texts, float width)
{
    const TPrintFont font = printer.Font();
    int size = font.Size;
    while (size > MinFittedSize && widestOf(printer, texts) > width)
        printer.SetFont(font.Name, --size, font.Style, font.Color);
    if (size != font.Size)
        printer.SetFont(font.Name, font.Size, font.Style, font.Color);
    return size;
}

float CellRoom(const TPrintControl &printer, int column)
{
    return printer.ColumnRight(column) - printer.ColumnLeft(column) - 2 * printer.CellInset();
}

SizedText::SizedText(TPrintControl &printer, int size)
    : m_printer(printer)
{
    const TPrintFont &font = printer.Font();
    if (size == font.Size)
        return;
    m_changed = true;
    m_name = font.Name;
    m_size = font.Size;
    m_style = font.Style;
    m_y = printer.GetY();
    const float ascent = ascentAt(printer, font.Size);
    printer.SetFont(m_name, size, m_style, font.Color);
    m_offset = ascent - ascentAt(printer, size);
    printer.SetY(m_y + m_offset);
}

SizedText::~SizedText()
{
    if (!m_changed)
        return;
    m_printer.SetFont(m_name, m_size, m_style, m_printer.Font().Color);
    m_printer.SetY(m_y);
}

void WriteColumnFitted(TPrintControl &printer, int column, int alignment, const QString &text)
{
    if (text.isEmpty())
        return;
    const float room = CellRoom(printer, column);
    if (widthOf(printer, text) <= room) {
        writeColumn(printer, column, alignment, text);
        return;
    }
    const SizedText sized(printer, FittingSize(printer, {text}, room));
    writeColumn(printer, column, alignment, text);
}

void FittedTexts::write(TPrintControl &printer, int column, int alignment, const QString &text)
{
    if (text.isEmpty())
        return;
    const TPrintFont &font = printer.Font();
    const float room = CellRoom(printer, column);
    QHash<QString, int> &sizes = m_sizes[std::make_tuple(printer.InchToPixelX(room), font.Size, font.Style)];
    auto it = sizes.constFind(text);
    if (it == sizes.constEnd())
        it = sizes.insert(text, FittingSize(printer, {text}, room));
    const SizedText sized(printer, it.value());
    writeColumn(printer, column, alignment, text);
}

QStringList AmountRange::texts() const
{
    return {ReportMoney(m_high), ReportMoney(m_low)};
}
