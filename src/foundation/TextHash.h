#pragma once

#include <QString>

#include <cstdint>
#include <unordered_map>

// Texts looked up by the thousand (field names, a report's captions and
// amounts, a workbook's strings) are short: hashed plainly (FNV-1a over the
// UTF-16 units), which costs a fraction of the seeded hash of QHash.
struct PlainTextHash
{
    static std::uint64_t of(QStringView text) noexcept
    {
        std::uint64_t h = 14695981039346656037ull;
        for (const QChar c : text)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return h;
    }
    std::size_t operator()(const QString &text) const noexcept { return static_cast<std::size_t>(of(text)); }
};

template <typename T>
using PlainTextMap = std::unordered_map<QString, T, PlainTextHash>;
