#include "foundation/workbook/FormulaShift.h"

#include "foundation/workbook/Workbook.h"

#include <array>

namespace workbook {

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a name, a number or a reference is made of; a byte of a UTF-8 letter too.
bool isWordChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || c == '$'
        || static_cast<unsigned char>(c) >= 0x80;
}

// One word of a formula read as a reference, or as a column or row alone (one
// side of "A:B" or "2:3").
struct Word
{
    enum Kind { Other, Cell, Column, Row, Unsure } kind = Other;
    bool columnFixed = false, rowFixed = false;
    int column = 0, row = 0; // from 1
};

Word readWord(std::string_view w)
{
    Word out;
    size_t i = 0;
    const bool hasDollar = w.find('$') != std::string_view::npos;
    if (i < w.size() && w[i] == '$')
        out.columnFixed = true, ++i;
    const size_t lettersAt = i;
    long long column = 0;
    for (; i < w.size() && isLetter(w[i]); ++i)
        if (i - lettersAt < 4)
            column = column * 26 + ((w[i] & ~0x20) - 'A' + 1);
    const size_t letters = i - lettersAt;
    if (letters == 0 && out.columnFixed)
        out.columnFixed = false, out.rowFixed = true; // "$5" of a range of rows
    const bool columnLike = letters >= 1 && letters <= 3 && column <= XlsxMaxColumns;
    if (i == w.size()) {
        if (columnLike) {
            out.kind = Word::Column;
            out.column = static_cast<int>(column);
        } else if (hasDollar) {
            out.kind = Word::Unsure;
        }
        return out;
    }
    if (letters > 0 && w[i] == '$')
        out.rowFixed = true, ++i;
    const size_t digitsAt = i;
    long long row = 0;
    for (; i < w.size() && isDigit(w[i]); ++i)
        if (i - digitsAt < 8)
            row = row * 10 + (w[i] - '0');
    const size_t digits = i - digitsAt;
    const bool rowLike = digits >= 1 && digits <= 7 && row >= 1 && row <= XlsxMaxRows;
    if (digits > 0 && i == w.size()) {
        if (letters == 0 && !out.columnFixed && rowLike) {
            out.kind = Word::Row;
            out.row = static_cast<int>(row);
        } else if (letters > 0 && columnLike && rowLike) {
            out.kind = Word::Cell;
            out.column = static_cast<int>(column);
            out.row = static_cast<int>(row);
        } else if ((letters > 0 && letters <= 3) || hasDollar) {
            out.kind = Word::Unsure; // past the sheet's edge: a name, or an older program's cell
        }
        return out;
    }
    // Letters and digits and more ("R1C1", "A1B"), or a word with "$" that is no reference.
    if ((letters > 0 && letters <= 3 && digits > 0) || hasDollar)
        out.kind = Word::Unsure;
    return out;
}

bool appendColumn(std::string &out, const Word &w, int columns)
{
    if (w.columnFixed)
        out += '$';
    const long long column = w.column + (w.columnFixed ? 0 : columns);
    if (column < 1 || column > XlsxMaxColumns)
        return false;
    char letters[4];
    int n = 0;
    for (long long c = column; c > 0; c = (c - 1) / 26)
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0)
        out += letters[--n];
    return true;
}

bool appendRow(std::string &out, const Word &w, int rows)
{
    if (w.rowFixed)
        out += '$';
    const long long row = w.row + (w.rowFixed ? 0 : rows);
    if (row < 1 || row > XlsxMaxRows)
        return false;
    out += std::to_string(row);
    return true;
}

