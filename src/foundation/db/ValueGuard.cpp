#include "foundation/db/ValueGuard.h"

#include <ibase.h>

#include <cmath>
#include <limits>

namespace db::detail {

namespace {

// The largest count of the parameter's units it holds; the same limit below
// zero, as the columns are declared (DECIMAL(8,2) holds ±21,474,836.47).
std::int64_t largestCount(short type)
{
    switch (type) {
    case SQL_SHORT:
        return std::numeric_limits<std::int16_t>::max();
    case SQL_LONG:
        return std::numeric_limits<std::int32_t>::max();
    default:
        return std::numeric_limits<std::int64_t>::max();
    }
}

// A count of units of 10^-digits as Currency, the largest Currency when beyond it.
Currency asCurrency(std::int64_t count, int digits)
{
    if (digits >= 4)
        return Currency::fromRaw(count / Pow10[digits - 4]);
    const std::int64_t f = Pow10[4 - digits];
    if (count > std::numeric_limits<std::int64_t>::max() / f || count < -std::numeric_limits<std::int64_t>::max() / f)
        return Currency::fromRaw(count < 0 ? -std::numeric_limits<std::int64_t>::max()
                                           : std::numeric_limits<std::int64_t>::max());
    return Currency::fromRaw(count * f);
}

// The value as a count of the parameter's units, rounded half away from zero;
// nullopt when not even an int64 counts it.
std::optional<std::int64_t> countOf(const Value &value, int digits, bool *fraction)
{
    *fraction = false;
    if (const auto *i = std::get_if<std::int64_t>(&value)) {
        if (digits == 0)
            return *i;
        const std::int64_t f = Pow10[digits];
        if (*i > std::numeric_limits<std::int64_t>::max() / f || *i < -std::numeric_limits<std::int64_t>::max() / f)
            return std::nullopt;
        return *i * f;
    }
    if (const auto *c = std::get_if<Currency>(&value)) {
        const std::int64_t raw = c->raw();
        if (digits >= 4) {
            const std::int64_t f = Pow10[digits - 4];
            if (raw > std::numeric_limits<std::int64_t>::max() / f || raw < -std::numeric_limits<std::int64_t>::max() / f)
                return std::nullopt;
            return raw * f;
        }
        const std::int64_t unit = Pow10[4 - digits];
        const std::int64_t rest = raw % unit;
        *fraction = digits == 0 && rest != 0;
        std::int64_t count = raw / unit;
        if ((rest < 0 ? -rest : rest) * 2 >= unit)
            count += raw < 0 ? -1 : 1;
        return count;
    }
    if (const auto *d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d))
            return std::nullopt;
        *fraction = digits == 0 && std::trunc(*d) != *d;
        const double scaled = std::round(*d * static_cast<double>(Pow10[digits]));
        if (std::fabs(scaled) >= 9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(scaled);
    }
    return 0;
}

// Characters of UTF-8 text: the bytes that do not continue a character.
// The characters the column counts: UNICODE_FSS keeps a character past U+FFFF
// (four bytes in UTF-8) as two.
qsizetype characters(const QByteArray &utf8, bool unicodeFss)
{
    qsizetype n = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            n += unicodeFss && byte >= 0xF0 ? 2 : 1;
    }
    return n;
}

bool isText(const ParamRoom &room)
{
    return room.type == SQL_VARYING || room.type == SQL_TEXT;
}

constexpr short Utf8Charset = 4, UnicodeFssCharset = 3;

// The bytes a character takes in the parameter's room: UTF8 keeps four,
// UNICODE_FSS three; the other character sets of this program's columns (none,
// octets, ASCII) one.
int bytesPerCharacter(const ParamRoom &room)
{
    return room.charset == Utf8Charset ? 4 : room.charset == UnicodeFssCharset ? 3 : 1;
}

// The characters a text parameter holds.
qsizetype charactersHeld(const ParamRoom &room)
{
    return static_cast<unsigned short>(room.length) / bytesPerCharacter(room);
}

// The characters of utf8 as the parameter counts them: bytes where a
// character is a byte.
qsizetype charactersCounted(const ParamRoom &room, const QByteArray &utf8)
{
    return bytesPerCharacter(room) == 1
               ? utf8.size()
               : characters(utf8, room.charset == UnicodeFssCharset || room.unicodeFss);
}

} // namespace

std::optional<ColumnValueError::Refusal> NumberRefusal(const ParamRoom &room, const Value &value)
{
    if (room.type != SQL_SHORT && room.type != SQL_LONG && room.type != SQL_INT64)
        return std::nullopt;
    if (std::holds_alternative<std::monostate>(value) || std::holds_alternative<QString>(value))
        return std::nullopt;
    const int digits = -room.scale;
    Currency limit = asCurrency(largestCount(room.type), digits);
    if (room.limit && *room.limit < limit)
        limit = *room.limit;
    bool fraction = false;
    const std::optional<std::int64_t> count = countOf(value, digits, &fraction);
    if (fraction)
        return ColumnValueError::Refusal{ColumnValueError::Problem::Fraction, limit, 0};
    const Currency amount = count ? asCurrency(*count, digits) : Currency();
    // A BIGINT holds its whole range, the smallest number included; the narrower
    // types are held to the same limit either way, as their columns are declared.
    if (room.type == SQL_INT64 && digits == 0 && !room.limit && count)
        return std::nullopt;
    if (!count || *count > largestCount(room.type) || *count < -largestCount(room.type) || amount > limit
        || amount < -limit)
        return ColumnValueError::Refusal{ColumnValueError::Problem::TooLarge, limit, 0};
    return std::nullopt;
}

std::optional<ColumnValueError::Refusal> FitText(const ParamRoom &room, QByteArray &utf8)
{
    if (!isText(room))
        return std::nullopt;
    const qsizetype held = charactersHeld(room);
    if (utf8.size() <= held)
        return std::nullopt;
    qsizetype count = charactersCounted(room, utf8);
    while (count > held && utf8.endsWith(' ')) {
        utf8.chop(1);
        --count;
    }
    if (count <= held)
        return std::nullopt;
    return ColumnValueError::Refusal{ColumnValueError::Problem::TooLong, Currency(), static_cast<int>(held)};
}

bool GivenExactly(const ParamRoom &room, const Value &value)
{
    if (const auto *text = std::get_if<QString>(&value)) {
        if (!isText(room))
            return true;
        const qsizetype held = charactersHeld(room);
        // Where a character counts as one, or (UNICODE_FSS) as two past U+FFFF,
        // it is never more than its UTF-16 units: a text of no more units than
        // the room fits without its bytes being looked at, which every run of a
        // search asks of its compared texts.
        if (bytesPerCharacter(room) > 1 && text->size() <= held)
            return true;
        const QByteArray utf8 = text->toUtf8();
        return utf8.size() <= held || charactersCounted(room, utf8) <= held;
    }
    if (NumberRefusal(room, value))
        return false;
    if (room.type != SQL_SHORT && room.type != SQL_LONG && room.type != SQL_INT64)
        return true;
    const int digits = -room.scale;
    if (const auto *c = std::get_if<Currency>(&value))
        return digits >= 4 || c->raw() % Pow10[4 - digits] == 0;
    if (const auto *d = std::get_if<double>(&value)) {
        const double scaled = *d * static_cast<double>(Pow10[digits]);
        return std::round(scaled) == scaled;
    }
    return true;
}

} // namespace db::detail
