/*
 * Attaches to a database file through the engine's C interface, keeps the transaction handles that
 * statements run in, and answers questions about the catalogue. Impl holds the shared state: the
 * database handle, one write transaction with its nesting depth, one read transaction started on
 * demand, and the list of live statements. The queries go through a Statement, and the catalogue
 * lookups are built on fetchAll and scalar. Cursors are closed before the write transaction ends,
 * and statements are dropped before the file is detached.
 */
#include "foundation/db/Connection.h"

#include "foundation/db/Engine.h"
#include "foundation/db/ErrorText.h"
#include "foundation/db/Statement.h"
#include "foundation/db/StatementCore.h"

#include <QDir>
#include <QRegularExpression>

#include <atomic>
#include <string>

namespace db {

namespace {

// Builds the parameter block the engine takes on attach or create: a version byte, then items made
// of a tag, a one-byte length and the value. An item without a value still needs its length byte,
// which is 0.
class Dpb
{
public:
    Dpb() : m_bytes(1, char(isc_dpb_version1)) {}
    void text(char tag, const QByteArray &value)
    {
        m_bytes += tag;
        m_bytes += char(value.size());
        m_bytes.append(value.constData(), static_cast<std::size_t>(value.size()));
    }
    void byte(char tag, char value)
    {
        m_bytes += tag;
        m_bytes += char(1);
        m_bytes += value;
    }
    void number(char tag, int value)
    {
        m_bytes += tag;
        m_bytes += char(4);
        // The lowest byte goes first, whatever the machine's own order: 16384 (0x4000) becomes 00
        // 40 00 00.
        for (int i = 0; i < 4; ++i)
            m_bytes += char((value >> (8 * i)) & 0xff);
    }
    const char *data() const { return m_bytes.data(); }
    short size() const { return static_cast<short>(m_bytes.size()); }

private:
    std::string m_bytes;
};

// The settings shared by create, open and sweep. The empty utf8_filename item tells the engine
// that the path is UTF-8, which is how the callers encode it.
Dpb attachParameters(const QString &user)
{
    Dpb dpb;
    dpb.text(isc_dpb_user_name, user.toUtf8());
    dpb.text(isc_dpb_lc_ctype, "UTF8");
    dpb.text(isc_dpb_utf8_filename, {});
    return dpb;
}

// Asks the engine for the flag of an attached database. The answer is the item's tag, a two-byte
// length and then the value, hence the offsets 1 and 3. If the question fails or another tag comes
// back, the database counts as writable.
bool markedReadOnly(isc_db_handle &db)
{
    const char item = isc_info_db_read_only;
    char buffer[16] = {};
    ISC_STATUS_ARRAY st;
    isc_database_info(st, &db, 1, &item, sizeof buffer, buffer);
    if (detail::failed(st) || buffer[0] != isc_info_db_read_only)
        return false;
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    return isc_vax_integer(buffer + 3, length) != 0;
}

// Unquoted names are stored in upper case; a quoted name is taken as written.
QString catalogueName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t.toUpper();
}

// With nowait a lock conflict comes back as an error at once instead of blocking the caller. With
// rec_version a read takes the last committed version of a row even while another transaction is
// changing it.
const char WRITE_TPB[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                          isc_tpb_rec_version, isc_tpb_nowait};
const char READ_TPB[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                         isc_tpb_rec_version, isc_tpb_nowait};

} // namespace

// ---------------------------------------------------------------- Impl

Connection::Impl::~Impl()
{
    detach();
}

void Connection::Impl::requireOpen() const
{
    if (!db)
        detail::usage(QStringLiteral("The database connection is not open"));
}

// Starts the shared read transaction on first use and hands out the address of the handle, not a
// copy. releaseReader compares that address to find the statements that still read through it.
isc_tr_handle *Connection::Impl::readerTransaction()
{
    requireOpen();
    if (!reader) {
        ISC_STATUS_ARRAY st;
        isc_start_transaction(st, &reader, 1, &db, static_cast<unsigned short>(sizeof READ_TPB), READ_TPB);
        detail::check(st);
    }
    return &reader;
}