// The quoted text from `at` to its closing quote, a doubled quote inside it kept; npos when it has none.
size_t quotedEnd(std::string_view f, size_t at)
{
    const char quote = f[at];
    for (size_t i = at + 1; i < f.size(); ++i) {
        if (f[i] != quote)
            continue;
        if (i + 1 < f.size() && f[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return std::string_view::npos;
}

char charAt(std::string_view f, size_t at)
{
    return at < f.size() ? f[at] : '\0';
}

size_t wordEnd(std::string_view f, size_t at)
{
    while (at < f.size() && isWordChar(f[at]))
        ++at;
    return at;
}

constexpr std::array<std::string_view, 15> Errors{"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
                                                  "#N/A", "#GETTING_DATA", "#SPILL!", "#CALC!", "#FIELD!",
                                                  "#BLOCKED!", "#UNKNOWN!", "#BUSY!", "#CONNECT!"};

// Where the reference after a sheet's name begins: past "Name!", "'Name'!" or
// "First:Last!" at `at`; `at` itself when no sheet's name stands there.
size_t pastSheetName(std::string_view f, size_t at)
{
    if (at >= f.size())
        return at;
    size_t end = std::string_view::npos;
    if (f[at] == '\'') {
        end = quotedEnd(f, at);
    } else if (isWordChar(f[at])) {
        end = wordEnd(f, at);
        if (end + 1 < f.size() && f[end] == ':' && isWordChar(f[end + 1]) && charAt(f, wordEnd(f, end + 1)) == '!')
            end = wordEnd(f, end + 1);
    }
    return charAt(f, end) == '!' ? end + 1 : at;
}

} // namespace

std::optional<std::string> ShiftedFormula(std::string_view f, int rows, int columns)
{
    std::string out;
    out.reserve(f.size() + 8);
    // The kind of the reference just written, while nothing has followed it yet,
    // and of the one before the last ':', kept over a sheet's name after the
    // colon: "A:B" and "Data!A:Data!B" are both ranges of columns.
    Word::Kind last = Word::Other;
    Word::Kind joined = Word::Other;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            const size_t end = quotedEnd(f, i);
            // A quoted sheet name is always followed by its "!".
            if (end == std::string_view::npos || (c == '\'' && (end >= f.size() || f[end] != '!')))
                return std::nullopt;
            out.append(f.substr(i, end - i));
            i = end;
            if (c == '"')
                joined = Word::Other;
            last = Word::Other;
            continue;
        }
        if (c == '[' || c == ']')
            return std::nullopt; // a table's columns, another workbook, or R1C1
        if (c == '#') {
            size_t known = 0;
            for (std::string_view e : Errors)
                if (f.substr(i, e.size()) == e)
                    known = e.size();
            if (known == 0)
                return std::nullopt; // a spilled range, or what is not known here
            out.append(f.substr(i, known));
            i += known;
            last = joined = Word::Other;
            continue;
        }
        if (!isWordChar(c)) {
            out += c;
            ++i;
            if (c == ':')
                joined = last;
            else if (c != '!')
                joined = Word::Other;
            last = Word::Other;
            continue;
        }
        const size_t end = wordEnd(f, i);
        const std::string_view word = f.substr(i, end - i);
        const char after = charAt(f, end);
        // After a sheet's name a word is a reference or a name, never a sheet:
        // "Data!B2:Data!B4" is one range of that sheet.
        const bool afterSheet = i > 0 && f[i - 1] == '!';
        i = end;
        if (after == '(') { // a function's name
            out.append(word);
            last = joined = Word::Other;
            continue;
        }
        if (after == '!') { // a sheet's name, also the last of "Sheet1:Sheet3!"
            out.append(word);
            last = Word::Other;
            continue;
        }
        if (!afterSheet && after == ':' && end + 1 < f.size() && isWordChar(f[end + 1])
            && charAt(f, wordEnd(f, end + 1)) == '!') {
            // The first sheet of "Jan:Dec!A1".  Excel quotes a sheet's name that
            // reads as a cell or starts with a digit, so "B2:Data!B4" is no such
            // range, and what it is cannot be told for sure.
            if (const Word::Kind kind = readWord(word).kind; kind != Word::Other && kind != Word::Column)
                return std::nullopt;
            out.append(word);
            last = joined = Word::Other;
            continue;
        }
        const Word w = readWord(word);
        Word::Kind kind = w.kind;
        if (kind == Word::Column || kind == Word::Row) {
            // A column or a row alone is a reference only as a side of a range of its kind.
            const size_t other = after == ':' ? pastSheetName(f, end + 1) : f.size();
            const bool joinedAfter = other < f.size() && readWord(f.substr(other, wordEnd(f, other) - other)).kind == kind;
            if (!(joinedAfter || joined == kind))
                kind = word.find('$') != std::string_view::npos ? Word::Unsure : Word::Other;
        }
        last = kind;
        joined = Word::Other;
        switch (kind) {
        case Word::Unsure:
            return std::nullopt;
        case Word::Other:
            out.append(word);
            break;
        case Word::Cell:
            if (!appendColumn(out, w, columns) || !appendRow(out, w, rows))
                return std::nullopt;
            break;
        case Word::Column:
            if (!appendColumn(out, w, columns))
                return std::nullopt;
            break;
        case Word::Row:
            if (!appendRow(out, w, rows))
                return std::nullopt;
            break;
        }
    }
    return out;
}

} // namespace workbook
