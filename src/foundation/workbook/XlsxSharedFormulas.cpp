/*
 * Keeps shared formulas alive when the cell that holds their text is overwritten. find records,
 * before any cell is written, the first cell of each group with its formula and place; handOn,
 * called after the writing, sees which of those cells lost their <f> and gives the formula to a
 * cell that is left. Between the two calls the object holds node handles into the sheet's
 * document, so that document must stay loaded. Both answer with an empty string on success and a
 * message otherwise.
 */
#include "foundation/workbook/XlsxSharedFormulas.h"

#include "foundation/workbook/FormulaShift.h"
#include "foundation/workbook/XlsxPackage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace workbook::xlsx {

namespace {

// An empty node when the cell has no formula or one that is not shared; pugixml reads a missing
// attribute as "", so no test for a missing <f> is needed.
pugi::xml_node sharedFormula(pugi::xml_node c)
{
    const pugi::xml_node f = child(c, "f");
    return std::strcmp(f.attribute("t").value(), "shared") == 0 ? f : pugi::xml_node();
}

} // namespace

QString SharedFormulas::find(pugi::xml_node sheetData, bool mayHoldShared)
{
    m_sheetData = sheetData;
    if (!mayHoldShared)
        return {};
    // From a group's si to its position in m_groups; positions stay right when the vector grows,
    // where pointers would not.
    std::map<std::string, size_t> bySi;
    QString why;
    forCells(sheetData, [&](pugi::xml_node c, int row, int column) {
        const pugi::xml_node f = sharedFormula(c);
        // A cell without formula text only names its group and says nothing new. After the first
        // conflict the remaining cells are passed over, so the message names the first one found.
        if (!why.isEmpty() || !f || !*f.child_value())
            return;
        // The size before the push is the position the new group is about to take, so the push
        // must follow at once.
        const auto [known, made] = bySi.try_emplace(f.attribute("si").value(), m_groups.size());
        if (made) {
            m_groups.push_back({c, row, column, f.child_value(), f.attribute("si").value(), f.attribute("ref").value()});
            return;
        }
        // Which of the two the other cells read is not known: writing one could
        // rewrite the other's formula.
        const Group &g = m_groups[known->second];
        // With M2*3 held in G2, a text in G4 must be the formula moved two rows down, M4*3. A
        // formula that cannot be moved gives no value, which never equals the text, and so counts
        // as a conflict too.
        if (ShiftedFormula(g.formula, row - g.row, column - g.column) != std::optional<std::string>(f.child_value()))
            why = QStringLiteral("ช่อง %1 และช่อง %2 ต่างเก็บสูตรของกลุ่มสูตรเดียวกันไว้ไม่ตรงกัน (%3 และ %4)")
                      .arg(QString::fromStdString(cellReference(g.row, g.column)), QString::fromStdString(cellReference(row, column)),
                           QString::fromStdString(g.formula), QString::fromUtf8(f.child_value()));
    });
    // With no groups left, a later handOn has nothing to change.
    if (!why.isEmpty())
        m_groups.clear();
    return why;
}

