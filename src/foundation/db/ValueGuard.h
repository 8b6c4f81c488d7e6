#pragma once

// What a parameter can hold, judged before the statement goes to the engine
// (Statement binds through it): the engine would refuse the value with its own
// overflow or truncation words, naming nobody, or round a fraction into a
// whole-number column without a word.

#include "foundation/db/ColumnValueError.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace db::detail {

// 10^n for n = 0..18: the scales of exact numbers.
inline constexpr std::int64_t Pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                         1000000000, 10000000000, 100000000000, 1000000000000,
                                         10000000000000, 100000000000000, 1000000000000000,
                                         10000000000000000, 100000000000000000, 1000000000000000000};

// A parameter as the engine described it, and a tighter limit the program keeps
// for its column (a pay-row amount), if any.
struct ParamRoom
{
    short type = 0;         // SQL_* without the null bit
    short length = 0;       // bytes
    short scale = 0;        // 0 or negative
    short charset = 0;      // of a text
    std::optional<Currency> limit;
    // The column is UNICODE_FSS, whatever the parameter's described character set:
    // a character past U+FFFF counts as two of its characters.
    bool unicodeFss = false;
};

// Why a number cannot go into the parameter; nullopt when it can (or when the
// parameter is not a whole or scaled number: a float, a text, a date).  A value
// with more decimals than a scaled column keeps is rounded by the engine, as
// before; one with a fraction for a whole-number column is refused.
std::optional<ColumnValueError::Refusal> NumberRefusal(const ParamRoom &room, const Value &value);

// A text for a CHAR or VARCHAR parameter: the blanks past the characters it
// holds are cut, as the engine cuts those of a CHAR, so that the text goes at the
// column's length; a text still longer is refused.
std::optional<ColumnValueError::Refusal> FitText(const ParamRoom &room, QByteArray &utf8);

// Whether the engine gets the value as it is through the parameter: within its
// type, with no decimal it would round off, a text within its characters as it
// is.  A blank past them is no padding to cut: "starting with", "like" and
// "containing" seek it as written.  A value that is only compared and is not
// given exactly is compared through a wider type.
bool GivenExactly(const ParamRoom &room, const Value &value);

} // namespace db::detail
