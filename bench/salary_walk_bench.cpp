// Opening the person dataset and reading every column of every row, against a plain
// fbclient fetch loop over the same SELECT (one XSQLDA, buffers allocated once), the
// same loop through db::Statement, and isql-fb printing the SELECT to /dev/null.
// Then every person searched by ID and the start of the name, one statement run
// 20,000 times through db::Statement (names that fit the column, and names with
// blanks past it, compared through a wider text), against the same searches
// straight through fbclient.
// 20,000 persons of a TB_SALARY-shaped table (221 columns: text, DECIMAL amounts,
// integers). Each side runs as a process of its own, timed from attach to detach
// and reporting its peak memory (getrusage), five rounds; the medians are compared.
//
// Run: build/bench/salary_walk_bench   (prints the times, the ratios of the dataset
//      walk to the plain loop and to isql-fb, and the peak memory of both)

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each process works this out for itself, and the counts must agree: plainFetchLoop and
// datasetWalk exit with 1 when the rows they read differ from it, and the searches run over
// 1..PERSONS.
const int PERSONS = benchsupport::sized(20000);

// The type is kept as its DDL text because it is used twice: buildDatabase pastes it into the
// create table, and sampleValue reads the kind and the width back out of it.
struct Column
{
    QString name;
    QString type;
};

// Pads to two digits, so 3 gives "03" and 12 stays "12"; the numbered column names then have one
// length, from A101 to A512.
QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Returns 220 columns; ID is not among them, as buildDatabase puts it in front and so reaches 221.
// The position in this list is also the k that sampleValue mixes into its values, so moving a
// column changes the data that is written.
std::vector<Column> salaryColumns()
{
    std::vector<Column> c;
    auto add = [&c](const QString &n, const char *t) { c.push_back({n, QString::fromUtf8(t)}); };
    const char *money = "decimal(10,2)";
    add(QStringLiteral("ITEMNUM"), money);
    add(QStringLiteral("PID"), "varchar(13)");
    add(QStringLiteral("BID"), "varchar(20)");
    add(QStringLiteral("TID"), "varchar(10)");
    for (const char *n : {"DCODE", "SCODE", "LCODE"})
        add(QString::fromUtf8(n), "varchar(2)");
    add(QStringLiteral("SUR"), "varchar(20)");
    add(QStringLiteral("NAME"), "varchar(80)");
    add(QStringLiteral("NOPOSIT"), "varchar(10)");
    add(QStringLiteral("PTYPE"), "varchar(30)");
    add(QStringLiteral("SAVRATE"), money);
    add(QStringLiteral("POSIT"), "varchar(120)");
    for (const char *p : {"PATH1", "PATH2", "OPATH1", "OPATH2"})
        add(QString::fromUtf8(p), "varchar(10)");
    for (const char *s : {"SALARY1", "SALARY2", "OSALARY1", "OSALARY2", "UPSALPER"})
        add(QString::fromUtf8(s), money);
    add(QStringLiteral("UPSALRAT"), "varchar(30)");
    add(QStringLiteral("FULLPATH"), "varchar(10)");
    for (int i = 2; i <= 10; ++i)
        add(QStringLiteral("REC%1").arg(i), money);
    add(QStringLiteral("REC11"), "decimal(8,2)");
    add(QStringLiteral("PAY1"), money);
    // The PAY columns come in three kinds: PAY1 an amount, 3 to 5 integers, 6 to 34 amounts. There
    // is no PAY2.
    for (int i = 3; i <= 5; ++i)
        add(QStringLiteral("PAY%1").arg(i), "integer");
    for (int i = 6; i <= 34; ++i)
        add(QStringLiteral("PAY%1").arg(i), money);
    // Five groups of twelve amounts, 60 columns in all; k = 1 and m = 3 gives A103.
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            add(QStringLiteral("A%1%2").arg(k).arg(two(m)), money);
    add(QStringLiteral("MOOHOME"), "varchar(50)");
    add(QStringLiteral("ROOMNUM"), "varchar(10)");
    add(QStringLiteral("CLASSNUM"), "varchar(5)");
    add(QStringLiteral("HOMENUM"), "varchar(25)");
    add(QStringLiteral("MOO"), "varchar(3)");
    for (const char *a : {"SOI", "ROAD", "TUMBOL", "AMPHER", "PROVINCE"})
        add(QString::fromUtf8(a), "varchar(30)");
    add(QStringLiteral("POSTCODE"), "varchar(5)");
    for (const char *f : {"BACKTAX", "FSTATUS"})
        add(QString::fromUtf8(f), "integer");
    add(QStringLiteral("TAXRESERV"), money);
    add(QStringLiteral("FLAGS"), "integer");
    add(QStringLiteral("COPID"), "varchar(10)");
    for (const char *f : {"COPBOND", "COPDEBT", "COPDEPT", "COPINVA"})
        add(QString::fromUtf8(f), "decimal(10,2)");
    add(QStringLiteral("EMAIL"), "varchar(150)");
    add(QStringLiteral("TELPHONE"), "varchar(20)");
    add(QStringLiteral("BANKCODE"), "varchar(100)");
    // The leading 1 is part of the name and the number has two digits, so these run from T_106 to
    // T_134; the next loop makes P_106 to P_134 alike.
    for (int i = 6; i <= 34; ++i)
        add(QStringLiteral("T_1%1").arg(two(i)), "decimal(8,2)");
    for (int i = 6; i <= 34; ++i)
        add(QStringLiteral("P_1%1").arg(two(i)), "decimal(8,2)");
    add(QStringLiteral("DIS_CHECK"), "integer");
    add(QStringLiteral("DIS_MONEY"), "decimal(8,2)");
    add(QStringLiteral("TY_BUMNAN"), "varchar(100)");
    add(QStringLiteral("USERNAME"), "varchar(30)");
    add(QStringLiteral("PASSWORD"), "varchar(30)");
    add(QStringLiteral("EMPNO"), "varchar(100)");
    add(QStringLiteral("EMPDATE"), "varchar(8)");
    for (const char *f : {"TR3", "FATHER", "MATHER", "WFATHER", "WMATHER"})
        add(QString::fromUtf8(f), "varchar(50)");
    return c;
}

