#include "foundation/workbook/FormulaReach.h"

#include "foundation/workbook/FormulaReads.h"
#include "foundation/workbook/RowIntervals.h"
#include "foundation/workbook/Workbook.h"

#include <algorithm>
#include <deque>

namespace workbook {

using formula::UpperName;

namespace {

constexpr int OwnSheet = -1;
// A name kept this deep in other names is taken as reading what cannot be told.
constexpr int MaxNameDepth = 16;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b)
{
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

} // namespace

// What a formula reads, as its text has it: a range (moving with the cell
// unless fixed), a name, a table, or the table holding the cell.
struct FormulaReach::Ref
{
    enum Kind : std::uint8_t { Range, Name, Table, OwnTable };
    enum Fixed : std::uint8_t { FirstRow = 1, LastRow = 2, FirstColumn = 4, LastColumn = 8 };
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0; // a name's or table's id in firstRow
    int sheet = OwnSheet;
    Kind kind = Range;
    std::uint8_t fixed = 0;
};

struct FormulaReach::Formula
{
    enum Kind : std::uint8_t { Own, Shared, Unknown };
    int row = 0, column = 0;
    std::uint32_t first = 0; // its first Ref; for Shared, the formula it moves
    std::uint16_t sheet = 0;
    std::uint16_t count = 0; // of its Refs
    Kind kind = Own;
};

struct FormulaReach::Resolved
{
    std::vector<Box> boxes;
    bool unknown = false;
};

// The ranges read on one sheet, by column: each range kept in the nodes of a
// tree over the columns that together cover its columns, and in each node by
// its rows, so that a changed cell finds the ranges holding it by walking the
// few nodes over its column.
class FormulaReach::ColumnTree
{
public:
    ColumnTree() : m_nodes(2 * Leaves), m_below(2 * Leaves, false) {}

    void add(const Box &b, Id id)
    {
        for (int l = b.firstColumn + Leaves, r = b.lastColumn + Leaves + 1; l < r; l /= 2, r /= 2) {
            if (l & 1)
                put(l++, b, id);
            if (r & 1)
                put(--r, b, id);
        }
    }

    // Each range sharing a cell with the box, handed to f and taken out.
    template <typename F>
    void take(const Box &b, F &&f)
    {
        visit(1, 0, Leaves, b, f);
    }

private:
    static constexpr int Leaves = XlsxMaxColumns;

    void put(int node, const Box &b, Id id)
    {
        auto &rows = m_nodes[static_cast<size_t>(node)];
        if (!rows)
            rows = std::make_unique<RowIntervals>();
        rows->add(b.firstRow, b.lastRow, id);
        for (int n = node; n >= 1 && !m_below[static_cast<size_t>(n)]; n /= 2)
            m_below[static_cast<size_t>(n)] = true;
    }

    template <typename F>
    void visit(int node, int from, int to, const Box &b, F &f)
    {
        if (!m_below[static_cast<size_t>(node)] || to <= b.firstColumn || from > b.lastColumn)
            return;
        if (const auto &rows = m_nodes[static_cast<size_t>(node)])
            rows->takeOverlapping(b.firstRow, b.lastRow, f);
        if (to - from == 1)
            return;
        const int middle = from + (to - from) / 2;
        visit(2 * node, from, middle, b, f);
        visit(2 * node + 1, middle, to, b, f);
    }

