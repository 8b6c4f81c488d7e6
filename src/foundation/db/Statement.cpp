/*
 * Runs SQL through the Firebird client API: a Statement forwards to its StatementCore, which holds
 * the engine handle and the descriptors of the parameters (in) and the result columns (out). The
 * constructor prepares the text; execute then closes an earlier cursor, recasts compared values
 * where needed, picks a transaction, binds and runs. Rows arrive through fetch in the buffers of
 * out, which the typed readers of Statement decode on demand. Outside an open transaction a plain
 * select uses the connection's reader, while a write or a select for update gets a transaction of
 * its own, ended by finishOwn.
 */
#include "foundation/db/Statement.h"

#include "foundation/ColumnValueRefusal.h"
#include "foundation/PayRowColumns.h"
#include "foundation/db/Connection.h"
#include "foundation/db/StatementCore.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace db {

namespace {

constexpr char UTF8_CHARSET_ID = 4;
// In UTF-8 bytes, not characters. The length of a text parameter is a signed 16-bit field, so bind
// sends anything longer as a blob.
constexpr int MAX_TEXT_PARAM = 32767;

// The lowest bit of sqltype only says whether the value may be null; it has to go before a
// comparison with the SQL_ constants.
int sqlType(const XSQLVAR &v) { return v.sqltype & ~1; }

// An integer with a negative scale counts as money whatever its number of decimals; dates, times
// and blobs fall through to Text, which matches what textValue can render.
FieldType fieldTypeOf(const XSQLVAR &v)
{
    switch (sqlType(v)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return v.sqlscale < 0 ? FieldType::Currency : FieldType::Integer;
    case SQL_BOOLEAN:
        return FieldType::Integer;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_D_FLOAT:
        return FieldType::Float;
    default:
        return FieldType::Text;
    }
}

} // namespace

// Turns an integer stored with the given scale into ten-thousandths. Scale -2 and 1234 (12.34)
// give shift 2 and 1234 * 100 = 123400. With more than four decimals it rounds half away from
// zero: scale -6 and 1234567 (1.234567) give 12345, rest 67, hence 12346.
std::int64_t detail::currencyRaw(std::int64_t v, int scale)
{
    const int shift = 4 + scale;   // scale is 0 or negative
    if (shift >= 0) {
        const std::int64_t f = detail::Pow10[shift];
        // Tested by division before multiplying, because signed overflow is undefined. At scale 0
        // the factor is 10000, so 922337203685477 still passes and 922337203685478 is refused.
        if (v > std::numeric_limits<std::int64_t>::max() / f
            || v < std::numeric_limits<std::int64_t>::min() / f)
            throw DbError(ErrorCategory::Conversion,
                          QStringLiteral("ตัวเลขเกินขนาดของจำนวนเงิน (numeric value out of range)"));
        return v * f;
    }
    const std::int64_t unit = detail::Pow10[-shift];
    // The quotient is negated, not v itself: the smallest 64-bit value has no positive
    // counterpart, but divided by at least 10 it has.
    std::int64_t mag = v < 0 ? -(v / unit) : v / unit;
    const std::int64_t rest = v < 0 ? -(v % unit) : v % unit;
    if (rest * 2 >= unit)
        ++mag;
    return v < 0 ? -mag : mag;
}

namespace {

// Gives the stored integer without applying its scale; the caller does that with currencyRaw. A
// type that is not an integer or boolean gives 0.
std::int64_t rawInteger(const XSQLVAR &v)
{
    switch (sqlType(v)) {
    case SQL_SHORT: {
        std::int16_t x;
        std::memcpy(&x, v.sqldata, 2);
        return x;
    }
    case SQL_LONG: {
        std::int32_t x;
        std::memcpy(&x, v.sqldata, 4);
        return x;
    }
    case SQL_INT64: {
        std::int64_t x;
        std::memcpy(&x, v.sqldata, 8);
        return x;
    }
    case SQL_BOOLEAN:
        return *reinterpret_cast<const unsigned char *>(v.sqldata) ? 1 : 0;
    }
    return 0;
}

// Writes the last two decimal digits with a leading zero: 7 becomes "07".
void append2(std::string &s, int n)
{
    s += char('0' + n / 10 % 10);
    s += char('0' + n % 10);
}

// The tm fields count years from 1900 and months from 0. The year is padded to four digits so that
// the year 33 reads "0033" and dates still sort as text.
std::string isoDate(const struct tm &t)
{
    std::string s = std::to_string(t.tm_year + 1900);
    while (s.size() < 4)
        s.insert(s.begin(), '0');
    s += '-';
    append2(s, t.tm_mon + 1);
    s += '-';
    append2(s, t.tm_mday);
    return s;
}

// Whole seconds only: struct tm has no field for fractions, so they are lost in the text.
std::string isoTime(const struct tm &t)
{
    std::string s;
    append2(s, t.tm_hour);
    s += ':';
    append2(s, t.tm_min);
    s += ':';
    append2(s, t.tm_sec);
    return s;
}

// The descriptor's names come with a length, which is used here instead of relying on a
// terminating zero.
QString nameOf(const char *text, short length)
{
    return QString::fromUtf8(text, length).trimmed();
}

} // namespace

