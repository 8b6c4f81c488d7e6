#pragma once

#include "foundation/AmountText.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class ImportLayouts;

// Delimited text files for the column import: the lines, the separator, the
// grid the lines are split into, and the grid written as a workbook.

// The lines of a file, each trimmed.  CR LF, LF and CR alone each end a line.
// A file that opens with a byte-order mark is read in its encoding (UTF-8,
// UTF-16 or UTF-32); any other as UTF-8 when it is valid UTF-8 and as
// Windows-874 otherwise.  Throws std::runtime_error with a Thai text for a file
// that cannot be read, is empty, too large, has an overlong line, or holds NUL
// characters (UTF-16 written without its mark), naming the encoding it is in.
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
// the fields as the line shows them, joined by their commas.
struct SplitAmount
{
    int first = 0;
    int last = 0;
    QString text;
    bool operator==(const SplitAmount &) const = default;
};

// A field of an amount column ("N") that holds no amount in satang: it stays
// text in the grid, and its line is not written.
struct RefusedField
{
    int column = 0; // from 1
    QString text;
    bool operator==(const RefusedField &) const = default;
};

// What a line of the file held, kept for the run, which alone knows the
// columns it reads.
struct TextLineShape
{
    int line = 0;        // in the file, from 1
    int fields = 0;      // CountFields
    int rawFields = 0;   // with the empty field a closing separator opens
    QString text;        // the line as the file wrote it, trimmed
    QStringList values;  // its fields, quoted ones as their content
    std::vector<SplitAmount> splitAmounts;
    std::vector<RefusedField> refused;
};

// A field that writes its decimals after a comma ("1234,50", "1.234,50",
// "0,5"): the first the file holds, by its line (from 1, 0 for none) and column.
struct DecimalComma
{
    int line = 0;
    int column = 0;
    QString text;
};

struct ColumnsRead;

// The one rule of whether a line's fields can be written into the columns a
// run reads.  With a layout, a line must hold the layout's columns, no more
// (a closing separator aside) and no fewer, and each amount column read must
// hold an amount in satang.  Without one, a line must hold a field in every
// column read, and no amount its thousands commas may have cut may begin at or
// before the last of them: its fields are parts of an amount, or the fields
// after it have all moved.  Either way, in a file that writes decimal commas
// an amount column read that holds a comma or a point is read two ways.  A
// line whose fields can be read either way is listed with both readings, never
// with an amount it may not hold.  Whatever most lines of the file hold decides
// nothing.
struct TextLineChecks
{
    int layoutColumns = 0;                  // 0: no layout chosen
    QStringList types;                      // per column, when a layout is chosen
    std::map<int, TextLineShape> lines;     // by grid row; blank lines have none
    DecimalComma decimalComma;

    // Why grid row row must not be written when a run reads those columns;
    // empty when it may be.
    QString problem(int row, const ColumnsRead &read) const;
    // Why grid row row must not be written as cells of a workbook, whichever
    // columns a run later reads (a line too short for them aside); empty when
    // it may be.  idColumn: the citizen-ID column (from 1).
    QString workbookProblem(int row, int idColumn) const;

    // Whether the amount cut in the line of grid row row reads as numbers of
    // their own as well: each part is one, and no line that holds a citizen ID
    // in idColumn and reaches column reach (or the amount's first) holds fewer
    // fields, which would show the cut.  A title, a lone ID or a remark line
    // shows nothing.
    bool readTwoWays(const TextLineShape &shape, const SplitAmount &amount, int idColumn, int reach) const;

private:
    QString lineProblem(const TextLineShape &shape, const ColumnsRead &read, bool everyColumn) const;
    int fewestFields(int idColumn, int reach) const;
    mutable std::map<std::pair<int, int>, int> m_fewest; // by ID column and reach
};

// The amounts a comma separator may have cut at their thousands commas among
// the fields of a line, each field judged without the blanks around it,
// however many: a field of one to three digits (after a sign, a parenthesis or
// a stray quote) followed by a field that begins with three digits and no
// fourth ("234", "234.50", "234.", "234.50 บาท", "000 THB"), or by a group of
// another size that carries decimals or text ("2345.00", "34.00") or two
// digits that further groups follow ("1,23,456.00").  A field written
// between quotes (quoted: per field) is never part of one.
std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted);

// How the officer writes a cut amount so that the column it begins in reads it
// whole, the end of every line the check lists for one.  columnType "N" (an
// amount in satang): "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม
// เช่น 123450)"; any other: "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น "1,234.50"
// หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)".  An amount is named only when the
// cut, its sign in front, reads as one amount that column reads back the same
// (satang: only an amount written with decimals, as a whole number may already
// be satang).
QString SplitAmountAdvice(const QString &amount, const QString &columnType = QStringLiteral("C"));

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

// A field converted by its column's type: "N" satang to baht (ReadSatangField;
// a blank field is 0.00, a field it refuses stays as it is), "D" DDMMYYYY to
// DD/MM/YYYY; others as they are.
QString ConvertTextField(const QString &field, const QString &type, bool last);

// Writes the grid's rows below its header into sheet "Data" of an Excel 97-2003
// workbook (under a temporary name, renamed when complete).  types: the layout's
// column types, or empty.  A cell that reads as an amount (ReadSheetAmount) in
// a column of no type or of type "N" is a number; any other a text.  A row
// whose line the checks would not write (workbookProblem, ID column idColumn)
// is written as its line's text in column A, its reason in the column after
// the grid's last, never as cells the import would read.  Throws
// workbook::WorkbookError.
void WriteTextGridWorkbook(const QString &path, const std::vector<QStringList> &rows, const QStringList &types,
                           const TextLineChecks &checks = {}, int idColumn = 1, const BatchProgress &progress = {});
