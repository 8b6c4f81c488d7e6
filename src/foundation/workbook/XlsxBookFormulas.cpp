#include "foundation/workbook/XlsxBookFormulas.h"

#include "foundation/workbook/XlsxPackage.h"
#include "foundation/workbook/XlsxSheetScan.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace workbook::xlsx {

namespace {

// The formulas of one sheet as they come, each given its id in that order: a
// shared formula's cells find the cell holding its text by their group, even
// one that comes before it.
class SheetFormulas
{
public:
    SheetFormulas(FormulaReach &reach, int sheet) : m_reach(reach), m_sheet(sheet) {}

    // inputs: a data table's input cells, as its r1 and r2 name them.
    void add(int row, int column, std::string_view type, std::string_view text, std::string_view si, std::string_view ref,
             std::initializer_list<std::string_view> inputs = {})
    {
        const size_t order = m_ids.size();
        m_ids.push_back(0);
        if (row < 0) {
            // Where it stands is not known, nor what reads it: the whole sheet may change.
            if (!m_unplaced)
                m_reach.everyCellChanged(m_sheet);
            m_unplaced = true;
            m_ids[order] = m_reach.addUnknown(m_sheet, 0, 0, 0, 0);
            return;
        }
        int firstRow = row, lastRow = row, firstColumn = column, lastColumn = column;
        const bool ranged = (type == "array" || type == "dataTable") && parseRange(ref, firstRow, lastRow, firstColumn, lastColumn)
            && firstRow <= lastRow && firstColumn <= lastColumn && firstRow == row && firstColumn == column;
        if (!ranged)
            lastRow = row, lastColumn = column;
        if (type == "dataTable") {
            std::vector<std::pair<int, int>> cells;
            bool read = ranged;
            for (const std::string_view input : inputs) {
                int inputRow = 0, inputColumn = 0;
                if (input.empty())
                    continue;
                read = read && parseReference(std::string(input).c_str(), inputRow, inputColumn);
                cells.emplace_back(inputRow, inputColumn);
            }
            m_ids[order] = read ? m_reach.addDataTable(m_sheet, row, column, lastRow, lastColumn, cells)
                                : m_reach.addUnknown(m_sheet, row, column, lastRow, lastColumn);
        } else if (type == "shared" && text.empty()) {
            const auto first = m_firstOfGroup.find(std::string(si));
            if (first != m_firstOfGroup.end())
                m_ids[order] = m_reach.addShared(m_sheet, row, column, first->second);
            else
                m_waiting.push_back({row, column, std::string(si), order});
        } else {
            m_ids[order] = m_reach.addFormula(m_sheet, row, column, lastRow, lastColumn, text);
            if (type == "shared")
                m_firstOfGroup.try_emplace(std::string(si), m_ids[order]);
        }
    }

