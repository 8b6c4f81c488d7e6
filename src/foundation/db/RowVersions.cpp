/*
 * Brings held rows up to date by reading again only those whose record version differs.
 * singleTableSelect() admits a plain select of one table and splits it into table and condition,
 * from which the builders after it make their statements. readChangedRows() lists the ID and
 * version of the present rows, matches them with the held ones, reads the others by ranges of IDs
 * and merges both in the order of the list. It gives std::nullopt when this way is not open, and
 * leaves the held rows untouched.
 */
#include "foundation/db/RowVersions.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <QRegularExpression>

#include <algorithm>
#include <unordered_map>

namespace db::detail {

namespace {

// Firebird's pseudo-column with the number of the transaction that wrote the row's current
// version.
const QString RecordVersion = QStringLiteral("RDB$RECORD_VERSION");

// More runs than this and the changes are spread too thin to read by ranges.
constexpr std::size_t MostRuns = 64;
// After this many rows listed, three changed in four mean a batch that wrote nearly
// every row (an import of a column for everyone): the rest is not listed, the rows
// are read whole at once.
constexpr std::size_t FirstLook = 1024;

// The statement's rows as they stand: ID, version, and the held row that is still
// the same (-1 when none).
struct Now
{
    // The version is -1 when the engine reports none; such a row counts as changed.
    std::int64_t id, version;
    int held;
};

// The rows of a store by their ID.
std::unordered_map<std::int64_t, int> rowsById(const RowStore &rows, int idColumn, Row &scratch,
                                              const std::vector<std::int64_t> *versions = nullptr)
{
    std::unordered_map<std::int64_t, int> byId;
    byId.reserve(static_cast<std::size_t>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // A held row without a version is left out, so it cannot match and is read again if still
        // listed.
        if (versions && (*versions)[static_cast<std::size_t>(i)] < 0)
            continue;
        rows.read(i, scratch, idColumn + 1);
        if (!scratch.isNull(idColumn))
            byId.emplace(scratch.integer(idColumn), i);
    }
    return byId;
}

// The changed rows as runs of IDs with no kept row between them.
std::vector<std::pair<std::int64_t, std::int64_t>> changedRuns(const std::vector<Now> &now)
{
    // A sorted copy, since the merge needs `now` in the statement's order. With 1 changed, 2 kept,
    // 3 and 5 changed, the runs are (1, 1) and (3, 5): ID 4 was not listed and does not break a
    // run.
    std::vector<std::pair<std::int64_t, bool>> byId;   // ID, read again
    byId.reserve(now.size());
    for (const Now &row : now)
        byId.emplace_back(row.id, row.held < 0);
    std::sort(byId.begin(), byId.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    for (std::size_t i = 0; i < byId.size(); ++i) {
        if (!byId[i].second)
            continue;
        if (i > 0 && byId[i - 1].second && !runs.empty())
            runs.back().second = byId[i].first;
        else
            runs.emplace_back(byId[i].first, byId[i].first);
    }
    return runs;
}

QString whereClause(const SingleTableSelect &select)
{
    return select.condition.isEmpty() ? QString() : QStringLiteral(" where ") + select.condition;
}

} // namespace

// "select * from T where A = ?" gives T and "A = ?". An alias, a second table or a column list
// does not match.
std::optional<SingleTableSelect> singleTableSelect(const QString &sql)
{
    static const QRegularExpression plain(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_$]*)\\s*(?:\\bwhere\\b(.*))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Anything that could change which rows come, or their order, or hide text.
    static const QRegularExpression unsafe(
        QStringLiteral("\\b(order|group|having|union|join|plan|rows|first|skip|for|with|into|returning|select)\\b|;|--|/\\*|\""),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plain.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    const QString condition = m.captured(2).trimmed();
    if (m.capturedLength(2) > 0 && condition.isEmpty())
        return std::nullopt;
    // Such a word refuses the condition even when it stands inside a string literal.
    if (unsafe.match(condition).hasMatch())
        return std::nullopt;
    return SingleTableSelect{m.captured(1), condition};
}

QString versionedSelect(const SingleTableSelect &select)
{
    // The version comes last, so the table's own columns keep their positions from 0.
    return QStringLiteral("select ") + select.table + QStringLiteral(".*, ") + select.table + QLatin1Char('.')
           + RecordVersion + QStringLiteral(" from ") + select.table + whereClause(select);
}

QString versionsOnly(const SingleTableSelect &select, const QString &idColumn)
{
    return QStringLiteral("select ") + idColumn + QStringLiteral(", ") + RecordVersion + QStringLiteral(" from ")
           + select.table + whereClause(select);
}

QString versionedRange(const SingleTableSelect &select, const QString &idColumn)
{
    const QString range = idColumn + QStringLiteral(" between ? and ?");
    // The parentheses hold an `or` together: (A = ? or B = ?) and ID between ? and ?. The two
    // range parameters therefore follow those of the condition.
    return versionedSelect({select.table, QString()}) + QStringLiteral(" where ")
           + (select.condition.isEmpty() ? range : QLatin1Char('(') + select.condition + QStringLiteral(") and ") + range);
}

std::optional<ReadAgain> readChangedRows(Connection &connection, const SingleTableSelect &select,
                                         const Params &params, const HeldRows &held)
{
    const QString idName = held.columns[static_cast<std::size_t>(held.idColumn)].sourceName;
    if (idName.isEmpty())
        return std::nullopt;
    Row scratch;
    const std::unordered_map<std::int64_t, int> heldById = rowsById(held.rows, held.idColumn, scratch, &held.versions);
    std::vector<Now> now;
    now.reserve(static_cast<std::size_t>(held.rows.size()));
    std::size_t changed = 0;
    {
        Statement list(connection, versionsOnly(select, idName));
        list.execute(params);
        while (list.next()) {
            // A row without an ID can be neither matched nor read by range.
            if (list.isNull(0))
                return std::nullopt;
            Now row{list.integerValue(0), list.isNull(1) ? -1 : list.integerValue(1), -1};
            const auto found = heldById.find(row.id);
            if (found != heldById.end() && row.version >= 0
                && held.versions[static_cast<std::size_t>(found->second)] == row.version)
                row.held = found->second;
            else
                ++changed;
            now.push_back(row);
            // At 1024 rows, 769 changed ones give up and 768 go on; the test is repeated for each
            // further row.
            if (now.size() >= FirstLook && 4 * changed > 3 * now.size())
                return std::nullopt;
        }
    }
    // Also true for an empty list, 0 of 0. Held rows missing from the list need no step of their
    // own: the merge follows the list and passes them by.
    if (changed == now.size())
        return std::nullopt;
    const std::vector<std::pair<std::int64_t, std::int64_t>> runs = changedRuns(now);
    if (runs.size() > MostRuns)
        return std::nullopt;

    // A table whose columns changed is read whole, also when no row changed.
    Statement again(connection, versionedRange(select, idName));
    // One more than the held columns, for the version at the end.
    if (again.columnCount() != held.stored + 1)
        return std::nullopt;
    for (int c = 0; c < held.stored; ++c) {
        const ResultColumn &rc = again.column(c);
        const ColumnDef &column = held.columns[static_cast<std::size_t>(c)];
        if (rc.name != column.name || rc.type != column.type || rc.scale != column.scale)
            return std::nullopt;
    }
    RowStore fresh;
    fresh.setColumns(held.columns, held.stored);
    std::vector<std::int64_t> freshVersions;
    for (const auto &[low, high] : runs) {
        // Starts from the caller's parameters for each run, so that one prepared statement serves
        // all runs.
        Params range = params;
        range.emplace_back(low);
        range.emplace_back(high);
        again.execute(range);
        fetchRows(again, fresh, &freshVersions);
    }
    const std::unordered_map<std::int64_t, int> freshById = rowsById(fresh, held.idColumn, scratch);

    ReadAgain result;
    result.rows.setColumns(held.columns, held.stored);
    result.rows.clear(static_cast<int>(now.size()));
    result.versions.reserve(now.size());
    std::vector<char> placed(static_cast<std::size_t>(fresh.size()), 0);
    for (const Now &row : now) {
        if (row.held >= 0) {
            result.rows.appendCopy(held.rows, row.held, scratch);
            result.versions.push_back(row.version);
        } else if (const auto f = freshById.find(row.id); f != freshById.end()) {
            // The version read with the row is kept, not the listed one, as the row may have been
            // written again in between. A changed row that `fresh` lacks is left out of the
            // result.
            result.rows.appendCopy(fresh, f->second, scratch);
            result.versions.push_back(freshVersions[static_cast<std::size_t>(f->second)]);
            placed[static_cast<std::size_t>(f->second)] = 1;
        }
    }
    // A row committed between the two reads comes after the others.
    for (int i = 0; i < fresh.size(); ++i)
        if (!placed[static_cast<std::size_t>(i)]) {
            // Its ID lies inside a run, such as 4 in (3, 5), but was not in the list.
            result.rows.appendCopy(fresh, i, scratch);
            result.versions.push_back(freshVersions[static_cast<std::size_t>(i)]);
        }
    return result;
}

} // namespace db::detail
