#pragma once

// The order a batch's updates reach the engine in.
//
// With forced writes on, an update of many rows costs the pages the engine
// writes while it runs.  A row whose new version, back version or moved tail
// does not fit its own page puts it on another page, and the engine must
// write that page before the row's own; when the rows are updated in the
// order an earlier mass update went (by ID, or the table's own order, which
// is the same on an office filled person after person), each row's page comes
// to depend on a page that already depends on it, and the engine breaks the
// circle by writing both at once, synchronously: a page or more per row
// (18,787 pages for 20,000 rows on the bench office, against 1,600 in another
// order).  Updates spread over the table, every k-th row of the key order in a
// pass, then the next pass one further, write each page a few times at most;
// k changes from one pass to the next (a prime, taken from the transaction's
// number), since rows updated in the same spread twice in a row meet the same
// circles again.

#include "foundation/db/DbTypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace db {

class Connection;

// The positions 0..count-1 in spread order: 0, k, 2k, …, then 1, 1+k, ….
std::vector<std::size_t> SpreadPositions(std::size_t count, int stride);

// The strides a spread pass takes, one after another.
std::span<const int> SpreadStrides();

// The stride of the connection's next spread pass.  Outside a transaction a
// counter of the connection's passes alone chooses it.
int NextSpreadStride(Connection &connection);

// Whether the connection's batches spread their updates (the default) or send
// them as they come, one after the other in the order the batch made them, the
// way they went before (kept for the tests that compare both).
void SetWritesSpread(Connection &connection, bool spread);
bool WritesSpread(const Connection &connection);

// "update <table> set <assignments> [where <condition>]" with the rows taken
// in spread order of their ID; the parameters of the condition come first,
// then those of the assignments.  The assignments and the condition name the
// table's columns unqualified (the table's own name where a subquery needs
// it) and never the column ID.  Returns the rows updated.
std::int64_t UpdateSpread(Connection &connection, const QString &table, const QString &assignments,
                          const QString &condition = {}, const Params &conditionParams = {},
                          const Params &assignmentParams = {});

} // namespace db