// ---------------------------------------------------------------- Sqlda

void Sqlda::allocate(int n)
{
    // Replaces the descriptor, so earlier variables and their buffer pointers are gone and
    // bindBuffers has to follow before a fetch. If the allocation fails, m_da is already null and
    // no freed pointer is left behind.
    std::free(m_da);
    m_da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!m_da)
        throw std::bad_alloc();
    m_da->version = SQLDA_VERSION1;
    // sqln is the room offered to the engine; the engine answers with the number it needs in sqld.
    m_da->sqln = static_cast<ISC_SHORT>(n);
}

// Lays all column values in one buffer and points each variable at its part. The pointers go into
// m_buffer and m_inds, so neither may be resized afterwards without binding again, and the lengths
// must already be described.
void Sqlda::bindBuffers()
{
    const int n = count();
    std::vector<std::size_t> offsets(n);
    std::size_t size = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR &v = var(i);
        // sqllen is a signed short; read as unsigned, lengths above 32767 do not turn negative.
        std::size_t len = static_cast<unsigned short>(v.sqllen);
        if (sqlType(v) == SQL_VARYING)
            len += 2;
        offsets[i] = size;
        // Rounds each slot up to a multiple of 8 to keep the offsets aligned. A varchar of 10
        // bytes needs 12 with its length prefix and takes 16; a zero length still takes 8, so
        // every column has an address of its own.
        size += (std::max<std::size_t>(len, 1) + 7) & ~std::size_t(7);
    }
    m_buffer.assign(size, 0);
    m_inds.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        var(i).sqldata = m_buffer.data() + offsets[i];
        var(i).sqlind = &m_inds[i];
    }
}

// ---------------------------------------------------------------- StatementCore

StatementCore::StatementCore(Connection::Impl &c, const QString &text)
    : conn(&c)
    , written(text)
    , sql(text)
    , targets(FindParamTargets(text))
{
    // The destructor does not run for an object whose constructor throws, so the catch below has
    // to release the handle and take the statement off the connection's list itself.
    conn->requireOpen();
    conn->statements.insert(this);
    try {
        prepare();
    } catch (...) {
        drop();
        conn->statements.erase(this);
        throw;
    }
}

// conn is null once the connection is closed; there is then no list to leave.
StatementCore::~StatementCore()
{
    drop();
    if (conn)
        conn->statements.erase(this);
}

