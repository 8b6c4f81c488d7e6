#include "foundation/workbook/FormulaReads.h"

#include "foundation/workbook/FormulaWords.h"
#include "foundation/workbook/Workbook.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace workbook::formula {

namespace {

// Functions whose cells are worked out as they calculate, or that read more
// of a cell than its value (CELL: its format and its column's width, which a
// merge sets), and the macro sheets' functions some names still hold.
bool readsBeyondItsArguments(std::string_view upper)
{
    for (std::string_view prefix : {"_XLFN.", "_XLWS."})
        if (upper.substr(0, prefix.size()) == prefix)
            upper.remove_prefix(prefix.size());
    return upper == "INDIRECT" || upper == "OFFSET" || upper == "CELL" || upper == "EVALUATE"
        || upper.substr(0, 4) == "GET.";
}

// The place after the brackets opened at `at`, brackets inside them counted
// and a character after "'" (a bracket in a column's name) taken as it is;
// npos when they are not closed.
size_t bracketsEnd(std::string_view f, size_t at)
{
    int depth = 0;
    for (size_t i = at; i < f.size(); ++i) {
        if (f[i] == '\'' && depth > 0)
            ++i;
        else if (f[i] == '[')
            ++depth;
        else if (f[i] == ']' && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

std::string unquoted(std::string_view quoted)
{
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        out += quoted[i];
        if (quoted[i] == '\'' && quoted[i + 1] == '\'')
            ++i;
    }
    return out;
}

// One side of a reference: a cell, a column or a row.
struct Side
{
    Word word;
    std::string sheet;
};

class Reader
{
public:
    explicit Reader(std::string_view f) : m_f(f) {}

    FormulaReads read()
    {
        while (m_at < m_f.size() && !m_out.unknown)
            step();
        return std::move(m_out);
    }

private:
    void step()
    {
        const char c = m_f[m_at];
        if (c == '"') {
            skipQuoted();
            m_sheet.reset();
            return;
        }
        if (c == '\'') {
            readQuotedSheet();
            return;
        }
        if (c == '[') {
            readBrackets();
            return;
        }
        if (c == '#') {
            const size_t known = errorLength(m_f, m_at);
            // "A1#", the range an array formula spills into from A1: that
            // formula's own cells, which the cell read stands for.
            if (known == 0 && !m_afterReference)
                m_out.unknown = true;
            m_at += known == 0 ? 1 : known;
            m_afterReference = false;
            return;
        }
        if (isWordChar(c)) {
            readWord();
            return;
        }
        // A colon not taken as part of a range joins what cannot be told.
        if (c == ':' || c == '!')
            m_out.unknown = true;
        m_afterReference = false;
        m_sheet.reset();
        ++m_at;
    }

    void skipQuoted()
    {
        const size_t end = quotedEnd(m_f, m_at);
        if (end == std::string_view::npos)
            m_out.unknown = true;
        m_at = end == std::string_view::npos ? m_f.size() : end;
        m_afterReference = false;
    }

    // A sheet's name in quotes, always followed by "!": one with ":" is a
    // range of sheets, one with brackets names another workbook.
    void readQuotedSheet()
    {
        const size_t end = quotedEnd(m_f, m_at);
        if (end == std::string_view::npos || charAt(m_f, end) != '!') {
            m_out.unknown = true;
            return;
        }
        std::string name = unquoted(m_f.substr(m_at, end - m_at));
        if (name.find_first_of(":[]") != std::string::npos) {
            m_out.unknown = true;
            return;
        }
        m_sheet = std::move(name);
        m_at = end + 1;
    }

    // A table's columns after its name, those of the table holding the cell,
    // or "[1]", another workbook.
    void readBrackets()
    {
        const size_t end = bracketsEnd(m_f, m_at);
        if (end == std::string_view::npos) {
            m_out.unknown = true;
            return;
        }
        const std::string_view inside = m_f.substr(m_at + 1, end - m_at - 2);
        if (!inside.empty() && std::all_of(inside.begin(), inside.end(), isDigit))
            m_out.unknown = true;
        else
            m_out.ownTable = true;
        m_at = end;
        m_afterReference = false;
        m_sheet.reset();
    }

    void readWord()
    {
        const size_t start = m_at;
        const size_t end = wordEnd(m_f, start);
        const std::string_view word = m_f.substr(start, end - start);
        const char after = charAt(m_f, end);
        m_at = end;
        m_afterReference = false;
        if (after == '(') {
            if (readsBeyondItsArguments(UpperName(word)))
                m_out.unknown = true;
            m_sheet.reset();
            return;
        }
        if (after == '!') {
            m_sheet = std::string(word);
            ++m_at;
            return;
        }
        if (after == '[') {
            const size_t close = bracketsEnd(m_f, end);
            if (close == std::string_view::npos) {
                m_out.unknown = true;
                return;
            }
            m_out.names.push_back({takeSheet(), std::string(word), true});
            m_at = close;
            return;
        }
        if (!m_sheet && after == ':' && charAt(m_f, wordEnd(m_f, end + 1)) == '!' && isWordChar(charAt(m_f, end + 1))) {
            m_out.unknown = true; // "Jan:Dec!B2", a range of sheets
            return;
        }
        Side first{formula::readWord(word), takeSheet()};
        switch (first.word.kind) {
        case Word::Unsure:
            m_out.unknown = true;
            return;
        case Word::Other:
            if (!word.empty() && !isDigit(word.front()))
                m_out.names.push_back({std::move(first.sheet), std::string(word), false});
            return;
        case Word::Cell:
        case Word::Column:
        case Word::Row:
            break;
        }
        if (after != ':') {
            // A column or a row alone is a name or a number, not a reference.
            if (first.word.kind == Word::Cell) {
                add(first, first);
                m_afterReference = true;
            } else if (first.word.kind == Word::Column) {
                m_out.names.push_back({std::move(first.sheet), std::string(word), false});
            }
            return;
        }
        readRangeEnd(std::move(first));
    }

    // The side after the colon: a reference of the first's kind, on the first's sheet.
    void readRangeEnd(Side first)
    {
        size_t at = m_at + 1;
        std::string sheet;
        if (charAt(m_f, at) == '\'') {
            const size_t end = quotedEnd(m_f, at);
            if (end != std::string_view::npos && charAt(m_f, end) == '!') {
                sheet = unquoted(m_f.substr(at, end - at));
                at = end + 1;
            }
        } else if (const size_t past = pastSheetName(m_f, at); past != at) {
            sheet = std::string(m_f.substr(at, past - at - 1));
            at = past;
        }
        const size_t end = wordEnd(m_f, at);
        const Side second{formula::readWord(m_f.substr(at, end - at)), sheet};
        const bool sameSheet = second.sheet.empty() || UpperName(second.sheet) == UpperName(first.sheet);
        if (end == at || second.word.kind != first.word.kind || !sameSheet || charAt(m_f, end) == ':'
            || charAt(m_f, end) == '(' || charAt(m_f, end) == '!') {
            m_out.unknown = true;
            return;
        }
        add(first, second);
        m_at = end;
        m_afterReference = true;
    }

    // One of a range's two spans: the whole of them when the range names only
    // the other kind ("A:B" spans every row), else from the first side to the
    // second, "B4:B2" being B2:B4.
    static ReadSpan span(bool whole, int max, int first, int last, bool firstFixed, bool lastFixed)
    {
        if (whole)
            return {0, max - 1, true, true};
        ReadSpan s{first - 1, last - 1, firstFixed, lastFixed};
        if (s.first > s.last) {
            std::swap(s.first, s.last);
            std::swap(s.firstFixed, s.lastFixed);
        }
        return s;
    }

    void add(const Side &a, const Side &b)
    {
        const Word &x = a.word, &y = b.word;
        m_out.ranges.push_back({a.sheet, span(x.kind == Word::Column, XlsxMaxRows, x.row, y.row, x.rowFixed, y.rowFixed),
                                span(x.kind == Word::Row, XlsxMaxColumns, x.column, y.column, x.columnFixed, y.columnFixed)});
    }

    std::string takeSheet()
    {
        std::string sheet = m_sheet.value_or(std::string());
        m_sheet.reset();
        return sheet;
    }

    std::string_view m_f;
    size_t m_at = 0;
    std::optional<std::string> m_sheet; // the sheet's name just read, for what follows it
    bool m_afterReference = false;
    FormulaReads m_out;
};

} // namespace

FormulaReads ReadFormula(std::string_view formula)
{
    return Reader(formula).read();
}

std::string UpperName(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace workbook::formula
