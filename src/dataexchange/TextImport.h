#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class ImportLayouts;

// Delimited text files for the column import: the lines, the separator, the
// grid the lines are split into, and the grid written as a workbook.

// The lines of a file, each trimmed, read as UTF-8 when the file is valid UTF-8
// and as Windows-874 otherwise.  Throws std::runtime_error with a Thai text for a
// file that cannot be read, is empty, too large, or has an overlong line.
QStringList LoadTextLines(const QString &path);

// The first of "$", ";", "|", "," in the trimmed line; none (a null QChar) otherwise.
QChar GuessSeparator(const QString &firstLine);

// The fields of a line as the grid counts them: its SplitDelimitedFields
// (double-quoted fields read as their content) but a last empty one after a
// closing separator.
int CountFields(const QString &line, QChar separator);

// The largest field count of the lines (CountFields); −1 without lines.
int CountColumns(const QStringList &lines, QChar separator);

// An amount a line may have written with unquoted thousands commas, so that
// the comma separator cut it into fields: columns first to last (from 1) and
// the amount read whole, its sign in front ("-1,234.50" for "1,234.50-").
// twoWays: the line holds no more fields than every other line of the file, so
// nothing shows the cut: its fields may as well be numbers of their own
// ("22,350.00": 22 days at 350.00).
struct SplitAmount
{
    int first = 0;
    int last = 0;
    QString text;
    bool twoWays = false;
    bool operator==(const SplitAmount &) const = default;
};

// What a line of the file held, kept for the run, which alone knows the
// columns it reads.
struct TextLineShape
{
    int line = 0;        // in the file, from 1
    int fields = 0;      // CountFields
    int rawFields = 0;   // with the empty field a closing separator opens
    std::vector<SplitAmount> splitAmounts;
};

// The one rule of whether a line's fields can be written into the columns a
// run reads.  With a layout, a line must hold the layout's columns, no more
// (a closing separator aside) and no fewer.  Without one, a line must hold a
// field in every column read, and no amount its thousands commas may have cut
// may begin at or before the last of them: its fields are parts of an amount,
// or the fields after it have all moved.  A line whose fields can be read
// either way is listed with both readings, never with an amount it may not
// hold.  Whatever most lines of the file hold decides nothing.
struct TextLineChecks
{
    int layoutColumns = 0;                  // 0: no layout chosen
    std::map<int, TextLineShape> lines;     // by grid row; blank lines have none

    // Why grid row row must not be written when the run reads columns up to
    // lastColumn (from 1); empty when it may be.
    QString problem(int row, int lastColumn) const;
};

// The amounts a comma separator may have cut at their thousands commas among
// the fields of a line, each field judged without the blanks, a sign or
// parentheses around it: a field of one to three digits followed by fields of
// three digits, the last of them with or without decimals.  A field written
// between quotes (quoted: per field) is never part of one.  twoWays is left
// for the caller, who knows the other lines.
std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted);

// How the officer writes such an amount so that it reads whole, the end of
// every line the check lists for one: "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด
// เช่น "1,234.50" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)".
QString SplitAmountAdvice(const QString &amount);

// The grid: row 0 "บรรทัดที่" and the column letters; with a layout chosen row 1
// "1" and the captions; then one row per line, cell 0 the row's number.
struct TextGrid
{
    int columns = 0;
    std::vector<QStringList> rows;
    QStringList types;      // per data column: "C" unless the layout gives another
    int layout = 0;         // the layout after the automatic choice
    QString message;        // the information box of a layout that did not fit, or empty
    QString firstLine = QStringLiteral("1");
    QString idColumn;       // the layout's citizen-ID column letters, when it was chosen for the file
    // What the run asks of each line before writing it (TInpFrm hands it the
    // run as rowProblem).
    TextLineChecks checks;
};

// Splits the lines as the layout (0: none) asks.  Throws std::runtime_error with a
// Thai text for a file of more than 200 columns.
TextGrid SplitTextLines(const QStringList &lines, QChar separator, const ImportLayouts &layouts, int chosenLayout,
                        const BatchProgress &progress = {});

// A field converted by its column's type: "N" hundredths to baht, "D" DDMMYYYY to
// DD/MM/YYYY; others as they are.  The last field of a line is read whole for "N".
QString ConvertTextField(const QString &field, const QString &type, bool last);

// Writes the grid's rows below its header into sheet "Data" of an Excel 97-2003
// workbook (under a temporary name, renamed when complete).  types: the layout's
// column types, or empty.  Throws workbook::WorkbookError.
void WriteTextGridWorkbook(const QString &path, const std::vector<QStringList> &rows, const QStringList &types,
                           const BatchProgress &progress = {});
