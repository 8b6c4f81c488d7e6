#include "foundation/db/RowUpdates.h"

#include "foundation/db/ConnectionImpl.h"
#include "foundation/db/Statement.h"
#include "foundation/db/WriteOrder.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <span>
#include <utility>

namespace db {

RowUpdates::RowUpdates(Connection &connection, const QString &table)
    : m_connection(connection)
    , m_table(table)
{
    if (!connection.inTransaction())
        detail::usage(QStringLiteral("Row updates of %1 need an active transaction").arg(table));
}

RowUpdates::~RowUpdates()
{
    // Updates left behind would be lost without a word: the transaction they
    // belong to must not commit without them.
    if (m_pending != 0 && std::uncaught_exceptions() == 0 && m_connection.inTransaction())
        m_connection.impl().rollbackOnly = true;
}

Statement &RowUpdates::statementFor(const QString &assignments, const QString &condition)
{
    const std::pair<QString, QString> key{assignments, condition};
    auto it = m_statements.find(key);
    if (it == m_statements.end()) {
        QString sql = QStringLiteral("update %1 set %2 where ID = ?").arg(m_table, assignments);
        if (!condition.isEmpty())
            sql += QStringLiteral(" and ") + condition;
        it = m_statements.emplace(key, std::make_unique<Statement>(m_connection, sql)).first;
    }
    return *it->second;
}

void RowUpdates::add(std::int64_t id, const QString &assignments, Params params, const QString &condition)
{
    Statement &statement = statementFor(assignments, condition);
    if (!WritesSpread(m_connection)) {
        params.emplace_back(std::in_place_type<std::int64_t>, id);
        statement.execute(params);
        return;
    }
    m_rows[id].push_back(m_queued.size());
    m_queued.push_back({id, &statement, m_values.size(), params.size() + 1});
    std::move(params.begin(), params.end(), std::back_inserter(m_values));
    m_values.emplace_back(std::in_place_type<std::int64_t>, id);
    ++m_pending;
    // A value its column cannot hold stops the batch here, before any update is
    // sent; what is queued is then never applied and the transaction rolls back.
    statement.checkValues(std::span<const Value>(m_values).subspan(m_queued.back().first, m_queued.back().count));
}

void RowUpdates::send(const Queued &q, const std::vector<Value> &values)
{
    q.statement->executeValues(std::span<const Value>(values).subspan(q.first, q.count));
}

void RowUpdates::applyRow(std::int64_t id)
{
    const auto row = m_rows.find(id);
    if (row == m_rows.end())
        return;
    const std::vector<std::size_t> places = std::move(row->second);
    m_rows.erase(row);
    for (const std::size_t place : places) {
        // Taken off the queue before it is sent, so that a failed update is
        // never sent a second time by a later apply().
        Queued q = std::exchange(m_queued[place], {m_queued[place].id, nullptr, 0, 0});
        --m_pending;
        send(q, m_values);
    }
}

std::int64_t RowUpdates::apply()
{
    if (m_pending == 0) {
        m_queued.clear();
        m_values.clear();
        m_rows.clear();
        return 0;
    }
    std::vector<Queued> queued;
    queued.swap(m_queued);
    std::vector<Value> values;
    values.swap(m_values);
    m_rows.clear();
    m_pending = 0;
    std::erase_if(queued, [](const Queued &q) { return q.statement == nullptr; });
    std::stable_sort(queued.begin(), queued.end(), [](const Queued &a, const Queued &b) { return a.id < b.id; });
    // The rows, each once: where each row's updates begin in the sorted list.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < queued.size(); ++i)
        if (i == 0 || queued[i].id != queued[i - 1].id)
            starts.push_back(i);
    const int stride = NextSpreadStride(m_connection);
    for (const std::size_t row : SpreadPositions(starts.size(), stride)) {
        const std::size_t end = row + 1 < starts.size() ? starts[row + 1] : queued.size();
        for (std::size_t i = starts[row]; i < end; ++i)
            send(queued[i], values);
    }
    return static_cast<std::int64_t>(queued.size());
}

} // namespace db
