#pragma once

#include "foundation/Currency.h"
#include "foundation/ValueRefusal.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/Workbook.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
class Dataset;
}

// The pay history of one month (TB_PAYMONTH) as the history window shows,
// corrects and exports it.

// The 46 amounts of a history row in the window's order: REC1..REC12, then
// PAY1..PAY34.
inline constexpr int HistoryAmountCount = 46;
using HistoryAmounts = std::array<Currency, HistoryAmountCount>;
const QString &HistoryAmountColumn(int index);

// Loads the month (Buddhist-era year, month 1..12) into history: its rows
// whose NAME sorts at or after nameFrom (every row when it is empty), in NAME
// order.  Year, month and name are bound values.
void OpenHistoryMonth(db::Dataset &history, int year, int month, const QString &nameFrom);

// An amount as typed into an edit of the window, read as the imports read a
// cell: empty is 0, "1,250.50" is 1250.50; a text that is not a number ("1e3"
// among them) gives nothing.
std::optional<Currency> HistoryAmountFromText(const QString &text);

// Why amount cannot go into history column index: the history keeps each
// amount in a DECIMAL(8,2), no more than PayRowAmountLimit, and takes no
// negative amount, as the pay row it was copied from takes none; PAY3..PAY5
// hold counts of units, whole numbers.  Empty when it can.
QString HistoryAmountRefusal(int index, Currency amount);

// The amount typed into the box of history column index, read as the imports
// read a cell (ReadBoxAmount) and held to the rule of HistoryAmountRefusal;
// problem is the refusal in the same words, text that is no number ("1e3")
// among them, naming person (the history row the window shows).  The box of a
// count (PAY3..PAY5) is read as a count and refused in count words ("จำนวน
// \"2.5\" ต้องเป็นจำนวนเต็ม").  A blank box is 0, the amount a history row keeps
// for nothing paid.
BoxAmount HistoryTypedAmount(int index, const QString &typed, const RefusedPerson &person = {});
// What the box of history column index holds: an amount, a count for PAY3..PAY5,
// blank for 0; and the caption its refusal names it by.
AmountRule HistoryBoxRule(int index);
QString HistoryBoxCaption(int index);

// Writes the 46 amounts of the history row id in one statement; an amount
// HistoryAmountRefusal refuses throws ConvertError naming the row's person
// (ValueRefusalText, the sentence the guard gives), nothing written.
void SaveHistoryAmounts(db::Connection &connection, std::int64_t id, const HistoryAmounts &amounts);

// The 52 headings of the workbook: citizen ID, account, name, the income
// captions 1..11, "เงินตกเบิก", "รวมรายรับ", the expense captions 1..34,
// "รวมรายจ่าย", "คงเหลือโอน".
QStringList HistoryHeadings();

// The month's rows of history (from its first row) as one sheet "Data": the
// headings in row 0, one row per history row from row 1, amounts as numbers
// "###,###,###,##0.00" written only when not 0, the three totals always.  The
// dataset is left on its last row; progress steps before each row.
workbook::Workbook HistoryWorkbook(db::Dataset &history, const BatchProgress &progress = {});

// Writes HistoryWorkbook to path in the Excel 97-2003 format, under a
// temporary name renamed when complete.  However it ends, history is back on
// its first row and its controls follow it as before.
void SendHistoryWorkbook(db::Dataset &history, const QString &path, const BatchProgress &progress = {});
