#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// An in-memory workbook: sheets of cells with their styles, column widths and merged
// ranges.  The readers fill it from a file and the writers turn it into one; rows and
// columns are counted from 0 here.
namespace workbook {

// What the file formats can hold.
inline constexpr int XlsMaxRows = 65536;
inline constexpr int XlsMaxColumns = 256;
inline constexpr int XlsxMaxRows = 1048576;
inline constexpr int XlsxMaxColumns = 16384;
inline constexpr int MaxTextLength = 32767;
inline constexpr int MaxSheetNameLength = 31;

// Bounds put on what a file may claim, so that a damaged or hostile workbook cannot
// make the program allocate without limit.  Pay workbooks are far below them.
inline constexpr qint64 MaxFileSize = 100 * 1024 * 1024;
// Cells are counted as they are read, never by the range a file declares; the program's
// own multi-sheet export writes seven sheets of 20,000 rows of 30.
inline constexpr qint64 MaxCells = 8'000'000;
inline constexpr int MaxSheets = 1024;

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcrossSelection, Distributed };
enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };
// The order is the file formats' own numbering of line styles.
enum class BorderStyle : std::uint8_t { None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair };

struct CellFont
{
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    QColor colour;    // invalid: automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const CellFont &) const = default;
};

struct CellStyle
{
    QString numberFormat; // empty: General
    CellFont font;
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    BorderStyle left = BorderStyle::None;
    BorderStyle right = BorderStyle::None;
    BorderStyle top = BorderStyle::None;
    BorderStyle bottom = BorderStyle::None;

    bool operator==(const CellStyle &) const = default;
};

size_t qHash(const CellStyle &style, size_t seed = 0);

// A date is a number of days since 30 December 1899 with a date format; it is kept
// apart from plain numbers so that its text need not be guessed from the format.
enum class CellType : std::uint8_t { Empty, Number, Date, Text, Boolean, Error };

struct Cell
{
    int column = 0;
    CellType type = CellType::Empty;
    std::uint32_t style = 0; // index into the workbook's styles
    double number = 0;       // Number, Date, Boolean (0 or 1)
    QString text;            // Text, Error ("#DIV/0!")
};

// Inclusive on both ends.
struct CellRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool operator==(const CellRange &) const = default;
};

class Sheet
{
public:
    // Cells of one row, ordered by column, only those that exist.
    using Row = std::vector<Cell>;

    explicit Sheet(const QString &name) : m_name(name) {}
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    const QString &name() const { return m_name; }

    const Cell *cell(int row, int column) const;
    // The cell, created empty when missing.
    Cell &cellAt(int row, int column);
    // Room for that many cells in the row, so that a writer filling a long
    // sheet row by row does not grow each row's cells again and again.
    void reserveRow(int row, std::size_t cells);
    void removeCell(int row, int column);

    const std::map<int, Row> &rows() const { return m_rows; }
    qint64 cellCount() const { return m_cellCount; }

    // First and last row holding a value; false when the sheet holds none.
    bool usedRows(int &first, int &last) const;
    // Last row and column of any cell, formatted blanks included; -1 when there is none.
    int lastRow() const;
    int lastColumn() const;

    // Width in characters; 0 when the column keeps the default.
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);
    const std::map<int, double> &columnWidths() const { return m_widths; }

    const std::vector<CellRange> &merges() const { return m_merges; }
    void addMerge(const CellRange &range) { m_merges.push_back(range); }

    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }
    void setActiveCell(int row, int column)
    {
        m_activeRow = row;
        m_activeColumn = column;
    }

private:
    friend class Workbook;
    QString m_name;
    std::map<int, Row> m_rows;
    qint64 m_cellCount = 0;
    std::map<int, double> m_widths;
    std::vector<CellRange> m_merges;
    int m_activeRow = 0;
    int m_activeColumn = 0;
    // Writing and reading go row after row, so the row last used is usually the next
    // one asked for.
    std::map<int, Row>::iterator m_lastRow = m_rows.end();
    mutable std::map<int, Row>::const_iterator m_lastRead = m_rows.end();
};

class Workbook
{
public:
    Workbook();
    Workbook(Workbook &&) = default;
    Workbook &operator=(Workbook &&) = default;

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Sheet &sheet(int index) { return *m_sheets.at(static_cast<size_t>(index)); }
    const Sheet &sheet(int index) const { return *m_sheets.at(static_cast<size_t>(index)); }
    // Appends a sheet; the name is made valid and unique (see validSheetName).
    Sheet &addSheet(const QString &name);

    int activeSheet() const { return m_activeSheet; }
    void setActiveSheet(int index) { m_activeSheet = index; }

    // Style 0 is the default; equal styles share one index.
    std::uint32_t styleIndex(const CellStyle &style);
    const CellStyle &style(std::uint32_t index) const { return m_styles.at(index); }
    const std::vector<CellStyle> &styles() const { return m_styles; }

    // A name every format accepts: without []:*?/\, at most 31 characters, not empty,
    // and different (ignoring case) from the names already in the workbook.
    QString validSheetName(const QString &wanted) const;

private:
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<CellStyle> m_styles;
    QHash<CellStyle, std::uint32_t> m_styleIndex;
    int m_activeSheet = 0;
};

} // namespace workbook
