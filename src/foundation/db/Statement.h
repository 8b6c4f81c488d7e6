#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace db {

class Connection;
class Statement;
struct StatementCore;

namespace detail {
class RowStore;
// Every row of the executed statement into the store; with versions, the last
// column is each row's record version, kept there instead of in the store.
void fetchRows(Statement &statement, RowStore &store, std::vector<std::int64_t> *versions = nullptr);
}

// One column of a statement's result.
struct ResultColumn
{
    QString name;         // as the query names it (alias, else the column's name)
    QString relation;     // the table it comes from; empty for an expression
    QString sourceName;   // the table's own name for the column; empty for an expression
    FieldType type = FieldType::Text;
    int scale = 0;        // decimals of a NUMERIC/DECIMAL column
    int byteLength = 0;   // the engine's buffer length (text: bytes, UTF-8 uses four per character)
    bool nullable = true;
};

// A prepared statement with positional "?" parameters and, for a query, a forward-only
// cursor. Outside a Transaction a query reads in the connection's shared read
// transaction and any other statement commits when it has run. The connection frees
// the engine's handle when it closes; the object then only reports errors.
class Statement
{
public:
    Statement(Connection &connection, const QString &sql);
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    QString sql() const;
    int parameterCount() const;

    // Binds the parameters and runs the statement; a query's cursor opens at its start.
    // Text is bound as UTF-8, Currency exactly (scaled integer, four decimals).
    void execute(const Params &params = {});
    // The same over values held elsewhere, as a batch that keeps many rows'
    // parameters in one list sends them.
    void executeValues(std::span<const Value> values);
    // Refuses, as execute would, a value its parameter's column cannot hold
    // (ColumnValueError), without running anything: a batch that sends its rows
    // later knows at once.
    void checkValues(std::span<const Value> values);
    // Moves to the next row; false at the end (the cursor is then closed).
    bool next();
    // Closes an open cursor early.
    void close();
    // Rows inserted, updated or deleted by the last execute().
    std::int64_t rowsAffected() const;

    int columnCount() const;
    const ResultColumn &column(int index) const;
    // -1 when there is no such column; the name is compared as given, then upper-cased.
    int columnIndex(const QString &name) const;

    // The current row's values.
    bool isNull(int index) const;
    Value value(int index) const;
    Value value(const QString &name) const;
    // Fast readers for bulk copies; null reads as 0 / empty.
    // Integer: the number; Currency: the raw amount in ten-thousandths.
    std::int64_t integerValue(int index) const;
    double floatValue(int index) const;
    // UTF-8 bytes, valid until the next fetch.
    std::string_view textValue(int index) const;

private:
    friend void detail::fetchRows(Statement &, detail::RowStore &, std::vector<std::int64_t> *);

    std::unique_ptr<StatementCore> m_core;
};

} // namespace db
