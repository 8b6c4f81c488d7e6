#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

// After Qt's headers: moc, which reads this header for the pivot's window,
// cannot parse the standard <compare> read before them.
#include "foundation/Currency.h"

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

// The five setting boxes: the columns as typed, the rows as their count boxes
// read them (ReadCountBox under SheetRowRule); an empty refusal when the
// columns are column letters and the first row is not after the last.
struct PivotTyped
{
    QString idColumn;
    int firstRow = 0;
    int lastRow = 0;
    QString firstColumn;
    QString lastColumn;
};
QString PivotLayoutRefusal(const PivotTyped &typed, PivotLayout &layout);

// An amount cell the pivot could not read: its sheet row and column (from 1),
// the item it belongs to and why ("คอลัมน์ C มีจำนวน \"1.005\" ทศนิยมเกิน 2 ตำแหน่ง").
struct PivotUnreadCell
{
    int row = 0;
    int column = 0;
    QString item;
    QString reason;
};

// The pivot's rows: titles first ("PID", then the items in order of first appearance, each followed by its
// back-pay column with backPay), then one row per sheet row, the ID as the cell holds it trimmed and every
// amount as "###,###,###,##0.00"; a zero amount leaves its cell empty.  amounts holds each row's amounts as
// read (0 under an empty cell, and in column 0), what the workbook is written from.  An amount is read as an
// import reads a cell (ReadSheetAmount, to satang): a cell that is no amount ("1,23", "1e3", "(250.00)") or
// holds more decimals ("1.005") is never rounded nor taken in part: its cell stays empty and it is listed in
// unread.
struct PivotTable
{
    QStringList titles;
    std::vector<QStringList> rows;
    std::vector<std::vector<Currency>> amounts;
    std::vector<PivotUnreadCell> unread;
};

// The cell text at column and row, both from 1.
using CellReader = std::function<QString(int column, int row)>;

// A cell where an item's name is looked for is passed over when it reads as a number (an amount that shifts the
// groups), by the grammar every amount is read with: "1,000", "๒๕๐" and "1.005" are numbers, "1e3" and
// "(250.00)" are not.
PivotTable PivotItems(const CellReader &cell, const PivotLayout &layout, const BatchProgress &progress = {});

// "คำนวณจัดคอลัมน์ข้อมูลเสร็จแล้ว", and how many amount cells could not be read when there are any.
QString PivotDoneText(const PivotTable &table);
// The message list of the cells not read: "บรรทัดใน Excel|รายการ|ความผิดพลาด".
QStringList PivotUnreadList(const PivotTable &table);

// The refusal when the table has more columns than an Excel 97-2003 sheet holds; empty when it fits.
QString PivotWidthRefusal(const PivotTable &table);

// The table as sheet "Data" of an Excel 97-2003 workbook: titles in the first row, every column 15 characters
// wide, the IDs as text, the amounts as numbers shown "###,###,###,##0.00", each the amount read.  Written
// whole under a temporary name first.
void SavePivotWorkbook(const PivotTable &table, const QString &path, const BatchProgress &progress = {});
