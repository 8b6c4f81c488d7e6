#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Workbooks from creditors and agencies list each person's items as groups of cells along the row (item name,
// amount and, with back pay, the back-pay amount) in whatever order the sender kept them.  The pivot gives
// every distinct item a column of its own, so that the column import can read it.

// Where the sheet keeps its groups; rows and columns counted from 1.
struct PivotLayout
{
    int idColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0; // the first item's name
    int lastColumn = 0;  // the last item's amount (back-pay amount with backPay)
    bool backPay = false;
};

// The five typed boxes read into a layout; an empty refusal when they hold column letters and whole row
// numbers with the first not after the last.
struct PivotTyped
{
    QString idColumn;
    QString firstRow;
    QString lastRow;
    QString firstColumn;
    QString lastColumn;
};
QString PivotLayoutRefusal(const PivotTyped &typed, PivotLayout &layout);

// The pivot's rows: titles first ("PID", then the items in order of first appearance, each followed by its
// back-pay column with backPay), then one row per sheet row, the ID as the cell holds it trimmed and every
// amount as "###,###,###,##0.00"; a zero amount leaves its cell empty.
struct PivotTable
{
    QStringList titles;
    std::vector<QStringList> rows;
};

// The cell text at column and row, both from 1.
using CellReader = std::function<QString(int column, int row)>;

PivotTable PivotItems(const CellReader &cell, const PivotLayout &layout, const BatchProgress &progress = {});

// The refusal when the table has more columns than an Excel 97-2003 sheet holds; empty when it fits.
QString PivotWidthRefusal(const PivotTable &table);

// The table as sheet "Data" of an Excel 97-2003 workbook: titles in the first row, every column 15 characters
// wide, the IDs as text, the amounts as numbers shown "###,###,###,##0.00".  Written whole under a temporary
// name first.
void SavePivotWorkbook(const PivotTable &table, const QString &path, const BatchProgress &progress = {});
