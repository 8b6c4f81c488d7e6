#include "foundation/db/WriteOrder.h"

#include "foundation/db/ConnectionImpl.h"
#include "foundation/db/Statement.h"

#include <array>

namespace db {

namespace {

// Primes, so that no stride is a multiple of another: two passes of different
// strides never take the same neighbours one after the other.  Only the primes
// above 50: a person row's page holds about 34 rows, and the smaller strides
// (17, 37 and 41 most) took the promotion's pages nearly in their own order
// again, writing up to a fifth more pages than the larger ones.
constexpr std::array<int, 10> Strides = {53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

} // namespace

std::span<const int> SpreadStrides() { return Strides; }

namespace {

// The engine's number of the connection's write transaction, 0 outside one.
std::int64_t transactionNumber(Connection::Impl &impl)
{
    if (!impl.active)
        return 0;
    const char item = isc_info_tra_id;
    char buffer[32] = {};
    ISC_STATUS_ARRAY st;
    isc_transaction_info(st, &impl.active, 1, &item, sizeof buffer, buffer);
    if (detail::failed(st) || buffer[0] != isc_info_tra_id)
        return 0;
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(buffer + 3), length);
}

} // namespace

std::vector<std::size_t> SpreadPositions(std::size_t count, int stride)
{
    const std::size_t k = stride > 1 ? static_cast<std::size_t>(stride) : 1;
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t first = 0; first < k && first < count; ++first)
        for (std::size_t i = first; i < count; i += k)
            order.push_back(i);
    return order;
}

int NextSpreadStride(Connection &connection)
{
    Connection::Impl &impl = connection.impl();
    const auto pass = static_cast<std::int64_t>(impl.spreadPasses++);
    const std::int64_t n = transactionNumber(impl) + pass;
    return Strides[static_cast<std::size_t>(n % static_cast<std::int64_t>(Strides.size()))];
}

void SetWritesSpread(Connection &connection, bool spread)
{
    connection.impl().spreadWrites = spread;
}

bool WritesSpread(const Connection &connection)
{
    return const_cast<Connection &>(connection).impl().spreadWrites;
}

std::int64_t UpdateSpread(Connection &connection, const QString &table, const QString &assignments,
                          const QString &condition, const Params &conditionParams, const Params &assignmentParams)
{
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    Params params = conditionParams;
    params.insert(params.end(), assignmentParams.begin(), assignmentParams.end());
    if (!WritesSpread(connection)) {
        // As it went before: the parameters in the order the statement names them.
        Params asWritten = assignmentParams;
        asWritten.insert(asWritten.end(), conditionParams.begin(), conditionParams.end());
        return connection.execute(QStringLiteral("update %1 set %2%3").arg(table, assignments, where), asWritten);
    }
    // The rows are numbered in key order so that a stride spreads them even
    // where the chosen IDs follow a pattern of their own.
    const int stride = NextSpreadStride(connection);
    const QString sql = QStringLiteral("merge into %1 SPREAD_ROW using (select ID from (select ID, row_number() over "
                                       "(order by ID) SPREAD_N from %1%2) order by mod(SPREAD_N - 1, %3), SPREAD_N) "
                                       "SPREAD_KEY on SPREAD_ROW.ID = SPREAD_KEY.ID when matched then update set %4")
                            .arg(table, where)
                            .arg(stride)
                            .arg(assignments);
    return connection.execute(sql, params);
}

} // namespace db