    std::vector<std::unique_ptr<RowIntervals>> m_nodes;
    std::vector<bool> m_below; // a node or one below it holds ranges
};

FormulaReach::FormulaReach(const std::vector<std::string> &sheetNames)
    : m_sheetCount(static_cast<int>(sheetNames.size()))
    , m_sheetReads(sheetNames.size() * sheetNames.size(), false)
    , m_sheetUnknown(sheetNames.size(), false)
{
    for (size_t i = 0; i < sheetNames.size(); ++i)
        m_sheets.emplace(UpperName(sheetNames[i]), static_cast<int>(i));
}

FormulaReach::~FormulaReach() = default;

std::uint32_t FormulaReach::nameId(const std::string &upper)
{
    const auto [it, made] = m_nameIds.try_emplace(upper, static_cast<std::uint32_t>(m_nameTexts.size()));
    if (made)
        m_nameTexts.push_back(upper);
    return it->second;
}

int FormulaReach::sheetIndex(const std::string &name) const
{
    const auto found = m_sheets.find(UpperName(name));
    return found == m_sheets.end() ? -2 : found->second;
}

void FormulaReach::noteReads(int sheet, std::string_view text)
{
    const formula::FormulaReads reads = formula::ReadFormula(text);
    const auto sheets = static_cast<size_t>(m_sheetCount);
    const auto read = [&](int other) { m_sheetReads[static_cast<size_t>(sheet) * sheets + static_cast<size_t>(other)] = true; };
    if (reads.unknown) {
        noteUnknown(sheet);
        return;
    }
    for (const formula::ReadRange &r : reads.ranges) {
        const int other = r.sheet.empty() ? sheet : sheetIndex(r.sheet);
        if (other < 0) {
            noteUnknown(sheet);
            return;
        }
        read(other);
    }
    for (const formula::ReadName &n : reads.names) {
        const int qualifier = n.sheet.empty() ? OwnSheet : sheetIndex(n.sheet);
        if (qualifier == -2) {
            noteUnknown(sheet);
            return;
        }
        const std::uint32_t id = nameId(UpperName(n.name));
        Box b{};
        if (n.table) {
            if (tableBox(id, b))
                read(b.sheet);
            continue;
        }
        const Resolved &r = name(id, qualifier, sheet, 0);
        if (r.unknown) {
            noteUnknown(sheet);
            return;
        }
        for (const Box &box : r.boxes)
            read(box.sheet);
    }
    // A table's columns with no table's name are those of the table holding the cell.
    if (reads.ownTable)
        read(sheet);
}

void FormulaReach::noteUnknown(int sheet)
{
    m_sheetUnknown[static_cast<size_t>(sheet)] = true;
}

std::vector<bool> FormulaReach::spread(std::vector<bool> holds, const std::vector<bool> &reads) const
{
    const auto sheets = static_cast<size_t>(m_sheetCount);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t reader = 0; reader < sheets; ++reader)
            for (size_t read = 0; read < sheets && !holds[reader]; ++read)
                if (holds[read] && reads[reader * sheets + read])
                    holds[reader] = grew = true;
    }
    return holds;
}

std::vector<bool> FormulaReach::sheetsThatCanChange()
{
    std::vector<bool> holds = m_sheetUnknown;
    for (const Box &b : m_changedCells)
        holds[static_cast<size_t>(b.sheet)] = true;
    return spread(std::move(holds), m_sheetReads);
}

void FormulaReach::addName(std::string_view name, int sheet, std::string_view formula)
{
    m_defined[pairKey(static_cast<std::uint32_t>(sheet + 1), nameId(UpperName(name)))] = std::string(formula);
}

void FormulaReach::addTable(std::string_view name, int sheet, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    m_tables[nameId(UpperName(name))] = Box{sheet, firstRow, lastRow, firstColumn, lastColumn};
}

void FormulaReach::addRefs(const std::string &text, Formula &f)
{
    const formula::FormulaReads reads = formula::ReadFormula(text);
    const size_t count = reads.ranges.size() + reads.names.size() + (reads.ownTable ? 1 : 0);
    if (reads.unknown || count > 0xFFFF) {
        f.kind = Formula::Unknown;
        return;
    }
    f.first = static_cast<std::uint32_t>(m_refs.size());
    f.count = static_cast<std::uint16_t>(count);
    for (const formula::ReadRange &r : reads.ranges) {
        Ref ref;
        ref.firstRow = r.rows.first;
        ref.lastRow = r.rows.last;
        ref.firstColumn = r.columns.first;
        ref.lastColumn = r.columns.last;
        ref.sheet = r.sheet.empty() ? OwnSheet : sheetIndex(r.sheet);
        ref.fixed = static_cast<std::uint8_t>((r.rows.firstFixed ? Ref::FirstRow : 0) | (r.rows.lastFixed ? Ref::LastRow : 0)
                                              | (r.columns.firstFixed ? Ref::FirstColumn : 0)
                                              | (r.columns.lastFixed ? Ref::LastColumn : 0));
        if (ref.sheet == -2) {
            f.kind = Formula::Unknown; // a sheet the book does not hold
            return;
        }
        m_refs.push_back(ref);
    }
    for (const formula::ReadName &n : reads.names) {
        Ref ref;
        ref.kind = n.table ? Ref::Table : Ref::Name;
        ref.firstRow = static_cast<int>(nameId(UpperName(n.name)));
        ref.sheet = n.sheet.empty() ? OwnSheet : sheetIndex(n.sheet);
        if (ref.sheet == -2) {
            f.kind = Formula::Unknown;
            return;
        }
        m_refs.push_back(ref);
    }
    if (reads.ownTable) {
        Ref ref;
        ref.kind = Ref::OwnTable;
        m_refs.push_back(ref);
    }
}

