#pragma once

// What a dataset needs to read again only the rows that changed since it read
// them: the engine's record version of each row (the transaction that wrote the
// version read), asked for beside the rows of a plain "select * from <table>
// [where <condition>]", and the statements that list the versions and read a
// range of IDs again under the same condition.

#include <QString>

#include <optional>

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

} // namespace db::detail
