#pragma once

// What a program written straight against fbclient does, for the benchmarks
// that measure the engine's own floor: one attachment, statements prepared
// once with their XSQLDA buffers allocated once, rows fetched into them and
// the same bytes sent back as parameters.  Any failure ends the process, as a
// side's failure does.

#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plainclient {

inline void check(const ISC_STATUS *st, const char *what)
{
    if (st[0] == 1 && st[1] != 0) {
        std::fprintf(stderr, "%s failed: ", what);
        isc_print_status(st);
        std::exit(1);
    }
}

// The values of one row as an XSQLDA holds them: the data of every column laid
// out one after the other, and the null flags.
struct Row
{
    std::vector<char> data;
    std::vector<short> nulls;
};

class Session;

// A prepared statement whose parameters and columns each have one buffer.
class Statement
{
public:
    Statement(Session &session, const char *sql);
    ~Statement()
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &m_handle, DSQL_drop);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Runs the statement with the parameters as they stand; a statement with
    // columns that is not a select (an insert … returning) gets them at once.
    void execute()
    {
        ISC_STATUS_ARRAY st;
        if (m_out.row.data.empty() || m_isSelect)
            isc_dsql_execute(st, tr(), &m_handle, SQLDA_VERSION1, m_in.sqlda.get());
        else
            isc_dsql_execute2(st, tr(), &m_handle, SQLDA_VERSION1, m_in.sqlda.get(), m_out.sqlda.get());
        check(st, "execute");
    }
    bool fetch()
    {
        ISC_STATUS_ARRAY st;
        const ISC_STATUS rc = isc_dsql_fetch(st, &m_handle, SQLDA_VERSION1, m_out.sqlda.get());
        if (rc == 100) {
            isc_dsql_free_statement(st, &m_handle, DSQL_close);
            return false;
        }
        check(st, "fetch");
        return true;
    }
    const Row &columns() const { return m_out.row; }

    // Where a column of the rows this statement fetches lies, and what it is.
    struct Column
    {
        std::string name;
        short type = 0;      // without the null flag
        short length = 0;    // the engine's buffer length; a VARCHAR's text after its two length bytes
        short scale = 0;
        std::size_t offset = 0;
        // The bytes a value takes in the row: a VARCHAR's length bytes and text.
        std::size_t size() const { return static_cast<std::size_t>(length) + (type == SQL_VARYING ? 2 : 0); }
    };
    int columnCount() const { return m_out.sqlda->sqld; }
    Column column(int i) const { return describe(m_out, i); }
    int parameterCount() const { return m_in.sqlda->sqld; }
    // Parameter i takes column c (at index `index`) of a row fetched by a
    // statement of the same columns' types.
    void setParameter(int i, const Row &row, int index, const Column &c)
    {
        const Column p = describe(m_in, i);
        if (p.type != c.type || p.length != c.length || p.scale != c.scale) {
            std::fprintf(stderr, "parameter %d does not take column %s\n", i, c.name.c_str());
            std::exit(1);
        }
        std::memcpy(m_in.row.data.data() + p.offset, row.data.data() + c.offset, c.size());
        m_in.row.nulls[static_cast<std::size_t>(i)] = row.nulls[static_cast<std::size_t>(index)];
    }
    // Takes a row fetched by a statement whose columns have the parameters' types.
    void setParameters(const Row &row)
    {
        if (row.data.size() != m_in.row.data.size() || row.nulls.size() != m_in.row.nulls.size()) {
            std::fprintf(stderr, "the row does not fit the statement's parameters\n");
            std::exit(1);
        }
        std::memcpy(m_in.row.data.data(), row.data.data(), row.data.size());
        std::memcpy(m_in.row.nulls.data(), row.nulls.data(), row.nulls.size() * sizeof(short));
    }

private:
    struct Area
    {
        std::unique_ptr<XSQLDA, decltype(&std::free)> sqlda{nullptr, &std::free};
        Row row;
    };
    static std::unique_ptr<XSQLDA, decltype(&std::free)> sqlda(int count)
    {
        auto *area = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(count > 0 ? count : 1)));
        area->version = SQLDA_VERSION1;
        area->sqln = static_cast<ISC_SHORT>(count > 0 ? count : 1);
        return {area, &std::free};
    }
    // One buffer for every variable of the area, every variable nullable.
    static void layOut(Area &area)
    {
        XSQLDA *d = area.sqlda.get();
        std::size_t size = 0;
        std::vector<std::size_t> offsets;
        for (int i = 0; i < d->sqld; ++i) {
            offsets.push_back(size);
            size += (static_cast<std::size_t>(d->sqlvar[i].sqllen) + 2 + 7) & ~std::size_t(7);
        }
        area.row.data.assign(size, 0);
        area.row.nulls.assign(static_cast<std::size_t>(d->sqld), 0);
        for (int i = 0; i < d->sqld; ++i) {
            d->sqlvar[i].sqltype |= 1;
            d->sqlvar[i].sqldata = area.row.data.data() + offsets[static_cast<std::size_t>(i)];
            d->sqlvar[i].sqlind = &area.row.nulls[static_cast<std::size_t>(i)];
        }
    }
    static Column describe(const Area &area, int i)
    {
        const XSQLVAR &v = area.sqlda->sqlvar[i];
        Column c;
        c.name.assign(v.sqlname, static_cast<std::size_t>(v.sqlname_length));
        c.type = static_cast<short>(v.sqltype & ~1);
        c.length = v.sqllen;
        c.scale = v.sqlscale;
        c.offset = static_cast<std::size_t>(v.sqldata - area.row.data.data());
        return c;
    }
    isc_tr_handle *tr();

    Session &m_session;
    isc_stmt_handle m_handle = 0;
    Area m_in, m_out;
    bool m_isSelect = false;
};