FormulaReach::Id FormulaReach::push(Formula f, int sheet, int row, int column, int lastRow, int lastColumn)
{
    const Id id = static_cast<Id>(m_formulas.size());
    f.sheet = static_cast<std::uint16_t>(sheet);
    f.row = row;
    f.column = column;
    m_formulas.push_back(f);
    if (lastRow != row || lastColumn != column)
        m_arrayEnds[id] = {lastRow, lastColumn};
    return id;
}

FormulaReach::Id FormulaReach::addFormula(int sheet, int row, int column, int lastRow, int lastColumn, std::string_view text)
{
    Formula f;
    addRefs(std::string(text), f);
    return push(f, sheet, row, column, lastRow, lastColumn);
}

FormulaReach::Id FormulaReach::addShared(int sheet, int row, int column, Id first)
{
    Formula f;
    f.kind = Formula::Shared;
    f.first = first;
    return push(f, sheet, row, column, row, column);
}

FormulaReach::Id FormulaReach::addDataTable(int sheet, int row, int column, int lastRow, int lastColumn,
                                            const std::vector<std::pair<int, int>> &inputs)
{
    if (row < 1 || column < 1 || 2 + inputs.size() > 0xFFFF)
        return addUnknown(sheet, row, column, lastRow, lastColumn);
    const auto fixedRange = [](int top, int bottom, int left, int right) {
        Ref ref;
        ref.firstRow = top;
        ref.lastRow = bottom;
        ref.firstColumn = left;
        ref.lastColumn = right;
        ref.fixed = Ref::FirstRow | Ref::LastRow | Ref::FirstColumn | Ref::LastColumn;
        return ref;
    };
    Formula f;
    f.first = static_cast<std::uint32_t>(m_refs.size());
    f.count = static_cast<std::uint16_t>(2 + inputs.size());
    m_refs.push_back(fixedRange(row - 1, row - 1, column - 1, lastColumn));
    m_refs.push_back(fixedRange(row, lastRow, column - 1, column - 1));
    for (const auto &[r, c] : inputs)
        m_refs.push_back(fixedRange(r, r, c, c));
    return push(f, sheet, row, column, lastRow, lastColumn);
}

FormulaReach::Id FormulaReach::addUnknown(int sheet, int row, int column, int lastRow, int lastColumn)
{
    Formula f;
    f.kind = Formula::Unknown;
    return push(f, sheet, row, column, lastRow, lastColumn);
}

void FormulaReach::written(int sheet, int row, int column)
{
    const std::uint64_t key = pairKey(static_cast<std::uint32_t>(sheet), static_cast<std::uint32_t>(column));
    if (const auto last = m_lastRun.find(key); last != m_lastRun.end()) {
        Box &run = m_changedCells[last->second];
        if (run.firstRow <= row && row <= run.lastRow)
            return;
        if (row == run.lastRow + 1) {
            run.lastRow = row;
            return;
        }
    }
    m_lastRun[key] = m_changedCells.size();
    m_changedCells.push_back({sheet, row, row, column, column});
}

void FormulaReach::everyCellChanged(int sheet)
{
    m_changedCells.push_back({sheet, 0, XlsxMaxRows - 1, 0, XlsxMaxColumns - 1});
}

