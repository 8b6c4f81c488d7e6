#pragma once

#include "foundation/Currency.h"

#include <QString>
#include <QStringList>

#include <optional>

// The pairing lines of the custom Excel export and of the merge into a
// workbook: a merge-field line of the catalogue, " $" and a month for a
// past-month item, " > " and a column line ("คอลัมน์ B").

// Both windows offer the columns A to GR.
inline constexpr int PairingColumnCount = 200;

// "คอลัมน์ " + the column's letters (1 is A).
QString SheetColumnLine(int column);
// The 200 column lines, A to GR.
QStringList SheetColumnLines();

// A heading of the catalogue ("*** รายการรับ ***") cannot be paired.
bool IsHeadingLine(const QString &itemLine);
// The person items 21 to 25 hold twelve monthly amounts; each pairing names a month.
bool IsPastMonthItem(const QString &itemLine);
// item + (" $" + month when month is 1..12) + " > " + column line.
QString PairingLine(const QString &itemLine, int month, const QString &columnLine);

// What a pairing line stands for.
struct PairedColumn
{
    int code = 0;    // the merge-field code (MergeFieldValue)
    QString title;   // the column's title
    int column = 0;  // from 1; 0 when the line names no column
};
PairedColumn ParsePairingLine(const QString &line);

// Column widths in characters by code: the export's and the merge's tables.
int ExportColumnWidth(int code);
int MergeColumnWidth(int code);

// Every item of the catalogue paired with the next column from B on (a
// past-month item with twelve columns, one per month); an expense, reduced or
// requested item gets the prefix "รายจ่าย-", "ปรับลด-" or "ส่งหัก-".  Stops
// before a line would go beyond column GR and says so.
struct AllPairings
{
    QStringList lines;
    bool cut = false;
};
AllPairings PairEveryItem(const QStringList &catalogue);
QString PairingsCutText();

// The codes whose values are amounts of the past months (101..112 … 501..512).
bool IsPastMonthCode(int code);

// A value as the number Excel reads from it when it is typed into a cell:
// "1,500.50" 1500.5, "(1,234.00)" −1234, "-7" −7; nothing for any other text.
std::optional<Currency> TypedNumber(const QString &text);
// What TypedNumber reads from a non-zero amount as MergeFieldValue writes it
// ("1,500.50", "(1,234.00)"), without the text: the amount rounded to the
// satang; nothing for an amount beyond ten trillion baht, which takes the text's way.
std::optional<Currency> TypedMoney(Currency amount);