// One attachment to a database file, as the program makes it (UTF8), with
// one transaction at a time.
class Session
{
public:
    explicit Session(const QString &path)
    {
        std::string dpb(1, char(isc_dpb_version1));
        const auto text = [&dpb](char tag, const char *value) {
            dpb += tag;
            dpb += char(std::strlen(value));
            dpb += value;
        };
        text(isc_dpb_user_name, "SYSDBA");
        text(isc_dpb_lc_ctype, "UTF8");
        ISC_STATUS_ARRAY st;
        const QByteArray file = path.toUtf8();
        isc_attach_database(st, 0, file.constData(), &m_db, static_cast<short>(dpb.size()), dpb.data());
        check(st, "attach");
    }
    ~Session()
    {
        ISC_STATUS_ARRAY st;
        if (m_tr != 0)
            isc_rollback_transaction(st, &m_tr);
        isc_detach_database(st, &m_db);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // A read-committed transaction, as the program's batches start it.
    void begin(bool write)
    {
        static const char writeTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
        static const char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                       isc_tpb_nowait};
        ISC_STATUS_ARRAY st;
        isc_start_transaction(st, &m_tr, 1, &m_db, static_cast<unsigned short>(sizeof writeTpb),
                              write ? writeTpb : readTpb);
        check(st, "start transaction");
    }
    void commit()
    {
        ISC_STATUS_ARRAY st;
        isc_commit_transaction(st, &m_tr);
        check(st, "commit");
    }
    // Runs a statement without parameters or rows.
    void execute(const char *sql)
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_execute_immediate(st, &m_db, &m_tr, 0, sql, SQL_DIALECT_V6, nullptr);
        check(st, sql);
    }
    // The pages the database has written since it was opened in this process,
    // as the engine counts them.
    std::int64_t pagesWritten()
    {
        const char items[] = {isc_info_writes, isc_info_end};
        char buffer[32] = {};
        ISC_STATUS_ARRAY st;
        isc_database_info(st, &m_db, sizeof items, items, sizeof buffer, buffer);
        check(st, "database info");
        if (buffer[0] != isc_info_writes)
            return 0;
        const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
        return isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(buffer + 3), length);
    }
    // Every row a select gives.
    std::vector<Row> rows(const char *sql)
    {
        Statement select(*this, sql);
        select.execute();
        std::vector<Row> all;
        while (select.fetch())
            all.push_back(select.columns());
        return all;
    }

private:
    friend class Statement;
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

inline Statement::Statement(Session &session, const char *sql)
    : m_session(session)
{
    ISC_STATUS_ARRAY st;
    isc_dsql_allocate_statement(st, &session.m_db, &m_handle);
    check(st, "allocate");
    m_out.sqlda = sqlda(1);
    isc_dsql_prepare(st, tr(), &m_handle, 0, sql, SQL_DIALECT_V6, m_out.sqlda.get());
    check(st, "prepare");
    if (m_out.sqlda->sqld > m_out.sqlda->sqln) {
        m_out.sqlda = sqlda(m_out.sqlda->sqld);
        isc_dsql_describe(st, &m_handle, SQLDA_VERSION1, m_out.sqlda.get());
        check(st, "describe");
    }
    if (m_out.sqlda->sqld > 0)
        layOut(m_out);
    m_in.sqlda = sqlda(1);
    isc_dsql_describe_bind(st, &m_handle, SQLDA_VERSION1, m_in.sqlda.get());
    check(st, "describe parameters");
    if (m_in.sqlda->sqld > m_in.sqlda->sqln) {
        m_in.sqlda = sqlda(m_in.sqlda->sqld);
        isc_dsql_describe_bind(st, &m_handle, SQLDA_VERSION1, m_in.sqlda.get());
        check(st, "describe parameters");
    }
    layOut(m_in);
    const char item = isc_info_sql_stmt_type;
    char info[16] = {};
    isc_dsql_sql_info(st, &m_handle, 1, &item, sizeof info, info);
    check(st, "statement type");
    m_isSelect = info[0] == isc_info_sql_stmt_type && isc_vax_integer(info + 3, isc_vax_integer(info + 1, 2)) == isc_info_sql_stmt_select;
}

inline isc_tr_handle *Statement::tr()
{
    return &m_session.m_tr;
}

} // namespace plainclient
