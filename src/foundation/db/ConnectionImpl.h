#pragma once

// The connection's engine handles, shared by the classes of the database layer.

#include "foundation/db/Connection.h"
#include "foundation/db/FbStatus.h"

#include <optional>
#include <set>

namespace db {

struct StatementCore;

struct Connection::Impl
{
    // The connection these handles belong to: a refusal's message reads the
    // person through it.
    Connection *self = nullptr;
    isc_db_handle db = 0;
    std::uint64_t attachment = 0;
    QString path;
    QString userName = QStringLiteral("SYSDBA");

    // Reads outside a Transaction share one read-only, read-committed transaction: it
    // sees every commit, holds back no garbage collection and needs no commit per query.
    isc_tr_handle reader = 0;
    // The Transaction objects' engine transaction, and how deep they are nested.
    isc_tr_handle active = 0;
    int depth = 0;
    bool rollbackOnly = false;

    // How the batches order their updates (WriteOrder.h): spread or as they come,
    // and how many spread passes the connection has made.
    bool spreadWrites = true;
    unsigned spreadPasses = 0;

    std::set<StatementCore *> statements;

    // "TABLE.COLUMN" of every UNICODE_FSS text column, read once when a
    // statement first writes a text, and again after a schema change: the
    // engine describes such a parameter in the connection's UTF8, but the
    // column keeps a character past U+FFFF as two.
    std::optional<std::set<QString>> unicodeFssColumns;
    bool storesAsUnicodeFss(const QString &table, const QString &column);

    ~Impl();

    void requireOpen() const;
    isc_tr_handle *readerTransaction();
    // A read-write, read-committed transaction that reports a lock conflict at once
    // (waiting would hang: the other party is usually this same thread).
    isc_tr_handle startWrite();
    void commit(isc_tr_handle &tr);
    void rollback(isc_tr_handle &tr) noexcept;

    // Ends the shared read transaction unless a cursor still reads in it: the engine
    // counts a table read in a live transaction as in use, and DROP would fail.
    void releaseReader() noexcept;

    void begin();
    void end(bool commit);

    // Cursors cannot outlive their transaction: close them before it ends.
    void closeCursorsOf(isc_tr_handle tr);
    void detach() noexcept;
};

} // namespace db
