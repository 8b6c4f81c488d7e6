#include "foundation/workbook/XlsSheetCheck.h"

#include "foundation/workbook/BiffRecordShape.h"
#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/SheetDamage.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace workbook::biff {

namespace {

using Place = std::pair<int, int>; // row, column

// The record keeping a formula some cells name: a shared formula's or an
// array's (named by tExp), or a data table's (named by tTbl), and its range.
struct Keeper
{
    bool table;
    int firstRow, lastRow, firstColumn, lastColumn;

    bool holds(const Place &p) const
    {
        return firstRow <= p.first && p.first <= lastRow && firstColumn <= p.second && p.second <= lastColumn;
    }
};

// A formula that is only the name of the cell keeping it: tExp or tTbl.
struct Named
{
    Place keeper;
    bool table;
};

class Walk
{
public:
    Walk(const QByteArray &stream, SheetUse use, bool biff8)
        : m_stream(stream), m_edited(use == SheetUse::Edited), m_formulasKept(use != SheetUse::Read), m_biff8(biff8)
    {
    }

    XlsSheetRecords run(qsizetype begin, qsizetype limit)
    {
        XlsSheetRecords out;
        int depth = 0;
        Record rec;
        for (qsizetype pos = begin;; pos = rec.next) {
            if (!readAt(pos, limit, rec)) {
                out.damage = damage::unreadableFrom(m_lastRow);
                return out;
            }
            if (pos == begin && rec.type != RecBof) {
                out.damage = damage::unreadableFrom(0);
                return out;
            }
            out.damage = RecordShapeDamage(m_stream, rec, m_biff8, m_lastRow);
            if (!out.damage.isEmpty())
                return out;
            if (rec.type == RecBof || rec.type == RecEof) {
                depth += rec.type == RecBof ? 1 : -1;
                if (depth == 0) {
                    out.end = rec.next;
                    break;
                }
                continue;
            }
            if (depth != 1)
                continue; // a chart's records
            out.damage = record(rec);
            if (!out.damage.isEmpty())
                return out;
        }
        // An EOF found before the sheet's end among records read out of step
        // (a size damaged) leaves the rest of the sheet behind it.
        if (!SoundBetweenSheets(m_stream, out.end, limit))
            out.damage = damage::unreadableFrom(m_lastRow);
        else if (m_edited && !m_dimensions)
            out.damage = damage::recordMissing(QStringLiteral("DIMENSIONS"));
        else if (m_formulasKept)
            out.damage = namedFormulas();
        return out;
    }

private:
    // A record wholly before the limit; false for one cut short or running past it.
    bool readAt(qsizetype pos, qsizetype limit, Record &rec) const
    {
        try {
            return pos < limit && recordAt(m_stream, pos, rec) && rec.next <= limit;
        } catch (const WorkbookError &) {
            return false;
        }
    }

    QString record(const Record &rec)
    {
        if (isCellRecord(rec.type))
            return cell(rec);
        switch (rec.type) {
        case RecShrFmla:
        case RecArray:
        case RecTable:
            // It belongs to the formula cell just before it; stray, it keeps nothing.
            if (m_afterFormula && rec.data.size() >= 6)
                m_keepers[m_lastFormula].push_back({rec.type == RecTable, get16(rec.data, 0), get16(rec.data, 2),
                                                    static_cast<unsigned char>(rec.data[4]),
                                                    static_cast<unsigned char>(rec.data[5])});
            return {};
        case RecString:
        case RecContinue:
            return {}; // a formula's text result: the formula is still the one before
        default:
            break;
        }
        m_afterFormula = false;
        if (!m_edited)
            return {};
        // What the edited sheet's layout reads of its other records: the
        // columns' whole, one extent.
        if (rec.type == RecColInfo && rec.data.size() != 12)
            return damage::recordNotRead(QStringLiteral("COLINFO"), m_lastRow);
        if (rec.type == RecDimensions) {
            if (m_dimensions)
                return damage::recordNotRead(QStringLiteral("DIMENSIONS"), m_lastRow);
            m_dimensions = true;
        }
        return {};
    }

    // A cell record, its size already found to fit its kind.
    QString cell(const Record &rec)
    {
        m_afterFormula = false;
        const Place at{get16(rec.data, 0), get16(rec.data, 2)};
        m_lastRow = at.first + 1;
        if (rec.type != RecFormula || !m_formulasKept)
            return {};
        m_formulas.insert(at);
        m_lastFormula = at;
        m_afterFormula = true;
        const std::uint8_t token = get16(rec.data, 20) >= 5 ? static_cast<std::uint8_t>(rec.data[22]) : 0;
        if (token == 0x01 || token == 0x02)
            m_named.emplace(at, Named{{get16(rec.data, 23), get16(rec.data, 25)}, token == 0x02});
        return {};
    }

    // Each cell naming the cell that keeps its formula finds it there, with
    // a record of its kind reaching the cell: the first that does not, by row.
    QString namedFormulas() const
    {
        for (const auto &[at, named] : m_named) {
            const QString cell = damage::cellName(at.first, at.second);
            const QString keeper = damage::cellName(named.keeper.first, named.keeper.second);
            if (!m_formulas.count(named.keeper))
                return damage::formulaCellMissing(at.first + 1, cell, keeper);
            const auto kept = m_keepers.find(named.keeper);
            bool reached = false;
            if (kept != m_keepers.end())
                for (const Keeper &k : kept->second)
                    reached = reached || (k.table == named.table && k.holds(at));
            if (!reached)
                return damage::formulaRecordMissing(at.first + 1, cell, keeper);
        }
        return {};
    }

    const QByteArray &m_stream;
    bool m_edited;
    bool m_formulasKept;
    bool m_biff8;
    long long m_lastRow = 0; // the row of the last cell, from 1
    bool m_dimensions = false;
    std::set<Place> m_formulas;
    std::map<Place, Named> m_named;
    std::map<Place, std::vector<Keeper>> m_keepers;
    Place m_lastFormula{-1, -1};
    bool m_afterFormula = false;
};

} // namespace

XlsSheetRecords CheckXlsSheet(const QByteArray &stream, qsizetype begin, qsizetype limit, SheetUse use, bool biff8)
{
    return Walk(stream, use, biff8).run(begin, limit);
}

bool SoundBetweenSheets(const QByteArray &stream, qsizetype from, qsizetype limit)
{
    // A stream cut short before the next sheet: that sheet is the one damaged.
    limit = std::min(limit, stream.size());
    qsizetype pos = from;
    while (pos < limit) {
        if (std::all_of(stream.cbegin() + pos, stream.cbegin() + limit, [](char c) { return c == 0; }))
            return true;
        int depth = 0;
        Record rec;
        do {
            try {
                if (!recordAt(stream, pos, rec) || rec.next > limit || (depth == 0 && rec.type != RecBof))
                    return false;
            } catch (const WorkbookError &) {
                return false;
            }
            depth += rec.type == RecBof ? 1 : rec.type == RecEof ? -1 : 0;
            pos = rec.next;
        } while (depth > 0);
    }
    return true;
}

} // namespace workbook::biff
