#pragma once

// What a dataset needs to read again only the rows that changed since it read
// them: the engine's record version of each row (the transaction that wrote the
// version read), asked for beside the rows of a plain "select * from <table>
// [where <condition>]", and the statements that list the versions and read a
// range of IDs again under the same condition.

#include "foundation/db/DbTypes.h"
#include "foundation/db/Row.h"
#include "foundation/db/RowStore.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace db::detail {

struct SingleTableSelect
{
    QString table;       // as written
    QString condition;   // empty when the statement has none
};

// The statement as a select of every column of one table with at most a plain
// condition (no order, grouping, join, union, first/skip, lock or comment);
// nothing for any other statement.
std::optional<SingleTableSelect> singleTableSelect(const QString &sql);

// The same rows with each row's record version as one more, last, column.
QString versionedSelect(const SingleTableSelect &select);
// The ID and the record version of every row the statement gives.
QString versionsOnly(const SingleTableSelect &select, const QString &idColumn);
// versionedSelect of the rows whose ID lies between two more parameters.
QString versionedRange(const SingleTableSelect &select, const QString &idColumn);

// What a dataset holds of its statement's rows.
struct HeldRows
{
    const std::vector<ColumnDef> &columns;        // stored columns first
    int stored;
    int idColumn;
    const RowStore &rows;
    const std::vector<std::int64_t> &versions;   // by row; -1 for a row written since
};

struct ReadAgain
{
    RowStore rows;
    std::vector<std::int64_t> versions;
};

// The statement's rows now, in the order a whole read gives them: the held rows
// whose record version is unchanged copied, the others read again by runs of IDs;
// nothing when every row changed, the changes are spread over too many runs or the
// table's columns are not the held ones.
std::optional<ReadAgain> readChangedRows(Connection &connection, const SingleTableSelect &select,
                                         const Params &params, const HeldRows &held);

} // namespace db::detail
