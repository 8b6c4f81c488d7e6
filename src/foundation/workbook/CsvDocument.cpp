/*
 * Builds a delimited text file from a grid of cells and writes it out as bytes. Cells arrive one
 * at a time through setCell, or from a worksheet through fromSheet, and stay as Unicode in rows of
 * uneven length. Encoding and quoting wait until toBytes, which walks the rows in order and passes
 * each field to AppendField; save writes that result to disk. Field sends bytes that are already
 * encoded through the same quoting.
 */
#include "foundation/workbook/CsvDocument.h"

#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/NumberFormat.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

namespace workbook {

// Rows grow independently: on an empty document, setCell(2, 3, text) makes four rows, the first
// three without cells and the last with three cells, two of them empty. A negative position is
// ignored.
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
    // Empty cells are skipped, so a row ends at its last cell with content instead of trailing
    // delimiters. Row numbers are kept, so a gap between sheet rows becomes rows without cells.
    for (const auto &[row, cells] : sheet.rows())
        for (const Cell &c : cells)
            if (c.type != CellType::Empty)
                doc.setCell(c.column, row, ShownText(c, book.style(c.style).numberFormat));
    return doc;
}

namespace {

// Whether a field must be quoted, from one look over its characters: bytes of
// the file's code page, or the UTF-16 of a text that is all ASCII.
template <typename Char>
bool NeedsQuotes(const Char *p, qsizetype n, const CsvDocument::Options &options)
{
    const auto outerBlank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
    // The test for n > 0 must come first, as an empty field has no first or last character to look
    // at.
    if (options.quoteOuterBlanks && n > 0 && (outerBlank(p[0]) || outerBlank(p[n - 1])))
        return true;
    const Char delimiter = Char(options.delimiter.toLatin1());
    const Char q = Char(options.quote.toLatin1());
    for (const Char *end = p + n; p < end; ++p)
        if (*p == delimiter || *p == q || *p == Char('\r') || *p == Char('\n'))
            return true;
    return false;
}

// Appends one field as the file holds it.  A file of 20,000 persons holds close
// to a million fields, so each goes straight into the file's bytes.
template <typename Char>
void AppendField(QByteArray &out, const Char *p, qsizetype n, const CsvDocument::Options &options)
{
    if (!NeedsQuotes(p, n, options)) {
        // Nothing is doubled here, so the final size is known and one resize is enough. Narrowing
        // to char loses nothing: wide input comes only from ASCII texts.
        const qsizetype at = out.size();
        out.resize(at + n);
        char *to = out.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            to[i] = static_cast<char>(p[i]);
        return;
    }
    const char q = options.quote.toLatin1();
    out += q;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = static_cast<char>(p[i]);
        // A quote character is written twice, so a"b becomes "a""b" with the outer quotes.
        if (c == q)
            out += q;
        out += c;
    }
    out += q;
}

} // namespace

QByteArray CsvDocument::Field(const QByteArray &bytes, const Options &options)
{
    QByteArray out;
    AppendField(out, bytes.constData(), bytes.size(), options);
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
            const QString &text = cells[i];
            // ASCII is the same bytes in every code page the file may be in.
            if (IsAsciiText(text)) {
                AppendField(out, reinterpret_cast<const char16_t *>(text.constData()), text.size(), m_options);
            } else {
                // Quoting is decided on the encoded bytes. In UTF-8 every byte of a non-ASCII
                // character is above 0x7F, so none can pass for an ASCII delimiter or quote.
                const QByteArray bytes = m_options.encoding == Encoding::Ansi ? AgencyFileBytes(text) : text.toUtf8();
                AppendField(out, bytes.constData(), bytes.size(), m_options);
            }
        }
        // A row without cells still gets its line end, which keeps later rows at their own line
        // number.
        out += m_options.lineEnd;
    }
    return out;
}

void CsvDocument::save(const QString &path) const
{
    SaveFileAtomically(path, toBytes());
}

} // namespace workbook
