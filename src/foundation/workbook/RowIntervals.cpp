/*
 * Turns spans appended in arbitrary order into a searchable tree. Adding marks the tree stale, the
 * next query rebuilds it, and firstAfter() then bounds the candidates while the tree of largest
 * last rows prunes the descent. Taking a span out only repairs the path to the root.
 */
#include "foundation/workbook/RowIntervals.h"

#include <algorithm>

namespace workbook {

void RowIntervals::add(int firstRow, int lastRow, std::uint32_t id)
{
    m_spans.push_back({firstRow, lastRow, id});
    m_built = false;
}

void RowIntervals::build()
{
    std::sort(m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) { return a.firstRow < b.firstRow; });
    m_leaves = 1;
    while (m_leaves < m_spans.size())
        m_leaves *= 2;
    // Three spans give four leaves: slots 4 to 6 hold last rows, and slot 7 stays Gone, below
    // every real row.
    m_reach.assign(2 * m_leaves, Gone);
    for (std::size_t i = 0; i < m_spans.size(); ++i)
        m_reach[m_leaves + i] = m_spans[i].lastRow;
    for (std::size_t node = m_leaves - 1; node >= 1; --node)
        m_reach[node] = std::max(m_reach[2 * node], m_reach[2 * node + 1]);
    m_built = true;
}

std::size_t RowIntervals::firstAfter(int row) const
{
    return static_cast<std::size_t>(std::upper_bound(m_spans.begin(), m_spans.end(), row,
                                                [](int r, const Span &s) { return r < s.firstRow; })
                               - m_spans.begin());
}

void RowIntervals::remove(std::size_t at)
{
    std::size_t node = m_leaves + at;
    m_reach[node] = Gone;
    for (node /= 2; node >= 1; node /= 2)
        m_reach[node] = std::max(m_reach[2 * node], m_reach[2 * node + 1]);
}

} // namespace workbook
