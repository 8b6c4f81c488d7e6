/*
 * Gathers rows and sends several of them to the engine in one statement. add() appends the values
 * to one flat queue, and flush() turns the queue into a block, using a statement that blockOf
 * prepares once for each row count. When m_spread is false, each row is sent at once. The
 * destructor sends nothing, so flush() must be called after the last add().
 */
#include "foundation/db/InsertBatch.h"

#include "foundation/db/FbStatus.h"
#include "foundation/db/Statement.h"
#include "foundation/db/WriteOrder.h"

namespace db {

InsertBatch::InsertBatch(Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection)
    , m_table(table)
    , m_columns(columns)
    , m_spread(WritesSpread(connection))
{
    m_queued.reserve(static_cast<std::size_t>(Rows * columns.size()));
}

InsertBatch::~InsertBatch() = default;

void InsertBatch::add(const Params &row)
{
    // flush() finds the row count by division, so one row of the wrong length would shift the
    // values of those after it.
    if (static_cast<qsizetype>(row.size()) != m_columns.size())
        detail::usage(QStringLiteral("InsertBatch: %1 values for %2 columns of %3")
                          .arg(row.size())
                          .arg(m_columns.size())
                          .arg(m_table));
    m_queued.insert(m_queued.end(), row.begin(), row.end());
    if (!m_spread || m_queued.size() >= static_cast<std::size_t>(Rows * m_columns.size()))
        flush();
}

void InsertBatch::flush()
{
    if (m_queued.empty())
        return;
    // With 3 columns, 12 queued values make 4 rows.
    const int rows = static_cast<int>(m_queued.size() / static_cast<std::size_t>(m_columns.size()));
    // Cleared first: a failed block is not sent again by a later flush.
    const Params values = std::move(m_queued);
    m_queued.clear();
    // The move took the old storage along, so room for a full block is reserved again.
    m_queued.reserve(static_cast<std::size_t>(Rows * m_columns.size()));
    blockOf(rows).executeValues(values);
}

// Full blocks share one statement; a shorter remainder gets its own, kept for later use.
Statement &InsertBatch::blockOf(int rows)
{
    std::unique_ptr<Statement> &block = m_blocks[rows];
    if (block)
        return *block;
    const QString names = m_columns.join(QStringLiteral(", "));
    QString sql;
    if (rows == 1) {
        QStringList marks;
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            marks << QStringLiteral("?");
        sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(m_table, names, marks.join(QStringLiteral(", ")));
    } else {
        QStringList parameters;
        QString body;
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (qsizetype c = 0; c < m_columns.size(); ++c) {
                // Parameters are declared row by row, in the order of the queued values: two rows
                // of two columns give P0_0, P0_1, P1_0, P1_1. Each takes its type from the table's
                // column.
                const QString name = QStringLiteral("P%1_%2").arg(r).arg(c);
                parameters << QStringLiteral("%1 type of column %2.%3 = ?").arg(name, m_table, m_columns[c]);
                row << u':' + name;
            }
            body += QStringLiteral(" insert into %1 (%2) values (%3);").arg(m_table, names, row.join(QStringLiteral(", ")));
        }
        sql = QStringLiteral("execute block (%1) as begin%2 end").arg(parameters.join(QStringLiteral(", ")), body);
    }
    block = std::make_unique<Statement>(m_connection, sql);
    return *block;
}

} // namespace db
