#pragma once

#include "foundation/Currency.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

// The custom register: a table whose columns the officer picks, in order, from
// the entries of the pay records.  Each chosen line of the designer stands for
// one column, printed (report code 10) or sent to a workbook the same way.

// How a column's value goes into the workbook.
enum class CustomCellKind {
    Text,        // the value's text
    CentredText, // the value's text, centred
    Number,      // the amount itself, "###,###,###,##0.00", 0 written as 0
    MoneyText,   // the amount's money text, nothing for 0 (the back months)
};

struct CustomColumn
{
    // The text of the line before its entry mark "(T1)", trimmed.
    QString heading;
    // 'T', 'R', 'P' or 'I'; null for a line that is none of them.
    QChar kind;
    int number = 0;
    // The month of a back-month entry (T20..T24), 1..12.
    int month = 0;
    // What the column holds: T1..T19 and T25 their number; a back month
    // (number - 19) × 100 + month, the amount column "A" + code; R n 800 + n;
    // P n 900 + n; a contract number 5000 + the expense column it belongs to;
    // 0 for nothing (an unpaired I0, the remarks column).
    int code = 0;
    float printWidth = 0.8f; // inches
    int printAlignment = 2;  // 0 left, 1 centre, 2 right, as table rows count them
    double workbookWidth = 10; // characters
    CustomCellKind workbookKind = CustomCellKind::Number;
    // The totals row sums it.
    bool totalled = false;
    // Its value counts in the row test.
    bool inRowTest = false;
    // The running total of the rows written so far.
    Currency total;

    bool isBackMonth() const { return code >= 101 && code <= 512; }
    bool isContract() const { return kind == QLatin1Char('I'); }
};

// One chosen line as a column, on its own: an I0 line keeps code 0.
CustomColumn CustomColumnOf(const QString &line);

// The columns of the chosen lines, in order: an I0 line directly followed by
// the line of expense column n reads the contract numbers of that column
// (code 5000 + n); any other I0 stays empty.
std::vector<CustomColumn> CustomColumns(const QStringList &lines);

// The remarks column the printed register adds after the chosen ones.
CustomColumn CustomRemarksColumn(float width);

// True when every column is a T entry (back months included): every payable
// person then gets a row.
bool OnlyGeneralEntries(const std::vector<CustomColumn> &columns);

// A column's heading on the printed table: a back month is headed by its
// entry label and "[" + month + "]", a contract column "เลขสัญญา".
QString CustomPrintHeading(const CustomColumn &column);
// A column's heading in the workbook: a back month by the word of its kind
// and the short name of its month ("ภาษี ม.ค."), a contract column "เลขสัญญา".
QString CustomWorkbookHeading(const CustomColumn &column);

// The designer's list of entries, in order, with its three heading lines; the
// captions of the income and expense columns as the settings name them.
QStringList CustomEntryLines();
// A heading line of that list ("*** รายการรับ ***"), which cannot be chosen.
bool IsCustomHeadingLine(const QString &line);

// The print control holds 50 table columns, one of which the remarks column
// may take.
inline constexpr int MaxPrintedCustomColumns = 49;
// "เลือกรายการพิมพ์ได้ไม่เกิน 49 รายการ" for a list too long to print; empty
// when it can be printed.
QString CustomPrintRefusal(const QStringList &lines);