    // The ids in the order the cells came; a cell of a group no cell gives the
    // text of reads what cannot be told.
    std::vector<FormulaReach::Id> ids()
    {
        for (const Waiting &w : m_waiting) {
            const auto first = m_firstOfGroup.find(w.si);
            m_ids[w.order] = first != m_firstOfGroup.end() ? m_reach.addShared(m_sheet, w.row, w.column, first->second)
                                                           : m_reach.addUnknown(m_sheet, w.row, w.column, w.row, w.column);
        }
        m_waiting.clear();
        return std::move(m_ids);
    }

private:
    struct Waiting
    {
        int row, column;
        std::string si;
        size_t order;
    };
    FormulaReach &m_reach;
    int m_sheet;
    std::vector<FormulaReach::Id> m_ids;
    std::unordered_map<std::string, FormulaReach::Id> m_firstOfGroup;
    std::vector<Waiting> m_waiting;
    bool m_unplaced = false; // a formula's cell could not be placed
};

// The ranges of the array formulas and data tables whose results are dropped:
// each cell of such a range shows one of them, so every one goes (the first
// cell's with its formula).  A sheet's ranges do not overlap; each is kept by
// its column and first row.
class DroppedRanges
{
public:
    // The range of a formula at (row, column) of that type and ref, if it is
    // one whose first cell that is.
    void add(int row, int column, std::string_view type, std::string_view ref)
    {
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        if ((type != "array" && type != "dataTable") || !parseRange(ref, firstRow, lastRow, firstColumn, lastColumn)
            || firstRow != row || firstColumn != column || firstRow > lastRow || firstColumn > lastColumn)
            return;
        for (int c = firstColumn; c <= lastColumn; ++c)
            m_ranges[{c, firstRow}] = lastRow;
    }
    bool empty() const { return m_ranges.empty(); }
    bool holds(int row, int column) const
    {
        auto at = m_ranges.upper_bound({column, row});
        if (at == m_ranges.begin())
            return false;
        --at;
        return at->first.first == column && at->second >= row;
    }

private:
    std::map<std::pair<int, int>, int> m_ranges; // (column, first row) → last row
};

// A cell's value and its kind dropped, but an inline text, which is the cell's own.
bool DropValue(pugi::xml_node c)
{
    bool dropped = false;
    for (pugi::xml_node v = child(c, "v"); v; v = child(c, "v")) {
        c.remove_child(v);
        dropped = true;
    }
    if (const pugi::xml_attribute t = c.attribute("t"); t && std::strcmp(t.value(), "inlineStr") != 0) {
        c.remove_attribute(t);
        dropped = true;
    }
    return dropped;
}

} // namespace

bool DropCachedResult(pugi::xml_node c)
{
    return child(c, "f") && DropValue(c);
}

BookFormulas::BookFormulas(Package &pkg, const pugi::xml_document &book, const QString &bookName, const QString &editedSheet)
    : m_pkg(pkg)
{
    const auto rels = relationships(pkg, bookName);
    const pugi::xml_node root = child(book, "workbook");
    std::vector<std::string> names;
    forChildren(child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
        const int index = static_cast<int>(names.size());
        names.emplace_back(s.attribute("name").value());
        const auto rel = rels.constFind(text(attribute(s, "id").value()));
        if (rel == rels.constEnd() || !rel->type.endsWith(QStringLiteral("/worksheet")))
            return;
        Worksheet sheet{rel->target, text(s.attribute("name").value()), index};
        if (m_editedPart.isEmpty() && sheet.name == editedSheet) {
            m_editedPart = sheet.part;
            m_edited = index;
        } else {
            m_worksheets.push_back(std::move(sheet));
        }
    });
    // A part given to two sheets is the edited one's.
    std::erase_if(m_worksheets, [this](const Worksheet &w) { return w.part.compare(m_editedPart, Qt::CaseInsensitive) == 0; });
    m_reach = std::make_unique<FormulaReach>(names);
    forChildren(child(root, "definedNames"), "definedName", [&](pugi::xml_node n) {
        long long sheet = -1;
        if (!parseIndex(n.attribute("localSheetId").value(), sheet) || sheet < 0 || sheet >= static_cast<long long>(names.size()))
            sheet = -1;
        m_reach->addName(n.attribute("name").value(), static_cast<int>(sheet), n.child_value());
    });
    if (m_edited >= 0)
        readTables(pkg, Worksheet{m_editedPart, editedSheet, m_edited});
    for (const Worksheet &sheet : m_worksheets)
        readTables(pkg, sheet);
}

BookFormulas::~BookFormulas() = default;

void BookFormulas::readTables(Package &pkg, const Worksheet &sheet)
{
    for (const Relationship &rel : relationships(pkg, sheet.part)) {
        if (!rel.type.endsWith(QStringLiteral("/table")))
            continue;
        const auto doc = parse(pkg.part(rel.target));
        const pugi::xml_node table = doc ? child(doc->doc, "table") : pugi::xml_node();
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        if (!table || !parseRange(table.attribute("ref").value(), firstRow, lastRow, firstColumn, lastColumn))
            continue;
        const char *displayName = table.attribute("displayName").value();
        const char *name = table.attribute("name").value();
        for (const char *n : {displayName, name})
            if (*n)
                m_reach->addTable(n, sheet.index, firstRow, lastRow, firstColumn, lastColumn);
        long long headerRows = 1;
        if (const pugi::xml_attribute a = table.attribute("headerRowCount"))
            parseIndex(a.value(), headerRows);
        if (sheet.index != m_edited || headerRows == 0)
            continue;
        TableHeader header{firstRow, firstColumn, text(*displayName ? displayName : name), {}};
        forChildren(child(table, "tableColumns"), "tableColumn",
                    [&header](pugi::xml_node c) { header.columns.push_back(text(c.attribute("name").value())); });
        header.columns.resize(static_cast<size_t>(lastColumn - firstColumn + 1));
        m_headers.push_back(std::move(header));
    }
}