// A plausible value for one column of person p.
db::Value sampleValue(const Column &c, int p, int k)
{
    // One amount in five is null, so the loops also meet nulls. The others keep their raw value a
    // multiple of 100 and below 500,000,000: person 1 in column 0 gets 37 * 100 = 3700.
    if (c.type.startsWith(QLatin1String("decimal")))
        return (p + k) % 5 == 0 ? db::Value{} : db::Value{Currency::fromRaw((std::int64_t(p) * 37 + k * 1234) % 5000000 * 100)};
    // Integers are 0, 1 or 2 and never null.
    if (c.type == QLatin1String("integer"))
        return std::int64_t((p + k) % 3);
    // "varchar(" is 8 characters and the closing bracket one more, so "varchar(80)" of 11
    // characters yields the 2 characters "80". A type spelled in another way would give a wrong
    // width here.
    const int width = c.type.mid(8, c.type.size() - 9).toInt();
    QString s;
    // The name depends on p alone, not on k. searchedName relies on this when it makes the same
    // name again with k = 0.
    if (c.name == QLatin1String("NAME"))
        s = QStringLiteral("สมชาย ใจดีมาก %1").arg(p);
    else if (c.name == QLatin1String("POSIT"))
        s = QStringLiteral("001..ครูชำนาญการพิเศษ โรงเรียนบ้านหนองบัว");
    else if (c.name == QLatin1String("PID"))
        s = QStringLiteral("31001%1").arg(p, 8, 10, QLatin1Char('0'));
    else if (c.name.startsWith(QLatin1String("PATH")))
        s = QStringLiteral("คศ.%1").arg(p % 5);
    else if (width >= 30)
        s = QStringLiteral("ข้อความ %1 ทดสอบ").arg(p % 97);
    else
        s = QString::number(p + k);
    // The cut keeps short columns within their declared width: 12350 in a varchar(2) becomes "12".
    // The Thai letters used here take one QString unit each, so the units cut are also the
    // characters the column counts.
    return s.left(width);
}

// The temporary directory is removed with this object, and the database file with it, so the
// fixture has to outlive every side process that attaches to the path.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    std::vector<Column> columns;
};

// Points at the fixture on main's stack and is set only in the process that runs the benchmark; a
// side process gets its path as an argument and returns before this is filled.
Fixture *g_fixture = nullptr;

