#pragma once

// A statement's engine handles and buffers; shared with the connection, which closes
// cursors when their transaction ends and frees statements when it detaches.

#include "foundation/db/ConnectionImpl.h"
#include "foundation/db/ParamTargets.h"
#include "foundation/db/ValueGuard.h"
#include "foundation/db/Statement.h"

#include <QHash>

#include <span>
#include <string>
#include <vector>

namespace db {

namespace detail {
// An exact number of the given (zero or negative) scale as ten-thousandths, rounded
// half away from zero; DbError(Conversion) when it does not fit.
std::int64_t currencyRaw(std::int64_t v, int scale);
}

// An XSQLDA with one buffer holding every variable's data.
class Sqlda
{
public:
    Sqlda() = default;
    ~Sqlda() { std::free(m_da); }
    Sqlda(const Sqlda &) = delete;
    Sqlda &operator=(const Sqlda &) = delete;

    void allocate(int n);
    XSQLDA *get() const { return m_da; }
    int count() const { return m_da ? m_da->sqld : 0; }
    XSQLVAR &var(int i) const { return m_da->sqlvar[i]; }
    // Points every variable at its slot of one buffer sized from the described types.
    void bindBuffers();

private:
    XSQLDA *m_da = nullptr;
    std::vector<char> m_buffer;
    std::vector<short> m_inds;
};

// A compared value cast in the statement's text to a type that holds it.
struct ComparedCast
{
    enum class Type { Numeric, BigInt, Double, Text, TextBlob };
    int index = 0;
    Type type = Type::Numeric;
    qsizetype length = 0;   // of a text, in UTF-16 units: never fewer than its characters

    bool operator==(const ComparedCast &) const = default;
    QString sqlType() const;
};

struct StatementCore
{
    Connection::Impl *conn = nullptr;
    // The text as the caller wrote it, and as it is prepared now: the same, or
    // with compared values cast to types that hold them (widenComparedValues).
    QString written;
    QString sql;
    bool widened = false;
    // The casts sql holds.
    std::vector<ComparedCast> preparedCasts;
    isc_stmt_handle handle = 0;
    int type = 0;
    Sqlda in;
    Sqlda out;
    // The parameters as the engine described them; binding a value changes them.
    struct Described
    {
        ISC_SHORT type, length, scale, subType;
    };
    std::vector<Described> described;
    // What each parameter holds and the column it goes into, for the guard that
    // refuses a value its column cannot hold before anything is sent.
    std::vector<detail::ParamRoom> rooms;
    // What each parameter holds in the statement as written: every run's
    // compared values are judged against these, never against an earlier
    // run's casts.
    std::vector<detail::ParamRoom> writtenRooms;
    std::vector<ParamTarget> targets;
    std::vector<ResultColumn> columns;
    QHash<QString, int> byName;

    // The transaction the open cursor reads in, and the one this statement started
    // itself (committed when the cursor closes).
    isc_tr_handle *tr = nullptr;
    isc_tr_handle own = 0;
    bool cursorOpen = false;
    bool singletonReady = false;   // a result of execute2 not yet delivered by next()
    bool onRow = false;
    std::int64_t affected = 0;
    // Inside a transaction the count is asked of the engine only when wanted:
    // a batch of thousands of single-row statements rarely needs it.
    bool affectedPending = false;

    std::vector<std::string> paramData;
    mutable std::vector<std::string> blobText;
    mutable std::vector<char> blobLoaded;

    StatementCore(Connection::Impl &c, const QString &text);
    ~StatementCore();

    void prepare();
    void describeColumns();
    void bind(std::span<const Value> params, isc_tr_handle *tr);
    // Throws ColumnValueError for the first value its parameter cannot hold.
    void check(std::span<const Value> params);
    // A number the parameter cannot hold, nullopt when it can.
    std::optional<ColumnValueError::Refusal> numberRefusal(int index, const Value &value) const;
    [[noreturn]] void refuse(const ColumnValueError::Refusal &refusal, int index, std::span<const Value> params);
    // A value the statement only compares (any parameter of a query, any in a
    // condition or beside a comparison: ParamTargets) is never refused as a write.
    bool compares(int index) const;
    // A compared value the statement as written would not give the engine
    // exactly (beyond its described type, with more decimals than it keeps, a
    // text longer than its room, blanks past it included) is cast in the text
    // to a type that holds it, and the statement prepared again; a run whose
    // values all fit goes back to the text as written.  The
    // engine then compares the value with the column as it is: a condition
    // beyond what a column holds finds nobody, as the officer expects of a search.
    void widenComparedValues(std::span<const Value> params);
    void execute(std::span<const Value> params);
    void countAffected();
    bool fetch();
    void closeCursor() noexcept;
    // Frees the engine handle; the connection calls it when it detaches.
    void drop() noexcept;
    void finishOwn(bool commit);
    void requireRow(int index) const;
    void loadBlob(int index) const;
};

} // namespace db
