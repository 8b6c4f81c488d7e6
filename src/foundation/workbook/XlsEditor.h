#pragma once

#include <QString>

#include <memory>

namespace workbook {

// Changes cells of one sheet of an existing Excel 97-2003 workbook and keeps
// everything else as it was: every record of the workbook stream is copied as
// read (formulas, merged ranges, styles, names, comments, drawings, page
// set-up, panes, validation, conditional formats, the other sheets) and every
// other stream of the compound file with it.  Only the written cells, the
// widths set, the shared strings, number formats and cell formats they need,
// and the stream positions that move are written anew; the workbook is marked
// for its formulas to be calculated again when it is opened.  Rows and columns
// count from 0.  A workbook it cannot read whole throws WorkbookError naming
// the file; the file opened is never written.  Every sheet is looked over on
// opening (CheckXlsSheet): one cut short, or holding a formula whose shared
// formula, array or table is missing, is refused as damaged, naming the sheet
// and the row or record, so that nothing damaged is saved.
class XlsEditor
{
public:
    // ByRow keeps the written cells by row apart from the cells read (a merge
    // of many cells); InCellMap puts each into the map of the cells read, the
    // plain way.  Both save the same bytes.
    enum class CellWriting { ByRow, InCellMap };

    XlsEditor(const QString &path, const QString &sheetName, CellWriting writing = CellWriting::ByRow);
    ~XlsEditor();
    XlsEditor(const XlsEditor &) = delete;
    XlsEditor &operator=(const XlsEditor &) = delete;

    // format: the number format the cell takes, keeping its font, fill, borders
    // and alignment; empty keeps the cell's own.  A formula in the cell is dropped.
    // A cell of an array formula's or a data table's range is kept only with
    // every other cell of the range: save refuses a range written in part.
    void setNumber(int row, int column, double value, const QString &format = {});
    void setText(int row, int column, const QString &text, const QString &format = {});
    // Width in characters.
    void setColumnWidth(int column, double width);

    // The compound file written to path under a temporary name in its folder
    // and renamed when complete; path may not be the file that was opened.
    // Refused, with nothing written, when an array formula or a data table has
    // some of its cells written and others not: the message names the sheet
    // and the range.
    void save(const QString &path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace workbook