FormulaReach::Box FormulaReach::regionOf(const Formula &f) const
{
    Box b{f.sheet, f.row, f.row, f.column, f.column};
    if (const auto end = m_arrayEnds.find(static_cast<Id>(&f - m_formulas.data())); end != m_arrayEnds.end()) {
        b.lastRow = end->second.first;
        b.lastColumn = end->second.second;
    }
    return b;
}

bool FormulaReach::tableBox(std::uint32_t id, Box &box) const
{
    const auto found = m_tables.find(id);
    if (found == m_tables.end())
        return false;
    box = found->second;
    return true;
}

bool FormulaReach::tableHolding(int sheet, int row, int column, Box &box) const
{
    for (const auto &[id, b] : m_tables)
        if (b.sheet == sheet && b.firstRow <= row && row <= b.lastRow && b.firstColumn <= column && column <= b.lastColumn) {
            box = b;
            return true;
        }
    return false;
}

// A defined name's formula read for a formula of usingSheet: a reference with
// no sheet is on that sheet, and a side that moves (which moves with the cell
// using the name) is taken as the whole of its rows or columns.
FormulaReach::Resolved FormulaReach::readName(const std::string &text, int usingSheet, int depth)
{
    Resolved out;
    const formula::FormulaReads reads = formula::ReadFormula(text);
    if (reads.unknown || reads.ownTable || depth > MaxNameDepth) {
        out.unknown = true;
        return out;
    }
    for (const formula::ReadRange &r : reads.ranges) {
        const int sheet = r.sheet.empty() ? usingSheet : sheetIndex(r.sheet);
        if (sheet < 0) {
            out.unknown = true;
            return out;
        }
        Box b{sheet, r.rows.first, r.rows.last, r.columns.first, r.columns.last};
        if (!r.rows.firstFixed || !r.rows.lastFixed) {
            b.firstRow = 0;
            b.lastRow = XlsxMaxRows - 1;
        }
        if (!r.columns.firstFixed || !r.columns.lastFixed) {
            b.firstColumn = 0;
            b.lastColumn = XlsxMaxColumns - 1;
        }
        out.boxes.push_back(b);
    }
    for (const formula::ReadName &n : reads.names) {
        const int qualifier = n.sheet.empty() ? OwnSheet : sheetIndex(n.sheet);
        if (qualifier == -2) {
            out.unknown = true;
            return out;
        }
        const std::uint32_t id = nameId(UpperName(n.name));
        Box b{};
        if (n.table) {
            if (tableBox(id, b))
                out.boxes.push_back(b);
            continue;
        }
        const Resolved &inner = name(id, qualifier, usingSheet, depth + 1);
        if (inner.unknown) {
            out.unknown = true;
            return out;
        }
        out.boxes.insert(out.boxes.end(), inner.boxes.begin(), inner.boxes.end());
    }
    return out;
}

// What a name reads from a formula of usingSheet: the one kept for its sheet
// (the sheet written before it, or usingSheet), else the book's, else a table
// of that name; a word that names nothing (TRUE, a LET's own name) reads nothing.
const FormulaReach::Resolved &FormulaReach::name(std::uint32_t id, int qualifier, int usingSheet, int depth)
{
    const std::uint64_t key = pairKey(id, static_cast<std::uint32_t>((qualifier + 1) * (m_sheetCount + 1) + usingSheet));
    if (const auto known = m_resolvedNames.find(key); known != m_resolvedNames.end())
        return *known->second;
    auto resolved = std::make_unique<Resolved>();
    if (depth > MaxNameDepth) {
        resolved->unknown = true;
    } else {
        const int scope = qualifier >= 0 ? qualifier : usingSheet;
        auto found = m_defined.find(pairKey(static_cast<std::uint32_t>(scope + 1), id));
        if (found == m_defined.end())
            found = m_defined.find(pairKey(0, id));
        Box b{};
        if (found != m_defined.end())
            *resolved = readName(std::string(found->second), scope, depth);
        else if (tableBox(id, b))
            resolved->boxes.push_back(b);
    }
    return *m_resolvedNames.emplace(key, std::move(resolved)).first->second;
}

