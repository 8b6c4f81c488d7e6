#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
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
// before the last of them, unless the line lines up with the file
// (readAsColumns): the lines without a possible cut show its fields are
// columns; and a field of three digits led by 0 after a number ("1234,045"),
// in a column whose other lines hold none such, is a thousands group, which
// no reading takes as a number of its own.  Either way, in a file that
// writes decimal commas an amount
// column read that holds a comma or a point is read two ways.  A line whose
// fields can be read either way is listed with both readings, never with an
// amount it may not hold.  Whatever most lines of the file hold decides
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
    // Excel send marks.  Without a layout a line that holds more than its
    // first field is short of the columns the widest line of the file holds,
    // which a run may read and then lists it as it does reading the grid (a
    // title or a lone ID holds nothing a run could write).  idColumn: the
    // citizen-ID column (from 1).
    std::vector<LineProblem> workbookProblems(int row, int idColumn) const;

    // The amounts the comma separator may have cut in the line, its field in
    // the citizen-ID column (the person's ID) heading none.
    std::vector<SplitAmount> cuts(const TextLineShape &shape, int idColumn) const;

    // Whether a cut amount of the line reads as numbers of their own as well:
    // each part is one, and the line's field count does not show its cuts.  It
    // shows them when the line holds a citizen ID in idColumn and exactly as
    // many fields more than the fewest of the ID lines that hold no possible
    // cut and reach column reach (or the amount's first) as its cuts add, and
    // the amount is written as thousands are ("1,234.50") or such a line
    // holds in the head's column what a whole head is not (decimals, text):
    // read as its columns, the line would be the only one of its shape.  A
    // title or a remark line shows nothing, nor does a line whose extra fields
    // the cuts do not account for ("20,400.00,ลาป่วย 1 วัน" beside lines of an
    // amount alone), nor whole baht beside a line of one ("15000,100" beside
    // "16000").  A line read two ways is told naming the line of the file
    // that leaves it so.
    bool readTwoWays(const TextLineShape &shape, const SplitAmount &amount, int idColumn, int reach) const;

    // Whether a possible cut of the line is no cut: the line holds a citizen ID
    // in idColumn and its values look like the columns of the file's ID lines
    // on which no cut could be meant (the evidence): each part of the cut a
    // number of as many whole digits as the numbers its column holds there
    // (fewest to most), with the decimals they all hold where they hold one
    // number of decimals ("26,373.00" beside whole salaries of five digits
    // is no salary of 26), led by 0 only where they are too ("006" a code,
    // "003" a thousands group), while the amount the cut makes would not
    // look like them ("100,512.5" beside deductions of three or four digits
    // is two deductions), nor would the line read so line up with two of
    // those lines (as many fields, numbers and text where it holds them:
    // "168.82,13,243,718.48" beside lines of two amounts).  A blank cell,
    // "-", a remark, a short line or a
    // closing separator tells nothing against another line.  Where no ID
    // line is free of a possible cut, the lines are their columns when they
    // all hold as many fields, unless a cut of the file is written as one
    // amount is (decimals after a whole head, a head or group led by 0).  Never an
    // amount of thousands points and a decimal comma, nor a negative one.
    bool readAsColumns(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const;

private:
    // The ID lines of the file in row order (their grid rows, so that a copy
    // of the checks reads its own lines), each with whether it may hold a cut.
    struct IdLine
    {
        int row;
        bool cut;
    };
    // The field counts of the ID lines that reach column reach and hold no
    // possible cut (cutFree); without one, the counts two such lines share
    // (a remark, a closing separator or a short line tells nothing against
    // the others).  firstOf: the first line of each
    // count of the lines weighed (every ID line's when none is cut-free).
    struct FileFields
    {
        std::set<int> counts;
        bool cutFree = false;
        std::map<int, int> firstOf; // count → grid row
        // Without a cut-free line: a cut of the file is written as one
        // amount is (decimals after a whole head, a head or group led by 0),
        // so that no line of it is settled by the count they share.
        bool writtenAsOne = false;
    };
    // What a column holds on the lines on which no cut could be meant: how
    // many numbers, their fewest and most whole digits, their decimals (each
    // with a line of the file that holds it) and the lines holding a number
    // led by 0 (the first two).
    struct Example
    {
        int line = 0;
        QString text;
    };
    struct ColumnNumbers
    {
        int numbers = 0;
        int fewest = 0;
        int most = 0;
        Example fewestAt, mostAt;
        std::map<int, Example> decimals;
        std::vector<int> zeroLed;

        // Whether the column holds codes of three digits, which a whole
        // field led by 0 ("006") may be: another line (than file line self,
        // one of the lines counted, or 0) holds one led by 0, or every number
        // of it is whole and of three digits.
        bool holdsCodes(int self) const
        {
            const bool other = std::any_of(zeroLed.begin(), zeroLed.end(), [self](int line) { return line != self; });
            const bool whole = decimals.size() == 1 && decimals.begin()->first == 0;
            return other || (whole && fewest == 3 && most == 3 && numbers > (self > 0 ? 1 : 0));
        }
    };
    // A possible cut read as the line's columns, or what of the file's other
    // lines keeps it from that: their count of fields or the shape of their
    // numbers, a line of them named.
    struct LineUp
    {
        enum class Fix { None, Counts, Shapes };
        bool columns = false;
        QString because;
        Fix fix = Fix::None;
    };

    std::vector<LineProblem> lineProblems(const TextLineShape &shape, const ColumnsRead &read, bool send) const;
    LineProblem cutProblem(const TextLineShape &shape, const std::vector<SplitAmount> &found, const SplitAmount &amount,
                           const LineUp &up, int idColumn, int reach) const;
    bool twoWays(const TextLineShape &shape, const std::vector<SplitAmount> &found, const SplitAmount &amount,
                 int idColumn, int reach) const;
    LineUp lineUp(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const;
    const std::vector<IdLine> &idLines(int idColumn) const;
    const FileFields &fileFields(int idColumn, int reach) const;
    const std::vector<ColumnNumbers> &evidence(int idColumn) const; // by column, from 1 at 0
    static QString digitsText(const ColumnNumbers &held, int column, bool fewer);
    // The file line of the first of two lines on which no cut could be meant
    // that line up with the line read as one amount: as many fields, a number
    // or text wherever the reading holds one; 0 for fewer.
    int cutLinesUp(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const;
    // Whether, where a column of the cut holds numbers of mixed decimals, a
    // line on which no cut could be meant, of as many fields, holds numbers
    // there as the parts are, whole or with decimals.
    bool partsHeldByALine(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const;
    // The fields of three digits led by 0 after a number that no cut holds,
    // in a column whose other lines hold none such: thousands groups, which
    // no reading takes as numbers of their own.
    std::vector<LineProblem> zeroLedGroups(const TextLineShape &shape, const std::vector<SplitAmount> &found,
                                           int idColumn) const;
    // Whether an ID line without a possible cut holds in column what a whole
    // head is not: decimals or text.
    bool otherHeads(int idColumn, int column) const;

    // Caches, emptied by add.
    mutable std::map<int, std::vector<IdLine>> m_idLines;              // by ID column
    mutable std::map<std::pair<int, int>, FileFields> m_fileFields;   // by ID column and reach
    mutable std::map<int, std::vector<ColumnNumbers>> m_evidence;     // by ID column
    mutable std::map<std::tuple<int, int, std::vector<int>>, int> m_cutLinesUp; // ID column, column, reading
    mutable std::map<std::tuple<int, int, int, std::vector<int>>, bool> m_partsHeld; // ID column, column, fields, parts
    mutable std::map<std::pair<int, int>, bool> m_otherHeads;         // by ID column and column
    int m_widest = 0;                                                 // the widest line's fields
};

// The amounts a comma separator may have cut among the fields of a line, each
// field judged without the blanks and invisible characters around it, however
// many: fields with the grammar of a written amount.  At thousands commas: a
// head of one to three digits, Arabic or Thai, zeros included (after a sign,
// a parenthesis or a stray quote; quoted or not), followed by unquoted
// fields of exactly three digits, only the last with decimals ("1,234.50",
// "000,001,234.50", "12,345,678"), as long as the amount they make is one a
// pay row holds (PayRowAmountLimit); a negative one is found, to be told as
// an amount the run refuses, and so is a last group followed by a unit or
// text ("1,234.50 บาท", "25,000 THB"), an amount the run reads as none.
// Nothing else is a cut: "15000,100", "1234,567.00", "1,2345.00" are
// fields of their own.  At a
// decimal comma: digits with thousands points ("1.500", "12.000") followed by
// a field of one or two digits that no point follows, or a dash ("1.500,00",
// "1.500,5", "1.500,-"; not "12.000,77.00").  No quoted field is part of one
// but its head, nor does one begin in column notHead (from 1; 0 for none).
std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted, int notHead = 0);

// How the officer writes a cut amount so that the column it begins in reads it
// whole, the end of every line the check lists for one, naming only a form
// that column reads back as the amount.  columnType "N" (an amount in satang):
// "(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม เช่น 123450)", the
// satang named only for an amount written with decimals, as a whole number may
// already be satang.  Any other: for a cut that reads as one amount with its
// commas, quoted or without commas ("(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น
// "1,234.50" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)"); for one whose
// commas stand as thousands after a head of zeros or of four digits, which
// quotes lend no reading, without commas or the padding zeros
// ("(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234567.00)"); for any other
// (a unit after it, a group of another size) digits alone
// ("(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)").  An amount the run refuses
// however it is written, negative or beyond PayRowAmountLimit, is advised no
// form ("(จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)").  The check asks it only of a
// cut that reads one way: a line read two ways is advised no amount, which it
// may not hold.
QString SplitAmountAdvice(const QString &amount, const QString &columnType = QStringLiteral("C"));

