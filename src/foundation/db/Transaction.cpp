#include "foundation/db/Transaction.h"

#include "foundation/db/ConnectionImpl.h"

namespace db {

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.impl().begin();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the engine has dropped the work either way.
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        detail::usage(QStringLiteral("The transaction has already ended"));
    m_done = true;
    m_connection.impl().end(true);
}

void Transaction::rollback()
{
    if (m_done)
        detail::usage(QStringLiteral("The transaction has already ended"));
    m_done = true;
    m_connection.impl().end(false);
}

} // namespace db
