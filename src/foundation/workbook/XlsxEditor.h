#pragma once

#include <QString>

#include <memory>

namespace workbook {

// Changes cells of one sheet of an existing .xlsx package and keeps every other
// part byte for byte as it was: the other sheets, drawings, defined names and the
// rest of the sheet changed (formulas, merged ranges, styles of cells not written).
// Only the sheet's part, the styles part, the workbook part (marked for every
// formula to be calculated on opening, when a formula reads a written cell)
// and the other worksheets holding a formula that reads a written cell are
// written again: a formula whose result can change loses the result it
// showed, which LibreOffice would show as it is, and every other keeps it, a
// data table's too (BookFormulas); another worksheet is read and
// written again as bytes, each byte it does not drop kept.  When a written cell
// held a formula, the calculation chain is left out (with its relationship and
// content type) for Excel to build again.  A sheet whose row numbers repeat or
// go back, whose cell names another row, whose row holds one cell twice, or
// whose shared formula is kept in two texts that differ, is refused on opening
// as damaged, naming the sheet.  Rows and columns count from 0.  Throws
// WorkbookError naming the file.
class XlsxEditor
{
public:
    // Streamed: a cell beyond the last one its row holds is kept out of the
    // sheet's document and written straight into the saved sheet (a merge of many
    // cells); InDocument builds every cell into the document.  Both save the same bytes.
    enum class CellWriting { Streamed, InDocument };

    XlsxEditor(const QString &path, const QString &sheetName, CellWriting writing = CellWriting::Streamed);
    ~XlsxEditor();
    XlsxEditor(const XlsxEditor &) = delete;
    XlsxEditor &operator=(const XlsxEditor &) = delete;

    // format: the number format the cell takes, keeping its font, fill, borders
    // and alignment; empty keeps the cell's own.  A formula in the cell is dropped.
    // A cell of an array formula's or a data table's range is kept only with
    // every other cell of the range: save refuses a range written in part.
    // The first cell of a shared formula hands the formula on to the next cell
    // of its range that is not written, moved to its place.
    void setNumber(int row, int column, double value, const QString &format = {});
    void setText(int row, int column, const QString &text, const QString &format = {});
    // Width in characters.
    void setColumnWidth(int column, double width);

    // Whether the cell is in the header row of one of the sheet's tables: the
    // header names the table's columns, and a cell there written with anything
    // but its column's name makes the table damaged in Excel's eyes, so save
    // refuses it, naming the sheet, the cell and the table.
    bool isTableHeader(int row, int column) const;

    // The package written to path under a temporary name in its folder and renamed
    // when complete; path may not be the file that was opened.  Refused, with
    // nothing written, when an array formula or a data table has some of its
    // cells written and others not, or when a shared formula whose first cell
    // was written cannot be moved for sure to the next cell using it (see
    // SharedFormulas): the message names the sheet and the range.
    void save(const QString &path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace workbook
