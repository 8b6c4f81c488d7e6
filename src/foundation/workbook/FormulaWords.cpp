/*
 * Reads the pieces of an A1-style formula from their text alone, with no check that a sheet or
 * name exists. One function classes a single word as a reference, as unsure or as anything else;
 * the others find where a quoted text, an error value or a sheet's name ends, so that a caller
 * walking the formula can step past it. No state is kept between calls, and offsets count bytes of
 * the text passed in.
 */
#include "foundation/workbook/FormulaWords.h"

#include "foundation/workbook/Workbook.h"

namespace workbook::formula {

Word readWord(std::string_view w)
{
    Word out;
    size_t i = 0;
    const bool hasDollar = w.find('$') != std::string_view::npos;
    if (i < w.size() && w[i] == '$')
        out.columnFixed = true, ++i;
    const size_t lettersAt = i;
    long long column = 0;
    // Only the first four letters are added up, so a long word cannot overflow; four letters or
    // more are no column anyway. Clearing bit 0x20 folds the case: "xfd" gives 24*676 + 6*26 + 4 =
    // 16384.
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

size_t quotedEnd(std::string_view f, size_t at)
{
    const char quote = f[at];
    for (size_t i = at + 1; i < f.size(); ++i) {
        if (f[i] != quote)
            continue;
        // A doubled quote stands for one quote inside the text: in 'It''s'! the scan steps over
        // the inner pair and returns 7, the place of the "!".
        if (i + 1 < f.size() && f[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return std::string_view::npos;
}

size_t errorLength(std::string_view f, size_t at)
{
    for (std::string_view e : Errors)
        if (f.substr(at, e.size()) == e)
            return e.size();
    return 0;
}

size_t pastSheetName(std::string_view f, size_t at)
{
    if (at >= f.size())
        return at;
    size_t end = std::string_view::npos;
    if (f[at] == '\'') {
        end = quotedEnd(f, at);
    } else if (isWordChar(f[at])) {
        end = wordEnd(f, at);
        // In "Jan:Dec!B2" the first word ends at 3 and the second at 7, where the "!" stands, so 8
        // is returned.
        if (end + 1 < f.size() && f[end] == ':' && isWordChar(f[end + 1]) && charAt(f, wordEnd(f, end + 1)) == '!')
            end = wordEnd(f, end + 1);
    }
    // An unclosed quote leaves npos here; charAt reads it as no "!", so `at` comes back and
    // nothing is added to npos.
    return charAt(f, end) == '!' ? end + 1 : at;
}

} // namespace workbook::formula
