#pragma once

// Rows inserted into one table several at a time.  Each INSERT sent on its own
// costs the engine a request started, its message taken in and the request
// ended, which for a narrow row is most of the work; here the rows are queued
// and sent Rows at a time in one EXECUTE BLOCK holding one INSERT per row, its
// parameters declared as the columns they go into ("type of column"), so that
// every value reaches its column converted exactly as a single INSERT converts
// it.  The rows are inserted in the order they were added (a trigger's
// generator numbers them as one INSERT each would).
//
// Statements join the connection's Transaction as every statement does; add()
// may send, and flush() sends the rest: a batch that reads the table back, or
// commits, flushes first.  With the connection's writes not spread
// (SetWritesSpread) every row goes as a single INSERT at once, as before.

#include "foundation/db/DbTypes.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace db {

class Connection;
class Statement;

class InsertBatch
{
public:
    // The rows of a block; a row's parameters are few, and the engine's limits on a
    // message and on a request's statements are far from a block of this many.
    static constexpr int Rows = 16;

    // "insert into <table> (<columns>) values (?, …)", a value for each column.
    InsertBatch(Connection &connection, const QString &table, const QStringList &columns);
    ~InsertBatch();
    InsertBatch(const InsertBatch &) = delete;
    InsertBatch &operator=(const InsertBatch &) = delete;

    // One row's values, in the order of the columns.
    void add(const Params &row);
    // Sends every row still queued.
    void flush();

private:
    Statement &blockOf(int rows);

    Connection &m_connection;
    QString m_table;
    QStringList m_columns;
    bool m_spread;
    Params m_queued;   // the queued rows' values, one row after another
    std::map<int, std::unique_ptr<Statement>> m_blocks;   // by the rows they insert
};

} // namespace db
