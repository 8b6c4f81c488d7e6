#pragma once

#include "foundation/db/ColumnInfo.h"
#include "foundation/db/DbTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace db {

class Statement;
class Transaction;
class Dataset;

// A table of rows as a query returned them.
using Rows = std::vector<std::vector<Value>>;

// One attachment to a database file, in this process (embedded engine, no server).
// Text travels as UTF-8. Every statement commits on its own unless a Transaction is
// active on the connection; then it runs inside that one. DDL always commits at once
// in a transaction of its own.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Creates an empty database file (UTF8 character set, dialect 3, 16 KiB pages) and
    // leaves it closed. An existing file is an error (category Connection).
    static void create(const QString &path);

    // Attaches the file; throws DbError(Connection) when it cannot.
    void open(const QString &path);
    // Rolls back an unfinished transaction, frees statements and detaches. No-op when closed.
    void close();
    // Has the engine remove, now and before this returns, every record version
    // that no transaction can see any more (a sweep, through an attachment of its
    // own), where otherwise its background collector removes them whenever it
    // gets to them: a measure of the engine's work that compares two batches
    // starts each from the same state however busy the machine was meanwhile.
    void sweep();
    bool isConnected() const;
    QString path() const;

    // The user name given to the engine (the embedded engine checks no password).
    void setUserName(const QString &name);
    QString userName() const;

    // Runs any statement, DDL included; returns the rows it inserted, updated or deleted.
    std::int64_t execute(const QString &sql, const Params &params = {});
    // Prepares and runs a statement that returns rows; walk it with Statement::next().
    Statement query(const QString &sql, const Params &params = {});
    // Every row of a query, each a vector of values in column order.
    Rows fetchAll(const QString &sql, const Params &params = {});
    // The first column of the first row, or null when there is no row.
    Value scalar(const QString &sql, const Params &params = {});

    // True while a Transaction object is active on this connection.
    bool inTransaction() const;
    // A number of its own for every attachment this process makes (0 while closed):
    // what was read under one attachment is not known to be the same under another.
    std::uint64_t attachment() const;

    // Catalogue. Names are compared as the engine stores unquoted names (upper case).
    QStringList tableNames();
    bool tableExists(const QString &table);
    std::vector<ColumnInfo> columns(const QString &table);
    bool columnExists(const QString &table, const QString &column);
    bool generatorExists(const QString &name);
    bool triggerExists(const QString &name);
    // GEN_ID(name, 0): the last value the generator issued.
    std::int64_t generatorValue(const QString &name);

    struct Impl;
    Impl &impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace db
