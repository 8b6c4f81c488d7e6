#include "foundation/workbook/FormulaShift.h"

#include "foundation/workbook/FormulaWords.h"
#include "foundation/workbook/Workbook.h"

namespace workbook {

namespace {

using namespace formula;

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
            const size_t known = errorLength(f, i);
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
