#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDatFrm;
class TExcel;

// The merge of pay data into a workbook the office keeps: each sheet row
// names a person by citizen ID, and the paired items of that person are
// written into the row.  The opened file itself is never written: the result
// is "<base>_2.xlsx" or "<base>_2.xls", the file edited in its own format
// (XlsxEditor, XlsEditor): only the written cells, the widths set and the
// strings and cell formats they need change, every other cell, formula,
// style, record and part of the workbook is kept as read (an .xlsx's formulas
// that read a written cell, straight or through names and other formulas,
// lose their last results, an array formula's in every cell of its range, so
// that any spreadsheet program calculates them from the written cells, and
// every other keeps the result it showed; a sheet
// whose rows or cells cannot be told apart for sure is refused as damaged).
// A title that would fall on a table's header row is not written: the header
// names the table's column.  A merge that would
// write some cells of an array formula or a data table and not the others is
// refused, naming the sheet and the range, and writes nothing; so is one that
// writes the first cell of an .xlsx shared formula whose formula cannot be
// moved for sure to the next cell using it (it is moved when it can).

struct MergeLayout
{
    QString fileName; // the workbook opened in excel
    int idColumn = 0; // from 1
    int firstRow = 0; // from 1
    int lastRow = 0;
};

struct MergeOutcome
{
    QString written;          // empty when the officer kept an existing result file
    QStringList missLines;    // the message list: two head lines, then a line per unknown ID
};

// "<base>_2" and the extension of the workbook's kind, beside the opened file.
QString MergedFileName(const QString &fileName);

// The number format of a code's cells, the last rule applying: money for 12
// to 16 and codes above 20; whole numbers for 7, 9 and 31; text for 10, 11,
// 26, 27 and 31; "" keeps the cell's own.
QString MergeNumberFormat(int code);

// Merges the pairing lines into the sheet excel has selected.  Persons are
// found by the citizen ID without "-" over every person of TB_SALARY (the
// first by ID where one is stored twice), their amounts as the pay calculation
// gives them; the person list of the data module is not touched.  When the
// result file exists, replaceExisting is asked first and false ends the run
// with nothing written.
MergeOutcome MergeIntoWorkbook(TDatFrm &data, TExcel &excel, const MergeLayout &layout, const QStringList &pairingLines,
                               const std::function<bool(const QString &path)> &replaceExisting,
                               const BatchProgress &progress = {});

// `ส่งข้อมูลไปบันทึกในไฟล์ "<file>" เสร็จแล้ว`.
QString MergeDoneText(const MergeOutcome &outcome);
// `แฟ้ม "<file>" มีอยู่แล้ว ต้องการเขียนทับใช่หรือไม่ ?`
QString MergeReplaceQuestion(const QString &path);