// The catalogue is queried once, on the first call, and later calls look only in the kept set. Its
// entries have the form TABLE.COLUMN, so both names must be given as the catalogue stores them.
bool Connection::Impl::storesAsUnicodeFss(const QString &table, const QString &column)
{
    if (!unicodeFssColumns) {
        std::set<QString> columns;
        // Read before the set is kept: the statement below writes no text.
        for (const std::vector<Value> &row : self->fetchAll(QStringLiteral(
                 "select trim(RF.RDB$RELATION_NAME) || '.' || trim(RF.RDB$FIELD_NAME) "
                 "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                 "where F.RDB$CHARACTER_SET_ID = 3")))
            if (const auto *name = std::get_if<QString>(&row[0]))
                columns.insert(*name);
        unicodeFssColumns = std::move(columns);
    }
    return unicodeFssColumns->count(table + QLatin1Char('.') + column) > 0;
}

// The caller owns the new handle and must end it with commit or rollback. On failure nothing is
// returned, because check throws.
isc_tr_handle Connection::Impl::startWrite()
{
    requireOpen();
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY st;
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(sizeof WRITE_TPB), WRITE_TPB);
    detail::check(st);
    return tr;
}

// A failed commit leaves the transaction open in the engine, so it is rolled back before the error
// is raised. The rollback uses a status array of its own, so the reason for the failed commit is
// still in st. Either way the handle ends as 0.
void Connection::Impl::commit(isc_tr_handle &tr)
{
    ISC_STATUS_ARRAY st;
    isc_commit_transaction(st, &tr);
    if (detail::failed(st)) {
        rollback(tr);
        detail::raise(st);
    }
    tr = 0;
}

// A zero handle is accepted and does nothing. The handle is cleared even when the engine reports
// an error, so that it is not used again.
void Connection::Impl::rollback(isc_tr_handle &tr) noexcept
{
    if (tr) {
        ISC_STATUS_ARRAY st;
        isc_rollback_transaction(st, &tr);
    }
    tr = 0;
}

// The read transaction is shared, so it stays while another statement still has a cursor open in
// it; ending it would cut that cursor off. The next read after a release starts a new one.
void Connection::Impl::releaseReader() noexcept
{
    if (!reader)
        return;
    for (const StatementCore *s : statements)
        if (s->cursorOpen && s->tr == &reader)
            return;
    ISC_STATUS_ARRAY st;
    isc_commit_transaction(st, &reader);
    if (detail::failed(st))
        rollback(reader);
    reader = 0;
}

// Only the outermost call starts a transaction; inner ones just raise the depth. The depth grows
// after startWrite has succeeded, so a failed start leaves no transaction counted.
void Connection::Impl::begin()
{
    requireOpen();
    if (depth == 0) {
        active = startWrite();
        rollbackOnly = false;
    }
    ++depth;
}

// Only the outermost end reaches the engine. An inner end without commit just marks the work: at
// depth 2, end(false) lowers the depth to 1 and sets rollbackOnly, and the outer end(true) then
// rolls back and reports an error, so the caller does not take the work as saved.
void Connection::Impl::end(bool commitIt)
{
    if (depth == 0)
        detail::usage(QStringLiteral("No transaction is active on this connection"));
    --depth;
    if (depth > 0) {
        if (!commitIt)
            rollbackOnly = true;
        return;
    }
    // Cursors in this transaction must close while its handle is still valid, since both commit
    // and rollback set it to 0.
    closeCursorsOf(active);
    if (commitIt && !rollbackOnly) {
        commit(active);
        return;
    }
    // Noted before the flag is reset, and raised last, so the connection is ready for a new
    // transaction when the error leaves.
    const bool innerFailed = commitIt && rollbackOnly;
    rollback(active);
    rollbackOnly = false;
    if (innerFailed)
        detail::usage(QStringLiteral("An inner transaction ended without commit; all of the work was rolled back"));
}

void Connection::Impl::closeCursorsOf(isc_tr_handle tr)
{
    for (StatementCore *s : statements)
        if (s->tr && *s->tr == tr)
            s->closeCursor();
}

// The order matters: statements first, then their transactions, then the attachment. Statement
// cores may outlive the connection, so their back pointer is cleared. With the list emptied,
// releaseReader finds no open cursor and ends the read transaction. On a closed connection the
// steps do nothing.
void Connection::Impl::detach() noexcept
{
    for (StatementCore *s : statements) {
        s->drop();
        s->conn = nullptr;
    }
    statements.clear();
    rollback(active);
    depth = 0;
    rollbackOnly = false;
    releaseReader();
    if (db) {
        ISC_STATUS_ARRAY st;
        isc_detach_database(st, &db);
        db = 0;
    }
    attachment = 0;
}

// ---------------------------------------------------------------- Connection

Connection::Connection()
    : m_impl(std::make_unique<Impl>())
{
    // Impl needs the way back to its owner to run catalogue queries through fetchAll.
    m_impl->self = this;
}

Connection::~Connection() = default;

// Works on a local handle, so no Connection object is needed or changed. The engine leaves a new
// database attached, hence the detach before returning.
void Connection::create(const QString &path)
{
    prepareEngine();
    Dpb dpb = attachParameters(QStringLiteral("SYSDBA"));
    dpb.text(isc_dpb_set_db_charset, "UTF8");
    dpb.number(isc_dpb_sql_dialect, 3);
    dpb.number(isc_dpb_page_size, 16384);
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    const QByteArray file = path.toUtf8();
    isc_create_database(st, 0, file.constData(), &db, dpb.size(), dpb.data(), 0);
    if (detail::failed(st))
        detail::raise(st, ErrorCategory::Connection);
    isc_detach_database(st, &db);
    detail::check(st);
}

// Any earlier attachment is closed first, even if the new one then fails. The path and attachment
// number are set only at the end, so after a failure the connection reads as closed, with an empty
// path and number 0.
void Connection::open(const QString &path)
{
    close();
    prepareEngine();
    const Dpb dpb = attachParameters(m_impl->userName);
    ISC_STATUS_ARRAY st;
    const QByteArray file = path.toUtf8();
    isc_attach_database(st, 0, file.constData(), &m_impl->db, dpb.size(), dpb.data());
    if (detail::failed(st)) {
        m_impl->db = 0;
        DbError error = detail::errorOf(st, ErrorCategory::Connection);
        // Whoever opened it, the office is told which file it must make writable.
        if (error.fileUnwritable())
            error.setUserText(UnwritableDatabaseText(QDir::toNativeSeparators(path)));
        throw error;
    }
    // A database marked read-only attaches, then refuses the first save in words
    // that name nothing; it is refused here, as the file that cannot be written.
    if (markedReadOnly(m_impl->db)) {
        // Detached by hand before the throw, so that isConnected does not report a refused
        // database as open.
        isc_detach_database(st, &m_impl->db);
        m_impl->db = 0;
        DbError error(ErrorCategory::Connection, QStringLiteral("The database %1 is marked read-only").arg(path));
        error.setEngineCodes({isc_read_only_database}, 0);
        error.setUserText(UnwritableDatabaseText(QDir::toNativeSeparators(path)));
        throw error;
    }
    // The counter is shared by the connections of the process and starts at 1, so 0 stays free to
    // mean closed, and reopening the same file gives a new number.
    static std::atomic<std::uint64_t> attachments{0};
    m_impl->attachment = ++attachments;
    m_impl->path = path;
}

// The sweep is requested by a parameter of the attach itself, so a second, short-lived attachment
// to the same file does the work. The connection must be open because its path and user name are
// reused; its own handle and transactions are not touched.
void Connection::sweep()
{
    m_impl->requireOpen();
    Dpb dpb = attachParameters(m_impl->userName);
    dpb.byte(isc_dpb_sweep, isc_dpb_records);
    ISC_STATUS_ARRAY st;
    isc_db_handle sweeper = 0;
    const QByteArray file = m_impl->path.toUtf8();
    isc_attach_database(st, 0, file.constData(), &sweeper, dpb.size(), dpb.data());
    detail::check(st);
    isc_detach_database(st, &sweeper);
    detail::check(st);
}

void Connection::close()
{
    m_impl->detach();
    m_impl->path.clear();
}

bool Connection::isConnected() const { return m_impl->db != 0; }
QString Connection::path() const { return m_impl->path; }
void Connection::setUserName(const QString &name) { m_impl->userName = name; }
QString Connection::userName() const { return m_impl->userName; }
bool Connection::inTransaction() const { return m_impl->depth > 0; }
std::uint64_t Connection::attachment() const { return m_impl->attachment; }

std::int64_t Connection::execute(const QString &sql, const Params &params)
{
    Statement s(*this, sql);
    s.execute(params);
    return s.rowsAffected();
}

// The statement is returned already executed, with its cursor for the caller to walk. It belongs
// to this connection: close() drops it.
Statement Connection::query(const QString &sql, const Params &params)
{
    Statement s(*this, sql);
    s.execute(params);
    return s;
}

Rows Connection::fetchAll(const QString &sql, const Params &params)
{
    Statement s = query(sql, params);
    Rows rows;
    const int n = s.columnCount();
    while (s.next()) {
        std::vector<Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(s.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The value is taken before the statement closes. No row and a null in the first column give the
// same result, so the existence checks select the constant 1, which cannot be null.
Value Connection::scalar(const QString &sql, const Params &params)
{
    Statement s = query(sql, params);
    if (!s.next() || s.columnCount() == 0)
        return {};
    Value v = s.value(0);
    s.close();
    return v;
}

// Views are left out by requiring a null RDB$VIEW_BLR, and the engine's own tables by the system
// flag, where null counts as 0.
QStringList Connection::tableNames()
{
    QStringList names;
    for (const auto &row : fetchAll(QStringLiteral(
             "select trim(RDB$RELATION_NAME) from RDB$RELATIONS"
             " where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null"
             " order by RDB$RELATION_NAME")))
        names << std::get<QString>(row[0]);
    return names;
}

// Unlike tableNames, this does not filter, so a view or a system table also counts as existing.
bool Connection::tableExists(const QString &table)
{
    return !isNull(scalar(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                          {catalogueName(table)}));
}

// Turns catalogue rows into SQL-level descriptions. The type comes from the column's domain in
// RDB$FIELDS, reached through RDB$FIELD_SOURCE. An unknown table gives an empty vector, not an
// error.
std::vector<ColumnInfo> Connection::columns(const QString &table)
{
    const Rows rows = fetchAll(
        QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE,"
                       " f.RDB$FIELD_LENGTH, f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_PRECISION,"
                       " f.RDB$FIELD_SCALE, trim(cs.RDB$CHARACTER_SET_NAME), cs.RDB$BYTES_PER_CHARACTER,"
                       " coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0)"
                       " from RDB$RELATION_FIELDS rf"
                       " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                       " left join RDB$CHARACTER_SETS cs on cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID"
                       " where rf.RDB$RELATION_NAME = ?"
                       " order by rf.RDB$FIELD_POSITION"),
        {catalogueName(table)});
    // Null reads as 0, which the code below takes as "not given".
    auto integer = [](const Value &v) -> int {
        const auto *i = std::get_if<std::int64_t>(&v);
        return i ? static_cast<int>(*i) : 0;
    };
    std::vector<ColumnInfo> result;
    result.reserve(rows.size());
    for (const auto &row : rows) {
        ColumnInfo c;
        c.name = std::get<QString>(row[0]);
        // Counted from the sorted rows rather than read from RDB$FIELD_POSITION, so the numbers
        // run from 0 without gaps.
        c.position = static_cast<int>(result.size());
        const int type = integer(row[1]);
        const int sub = integer(row[2]);
        const int bytes = integer(row[3]);
        // The catalogue keeps the scale as a negative power of ten: -2 means two decimals.
        const int scale = -integer(row[6]);
        const bool exact = type == 7 || type == 8 || type == 16;
        bool text = false;
        switch (type) {
        case 7: c.typeName = QStringLiteral("SMALLINT"); break;
        case 8: c.typeName = QStringLiteral("INTEGER"); break;
        case 16: c.typeName = QStringLiteral("BIGINT"); break;
        case 10: c.typeName = QStringLiteral("FLOAT"); break;
        case 27: c.typeName = QStringLiteral("DOUBLE PRECISION"); break;
        case 12: c.typeName = QStringLiteral("DATE"); break;
        case 13: c.typeName = QStringLiteral("TIME"); break;
        case 35: c.typeName = QStringLiteral("TIMESTAMP"); break;
        case 23: c.typeName = QStringLiteral("BOOLEAN"); break;
        case 14: c.typeName = QStringLiteral("CHAR"); text = true; break;
        case 37: c.typeName = QStringLiteral("VARCHAR"); text = true; break;
        case 261:
            c.typeName = QStringLiteral("BLOB");
            c.subType = sub;
            text = sub == 1;
            break;
        default: c.typeName = QStringLiteral("UNKNOWN(%1)").arg(type); break;
        }
        // NUMERIC and DECIMAL are stored as integers, so the switch has first named them by their
        // storage. The sub-type or a scale reveals the declared type: type 8 with sub-type 2,
        // precision 8 and scale -2 becomes DECIMAL(8,2). A scale without a sub-type is taken as
        // NUMERIC.
        if (exact && (sub == 1 || sub == 2 || scale > 0)) {
            c.typeName = sub == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC");
            c.precision = integer(row[5]);
            c.scale = scale;
        }
        if (text) {
            c.charset = isNull(row[7]) ? QString() : std::get<QString>(row[7]);
            // A text BLOB has a character set but no declared length, so its length stays 0.
            if (type != 261) {
                c.length = integer(row[4]);
                const int perChar = integer(row[8]);
                // When the catalogue gives no character count, it is worked out from the bytes:
                // 400 bytes at 4 per character make 100 characters.
                if (c.length == 0)
                    c.length = perChar > 0 ? bytes / perChar : bytes;
            }
        }
        // The query takes the column's own flag first and then the domain's, so a NOT NULL set on
        // either one shows here.
        c.nullable = integer(row[9]) == 0;
        result.push_back(std::move(c));
    }
    return result;
}

bool Connection::columnExists(const QString &table, const QString &column)
{
    return !isNull(scalar(QStringLiteral("select 1 from RDB$RELATION_FIELDS"
                                         " where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?"),
                          {catalogueName(table), catalogueName(column)}));
}

bool Connection::generatorExists(const QString &name)
{
    return !isNull(scalar(QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = ?"),
                          {catalogueName(name)}));
}

bool Connection::triggerExists(const QString &name)
{
    return !isNull(scalar(QStringLiteral("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = ?"),
                          {catalogueName(name)}));
}

// A step of 0 reads the generator without advancing it. The name is put in upper case, so a
// generator created under a quoted mixed-case name cannot be reached. One that does not exist
// makes the query itself fail, so check with generatorExists first.
std::int64_t Connection::generatorValue(const QString &name)
{
    // The name goes into the statement's text: accept a plain identifier only.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(name).hasMatch())
        detail::usage(QStringLiteral("Not a generator name: ") + name);
    const Value v = scalar(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(name.toUpper()));
    return std::get<std::int64_t>(v);
}

// ---------------------------------------------------------------- ColumnInfo

QString ColumnInfo::sqlType() const
{
    if (typeName == QLatin1String("VARCHAR") || typeName == QLatin1String("CHAR"))
        return QStringLiteral("%1(%2)").arg(typeName).arg(length);
    if (typeName == QLatin1String("NUMERIC") || typeName == QLatin1String("DECIMAL"))
        return QStringLiteral("%1(%2,%3)").arg(typeName).arg(precision).arg(scale);
    // Sub-type 1 is written by its name, others by number: sub-type 0 gives "BLOB SUB_TYPE 0".
    if (typeName == QLatin1String("BLOB"))
        return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    return typeName;
}

} // namespace db