std::optional<BookFormulas::Header> BookFormulas::headerAt(int row, int column) const
{
    for (const TableHeader &h : m_headers)
        if (h.row == row && column >= h.firstColumn && column < h.firstColumn + static_cast<int>(h.columns.size()))
            return Header{h.table, h.columns[static_cast<size_t>(column - h.firstColumn)]};
    return std::nullopt;
}

// Each cell of another worksheet, read from its part as it is inflated, with
// its place (row -1 where it cannot be placed for sure).  A part that is not
// XML refuses the save, naming the sheet.
template <typename F>
void BookFormulas::scan(const Worksheet &sheet, F &&onCell, const std::function<void(SheetScanner &, const char *, size_t)> &fed)
{
    CellPlaces places(false);
    bool placed = true; // false from a row that cannot be placed on
    long long lastRow = 0;
    SheetScanner scanner;
    scanner.onRow = [&](const ScannedRow &r) {
        placed = placed && places.row(r.number).isEmpty();
        lastRow = places.currentRow() + 1;
    };
    scanner.onCell = [&](const ScannedCell &c) {
        int column = 0;
        const bool here = placed && places.cell(c.ref, column).isEmpty();
        onCell(c, here ? places.currentRow() : -1, here ? column : -1);
    };
    const auto refuse = [&] { throw WorkbookError(reason::damagedSheet(sheet.name, damage::unreadableFrom(lastRow))); };
    const bool found = m_pkg.stream(sheet.part, [&](const char *data, qsizetype size) {
        if (!scanner.feed(data, static_cast<size_t>(size)))
            refuse();
        if (fed)
            fed(scanner, data, static_cast<size_t>(size));
    });
    if (found && !scanner.finish())
        refuse();
    if (fed)
        fed(scanner, nullptr, 0);
}

// What each formula of a sheet reads, by sheet only: a cell of a shared
// formula reads the sheets of the cell holding its text.
void BookFormulas::noteSheetReads(const Worksheet &sheet)
{
    std::unordered_set<std::string> groups, groupsRead;
    scan(sheet, [&](const ScannedCell &c, int row, int) {
        if (!c.hasFormula || (row >= 0 && c.formulaType == "dataTable"))
            return; // a data table reads its own sheet only
        if (row < 0) {
            m_reach->noteUnknown(sheet.index);
        } else if (c.formulaType == "shared" && c.formula.empty()) {
            groups.insert(c.si);
        } else {
            m_reach->noteReads(sheet.index, c.formula);
            if (c.formulaType == "shared")
                groupsRead.insert(c.si);
        }
    });
    for (const std::string &si : groups)
        if (!groupsRead.count(si))
            m_reach->noteUnknown(sheet.index);
}

std::vector<FormulaReach::Id> BookFormulas::addFormulas(const Worksheet &sheet)
{
    SheetFormulas formulas(*m_reach, sheet.index);
    scan(sheet, [&](const ScannedCell &c, int row, int column) {
        if (c.hasFormula)
            formulas.add(row, column, c.formulaType, c.formula, c.si, c.formulaRef, {c.input1, c.input2});
    });
    return formulas.ids();
}