// Prepares sql and rebuilds all that depends on it: descriptors, statement type, columns and
// rooms. A previous handle must be dropped first, since a new one is allocated here. On an error
// the handle may remain allocated, and the callers drop it.
void StatementCore::prepare()
{
    ISC_STATUS_ARRAY st;
    isc_dsql_allocate_statement(st, &conn->db, &handle);
    detail::check(st);
    // Inside a transaction the statement is prepared there, so that it can see schema and data as
    // that transaction does; otherwise the reader serves.
    isc_tr_handle *prepTr = conn->depth > 0 ? &conn->active : conn->readerTransaction();
    out.allocate(16);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(st, prepTr, &handle, 0, text.constData(), SQL_DIALECT_V6, out.get());
    detail::check(st);
    // Sixteen columns are a first guess. With 20 the engine fills only 16 and reports sqld 20; the
    // descriptor is then allocated again for 20 and described a second time. The parameters below
    // go the same way.
    if (out.get()->sqld > out.get()->sqln) {
        out.allocate(out.get()->sqld);
        isc_dsql_describe(st, &handle, SQLDA_VERSION1, out.get());
        detail::check(st);
    }
    out.bindBuffers();
    in.allocate(16);
    isc_dsql_describe_bind(st, &handle, SQLDA_VERSION1, in.get());
    detail::check(st);
    if (in.get()->sqld > in.get()->sqln) {
        in.allocate(in.get()->sqld);
        isc_dsql_describe_bind(st, &handle, SQLDA_VERSION1, in.get());
        detail::check(st);
    }
    // A copy of the engine's description, needed because bind overwrites type, length and scale in
    // the descriptor at each run.
    described.clear();
    for (int i = 0; i < in.count(); ++i)
        described.push_back({in.var(i).sqltype, in.var(i).sqllen, in.var(i).sqlscale, in.var(i).sqlsubtype});

    const char item = isc_info_sql_stmt_type;
    char buf[16] = {};
    isc_dsql_sql_info(st, &handle, 1, &item, sizeof buf, buf);
    detail::check(st);
    // The answer is the item code, a two-byte length and then the value, hence the offsets 1 and
    // 3.
    if (buf[0] == isc_info_sql_stmt_type) {
        const short len = static_cast<short>(isc_vax_integer(buf + 1, 2));
        type = static_cast<int>(isc_vax_integer(buf + 3, len));
    }
    // The connection keeps its own depth and active transaction; a COMMIT sent as SQL would end a
    // transaction without these knowing.
    if (type == isc_info_sql_stmt_start_trans || type == isc_info_sql_stmt_commit
        || type == isc_info_sql_stmt_rollback)
        detail::usage(QStringLiteral("Transactions are controlled through db::Transaction, not SQL: ") + sql);
    describeColumns();

    // Read from the text as written: a cast leaves every mark where it was.
    targets.resize(described.size());
    // One room per parameter: what its target can take, used to test values before they are sent.
    // Pay-row limits and the storage lookup apply to values being written, not to those in a
    // condition. The low byte of a text's subtype is its character set; the collation above it is
    // masked off.
    rooms.clear();
    for (std::size_t i = 0; i < described.size(); ++i) {
        const Described &d = described[i];
        const ParamTarget &t = targets[i];
        rooms.push_back({static_cast<short>(d.type & ~1), d.length, d.scale, static_cast<short>(d.subType & 0xFF),
                         t.condition ? std::nullopt : PayRowLimitOf(t.table, t.column)});
        const short base = static_cast<short>(d.type & ~1);
        if (!t.condition && !t.column.isEmpty() && (base == SQL_VARYING || base == SQL_TEXT))
            rooms.back().unicodeFss = conn->storesAsUnicodeFss(t.table, t.column);
    }
    // Kept from the text without casts. After a cast the engine describes the cast's wider type,
    // and judging the next value by that would make the cast look unnecessary.
    if (!widened)
        writtenRooms = rooms;
}

std::optional<ColumnValueError::Refusal> StatementCore::numberRefusal(int index, const Value &value) const
{
    return detail::NumberRefusal(rooms[static_cast<std::size_t>(index)], value);
}

// Tells a value that is merely compared from one that is stored. Every parameter of a select
// counts as compared; in other statements only those found in a condition do, and an index beyond
// the targets does not.
bool StatementCore::compares(int index) const
{
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd)
        return true;
    return static_cast<std::size_t>(index) < targets.size() && targets[static_cast<std::size_t>(index)].condition;
}

QString ComparedCast::sqlType() const
{
    switch (type) {
    case Type::Text:
        // The length counts UTF-16 units, of which a text has at least as many as characters, so
        // the room suffices. An empty text gets varchar(1), as a length of 0 is not accepted.
        return QStringLiteral("varchar(%1) character set UTF8").arg(std::max<qsizetype>(1, length));
    case Type::TextBlob:
        return QStringLiteral("blob sub_type text character set UTF8");
    case Type::BigInt:
        return QStringLiteral("bigint");
    case Type::Double:
        return QStringLiteral("double precision");
    case Type::Numeric:
        break;
    }
    return QStringLiteral("numeric(18,4)");
}

// Lets a condition take a value its column could not hold, by preparing the statement again with a
// cast around the mark. A text of 25 characters compared with a varchar(10) column becomes cast(?
// as varchar(25) character set UTF8), so the comparison simply finds no equal row instead of
// failing on the parameter. Values that fit writtenRooms exactly keep the bare mark, and once none
// needs a cast the original text returns.
void StatementCore::widenComparedValues(std::span<const Value> params)
{
    // Beyond this a text goes to the engine as a text blob, which it compares too.
    constexpr qsizetype MaxComparedText = 8000;
    const int n = std::min<int>(in.count(), static_cast<int>(params.size()));
    std::vector<ComparedCast> casts;
    for (int i = 0; i < n; ++i) {
        const Value &value = params[static_cast<std::size_t>(i)];
        if (!compares(i) || detail::GivenExactly(writtenRooms[static_cast<std::size_t>(i)], value))
            continue;
        ComparedCast cast{i};
        if (const auto *text = std::get_if<QString>(&value)) {
            cast.type = text->size() > MaxComparedText ? ComparedCast::Type::TextBlob : ComparedCast::Type::Text;
            cast.length = text->size();
        } else if (std::holds_alternative<std::int64_t>(value)) {
            cast.type = ComparedCast::Type::BigInt;
        } else if (std::holds_alternative<double>(value)) {
            cast.type = ComparedCast::Type::Double;
        }
        casts.push_back(cast);
    }
    // Every execute passes here: the text is read for its marks only when the
    // casts differ from those it is prepared with, which a search seldom needs
    // and a run of searches past a column's length needs once.
    if (casts == preparedCasts)
        return;
    // Built from the text as written, never from sql, so casts of an earlier run are not wrapped
    // in new ones.
    QString wanted = written;
    if (!casts.empty()) {
        const std::vector<qsizetype> positions = ParamPositions(written);
        // Replaced from the last mark to the first: a cast is longer than the mark it replaces and
        // would shift the positions of all later marks.
        for (auto it = casts.rbegin(); it != casts.rend(); ++it)
            if (static_cast<std::size_t>(it->index) < positions.size())
                wanted.replace(positions[static_cast<std::size_t>(it->index)], 1,
                               QStringLiteral("cast(? as %1)").arg(it->sqlType()));
    }
    if (wanted == sql) {
        preparedCasts = std::move(casts);
        return;
    }
    drop();
    sql = wanted;
    // Set before prepare, which reads it to decide whether writtenRooms may be taken over.
    widened = !casts.empty();
    try {
        prepare();
        preparedCasts = std::move(casts);
    } catch (...) {
        // The statement stays usable as written for the next run.
        drop();
        sql = written;
        widened = false;
        preparedCasts.clear();
        prepare();
        throw;
    }
}

