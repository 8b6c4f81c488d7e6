#pragma once

// How the row store packs numbers into bytes.

#include <cstdint>
#include <cstring>

namespace db::detail {

// An unsigned number in seven-bit groups, the high bit of each byte saying that
// another follows (text lengths and shared-text numbers). Writes v at p and returns
// the byte after it.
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

// A signed integer (a count, a flag, an amount at its column's scale) in one byte
// from -64 to 63, three bytes within ±2^21 (an amount of up to 20,000 baht in
// satang), four within ±2^28, else nine; the low bits of the first byte tell which.
// Fixed sizes keep reading and writing free of a loop whose end depends on the
// value. A three-byte number is read as a four-byte word: the byte after it must
// be there to read, as the room kept for writing a nine-byte number leaves it.
inline std::uint8_t *putInteger(std::uint8_t *p, std::int64_t v)
{
    if (v >= -64 && v < 64) {
        *p = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) << 1);
        return p + 1;
    }
    if (v >= -(std::int64_t(1) << 21) && v < (std::int64_t(1) << 21)) {
        const std::uint32_t w = (static_cast<std::uint32_t>(v) << 2) | 1;
        std::memcpy(p, &w, 3);
        return p + 3;
    }
    if (v >= -(std::int64_t(1) << 28) && v < (std::int64_t(1) << 28)) {
        const std::uint32_t w = (static_cast<std::uint32_t>(v) << 3) | 3;
        std::memcpy(p, &w, 4);
        return p + 4;
    }
    *p = 7;
    std::memcpy(p + 1, &v, 8);
    return p + 9;
}

inline const std::uint8_t *getInteger(const std::uint8_t *p, std::int64_t &v)
{
    const std::uint8_t first = *p;
    if (!(first & 1)) {
        v = static_cast<std::int8_t>(first) >> 1;
        return p + 1;
    }
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    if (!(first & 2)) {
        v = static_cast<std::int32_t>(w << 8) >> 10;
        return p + 3;
    }
    if (!(first & 4)) {
        v = static_cast<std::int32_t>(w) >> 3;
        return p + 4;
    }
    std::memcpy(&v, p + 1, 8);
    return p + 9;
}

} // namespace db::detail
