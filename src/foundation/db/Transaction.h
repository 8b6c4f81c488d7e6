#pragma once

namespace db {

class Connection;

// Begins on construction; rolls back on destruction unless committed. While one is
// active every statement on the connection runs inside it. A Transaction made while
// another is active joins it: only the outermost commits, and an inner one that ends
// without commit() makes the whole transaction roll back (the outer commit() then
// throws DbError(Usage)).
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return !m_done; }

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace db