// Shared by the plain, statement and dataset sides. The isql script in BM_WalkRounds spells out
// the same SELECT itself, so a change here has to be made there too.
const char *const Select = "select * from TB_SALARY";

// Creates the database file, its table and its rows. The DDL, the column names and the parameter
// marks grow in one loop, which keeps the n-th mark on the n-th column.
void buildDatabase(Fixture &f)
{
    f.path = f.dir.filePath(QStringLiteral("salary.fdb"));
    f.columns = salaryColumns();
    db::Connection::create(f.path);
    db::Connection conn;
    conn.open(f.path);
    QString ddl = QStringLiteral("create table TB_SALARY (ID integer not null primary key");
    QString names = QStringLiteral("ID");
    QString marks = QStringLiteral("?");
    for (const Column &c : f.columns) {
        ddl += QStringLiteral(", %1 %2").arg(c.name, c.type);
        names += QStringLiteral(", ") + c.name;
        marks += QStringLiteral(", ?");
    }
    // The table has to exist before the insert below is prepared against it.
    conn.execute(ddl + QLatin1Char(')'));
    db::Transaction tr(conn);
    db::Statement ins(conn, QStringLiteral("insert into TB_SALARY (%1) values (%2)").arg(names, marks));
    // One row of parameters is reused for all persons. Slot 0 is the ID, so column k of the list
    // sits in slot k + 1.
    db::Params row(f.columns.size() + 1);
    for (int p = 1; p <= PERSONS; ++p) {
        row[0] = std::int64_t(p);
        for (std::size_t k = 0; k < f.columns.size(); ++k)
            row[k + 1] = sampleValue(f.columns[k], p, static_cast<int>(k));
        ins.execute(row);
    }
    // All rows go in under one transaction; the sides read committed data only, so they would find
    // an empty table without this.
    tr.commit();
}

// ---------------------------------------------------------------- the sides

void check(const ISC_STATUS *st, const char *what)
{
    // A status vector holds an error when its first element is 1 and the second is a non-zero
    // code. Any error ends the process, so the callers go on without testing for failure and
    // without freeing what they hold.
    if (st[0] == 1 && st[1]) {
        std::fprintf(stderr, "%s failed: %ld\n", what, static_cast<long>(st[1]));
        std::exit(1);
    }
}

// The database attached straight through fbclient, texts in UTF-8.
isc_db_handle attachPlain(const QString &path)
{
    ISC_STATUS_ARRAY st;
    // The parameter block is a version byte followed by entries of tag, one length byte and the
    // value without a terminator: the user name goes in as its tag, 6 and six letters. With a
    // single length byte a value may have at most 255 bytes.
    std::string dpb(1, char(isc_dpb_version1));
    auto text = [&dpb](char tag, const char *value) {
        dpb += tag;
        dpb += char(std::strlen(value));
        dpb += value;
    };
    text(isc_dpb_user_name, "SYSDBA");
    text(isc_dpb_lc_ctype, "UTF8");
    // The handle must be zero before the attach, which fills it; the transaction and statement
    // handles follow the same rule.
    isc_db_handle dbh = 0;
    const QByteArray file = path.toUtf8();
    isc_attach_database(st, 0, file.constData(), &dbh, static_cast<short>(dpb.size()), dpb.data());
    check(st, "attach");
    return dbh;
}

// A read-committed reading transaction, as the program's reader.
isc_tr_handle startPlainReader(isc_db_handle &dbh)
{
    ISC_STATUS_ARRAY st;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_tr_handle tr = 0;
    isc_start_transaction(st, &tr, 1, &dbh, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st, "start transaction");
    return tr;
}

// A statement allocated and prepared in tr, with an XSQLDA of one column,
// which the caller frees (the engine says in it how many there are).
struct PlainStatement
{
    // Both members belong to the caller: the handle is dropped with DSQL_drop and the XSQLDA,
    // which comes from calloc, is released with std::free.
    isc_stmt_handle stmt = 0;
    XSQLDA *out = nullptr;
};

