#include "foundation/workbook/CsvDocument.h"

#include "foundation/ThaiText.h"
#include "foundation/workbook/NumberFormat.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

namespace workbook {

void CsvDocument::setCell(int column, int row, const QString &text)
{
    if (column < 0 || row < 0)
        return;
    if (static_cast<size_t>(row) >= m_rows.size())
        m_rows.resize(static_cast<size_t>(row) + 1);
    auto &cells = m_rows[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= cells.size())
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
}

QString CsvDocument::cell(int column, int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return QString();
    const auto &cells = m_rows[static_cast<size_t>(row)];
    if (column < 0 || static_cast<size_t>(column) >= cells.size())
        return QString();
    return cells[static_cast<size_t>(column)];
}

int CsvDocument::columnCount(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return 0;
    return static_cast<int>(m_rows[static_cast<size_t>(row)].size());
}

CsvDocument CsvDocument::fromSheet(const Workbook &book, const Sheet &sheet, const Options &options)
{
    CsvDocument doc(options);
    for (const auto &[row, cells] : sheet.rows())
        for (const Cell &c : cells)
            if (c.type != CellType::Empty)
                doc.setCell(c.column, row, ShownText(c, book.style(c.style).numberFormat));
    return doc;
}

QByteArray CsvDocument::Field(const QByteArray &bytes, const Options &options)
{
    const char delimiter = options.delimiter.toLatin1();
    const char q = options.quote.toLatin1();
    const auto outerBlank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted = bytes.contains(delimiter) || bytes.contains(q) || bytes.contains('\r') || bytes.contains('\n')
        || (options.quoteOuterBlanks && !bytes.isEmpty() && (outerBlank(bytes.front()) || outerBlank(bytes.back())));
    if (!quoted)
        return bytes;
    QByteArray out(1, q);
    for (const char c : bytes) {
        if (c == q)
            out += q;
        out += c;
    }
    out += q;
    return out;
}

QByteArray CsvDocument::toBytes() const
{
    const char delimiter = m_options.delimiter.toLatin1();
    QByteArray out;
    for (const auto &cells : m_rows) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += delimiter;
            out += Field(m_options.encoding == Encoding::Ansi ? Utf8ToAnsi(cells[i]) : cells[i].toUtf8(), m_options);
        }
        out += m_options.lineEnd;
    }
    return out;
}

void CsvDocument::save(const QString &path) const
{
    SaveFileAtomically(path, toBytes());
}

} // namespace workbook
