#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <map>
#include <utility>
#include <vector>

struct ColumnsRead;

// What the column import asks of each line of a delimited text file before it
// writes the line's fields: whether they stand in the columns they belong to
// and read one way.  The split keeps each line's shape; the run, which alone
// knows the columns it reads, and the Excel send ask here.

// An amount a comma separator may have cut into fields: written with unquoted
// thousands commas ("1,234.50"), or with a decimal comma after thousands
// points ("1.500,00", decimalComma).  Columns first to last (from 1) and the
// fields as the line shows them, joined by their commas.
struct SplitAmount
{
    int first = 0;
    int last = 0;
    QString text;
    bool decimalComma = false;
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
    QList<bool> quoted;  // per field: written between quotes
    std::vector<RefusedField> refused;
    // Why the line's bytes cannot be read (TextFileLines), or empty: none of
    // its fields is what the file wrote, and the line is told for that alone.
    QString unreadable;
};

// A field that writes its decimals after a comma ("1234,50", "1.234,50",
// "0,5"): the first the file holds, by its line (from 1, 0 for none) and column.
struct DecimalComma
{
    int line = 0;
    int column = 0;
    QString text;
};

// A reason a line must not be written, and the columns (from 1) whose reading
// raises it: any of them read, or (amountsOnly) read as an amount.
struct LineProblem
{
    static constexpr int ToTheEnd = std::numeric_limits<int>::max(); // every column after first

    QString text;
    int first = 0;
    int last = 0;
    bool amountsOnly = false;
    bool operator==(const LineProblem &) const = default;
};

// The one rule of whether a line's fields can be written into the columns a
// run reads.  With a layout, a line must hold the layout's columns, no more
// (a closing separator aside) and no fewer, and each amount column read must
// hold an amount in satang.  Without one, a line must hold a field in every
// column read, and no amount the comma separator may have cut may begin at or
// before the last of them: its fields are parts of an amount, or the fields
// after it have all moved.  Either way, in a file that writes decimal commas
// an amount column read that holds a comma or a point is read two ways.  A
// line whose fields can be read either way is listed with both readings, never
// with an amount it may not hold.  Whatever most lines of the file hold decides
// nothing.
struct TextLineChecks
{
    int layoutColumns = 0;                  // 0: no layout chosen
    bool commaSeparated = false;            // only a comma separator cuts an amount
    QStringList types;                      // per column, when a layout is chosen
    std::map<int, TextLineShape> lines;     // by grid row; blank lines have none
    DecimalComma decimalComma;

    // Keeps the shape of the line of grid row row, noting the file's first
    // decimal comma.
    void add(int row, TextLineShape shape);

    // Why grid row row must not be written when a run reads those columns;
    // empty when it may be.
    QString problem(int row, const ColumnsRead &read) const;
    // Every reason grid row row may not be written, whichever columns a run
    // later reads, each with the columns whose reading raises it: what the
    // Excel send marks.  Without a layout a line is short of the columns the
    // widest ID line without a possible cut holds when it holds more than its
    // first field: a title or a lone ID holds nothing a run could write, and
    // the columns only a cut opens are no column of the file.  idColumn: the
    // citizen-ID column (from 1).
    std::vector<LineProblem> workbookProblems(int row, int idColumn) const;

    // The amounts the comma separator may have cut in the line, its field in
    // the citizen-ID column (the person's ID) heading none.
    std::vector<SplitAmount> cuts(const TextLineShape &shape, int idColumn) const;

    // Whether a cut amount of the line reads as numbers of their own as well:
    // each part is one, and the line's field count does not show its cuts.  It
    // shows them when the line holds a citizen ID in idColumn and exactly as
    // many fields more than the fewest of the ID lines that hold no possible
    // cut and reach column reach (or the amount's first) as its cuts add.  A
    // title or a remark line shows nothing, nor does a line whose extra fields
    // the cuts do not account for ("20,400.00,ลาป่วย 1 วัน" beside lines of an
    // amount alone).
    bool readTwoWays(const TextLineShape &shape, const SplitAmount &amount, int idColumn, int reach) const;

private:
    std::vector<LineProblem> lineProblems(const TextLineShape &shape, const ColumnsRead &read, bool send) const;
    LineProblem cutProblem(const TextLineShape &shape, const std::vector<SplitAmount> &found, const SplitAmount &amount,
                           int idColumn, int reach) const;
    bool twoWays(const TextLineShape &shape, const std::vector<SplitAmount> &found, const SplitAmount &amount,
                 int idColumn, int reach) const;
    int fewestFields(int idColumn, int reach) const;
    int widestFields(int idColumn) const;
    mutable std::map<std::pair<int, int>, int> m_fewest; // by ID column and reach
    mutable std::map<int, int> m_widest;                 // by ID column
};

// The amounts a comma separator may have cut among the fields of a line, each
// field judged without the blanks and invisible characters around it, however
// many.  At thousands commas: a field of digits, Arabic or Thai, of any
// length, zeros before included (after a sign, a parenthesis or a stray
// quote), followed by a field that begins with three digits and no fourth
// ("234", "234.50", "234.", "234.50 บาท", "000 THB"); after a head of one to
// three digits not led by 0 also by a group of another size that carries
// decimals or text ("2345.00", "34.00") or two digits that further groups
// follow ("1,23,456.00").  At a decimal comma: digits with thousands points ("1.500",
// "12.000") followed by a field of two digits ("1.500,00").  A field written
// between quotes (quoted: per field) is never part of one, nor does one begin
// in column notHead (from 1; 0 for none).
std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted, int notHead = 0);

// How the officer writes a cut amount so that the column it begins in reads it
// whole, the end of every line the check lists for one.  columnType "N" (an
// amount in satang): "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม
// เช่น 123450)"; any other: "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น "1,234.50"
// หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)".  An amount is named only when the
// cut, its sign in front, reads as one amount that column reads back the same
// (satang: only an amount written with decimals, as a whole number may already
// be satang).  The check asks it only of a cut that reads one way: a line
// read two ways is advised no amount, which it may not hold.
QString SplitAmountAdvice(const QString &amount, const QString &columnType = QStringLiteral("C"));