PlainStatement preparePlain(isc_db_handle &dbh, isc_tr_handle &tr, const char *sql)
{
    ISC_STATUS_ARRAY st;
    PlainStatement p;
    isc_dsql_allocate_statement(st, &dbh, &p.stmt);
    check(st, "allocate");
    p.out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
    p.out->version = SQLDA_VERSION1;
    // sqln says how many columns there is room for; prepare puts the real number into sqld even
    // when it is larger. Search returns one column, so plainSearch keeps this XSQLDA, while
    // plainFetchLoop only reads the count from it and allocates a larger one.
    p.out->sqln = 1;
    isc_dsql_prepare(st, &tr, &p.stmt, 0, sql, SQL_DIALECT_V6, p.out);
    check(st, "prepare");
    return p;
}

// What a program written straight against fbclient does: one XSQLDA whose buffers
// are allocated once, fetched row by row, every column read once.
std::int64_t plainFetchLoop(const QString &path)
{
    ISC_STATUS_ARRAY st;
    isc_db_handle dbh = attachPlain(path);
    isc_tr_handle tr = startPlainReader(dbh);
    auto [stmt, out] = preparePlain(dbh, tr, Select);
    const int n = out->sqld;
    std::free(out);
    out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    out->version = SQLDA_VERSION1;
    out->sqln = static_cast<ISC_SHORT>(n);
    // The prepare had room for one column only, so the description is fetched again now that all n
    // fit.
    isc_dsql_describe(st, &stmt, SQLDA_VERSION1, out);
    check(st, "describe");
    std::vector<short> nulls(static_cast<std::size_t>(n));
    std::size_t size = 0;
    std::vector<std::size_t> offsets;
    for (int i = 0; i < n; ++i) {
        offsets.push_back(size);
        // Each column gets its data, 2 bytes for the length that precedes a varying text, and
        // rounding up to a multiple of 8. A sqllen of 52 takes (52 + 2 + 7) & ~7 = 56 bytes, one
        // of 8 takes 16.
        size += (static_cast<std::size_t>(out->sqlvar[i].sqllen) + 2 + 7) & ~std::size_t(7);
    }
    std::vector<char> buffer(size);
    // The pointers are set only after the total is known and the buffer allocated. Neither buffer
    // nor nulls may be resized from here on, because the engine writes through these addresses at
    // each fetch.
    for (int i = 0; i < n; ++i) {
        out->sqlvar[i].sqldata = buffer.data() + offsets[i];
        out->sqlvar[i].sqlind = &nulls[i];
    }
    isc_dsql_execute(st, &tr, &stmt, SQLDA_VERSION1, nullptr);
    check(st, "execute");
    std::int64_t checksum = 0;
    int rows = 0;
    while (isc_dsql_fetch(st, &stmt, SQLDA_VERSION1, out) == 0) {
        ++rows;
        for (int i = 0; i < n; ++i) {
            const XSQLVAR &v = out->sqlvar[i];
            // The lowest bit of sqltype marks a nullable column, and only then does a negative
            // indicator mean null. The data of a null is not read.
            if ((v.sqltype & 1) && *v.sqlind < 0)
                continue;
            // The nullable bit is masked off so that one case serves both forms of a type.
            switch (v.sqltype & ~1) {
            case SQL_VARYING: {
                std::uint16_t len;
                // The length is the first two bytes of the data; only it enters the checksum, the
                // text itself is not decoded. memcpy reads it without casting the char buffer to
                // another type.
                std::memcpy(&len, v.sqldata, 2);
                checksum += len;
                break;
            }
            case SQL_TEXT:
                checksum += v.sqllen;
                break;
            case SQL_SHORT: {
                std::int16_t x;
                std::memcpy(&x, v.sqldata, 2);
                checksum += x;
                break;
            }
            case SQL_LONG: {
                std::int32_t x;
                std::memcpy(&x, v.sqldata, 4);
                checksum += x;
                break;
            }
            // Amounts are added as the whole numbers the engine delivers, without applying
            // sqlscale: 0.37 in a decimal(10,2) adds 37.
            case SQL_INT64: {
                std::int64_t x;
                std::memcpy(&x, v.sqldata, 8);
                checksum += x;
                break;
            }
            default:
                break;
            }
        }
    }
    // The loop stops on any non-zero return, which is either the end of the rows or an error; this
    // tells the two apart.
    check(st, "fetch");
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    check(st, "commit");
    isc_detach_database(st, &dbh);
    std::free(out);
    // A run that read too few rows would look fast, so it ends with an error instead of giving a
    // time.
    if (rows != PERSONS) {
        std::fprintf(stderr, "plain loop: %d rows\n", rows);
        std::exit(1);
    }
    return checksum;
}

