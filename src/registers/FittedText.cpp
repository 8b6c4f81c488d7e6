#include "registers/FittedText.h"

#include "printengine/FontResolver.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/ReportHelpers.h"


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
    const float ascent = FontAscent(printer, font.Size);
    printer.SetFont(m_name, size, m_style, font.Color);
    m_offset = ascent - FontAscent(printer, size);
    printer.SetY(m_y + m_offset);
}

SizedText::~SizedText()
{
    if (!m_changed)
        return;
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
    QHash<QString, FittedCell> &cells = m_sizes[std::make_tuple(printer.InchToPixelX(room), font.Size, font.Style)];
    auto it = cells.constFind(text);
    if (it == cells.constEnd())
        it = cells.insert(text, FitCellText(printer, column, text));
    const SizedText sized(printer, it.value().size);
    writeColumn(printer, column, alignment, it.value().text);
}

QStringList AmountRange::texts() const
{
    return {ReportMoney(m_high), ReportMoney(m_low)};
}
