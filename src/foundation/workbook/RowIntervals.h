#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace workbook {

// Spans of rows, each with a number of its caller's, found by the rows they
// share with a span asked about without walking them all: sorted by their
// first row, with the last row each part of the list reaches kept in a tree,
// so that a question costs the log of their number and the spans it finds.
// A sheet may hold tens of thousands of small ranges over one column (arrays
// of two rows, formulas reading one cell each), and a merge asks about every
// cell it writes.  Rows count from 0.
class RowIntervals
{
public:
    void add(int firstRow, int lastRow, std::uint32_t id);
    bool empty() const { return m_spans.empty(); }

    // Each span sharing a row with firstRow..lastRow, its id handed to f.
    template <typename F>
    void forEachOverlapping(int firstRow, int lastRow, F &&f)
    {
        visit(firstRow, lastRow, false, f);
    }
    // The same, each span found taken out, so that no later question finds it.
    template <typename F>
    void takeOverlapping(int firstRow, int lastRow, F &&f)
    {
        visit(firstRow, lastRow, true, f);
    }

private:
    struct Span
    {
        int firstRow, lastRow;
        std::uint32_t id;
    };
    static constexpr int Gone = -1;

    void build();
    // The spans among the first `count` whose last row reaches `row`, below node.
    template <typename F>
    void visit(int firstRow, int lastRow, bool take, F &f)
    {
        if (m_spans.empty())
            return;
        if (!m_built)
            build();
        const std::size_t count = firstAfter(lastRow);
        if (count > 0)
            descend(1, 0, m_leaves, count, firstRow, take, f);
    }
    std::size_t firstAfter(int row) const;
    template <typename F>
    void descend(std::size_t node, std::size_t from, std::size_t to, std::size_t count, int row, bool take, F &f)
    {
        if (from >= count || m_reach[node] < row)
            return;
        if (to - from == 1) {
            f(m_spans[from].id);
            if (take)
                remove(from);
            return;
        }
        const std::size_t middle = from + (to - from) / 2;
        descend(2 * node, from, middle, count, row, take, f);
        descend(2 * node + 1, middle, to, count, row, take, f);
    }
    void remove(std::size_t at);

    std::vector<Span> m_spans;
    std::vector<int> m_reach; // the last row each node's spans reach, Gone for none
    std::size_t m_leaves = 0;
    bool m_built = false;
};

} // namespace workbook