// The sheet's part without the last results of the formulas that can change:
// the bytes before a cell are written out once the cell has been read.
QByteArray BookFormulas::withoutResults(const Worksheet &sheet, const std::vector<FormulaReach::Id> &ids,
                                        const std::vector<bool> &changed)
{
    QByteArray out;
    std::vector<std::pair<qint64, qint64>> dropped;
    RangesLeftOut kept(dropped);
    std::string waiting; // the bytes fed and not yet written out, from `waitingAt`
    qint64 waitingAt = 0;
    size_t order = 0;
    DroppedRanges ranges; // a range's first cell comes before its others
    const auto write = [&out](const char *data, size_t size) { out.append(data, static_cast<qsizetype>(size)); };
    scan(
        sheet,
        [&](const ScannedCell &c, int row, int column) {
            const bool formulaChanged = c.hasFormula && changed[ids[order++]];
            if (formulaChanged && row >= 0)
                ranges.add(row, column, c.formulaType, c.formulaRef);
            if (formulaChanged || (row >= 0 && ranges.holds(row, column)))
                dropped.insert(dropped.end(), c.result.begin(), c.result.end());
        },
        [&](SheetScanner &scanner, const char *data, size_t size) {
            waiting.append(data, size);
            const qint64 upTo = data ? scanner.settled() : waitingAt + static_cast<qint64>(waiting.size());
            kept.feed(waiting.data(), static_cast<size_t>(upTo - waitingAt), write);
            waiting.erase(0, static_cast<size_t>(upTo - waitingAt));
            waitingAt = upTo;
        });
    return out;
}

QHash<QString, QByteArray> BookFormulas::dropChangedResults(pugi::xml_node sheetData)
{
    // The edited sheet's formulas, from its document; every row holds its number
    // by now and every cell's reference was checked against its row on opening,
    // so each is placed.
    struct EditedFormula
    {
        pugi::xml_node cell, f;
        int row, column;
    };
    std::vector<EditedFormula> edited;
    forCells(sheetData, [&](pugi::xml_node c, int row, int column) {
        if (const pugi::xml_node f = child(c, "f"))
            edited.push_back({c, f, row, column});
    });

    // First by sheet: a sheet that reads nothing that can change keeps every
    // result, whatever its size, and is read once.
    // A data table reads its own sheet only, which is written.
    for (const EditedFormula &e : edited)
        if (std::strcmp(e.f.attribute("t").value(), "dataTable") != 0 && *e.f.child_value())
            m_reach->noteReads(m_edited, e.f.child_value());
    for (const Worksheet &sheet : m_worksheets)
        noteSheetReads(sheet);
    const std::vector<bool> canChange = m_reach->sheetsThatCanChange();

    // Then by cell, on the sheets that can change.
    SheetFormulas editedFormulas(*m_reach, m_edited);
    for (const EditedFormula &e : edited)
        editedFormulas.add(e.row, e.column, e.f.attribute("t").value(), e.f.child_value(), e.f.attribute("si").value(),
                           e.f.attribute("ref").value(), {e.f.attribute("r1").value(), e.f.attribute("r2").value()});
    const std::vector<FormulaReach::Id> editedIds = editedFormulas.ids();
    std::vector<std::pair<const Worksheet *, std::vector<FormulaReach::Id>>> others;
    for (const Worksheet &sheet : m_worksheets)
        if (canChange[static_cast<size_t>(sheet.index)])
            others.emplace_back(&sheet, addFormulas(sheet));

    const std::vector<bool> changed = m_reach->changed();
    m_anyChanged = std::find(changed.begin(), changed.end(), true) != changed.end();
    DroppedRanges ranges;
    for (size_t i = 0; i < edited.size(); ++i)
        if (changed[editedIds[i]]) {
            DropCachedResult(edited[i].cell);
            ranges.add(edited[i].row, edited[i].column, edited[i].f.attribute("t").value(),
                       edited[i].f.attribute("ref").value());
        }
    if (!ranges.empty())
        forCells(sheetData, [&ranges](pugi::xml_node c, int row, int column) {
            if (ranges.holds(row, column))
                DropValue(c);
        });
    QHash<QString, QByteArray> out;
    for (const auto &[sheet, ids] : others)
        if (std::any_of(ids.begin(), ids.end(), [&changed](FormulaReach::Id id) { return changed[id]; }))
            out.insert(sheet->part.toLower(), withoutResults(*sheet, ids, changed));
    return out;
}

} // namespace workbook::xlsx
