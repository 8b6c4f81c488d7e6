#pragma once

#include "dataexchange/TextLineChecks.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class ImportLayouts;

// Delimited text files for the column import: the lines, the separator, the
// grid the lines are split into, and the grid written as a workbook.

// The lines of a text file (ReadOutsideLines) as the file holds them (the
// split trims each by TrimLine, once the separator is known), the blank
// lines at its end left out, and why the bytes of a line cannot be read, by line
// (from 1): in a UTF-8 file a line that is no UTF-8, in a Windows-874 file a
// byte the code page leaves unassigned or a line of Thai in UTF-8.  Such a line
// stays in the grid, its byte shown as U+FFFD, and is listed, never written.
// Throws std::runtime_error with a Thai text for a file that cannot be read,
// is empty, too large, has an overlong line, holds bytes the UTF-16 or UTF-32
// its mark names cannot read, or holds NUL characters (UTF-16 written without
// its mark), naming the encoding it is in.
struct TextFileLines
{
    QStringList lines;
    std::map<int, QString> unreadable;
};
TextFileLines LoadTextFile(const QString &path);
// The lines alone, each trimmed, for a reader that lists none: a file with a
// line that cannot be read is refused, naming the line and the byte.
QStringList LoadTextLines(const QString &path);

// The line without the blanks around it, but for the separator: a tab
// file's closing tab (its empty last cell) stays.
QString TrimLine(const QString &line, QChar separator);

// The first of "$", ";", "|", a tab, "," in the trimmed line; none (a null
// QChar) otherwise.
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
    // What the run asks of each line before writing it (TInpFrm hands it the
    // run as rowProblem).
    TextLineChecks checks;
};

// Splits the lines as the layout (0: none) asks; the lines of unreadable
// (TextFileLines) keep their reason for the run.  Throws std::runtime_error
// with a Thai text for a file of more than 200 columns.
TextGrid SplitTextLines(const QStringList &lines, QChar separator, const ImportLayouts &layouts, int chosenLayout,
                        const BatchProgress &progress = {}, const std::map<int, QString> &unreadable = {});

// A field converted by its column's type: "N" satang to baht (ReadSatangField;
// a field it refuses stays as it is), "D" DDMMYYYY to DD/MM/YYYY; others as
// they are.  A blank field (blanks and invisible characters alone) is empty in
// every type: it holds no value, wherever it stands in the line, and a run
// leaves its column as it is.
QString ConvertTextField(const QString &field, const QString &type, bool last);

// Writes the grid's rows below its header into sheet "Data" of an Excel 97-2003
// workbook (under a temporary name, renamed when complete).  types: the layout's
// column types, or empty.  A cell that reads as an amount (ReadSheetAmount) in
// a column of no type or of type "N" is a number; any other a text.  In a row
// whose line a run may list (workbookProblems, ID column idColumn) each field
// a reason concerns is a text of the field as the file wrote it followed by
// " (ไม่นำเข้า)", which no run reads as an amount or a citizen ID, and the
// reasons stand in the column after the grid's last; its other fields are
// cells as they read.  Read back by the column import, the workbook writes
// the amounts the grid writes and lists the lines it lists.  Throws
// workbook::WorkbookError.
void WriteTextGridWorkbook(const QString &path, const std::vector<QStringList> &rows, const QStringList &types,
                           const TextLineChecks &checks = {}, int idColumn = 1, const BatchProgress &progress = {});