// Applies bind's tests for stored values without executing anything. It accepts fewer values than
// parameters and looks only at those given, whereas bind insists on the exact number.
void StatementCore::check(std::span<const Value> params)
{
    const int n = std::min<int>(in.count(), static_cast<int>(params.size()));
    for (int i = 0; i < n; ++i) {
        if (compares(i))
            continue;
        const Value &value = params[static_cast<std::size_t>(i)];
        if (const auto *text = std::get_if<QString>(&value)) {
            QByteArray utf8 = text->toUtf8();
            if (const auto refusal = detail::FitText(rooms[static_cast<std::size_t>(i)], utf8))
                refuse(*refusal, i, params);
        } else if (const auto refusal = numberRefusal(i, value)) {
            refuse(*refusal, i, params);
        }
    }
}

// Describes the refused value by its column and by the other parameters whose columns identify a
// row, so the message can say which record was meant.
void StatementCore::refuse(const ColumnValueError::Refusal &refusal, int index, std::span<const Value> params)
{
    std::vector<std::pair<QString, Value>> identity;
    // The refused value names nothing: the row as stored does.
    for (std::size_t i = 0; i < targets.size() && i < params.size(); ++i)
        if (i != static_cast<std::size_t>(index) && ColumnValueError::identifying(targets[i].column))
            identity.emplace_back(targets[i].column, params[i]);
    const ParamTarget &target = targets[static_cast<std::size_t>(index)];
    RefuseColumnValue(conn ? conn->self : nullptr, refusal, target.table, target.column,
                      params[static_cast<std::size_t>(index)], std::move(identity));
}

// Turns the engine's description into ResultColumns and the name index. name is the alias used for
// lookup, while relation and sourceName tell the table and column behind it. The scale is stored
// as a positive number of decimals: -2 becomes 2.
void StatementCore::describeColumns()
{
    const int n = out.count();
    columns.resize(n);
    byName.clear();
    for (int i = 0; i < n; ++i) {
        const XSQLVAR &v = out.var(i);
        ResultColumn &c = columns[i];
        c.name = nameOf(v.aliasname, v.aliasname_length);
        c.relation = nameOf(v.relname, v.relname_length);
        c.sourceName = nameOf(v.sqlname, v.sqlname_length);
        c.type = fieldTypeOf(v);
        c.scale = c.type == FieldType::Currency ? -v.sqlscale : 0;
        c.byteLength = static_cast<unsigned short>(v.sqllen);
        c.nullable = (v.sqltype & 1) != 0;
    }
    for (int i = n - 1; i >= 0; --i)   // of equal names the first wins
        byName.insert(columns[i].name, i);
    // One text slot per column, used for blobs and also for the rendered text of dates and times.
    blobText.assign(n, {});
    blobLoaded.assign(n, 0);
}

