#pragma once

// A batch's updates of single rows of one table, kept until the batch has made
// them all and then sent in spread order (WriteOrder.h), each distinct list of
// assignments prepared once.  Rows with more than one update get them one
// after the other in the order they were added.  A batch that reads again
// what it has queued calls apply() first.
//
// It joins the connection's Transaction, which must be active.  Queued updates
// that were never applied make that transaction roll back, as an inner
// Transaction that ends without commit does: nothing is written half.  With
// the connection's writes not spread (SetWritesSpread) every update goes to
// the engine at once, as it is added.

#include "foundation/db/DbTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {

class Connection;
class Statement;

class RowUpdates
{
public:
    // Updates of the rows of table, found by their column ID.
    RowUpdates(Connection &connection, const QString &table);
    ~RowUpdates();
    RowUpdates(const RowUpdates &) = delete;
    RowUpdates &operator=(const RowUpdates &) = delete;

    // "update <table> set <assignments> where ID = <id> [and <condition>]", the
    // parameters those of the assignments.
    void add(std::int64_t id, const QString &assignments, Params params, const QString &condition = {});
    // Sends what is queued; the number of updates sent.
    std::int64_t apply();
    // Sends what is queued for one row, so that the row can be read as the
    // batch has left it.
    void applyRow(std::int64_t id);
    // Updates queued and not yet sent.
    std::size_t pending() const { return m_pending; }

private:
    // A queued update's parameters (its row's ID last) lie in m_values from
    // first on: one list for the whole batch rather than one per row.
    struct Queued
    {
        std::int64_t id;
        Statement *statement;
        std::size_t first, count;
    };
    static void send(const Queued &q, const std::vector<Value> &values);
    Statement &statementFor(const QString &assignments, const QString &condition);

    Connection &m_connection;
    QString m_table;
    std::map<std::pair<QString, QString>, std::unique_ptr<Statement>> m_statements;
    std::vector<Queued> m_queued;
    std::vector<Value> m_values;
    std::size_t m_pending = 0;
    // Where each row's queued updates stand in m_queued; one sent by applyRow
    // keeps its place with no statement.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_rows;
};

} // namespace db
