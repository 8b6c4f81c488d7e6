#pragma once

// How this program reads the words of an A1-style formula: references, sheet
// names before "!", quoted texts and errors.  What moves a shared formula and
// what finds the cells a formula reads both go by these rules.

#include <array>
#include <cstddef>
#include <string_view>

namespace workbook::formula {

inline bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a name, a number or a reference is made of; a byte of a UTF-8 letter too.
inline bool isWordChar(char c)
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

Word readWord(std::string_view w);

// The quoted text from `at` to its closing quote, a doubled quote inside it kept; npos when it has none.
size_t quotedEnd(std::string_view f, size_t at);

inline char charAt(std::string_view f, size_t at)
{
    return at < f.size() ? f[at] : '\0';
}

inline size_t wordEnd(std::string_view f, size_t at)
{
    while (at < f.size() && isWordChar(f[at]))
        ++at;
    return at;
}

inline constexpr std::array<std::string_view, 15> Errors{"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
                                                         "#N/A", "#GETTING_DATA", "#SPILL!", "#CALC!", "#FIELD!",
                                                         "#BLOCKED!", "#UNKNOWN!", "#BUSY!", "#CONNECT!"};

// The length of the error value at `at`, 0 when none of Errors stands there.
size_t errorLength(std::string_view f, size_t at);

// Where the reference after a sheet's name begins: past "Name!", "'Name'!" or
// "First:Last!" at `at`; `at` itself when no sheet's name stands there.
size_t pastSheetName(std::string_view f, size_t at);

} // namespace workbook::formula