// Fills the input descriptor from the values. Types follow the value given rather than the column,
// except for nulls and for short texts in UTF-8 varchar parameters; the engine converts the rest.
// trh must be the transaction that will execute, since a long text's blob is created in it.
void StatementCore::bind(std::span<const Value> params, isc_tr_handle *trh)
{
    const int n = in.count();
    if (static_cast<int>(params.size()) != n)
        detail::usage(QStringLiteral("The statement takes %1 parameters, %2 given: %3")
                          .arg(n)
                          .arg(params.size())
                          .arg(sql));
    // Each value below fills its buffer whole; keeping the buffers keeps their
    // room from one run to the next.
    paramData.resize(static_cast<std::size_t>(n));
    // Shared by all statements; this works because the engine only reads the indicators of input
    // parameters.
    static short nullInd = -1;
    static short notNullInd = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = in.var(i);
        // Each run starts from the parameter as the engine described it: the value of
        // an earlier run (a short text for a blob) says nothing about this one.
        const Described &was = described[static_cast<std::size_t>(i)];
        v.sqltype = was.type;
        v.sqllen = was.length;
        v.sqlscale = was.scale;
        v.sqlsubtype = was.subType;
        std::string &data = paramData[i];
        const Value &value = params[i];
        // Only money sets a scale again below. A described scale of -2 left in place would turn
        // the integer 5 into 0.05.
        v.sqlscale = 0;
        if (std::holds_alternative<std::monostate>(value)) {
            // Keep the described type; the indicator says null.
            data.assign(std::max<std::size_t>(static_cast<unsigned short>(v.sqllen) + 2u, 8u), '\0');
            v.sqltype |= 1;
            v.sqldata = data.data();
            v.sqlind = &nullInd;
            continue;
        }
        v.sqlind = &notNullInd;
        if (!std::holds_alternative<QString>(value))
            if (const auto refusal = numberRefusal(i, value))
                refuse(*refusal, i, params);
        if (const auto *i64 = std::get_if<std::int64_t>(&value)) {
            data.assign(reinterpret_cast<const char *>(i64), 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
        } else if (const auto *money = std::get_if<Currency>(&value)) {
            // Money travels as its raw ten-thousandths with scale -4: 12.34 is sent as 123400.
            const std::int64_t raw = money->raw();
            data.assign(reinterpret_cast<const char *>(&raw), 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = -4;
        } else if (const auto *d = std::get_if<double>(&value)) {
            data.assign(reinterpret_cast<const char *>(d), 8);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = 8;
        } else {
            QByteArray utf8 = std::get<QString>(value).toUtf8();
            if (const auto refusal = detail::FitText(rooms[static_cast<std::size_t>(i)], utf8))
                refuse(*refusal, i, params);
            if (utf8.size() > MAX_TEXT_PARAM) {
                if (sqlType(v) != SQL_BLOB)
                    throw DbError(ErrorCategory::Conversion,
                                  QStringLiteral("ข้อความยาวเกินกว่าที่คอลัมน์รับได้ (%1 bytes)").arg(utf8.size()));
                // Long texts go into a blob of their own, written in segments.
                ISC_STATUS_ARRAY st;
                isc_blob_handle blob = 0;
                ISC_QUAD id{};
                isc_create_blob2(st, &conn->db, trh, &blob, &id, 0, nullptr);
                detail::check(st);
                // A segment's length is an unsigned short, so the text is cut: 70000 bytes go as
                // 32768, 32768 and 4464. A cut inside a multi-byte character does no harm, as the
                // reader joins the segments before decoding.
                for (qsizetype off = 0; off < utf8.size(); off += 32768) {
                    const auto len = static_cast<unsigned short>(std::min<qsizetype>(32768, utf8.size() - off));
                    isc_put_segment(st, &blob, len, utf8.constData() + off);
                    // The cancel writes into its own status array, so that st still holds the
                    // original error when it is raised.
                    if (detail::failed(st)) {
                        ISC_STATUS_ARRAY ignore;
                        isc_cancel_blob(ignore, &blob);
                        detail::raise(st);
                    }
                }
                isc_close_blob(st, &blob);
                detail::check(st);
                data.assign(reinterpret_cast<const char *>(&id), sizeof id);
                v.sqltype = SQL_BLOB | 1;
                v.sqllen = sizeof id;
            } else if (sqlType(v) == SQL_VARYING && v.sqlsubtype == UTF8_CHARSET_ID
                       && utf8.size() <= static_cast<unsigned short>(v.sqllen)) {
                // Bound as the engine described it, so that every run sends the
                // same message: a message of another shape is described to the
                // engine again at every run.
                const auto room = static_cast<std::size_t>(static_cast<unsigned short>(v.sqllen));
                // Two bytes of length, then the full described room. Bytes beyond the length may
                // be left from an earlier run; the engine reads only as many as the length says.
                data.resize(2 + room);
                const auto length = static_cast<std::uint16_t>(utf8.size());
                std::memcpy(data.data(), &length, 2);
                std::memcpy(data.data() + 2, utf8.constData(), length);
                v.sqltype = SQL_VARYING | 1;
            } else {
                // Sent with its exact byte length and marked as UTF-8, so the engine converts it
                // to the target's type and character set.
                data.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
                if (data.empty())
                    data.reserve(1);
                v.sqltype = SQL_TEXT | 1;
                v.sqllen = static_cast<ISC_SHORT>(utf8.size());
                v.sqlsubtype = UTF8_CHARSET_ID;
            }
        }
        // Taken last, because filling data may move its storage. paramData itself is not resized
        // in the loop, so the pointers hold until the statement has run.
        v.sqldata = data.data();
    }
}

// Runs the statement and leaves it either with an open cursor, with one ready row, or finished.
// Work done in a transaction of its own is committed here unless a cursor still needs it, and
// rolled back on any error.
void StatementCore::execute(std::span<const Value> params)
{
    if (!conn)
        detail::usage(QStringLiteral("The connection of this statement is closed: ") + sql);
    // A handle with an open cursor cannot be executed again, and the transaction an earlier run
    // may still hold must end before own is reused.
    closeCursor();
    affected = 0;
    affectedPending = false;
    onRow = false;
    singletonReady = false;
    ISC_STATUS_ARRAY st;

    if (type == isc_info_sql_stmt_ddl) {
        // Schema changes take effect only at commit, and later statements must see
        // them: commit at once, apart from any transaction in progress.
        if (!params.empty())
            detail::usage(QStringLiteral("A schema statement takes no parameters: ") + sql);
        // The reader is let go first, as an open transaction that has used a table can block
        // changes to it. The cached column storage is dropped because the schema may differ
        // afterwards.
        conn->releaseReader();
        conn->unicodeFssColumns.reset();
        own = conn->startWrite();
        const QByteArray text = sql.toUtf8();
        isc_dsql_execute_immediate(st, &conn->db, &own, 0, text.constData(), SQL_DIALECT_V6, nullptr);
        if (detail::failed(st)) {
            conn->rollback(own);
            detail::raise(st);
        }
        finishOwn(true);
        return;
    }

    const bool isQuery = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    // Before a transaction is chosen: preparing again may start the reader.
    widenComparedValues(params);
    // An open transaction takes everything. Otherwise a plain select shares the reader, and the
    // rest, select for update included, starts a write transaction held in own.
    if (conn->depth > 0) {
        tr = &conn->active;
    } else if (type == isc_info_sql_stmt_select) {
        tr = conn->readerTransaction();
    } else {
        own = conn->startWrite();
        tr = &own;
    }
    try {
        bind(params, tr);
        XSQLDA *inDa = in.count() ? in.get() : nullptr;
        if (!isQuery && out.count() > 0) {
            // EXECUTE PROCEDURE and INSERT/UPDATE ... RETURNING give one row at once.
            isc_dsql_execute2(st, tr, &handle, SQLDA_VERSION1, inDa, out.get());
            detail::check(st);
            // The row is already in the buffers of out; fetch hands it over once without asking
            // the engine.
            singletonReady = true;
            std::fill(blobLoaded.begin(), blobLoaded.end(), 0);
            if (own) {   // blobs cannot be read once their transaction has ended
                for (int i = 0; i < out.count(); ++i)
                    if (sqlType(out.var(i)) == SQL_BLOB)
                        loadBlob(i);
            }
        } else {
            isc_dsql_execute(st, tr, &handle, SQLDA_VERSION1, inDa);
            detail::check(st);
            cursorOpen = isQuery;
        }
        // Counting costs another call to the engine, so inside a caller's transaction it waits
        // until rowsAffected asks.
        if (!isQuery) {
            affectedPending = true;
            // A statement that commits on its own is counted before its commit.
            if (own)
                countAffected();
        }
    } catch (...) {
        if (own)
            conn->rollback(own);
        tr = nullptr;
        cursorOpen = false;
        throw;
    }
    // A select for update keeps its transaction, and with it its locks, until closeCursor.
    if (!cursorOpen && own)
        finishOwn(true);
}

// Sums inserted, updated and deleted rows from the engine's record counts. Rows merely read are
// reported too but left out: an update that reads 3 rows and changes 3 counts 3, not 6. If the
// engine gives no answer, the count stays as it is.
void StatementCore::countAffected()
{
    if (!affectedPending)
        return;
    affectedPending = false;
    if (!handle)
        return;
    const char item = isc_info_sql_records;
    char buf[64] = {};
    ISC_STATUS_ARRAY st;
    isc_dsql_sql_info(st, &handle, 1, &item, sizeof buf, buf);
    if (detail::failed(st) || buf[0] != isc_info_sql_records)
        return;
    // Skips the item code and the total length. Then follow groups of a code, a two-byte length
    // and a count, up to isc_info_end.
    const char *p = buf + 3;
    while (*p != isc_info_end && p < buf + sizeof buf - 3) {
        const char code = *p++;
        const short len = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const std::int64_t count = isc_vax_integer(p, len);
        p += len;
        if (code == isc_info_req_insert_count || code == isc_info_req_update_count || code == isc_info_req_delete_count)
            affected += count;
    }
}

// Moves to the next row and returns false at the end or when no cursor is open. The row overwrites
// the buffers of out, so views from textValue do not outlive the call.
bool StatementCore::fetch()
{
    if (singletonReady) {
        singletonReady = false;
        onRow = true;
        return true;
    }
    onRow = false;
    if (!cursorOpen)
        return false;
    ISC_STATUS_ARRAY st;
    const ISC_STATUS r = isc_dsql_fetch(st, &handle, SQLDA_VERSION1, out.get());
    // 100 is the engine's answer for no more rows, not an error. Closing at once ends a
    // transaction of the statement's own without waiting for the caller.
    if (r == 100) {
        closeCursor();
        return false;
    }
    if (detail::failed(st)) {
        const DbError error(detail::categorize(st), detail::engineText(st),
                            static_cast<long>(isc_sqlcode(st)), static_cast<long>(st[1]));
        closeCursor();
        throw error;
    }
    // The loaded blob texts belong to the previous row.
    std::fill(blobLoaded.begin(), blobLoaded.end(), 0);
    onRow = true;
    return true;
}

// May be called at any time, also with nothing open. It commits the statement's own transaction
// and, as it must not throw, falls back to a rollback when the commit fails. Without tr, blobs can
// no longer be loaded.
void StatementCore::closeCursor() noexcept
{
    if (cursorOpen && handle) {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &handle, DSQL_close);
    }
    cursorOpen = false;
    if (own) {
        try {
            finishOwn(true);
        } catch (...) {
            conn->rollback(own);
        }
    }
    tr = nullptr;
}

