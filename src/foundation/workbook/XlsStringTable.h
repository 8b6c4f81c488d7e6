#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace workbook::biff {

// The shared-string table of a workbook being edited: the SST record and its
// CONTINUE records kept byte for byte as read, new strings added after the
// last one, and the EXTSST index made again for where the strings now lie.
class StringTable
{
public:
    // The SST record's data and that of the CONTINUE records after it.  Throws
    // WorkbookError when a string runs past them.
    void read(std::vector<QByteArray> segments);

    // The index of `text` as a string without formatting, added when the table
    // holds none.
    std::uint32_t index(const QString &text);
    // Cells that refer to the table, added (or taken away, when negative).
    void addReferences(std::int64_t count);
    bool changed() const { return m_changed; }

    // The SST, its CONTINUE records and the EXTSST record, for the SST to lie at
    // stream position `at`.
    QByteArray records(qsizetype at) const;

private:
    struct Start
    {
        int segment;
        qsizetype offset;
    };
    void append(const QString &text);

    std::vector<QByteArray> m_segments;
    std::vector<Start> m_starts;
    QHash<QString, std::uint32_t> m_plain;
    std::uint32_t m_total = 0;
    bool m_changed = false;
};

} // namespace workbook::biff
