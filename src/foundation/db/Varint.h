#pragma once

// Unsigned integers in seven-bit groups, the high bit of each byte saying that
// another follows: small numbers in few bytes.

#include <cstdint>

namespace db::detail {

// Writes v at p and returns the byte after it.
inline std::uint8_t *putVarint(std::uint8_t *p, std::uint64_t v)
{
    while (v >= 0x80) {
        *p++ = static_cast<std::uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(v);
    return p;
}

// Reads the number at p into v and returns the byte after it.
inline const std::uint8_t *getVarint(const std::uint8_t *p, std::uint64_t &v)
{
    std::uint64_t r = *p & 0x7f;
    int shift = 7;
    while (*p++ & 0x80) {
        r |= static_cast<std::uint64_t>(*p & 0x7f) << shift;
        shift += 7;
    }
    v = r;
    return p;
}

} // namespace db::detail