void StatementCore::finishOwn(bool commit)
{
    if (!own)
        return;
    if (commit)
        conn->commit(own);
    else
        conn->rollback(own);
}

// Frees the handle and resets the run state, but keeps the texts, so prepare can follow. With the
// connection gone no engine call is made.
void StatementCore::drop() noexcept
{
    if (conn) {
        closeCursor();
        if (handle) {
            ISC_STATUS_ARRAY st;
            isc_dsql_free_statement(st, &handle, DSQL_drop);
        }
    }
    handle = 0;
    cursorOpen = false;
    singletonReady = false;
    onRow = false;
}

void StatementCore::requireRow(int index) const
{
    if (!onRow)
        detail::usage(QStringLiteral("No current row: ") + sql);
    if (index < 0 || index >= out.count())
        detail::usage(QStringLiteral("No column %1 in: ").arg(index) + sql);
}

// Reads the whole blob of the current row into the column's text slot. The row buffer holds only
// the blob's ID, which has meaning within the transaction that fetched it.
void StatementCore::loadBlob(int index) const
{
    std::string &text = blobText[index];
    text.clear();
    blobLoaded[index] = 1;
    const XSQLVAR &v = out.var(index);
    if ((v.sqltype & 1) && *v.sqlind < 0)
        return;
    if (!tr || !conn)
        detail::usage(QStringLiteral("A text blob can be read only while its row is current: ") + sql);
    ISC_QUAD id;
    std::memcpy(&id, v.sqldata, sizeof id);
    ISC_STATUS_ARRAY st;
    isc_blob_handle blob = 0;
    isc_open_blob2(st, &conn->db, tr, &blob, &id, 0, nullptr);
    detail::check(st);
    char buf[32768];
    for (;;) {
        unsigned short len = 0;
        const ISC_STATUS r = isc_get_segment(st, &blob, &len, sizeof buf, buf);
        // isc_segment means that the segment is larger than buf and more of it follows; the part
        // read counts like a full segment.
        if (r == 0 || r == isc_segment) {
            text.append(buf, len);
            continue;
        }
        if (r == isc_segstr_eof)
            break;
        ISC_STATUS_ARRAY ignore;
        isc_close_blob(ignore, &blob);
        detail::raise(st);
    }
    isc_close_blob(st, &blob);
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection &connection, const QString &sql)
    : m_core(std::make_unique<StatementCore>(connection.impl(), sql))
{
}

