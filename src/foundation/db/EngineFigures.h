#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace db {

class Connection;

// The engine's own account of what a connection has done, read from its monitoring
// tables: where garbage collection stands and what the reads and writes cost. A
// batch that slows down as a session goes on shows here first: the oldest snapshot
// stops moving, and every update reads more back versions.
struct TransactionMarks
{
    std::int64_t oldestInteresting = 0;
    std::int64_t oldestActive = 0;
    std::int64_t oldestSnapshot = 0;
    std::int64_t next = 0;
};

// What this attachment did to the rows of one table, counted since it attached.
struct TableFigures
{
    std::int64_t sequentialReads = 0;
    std::int64_t indexedReads = 0;
    std::int64_t updates = 0;
    std::int64_t inserts = 0;
    std::int64_t deletes = 0;
    std::int64_t backVersionReads = 0;
    std::int64_t fragmentReads = 0;
    std::int64_t purges = 0;     // back versions removed by this attachment
    std::int64_t expunges = 0;   // deleted rows removed by this attachment
};

// The pages this attachment read, wrote, fetched from the cache and changed.
struct PageFigures
{
    std::int64_t reads = 0;
    std::int64_t writes = 0;
    std::int64_t fetches = 0;
    std::int64_t marks = 0;
};

struct EngineFigures
{
    TransactionMarks marks;
    PageFigures pages;
    std::map<QString, TableFigures> tables;   // by the engine's table name

    // The figures of the table, zero when it was not touched.
    TableFigures table(const QString &name) const;
};

// Reads them in a transaction of its own (the engine takes its monitoring snapshot
// once per transaction, so a longer one would see old figures); call it between
// batches, never inside one.
EngineFigures ReadEngineFigures(Connection &connection);

// The database's page counts, asked of the engine without a query or a
// transaction: what every attachment and the engine's own threads (the
// collector, the cache writer) have read and written since the database was
// opened in this process.  Cheap enough to take just before and just after a
// timed batch, inside one or between two.
PageFigures ReadPageCounts(Connection &connection);

// The figures of `after` less those of `before`: what the work between them cost.
TableFigures operator-(const TableFigures &after, const TableFigures &before);
PageFigures operator-(const PageFigures &after, const PageFigures &before);

// One line of the figures, for a benchmark's output.
QString TableFiguresText(const TableFigures &figures);
QString PageFiguresText(const PageFigures &figures);

} // namespace db
