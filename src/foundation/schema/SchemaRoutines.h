#pragma once

#include "foundation/db/DbTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
}

// The small database routines the whole program uses to make and inspect its
// schema.  Table, column and type names are the program's own constants; values
// from users or files never go into these statements (callers bind them).
namespace schema {

// Progress of a long schema job: step 1..max, then step 0 once when the job
// ends, finished or failed, so that whatever shows it can go.
using Progress = std::function<void(int step, int max)>;

// A column to add: name and SQL type, e.g. {"EMAIL", "VARCHAR(150)"}.
using ColumnDef = QPair<QString, QString>;

// Generator GEN_<word>_ID set to 0 and trigger TR_<first three letters of word>
// that fills a null ID from it before insert, for table TB_<word>.
void CreateAutoId(db::Connection &conn, const QString &word);

// The generator and the trigger of table TB_<word>, each made when it is
// missing, so that a table left without them (by a start that ended between its
// CREATE TABLE and CREATE TRIGGER) numbers its rows again.  A new generator
// starts at the table's highest ID, so that it never issues one in use.  A
// trigger name another table holds already is left to that table.
void EnsureAutoId(db::Connection &conn, const QString &word);

// "CREATE TABLE TB_<word> (columns)" and its CreateAutoId.  word is name upper-cased
// without everything up to its first "_", so "TB_SAVING" and "SAVING" are the same.
// columns must include the ID column.
void CreateTable(db::Connection &conn, const QString &name, const QString &columns);

// CreateTable when the table is missing; otherwise EnsureAutoId, since a table
// that exists is not yet known to have its generator and trigger.
void CreateMissingTable(db::Connection &conn, const QString &name, const QString &columns);

// True when RDB$RELATIONS holds the name (callers pass upper case).
bool TableExists(db::Connection &conn, const QString &name);

// True when "SELECT FIRST 1 * FROM table" has a column named exactly field.
// A missing table is an error.
bool FieldExists(db::Connection &conn, const QString &table, const QString &field);

// "ALTER TABLE table ADD field type".
void AddField(db::Connection &conn, const QString &table, const QString &field, const QString &type);

// Adds a group of columns in one ALTER TABLE: either all of them exist afterwards or
// none does, so a group whose first column exists is known to be complete.
void AddFields(db::Connection &conn, const QString &table, const QList<ColumnDef> &columns);

// The last ID the generator of table TB_<word> issued, without advancing it
// (0 before the first insert).  name is taken like CreateTable's.
std::int64_t GeneratorValue(db::Connection &conn, const QString &name);

// Runs a statement that returns no rows.
void RunSql(db::Connection &conn, const QString &sql);

// One item per row of the query (params bound to its "?"): the text of each
// named field, in the order given, joined by "..".  The items FillComboFromSql
// puts in a combo box.
QStringList ComboItemsFromSql(db::Connection &conn, const QString &sql, const QStringList &fieldNames,
                              const db::Params &params = {});

// Runs the table script folder/<baseName>.inc: makes every table it defines that
// does not exist yet.  Throws ScriptError ("Create table <baseName> error!") when
// the file is missing or unreadable or holds a line that is not a plain column
// definition; then no table is made.  A table the engine refuses throws
// ScriptError::tableRefused, after the tables before it were made.
void CreateTablesFromScript(db::Connection &conn, const QString &folder, const QString &baseName,
                            const Progress &progress = {});

// The word of a table name: upper case, without everything up to the first "_".
QString TableWord(const QString &name);

} // namespace schema