// Defaulted here, where StatementCore is a complete type, as deleting it through the unique_ptr
// requires. A moved-from Statement has no core and can only be assigned to or destroyed.
Statement::Statement(Statement &&other) noexcept = default;
Statement &Statement::operator=(Statement &&other) noexcept = default;
Statement::~Statement() = default;

// The text as the caller gave it, without the casts that widenComparedValues may have put in.
QString Statement::sql() const { return m_core->written; }
int Statement::parameterCount() const { return m_core->in.count(); }
void Statement::execute(const Params &params) { m_core->execute(params); }

void Statement::executeValues(std::span<const Value> values) { m_core->execute(values); }
void Statement::checkValues(std::span<const Value> values) { m_core->check(values); }
bool Statement::next() { return m_core->fetch(); }
void Statement::close() { m_core->closeCursor(); }
// Performs the count that execute left pending. It asks the engine about the handle's last run, so
// it has to come before the next execute.
std::int64_t Statement::rowsAffected() const
{
    m_core->countAffected();
    return m_core->affected;
}
int Statement::columnCount() const { return static_cast<int>(m_core->columns.size()); }

const ResultColumn &Statement::column(int index) const
{
    if (index < 0 || index >= columnCount())
        detail::usage(QStringLiteral("No column %1 in: ").arg(index) + m_core->sql);
    return m_core->columns[index];
}