// The same loop through our statement layer.
std::int64_t statementLoop(const QString &path)
{
    db::Connection conn;
    conn.open(path);
    std::int64_t checksum = 0;
    {
        // The inner block destroys the statement before the connection it uses is closed.
        db::Statement s(conn, QString::fromLatin1(Select));
        s.execute();
        const int n = s.columnCount();
        while (s.next()) {
            for (int i = 0; i < n; ++i) {
                if (s.isNull(i))
                    continue;
                switch (s.column(i).type) {
                case db::FieldType::Text:
                    checksum += static_cast<std::int64_t>(s.textValue(i).size());
                    break;
                case db::FieldType::Float:
                    checksum += static_cast<std::int64_t>(s.floatValue(i));
                    break;
                // Every type other than Text and Float is read through integerValue.
                default:
                    checksum += s.integerValue(i);
                    break;
                }
            }
        }
    }
    conn.close();
    return checksum;
}

// ---------------------------------------------------------------- searches

// Every person found by its ID and the start of its name: one statement prepared
// once and run 20,000 times, each run judging its compared values before it is
// bound.  past: the name with blanks past the column's 80 characters, which the
// statement compares through a wider text.
const char *const Search = "select ID from TB_SALARY where ID = ? and NAME starting with ?";

// Makes again the name that buildDatabase stored for person p, so that no list of names has to be
// kept. With past set it is padded to 81 characters, one more than the column holds.
QString searchedName(int p, bool past)
{
    const QString name = std::get<QString>(sampleValue({QStringLiteral("NAME"), QStringLiteral("varchar(80)")}, p, 0));
    return past ? name.leftJustified(81, QLatin1Char(' ')) : name;
}

// The same searches straight through fbclient: the statement prepared once, the
// ID and the name bound as the engine described them.
std::int64_t plainSearch(const QString &path)
{
    ISC_STATUS_ARRAY st;
    isc_db_handle dbh = attachPlain(path);
    isc_tr_handle tr = startPlainReader(dbh);
    auto [stmt, out] = preparePlain(dbh, tr, Search);
    // Four bytes match the INTEGER column ID as the prepare described it, so only the pointers of
    // the output need setting.
    std::int32_t id = 0;
    short idNull = 0;
    out->sqlvar[0].sqldata = reinterpret_cast<char *>(&id);
    out->sqlvar[0].sqlind = &idNull;
    XSQLDA *in = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(2)));
    in->version = SQLDA_VERSION1;
    in->sqln = 2;
    // Must come before the name buffer is made, since its size is the sqllen described here.
    isc_dsql_describe_bind(st, &stmt, SQLDA_VERSION1, in);
    check(st, "describe the parameters");
    std::int64_t key = 0;
    // Stays 0 and serves both parameters, as neither is ever null.
    short notNull = 0;
    // The described type is replaced: the ID is sent as a 64-bit integer, the width
    // statementSearch also passes, and the engine converts it.
    in->sqlvar[0].sqltype = SQL_INT64 | 1;
    in->sqlvar[0].sqllen = 8;
    in->sqlvar[0].sqlscale = 0;
    in->sqlvar[0].sqldata = reinterpret_cast<char *>(&key);
    in->sqlvar[0].sqlind = &notNull;
    std::vector<char> name(2 + static_cast<std::size_t>(in->sqlvar[1].sqllen));
    // The type is set to varying so that the engine takes the length from the first two bytes of
    // the buffer; sqllen stays as described and is the most a name may take.
    in->sqlvar[1].sqltype = SQL_VARYING | 1;
    in->sqlvar[1].sqldata = name.data();
    in->sqlvar[1].sqlind = &notNull;
    std::int64_t checksum = 0;
    for (int p = 1; p <= PERSONS; ++p) {
        key = p;
        // The length sent is in bytes, not characters: the name of person 20,000 has 19 characters
        // and 43 bytes in UTF-8.
        const QByteArray utf8 = searchedName(p, false).toUtf8();
        const auto length = static_cast<std::uint16_t>(utf8.size());
        std::memcpy(name.data(), &length, 2);
        std::memcpy(name.data() + 2, utf8.constData(), length);
        isc_dsql_execute(st, &tr, &stmt, SQLDA_VERSION1, in);
        check(st, "execute");
        while (isc_dsql_fetch(st, &stmt, SQLDA_VERSION1, out) == 0)
            checksum += id;
        // Closes the cursor but keeps the statement prepared; with the cursor still open the next
        // execute would fail. DSQL_drop after the loop gives up the statement itself.
        isc_dsql_free_statement(st, &stmt, DSQL_close);
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    check(st, "commit");
    isc_detach_database(st, &dbh);
    std::free(in);
    std::free(out);
    return checksum;
}

