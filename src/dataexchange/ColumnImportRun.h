#pragma once

#include "dataexchange/ColumnImportPairs.h"
#include "payrecords/BatchProgress.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The columns a run reads, from 1: the citizen ID's, the last of all it reads,
// and those it reads as amounts.
struct ColumnsRead
{
    int idColumn = 1;
    int lastColumn = 0;
    QList<int> amountColumns;
};

// Where the run reads its rows: a sheet or the text grid.  cell(column, row)
// gives the value as the run takes it (a sheet's cell trimmed, a grid cell as it
// is); columns and rows from 1.
struct ColumnImportSource
{
    std::function<QString(int column, int row)> cell;
    int firstRow = 0;
    int lastRow = 0;
    int idColumn = 0;
    // Why a row must not be written though its cells read, when the run reads
    // those columns (a text line whose fields do not fall under them, or that
    // holds an amount it cannot read one way); empty, or no function, for none.
    std::function<QString(int row, const ColumnsRead &read)> rowProblem = {};
};

struct ColumnImportOptions
{
    bool zeroFirst = false;      // "ยกเลิกเงินก่อนนำเข้า"
    bool add = false;            // "บวกเพิ่มในช่องที่นำเข้า"
    bool importReserved = true;  // persons kept for tax certification are written too
    QStringList bankItems;       // the entries BANKCODE is expanded to (BankItems())
};

struct ColumnImportResult
{
    QStringList lines;  // the message list: two head lines, then a line per row not written
    bool taxRelated = false;
    int written = 0;    // persons updated
};

// What the Excel send of a text file writes after each field of a line a run
// must not write, or alone for a field the line lacks: "(ไม่นำเข้า)".  A cell
// that ends with it is no value of any column, amount or text, and its row
// is listed; an ID cell so marked lists its row for the mark, never for the
// ID the mark would make of it.
QString NotImportedMark();
bool MarkedNotImported(const QString &cell);

// The pairs ask for the tax-certification re-check: T5, T7, T9, P1 and the income
// columns that count for the tax reserve.
bool ImportPairsTaxRelated(const std::vector<ImportPair> &pairs);

// The run: everything (consolidated rows of zeroed expense columns, the zeroing,
// each person's update) in one transaction that commits after the last row, so
// an error half-way leaves TB_SALARY, TB_SUMARYTB and TB_GROUPTB as they were.
// An amount cell that holds no number lists its row and column and the row is
// not written; an amount beyond PayRowAmountLimit (alone, or added to the
// stored one) refuses the whole run with a ConvertError naming row and column.
ColumnImportResult RunColumnImport(db::Connection &connection, const std::vector<ImportPair> &pairs,
                                   const ColumnImportSource &source, const ColumnImportOptions &options,
                                   const BatchProgress &progress = {});

// The citizen IDs of the sheet against the persons, both cleaned of "-" and
// blanks: persons not kept for tax certification who have no row, then sheet
// rows that are no one's or a kept person's, and rows whose ID cell the Excel
// send marked.  Reads only.
QStringList CheckSheetIds(db::Connection &connection, const ColumnImportSource &source,
                          const BatchProgress &progress = {});
