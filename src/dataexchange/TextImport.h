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
    // Grid rows whose line has more or fewer fields than its layout's columns
    // (without a layout: than most lines of the file), with the reason the
    // import lists them by and does not write them.
    std::map<int, QString> lineProblems;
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