// The same searches through our statement layer.
std::int64_t statementSearch(const QString &path, bool past)
{
    db::Connection conn;
    conn.open(path);
    std::int64_t checksum = 0;
    {
        db::Statement s(conn, QString::fromLatin1(Search));
        db::Params values(2);
        // ID is the primary key, so a search finds one row at most, and the checksum is the sum of
        // the IDs found: 200,010,000 if all of 20,000 persons are.
        for (int p = 1; p <= PERSONS; ++p) {
            values[0] = std::int64_t(p);
            values[1] = searchedName(p, past);
            s.execute(values);
            while (s.next())
                checksum += s.integerValue(0);
        }
    }
    conn.close();
    return checksum;
}

// The dataset opened and walked as a report walks it, every field read once.
std::int64_t datasetWalk(const QString &path)
{
    db::Connection conn;
    conn.open(path);
    db::Dataset ds(&conn);
    ds.setSql(QString::fromLatin1(Select));
    ds.open();
    const std::int64_t checksum = benchsupport::readEveryField(ds);
    // Checked after the walk, when every row has been read.
    if (ds.recordCount() != PERSONS) {
        std::fprintf(stderr, "dataset: %d rows\n", ds.recordCount());
        std::exit(1);
    }
    ds.close();
    conn.close();
    return checksum;
}

// Runs one side in its own process. The arguments are the side's name and the database path; a
// wrong number of them or an unknown name returns 2 with nothing reported.
int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    // The engine is prepared before the clock starts and shut down after the report, so neither is
    // in the measured time.
    db::prepareEngine();
    const benchsupport::SideClock clock;
    std::int64_t checksum = 0;
    if (args[0] == QLatin1String("plain"))
        checksum = plainFetchLoop(args[1]);
    else if (args[0] == QLatin1String("statement"))
        checksum = statementLoop(args[1]);
    else if (args[0] == QLatin1String("dataset"))
        checksum = datasetWalk(args[1]);
    else if (args[0] == QLatin1String("plainsearch"))
        checksum = plainSearch(args[1]);
    else if (args[0] == QLatin1String("search"))
        checksum = statementSearch(args[1], false);
    else if (args[0] == QLatin1String("searchpast"))
        checksum = statementSearch(args[1], true);
    else
        return 2;
    clock.report(checksum);
    db::shutdown();
    return 0;
}

// ---------------------------------------------------------------- the benchmark

const int Rounds = benchsupport::roundsOf(5);

// The order matters: main picks the sides by index, 0 to 2 for the walks and 3 to 5 for the
// searches.
std::vector<benchsupport::Side> g_sides;
// One time per completed round, in the order of the rounds, so that it can be set against the
// dataset's results.
std::vector<double> g_isql;

// Each round runs isql-fb once and then every side once.
void BM_WalkRounds(benchmark::State &state)
{
    const QString script = benchsupport::isqlScript(g_fixture->dir.path(), "select * from TB_SALARY;");
    for (auto _ : state) {
        // A failed isql run or side ends the benchmark early. The results then hold fewer than
        // Rounds entries and main leaves the summary out.
        const std::optional<double> isql = benchsupport::isqlRun(state, script, g_fixture->path);
        if (!isql || !benchsupport::runRound(state, g_sides))
            return;
        g_isql.push_back(*isql);
        state.counters["isql_s"] = *isql;
        // The benchmark's own table needs one time per iteration and gets that of the last side,
        // searchpast; the figures to compare are those main prints.
        state.SetIterationTime(g_sides.back().results.back().seconds);
    }
    state.counters["columns"] = static_cast<double>(g_fixture->columns.size() + 1);
    state.counters["rows"] = PERSONS;
}

