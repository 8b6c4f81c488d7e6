#pragma once

#include "foundation/workbook/FormulaReach.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace workbook::xlsx {

class Package;
class SheetScanner;

// The formulas of an .xlsx book as the editor sees them: its sheets in order,
// its defined names and tables, and the cells written into one sheet.  At
// saving, the last result is dropped from every formula that can show
// another one (FormulaReach), from every cell of such an array formula's or
// data table's range, and kept by every other: a spreadsheet program
// that cannot calculate a formula (LibreOffice and XLOOKUP) shows it as kept.
// The other worksheets are read as bytes as they are inflated, never held
// whole nor as documents: first for the sheets their formulas read, so that a
// sheet reading nothing written costs one reading whatever its size; then, on
// the sheets that can change, cell by cell.  Only a worksheet holding a
// formula that changes is written again, each byte it does not drop as it was.
class BookFormulas
{
public:
    // A worksheet of the book: its part and its place among the book's sheets.
    struct Worksheet
    {
        QString part;
        QString name;
        int index = 0;
    };

    // The edited sheet's table whose header row holds a cell, with the name of
    // that cell's column.
    struct Header
    {
        QString table;
        QString column;
    };

    // book: the workbook part's document, whose sheets, names and tables are read.
    BookFormulas(Package &pkg, const pugi::xml_document &book, const QString &bookName, const QString &editedSheet);
    ~BookFormulas();

    const std::vector<Worksheet> &worksheets() const { return m_worksheets; }
    // The edited sheet's part, empty when the book holds no worksheet of that name.
    const QString &editedPart() const { return m_editedPart; }

    void written(int row, int column) { m_reach->written(m_edited, row, column); }
    // The header cell of one of the edited sheet's tables, or nothing.
    std::optional<Header> headerAt(int row, int column) const;

    // The edited sheet's formulas that can show another result emptied of their
    // last result in its document; the other worksheets holding such a
    // formula given as their parts' bytes, by name in lower case.  Throws
    // WorkbookError when another worksheet is not well-formed.
    QHash<QString, QByteArray> dropChangedResults(pugi::xml_node sheetData);
    // After dropChangedResults: whether any formula of the book can show
    // another result, which the book must then be calculated again for.
    bool anyChanged() const { return m_anyChanged; }

private:
    struct TableHeader
    {
        int row, firstColumn;
        QString table;
        std::vector<QString> columns;
    };
    void readTables(Package &pkg, const Worksheet &sheet);
    template <typename F>
    void scan(const Worksheet &sheet, F &&onCell,
              const std::function<void(SheetScanner &, const char *, size_t)> &fed = {});
    void noteSheetReads(const Worksheet &sheet);
    std::vector<FormulaReach::Id> addFormulas(const Worksheet &sheet);
    QByteArray withoutResults(const Worksheet &sheet, const std::vector<FormulaReach::Id> &ids,
                              const std::vector<bool> &changed);

    Package &m_pkg;
    std::vector<Worksheet> m_worksheets; // the other worksheets
    QString m_editedPart;
    int m_edited = -1;
    std::vector<TableHeader> m_headers; // the edited sheet's tables with a header row
    std::unique_ptr<FormulaReach> m_reach;
    bool m_anyChanged = false;
};

// A formula's last result dropped from its cell (the value and its kind, but
// an inline text, which is the cell's own); true when it held one.
bool DropCachedResult(pugi::xml_node c);

} // namespace workbook::xlsx