template <typename F>
bool FormulaReach::resolveRef(const Ref &ref, int sheet, int row, int column, int rows, int columns, F &&each)
{
    Box b{};
    switch (ref.kind) {
    case Ref::Range: {
        b.sheet = ref.sheet == OwnSheet ? sheet : ref.sheet;
        b.firstRow = ref.firstRow + (ref.fixed & Ref::FirstRow ? 0 : rows);
        b.lastRow = ref.lastRow + (ref.fixed & Ref::LastRow ? 0 : rows);
        b.firstColumn = ref.firstColumn + (ref.fixed & Ref::FirstColumn ? 0 : columns);
        b.lastColumn = ref.lastColumn + (ref.fixed & Ref::LastColumn ? 0 : columns);
        if (b.firstRow > b.lastRow)
            std::swap(b.firstRow, b.lastRow);
        if (b.firstColumn > b.lastColumn)
            std::swap(b.firstColumn, b.lastColumn);
        // Moved off the sheet it is an error, which reads nothing.
        if (b.firstRow >= 0 && b.lastRow < XlsxMaxRows && b.firstColumn >= 0 && b.lastColumn < XlsxMaxColumns)
            each(b);
        return true;
    }
    case Ref::Table:
        if (tableBox(static_cast<std::uint32_t>(ref.firstRow), b))
            each(b);
        return true;
    case Ref::OwnTable:
        // Outside every table such a reference is an error, which reads nothing.
        if (tableHolding(sheet, row, column, b))
            each(b);
        return true;
    case Ref::Name: {
        const Resolved &r = name(static_cast<std::uint32_t>(ref.firstRow), ref.sheet, sheet, 0);
        for (const Box &box : r.boxes)
            each(box);
        return !r.unknown;
    }
    }
    return false;
}

// Each box the formula reads; false when what it reads cannot be told.
template <typename F>
bool FormulaReach::resolve(const Formula &f, F &&each)
{
    const Formula *own = &f;
    int rows = 0, columns = 0;
    if (f.kind == Formula::Shared) {
        own = f.first < m_formulas.size() ? &m_formulas[f.first] : nullptr;
        if (!own || own->kind != Formula::Own)
            return false;
        rows = f.row - own->row;
        columns = f.column - own->column;
    } else if (f.kind == Formula::Unknown) {
        return false;
    }
    for (std::uint32_t i = own->first; i < own->first + own->count; ++i)
        if (!resolveRef(m_refs[i], f.sheet, f.row, f.column, rows, columns, each))
            return false;
    return true;
}

std::vector<bool> FormulaReach::changed()
{
    const size_t count = m_formulas.size();
    std::vector<bool> changed(count, false);
    std::deque<Box> queue(m_changedCells.begin(), m_changedCells.end());

    // The ranges read, by sheet, column and row, each formula resolved once.
    // The walk below looks only in the sheets a changed cell reaches, so the
    // ranges on other sheets cost their room and nothing else.  A formula whose
    // reach cannot be told has changed; what it was found to read before that
    // is met again only as changed already.
    std::vector<std::unique_ptr<ColumnTree>> trees(static_cast<size_t>(m_sheetCount));
    for (size_t i = 0; i < count; ++i) {
        const Formula &f = m_formulas[i];
        const bool known = resolve(f, [&](const Box &b) {
            auto &tree = trees[static_cast<size_t>(b.sheet)];
            if (!tree)
                tree = std::make_unique<ColumnTree>();
            tree->add(b, static_cast<Id>(i));
        });
        if (!known) {
            changed[i] = true;
            queue.push_back(regionOf(f));
        }
    }

    // From each changed cell to the formulas reading it, and on from theirs.
    while (!queue.empty()) {
        const Box b = queue.front();
        queue.pop_front();
        if (const auto &tree = trees[static_cast<size_t>(b.sheet)])
            tree->take(b, [&](Id id) {
                if (changed[id])
                    return;
                changed[id] = true;
                queue.push_back(regionOf(m_formulas[id]));
            });
    }
    return changed;
}

} // namespace workbook