QString SharedFormulas::handOn(const QString &sheetName)
{
    // A first cell that no longer has an <f> was written over. The pointers go into m_groups,
    // which stays untouched until the changes are done.
    std::map<std::string, const Group *> written;
    for (const Group &g : m_groups)
        if (!child(g.cell, "f"))
            written.emplace(g.si, &g);
    if (written.empty())
        return {};
    struct Member
    {
        int row, column;
        pugi::xml_node f;
    };
    // The cells still reading a written group's formula. A group with none left gets no entry and
    // needs no heir.
    std::map<std::string, std::vector<Member>> left;
    forCells(m_sheetData, [&](pugi::xml_node c, int row, int column) {
        const pugi::xml_node f = sharedFormula(c);
        if (f && written.count(f.attribute("si").value()))
            left[f.attribute("si").value()].push_back({row, column, f});
    });

    // Everything is worked out before anything changes: a refusal leaves the sheet as it was.
    struct Change
    {
        pugi::xml_node f;
        std::string formula;
        std::string ref; // empty: a formula of its own
    };
    std::vector<Change> changes;
    for (auto &[si, members] : left) {
        // Cannot fail, since left was filled only with groups found in written.
        const Group &g = *written.at(si);
        const auto refused = [&](const std::string &at) {
            return QStringLiteral("แผ่นงาน \"%1\" ช่วง %2 ใช้สูตรเดียวกันที่เก็บไว้ในช่อง %3 ซึ่งข้อมูลที่ส่งลงเขียนทับ "
                                  "แต่ย้ายสูตร %4 ไปยังช่อง %5 ให้ถูกต้องไม่ได้ ช่องที่เหลือของช่วงจะเสียสูตร "
                                  "กรุณาเปลี่ยนช่วงนี้ในแฟ้มต้นฉบับเป็นค่าหรือสูตรธรรมดาก่อน")
                .arg(sheetName, QString::fromStdString(g.ref.empty() ? cellReference(g.row, g.column) : g.ref),
                     QString::fromStdString(cellReference(g.row, g.column)), QString::fromStdString(g.formula),
                     QString::fromStdString(at));
        };
        // Without a row for the first cell and for each one left, the distance to move the formula
        // is not known.
        const bool placed = g.row >= 0 && std::all_of(members.begin(), members.end(), [](const Member &m) { return m.row >= 0; });
        if (!placed)
            return refused(g.ref);
        // Sorted by place, so that the heir is the topmost cell left, and the leftmost in its row,
        // whatever the order in the file.
        std::sort(members.begin(), members.end(),
                  [](const Member &a, const Member &b) { return std::tie(a.row, a.column) < std::tie(b.row, b.column); });
        // The first cell left holds the formula; a cell left of it in a later row,
        // outside the range that cell begins, takes a formula of its own.
        const Member &first = members.front();
        // If F2:G3 loses F2, the cells left are G2, F3 and G3. G2 becomes the first with the range
        // G2:G3, and F3, left of column G, does not widen it.
        int lastRow = first.row, lastColumn = first.column;
        for (const Member &m : members)
            if (m.column >= first.column) {
                lastRow = std::max(lastRow, m.row);
                lastColumn = std::max(lastColumn, m.column);
            }
        for (const Member &m : members) {
            // Tried for each cell left, even those whose node stays as it is: they will read the
            // formula moved to their place, so a move that fails must refuse the group.
            const std::optional<std::string> moved = ShiftedFormula(g.formula, m.row - g.row, m.column - g.column);
            if (!moved)
                return refused(cellReference(m.row, m.column));
            if (&m == &first) {
                std::string ref = cellReference(first.row, first.column);
                if (lastRow != first.row || lastColumn != first.column)
                    ref += ':' + cellReference(lastRow, lastColumn);
                // Cells inside the new range get no change; they go on naming the same si, whose
                // text is now in the first cell.
                changes.push_back({m.f, *moved, ref});
            } else if (m.column < first.column) {
                changes.push_back({m.f, *moved, {}});
            }
        }
    }
    for (const Change &c : changes) {
        pugi::xml_node f = c.f;
        // Without these three attributes the formula is an ordinary one and no longer tied to the
        // group.
        if (c.ref.empty()) {
            f.remove_attribute("t");
            f.remove_attribute("si");
            f.remove_attribute("ref");
        } else {
            // A cell that was not the group's first may have no ref yet; t is sure to be there, as
            // sharedFormula tested it.
            if (!f.attribute("ref"))
                f.insert_attribute_after("ref", f.attribute("t"));
            f.attribute("ref") = c.ref.c_str();
        }
        f.text() = c.formula.c_str();
    }
    // The recorded first cells are out of date now that the formulas have moved.
    m_groups.clear();
    return {};
}

} // namespace workbook::xlsx