// Tries the name as given, then in capitals, the form in which Firebird keeps unquoted names:
// "amount" finds AMOUNT. A quoted alias such as "Amount" is found only in its exact spelling.
// Returns -1 when there is none.
int Statement::columnIndex(const QString &name) const
{
    auto it = m_core->byName.constFind(name);
    if (it == m_core->byName.cend())
        it = m_core->byName.constFind(name.toUpper());
    return it == m_core->byName.cend() ? -1 : it.value();
}

bool Statement::isNull(int index) const
{
    m_core->requireRow(index);
    const XSQLVAR &v = m_core->out.var(index);
    return ((v.sqltype & 1) && *v.sqlind < 0) || sqlType(v) == SQL_NULL;
}

// A column with decimals gives ten-thousandths, not whole units: 12.34 in a numeric(9,2) returns
// 123400. Null and non-integer columns give 0, so isNull is needed to tell a null from a zero.
std::int64_t Statement::integerValue(int index) const
{
    if (isNull(index))
        return 0;
    const XSQLVAR &v = m_core->out.var(index);
    const std::int64_t raw = rawInteger(v);
    return v.sqlscale < 0 ? detail::currencyRaw(raw, v.sqlscale) : raw;
}

// Reads floating-point columns only; an integer or money column gives 0 and is not converted.
double Statement::floatValue(int index) const
{
    if (isNull(index))
        return 0;
    const XSQLVAR &v = m_core->out.var(index);
    switch (sqlType(v)) {
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        std::memcpy(&d, v.sqldata, 8);
        return d;
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, v.sqldata, 4);
        return f;
    }
    }
    return 0;
}

// The view points into the row buffer or the column's text slot and must be copied before the next
// fetch or execute. Null and numeric columns give an empty view.
std::string_view Statement::textValue(int index) const
{
    if (isNull(index))
        return {};
    const XSQLVAR &v = m_core->out.var(index);
    switch (sqlType(v)) {
    case SQL_VARYING: {
        std::uint16_t n;
        std::memcpy(&n, v.sqldata, 2);
        return {v.sqldata + 2, n};
    }
    case SQL_TEXT: {
        // A CHAR value is padded with blanks to its full length; they are cut off, and blanks that
        // were stored on purpose at the end go with them.
        std::size_t n = static_cast<unsigned short>(v.sqllen);
        while (n > 0 && v.sqldata[n - 1] == ' ')
            --n;
        return {v.sqldata, n};
    }
    case SQL_BLOB:
        // Loaded at the first request only, so rows whose blobs are not read cost no extra calls.
        if (!m_core->blobLoaded[index])
            m_core->loadBlob(index);
        return m_core->blobText[index];
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP: {
        struct tm t{};
        std::string &s = m_core->blobText[index];
        if (sqlType(v) == SQL_TYPE_DATE) {
            isc_decode_sql_date(reinterpret_cast<const ISC_DATE *>(v.sqldata), &t);
            s = isoDate(t);
        } else if (sqlType(v) == SQL_TYPE_TIME) {
            isc_decode_sql_time(reinterpret_cast<const ISC_TIME *>(v.sqldata), &t);
            s = isoTime(t);
        } else {
            isc_decode_timestamp(reinterpret_cast<const ISC_TIMESTAMP *>(v.sqldata), &t);
            s = isoDate(t) + ' ' + isoTime(t);
        }
        return s;
    }
    }
    return {};
}

// Picks the reader by the column's type. Money relies on integerValue already giving
// ten-thousandths, which fromRaw takes as they are; text is copied into a QString and so outlives
// the row.
Value Statement::value(int index) const
{
    if (isNull(index))
        return {};
    const ResultColumn &c = m_core->columns[index];
    switch (c.type) {
    case FieldType::Integer:
        return integerValue(index);
    case FieldType::Currency:
        return Currency::fromRaw(integerValue(index));
    case FieldType::Float:
        return floatValue(index);
    case FieldType::Text:
        break;
    }
    const std::string_view text = textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An unknown name is reported as wrong use here, unlike columnIndex, which returns -1.
Value Statement::value(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        detail::usage(QStringLiteral("No column %1 in: ").arg(name) + m_core->sql);
    return value(index);
}

} // namespace db