// The iterations are fixed to Rounds, so the library does not choose a number itself and main can
// expect exactly that many results. Manual time is used because the work happens in other
// processes.
BENCHMARK(BM_WalkRounds)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

} // namespace

// Serves both roles of the program: started with side arguments it measures that one side,
// otherwise it builds the database, runs the rounds and prints the comparison.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before the benchmark library reads the arguments and before the database is
    // built, since a side uses the one that already exists.
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    db::prepareEngine();
    std::fprintf(stderr, "building %d persons x %zu columns ...\n", PERSONS, salaryColumns().size() + 1);
    buildDatabase(fixture);   // its connection is closed: each side attaches on its own
    g_sides = {{"plain", {QStringLiteral("plain"), fixture.path}, {}},
               {"statement", {QStringLiteral("statement"), fixture.path}, {}},
               {"dataset", {QStringLiteral("dataset"), fixture.path}, {}},
               {"plainsearch", {QStringLiteral("plainsearch"), fixture.path}, {}},
               {"search", {QStringLiteral("search"), fixture.path}, {}},
               {"searchpast", {QStringLiteral("searchpast"), fixture.path}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &plain = g_sides[0];
    const benchsupport::Side &statement = g_sides[1];
    const benchsupport::Side &dataset = g_sides[2];
    // Holds only when every round completed; with a filter that skips the benchmark, or after a
    // failed round, there is nothing to compare.
    if (dataset.results.size() == static_cast<std::size_t>(Rounds)) {
        const double loop = plain.medianSeconds();
        const double walk = dataset.medianSeconds();
        std::printf("medians of %d rounds, each side a process of its own timed from attach to detach:\n", Rounds);
        std::printf("plain fbclient loop: %.3f s, peak %.1f MB\n", loop, plain.medianPeakMb());
        using benchsupport::SideResult;
        std::printf("db::Statement loop: %.3f s, ratio to the plain loop, the median of the rounds: %.2f\n",
                    statement.medianSeconds(), benchsupport::medianRatio(statement, plain, &SideResult::seconds));
        std::printf("dataset open + walk: %.3f s, peak %.1f MB\n", walk, dataset.medianPeakMb());
        std::printf("ratio dataset walk / plain loop, the median of the rounds: %.2f (time), %.2f (processor time), "
                    "%.2f (peak memory)\n",
                    benchsupport::medianRatio(dataset, plain, &SideResult::seconds),
                    benchsupport::medianRatio(dataset, plain, &SideResult::cpuSeconds),
                    benchsupport::medianRatio(dataset, plain, &SideResult::peakMb));
        std::printf("isql-fb: %.3f s, ratio dataset walk / isql-fb, the median of the rounds: %.2f\n",
                    benchsupport::median(g_isql), benchsupport::medianRatio(dataset, g_isql));
        // The two minima are taken separately and may come from different rounds, unlike the
        // ratios above.
        std::printf("fastest rounds: plain loop %.3f s, dataset walk %.3f s, ratio %.2f\n", plain.fastestSeconds(),
                    dataset.fastestSeconds(), dataset.fastestSeconds() / plain.fastestSeconds());
        std::printf("%d searches by ID and the start of the name, one statement prepared once:\n", PERSONS);
        const benchsupport::Side &plainSearch = g_sides.at(3);
        // The plain search is in the list too, as the base of the ratios, so its own line shows
        // 1.00.
        const std::vector<const benchsupport::Side *> searches{&plainSearch, &g_sides.at(4), &g_sides.at(5)};
        for (const benchsupport::Side *side : searches)
            std::printf("  %-11s %.3f s, processor %.3f s, peak %.1f MB; to the plain loop: %.2f (time), %.2f "
                        "(processor time)\n",
                        side->label, side->medianSeconds(), side->medianCpuSeconds(), side->medianPeakMb(),
                        benchsupport::medianRatio(*side, plainSearch, &SideResult::seconds),
                        benchsupport::medianRatio(*side, plainSearch, &SideResult::cpuSeconds));
    }
    db::shutdown();
    return 0;
}
