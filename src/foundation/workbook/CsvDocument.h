#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <vector>

namespace workbook {

class Sheet;
class Workbook;

// A comma-separated file built cell by cell.  A field is quoted when it holds the
// delimiter, the quote character or a line break (and, with quoteOuterBlanks,
// when it begins or ends with a blank or a tab); a quote character inside is
// doubled.  Each row ends with the line end, the last one included.
class CsvDocument
{
public:
    enum class Encoding { Utf8, Ansi }; // Ansi: the Thai single-byte code page

    struct Options
    {
        QChar delimiter = u',';
        QChar quote = u'"';
        QByteArray lineEnd = "\r\n";
        Encoding encoding = Encoding::Utf8;
        // The direct-pay files keep a field's outer blanks by quoting it, so
        // the receiving side cannot trim them away; a spreadsheet's CSV does not.
        bool quoteOuterBlanks = false;
    };

    CsvDocument() = default;
    explicit CsvDocument(const Options &options) : m_options(options) {}

    const Options &options() const { return m_options; }

    // Rows and columns from 0; the document grows to hold the cell.
    void setCell(int column, int row, const QString &text);
    QString cell(int column, int row) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Column count of one row: up to its last cell.
    int columnCount(int row) const;

    // The cells' texts as the sheet shows them, row after row: each number under its
    // number format ("15,000.00", "7.50%", "1/1/2024"), as a spreadsheet saves CSV.
    static CsvDocument fromSheet(const Workbook &book, const Sheet &sheet, const Options &options);

    QByteArray toBytes() const;
    // One field as the file holds it: its bytes, already in the file's code
    // page, quoted by the rules above when they ask for it.  For lines whose
    // cells do not all share one code page; delimiter and quote are ASCII.
    static QByteArray Field(const QByteArray &bytes, const Options &options);
    // Writes to a temporary name beside `path` and renames it when complete.
    // Throws WorkbookError.
    void save(const QString &path) const;

private:
    Options m_options;
    std::vector<std::vector<QString>> m_rows;
};

} // namespace workbook
