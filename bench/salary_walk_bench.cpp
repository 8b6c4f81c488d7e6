// Opening the person dataset and reading every column of every row, against isql-fb
// printing the same SELECT to /dev/null. 20,000 persons of a TB_SALARY-shaped table
// (about 250 columns: text, DECIMAL amounts, integers).
//
// Run: build/bench/salary_walk_bench   (prints both times and the ratio ours / isql-fb)

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr int PERSONS = 20000;

struct Column
{
    QString name;
    QString type;
};

QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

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
    for (int i = 3; i <= 5; ++i)
        add(QStringLiteral("PAY%1").arg(i), "integer");
    for (int i = 6; i <= 34; ++i)
        add(QStringLiteral("PAY%1").arg(i), money);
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
    if (c.type.startsWith(QLatin1String("decimal")))
        return (p + k) % 5 == 0 ? db::Value{} : db::Value{Currency::fromRaw((std::int64_t(p) * 37 + k * 1234) % 5000000 * 100)};
    if (c.type == QLatin1String("integer"))
        return std::int64_t((p + k) % 3);
    const int width = c.type.mid(8, c.type.size() - 9).toInt();
    QString s;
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
    return s.left(width);
}

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    std::vector<Column> columns;
};

Fixture *g_fixture = nullptr;
double g_ours = std::numeric_limits<double>::max();
double g_isql = std::numeric_limits<double>::max();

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
    conn.execute(ddl + QLatin1Char(')'));
    db::Transaction tr(conn);
    db::Statement ins(conn, QStringLiteral("insert into TB_SALARY (%1) values (%2)").arg(names, marks));
    db::Params row(f.columns.size() + 1);
    for (int p = 1; p <= PERSONS; ++p) {
        row[0] = std::int64_t(p);
        for (std::size_t k = 0; k < f.columns.size(); ++k)
            row[k + 1] = sampleValue(f.columns[k], p, static_cast<int>(k));
        ins.execute(row);
    }
    tr.commit();
}

void BM_DatasetOpenWalk(benchmark::State &state)
{
    std::int64_t checksum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        db::Connection conn;
        conn.open(g_fixture->path);
        db::Dataset ds(&conn);
        ds.setSql(QStringLiteral("select * from TB_SALARY"));
        ds.open();
        std::vector<db::Field *> fields;
        for (int i = 0; i < ds.fieldCount(); ++i)
            fields.push_back(&ds.field(i));
        ds.disableControls();
        for (ds.first(); !ds.eof(); ds.next()) {
            for (db::Field *f : fields) {
                switch (f->type()) {
                case db::FieldType::Text:
                    checksum += f->asString().size();
                    break;
                case db::FieldType::Currency:
                    checksum += f->asCurrency().raw();
                    break;
                default:
                    checksum += f->asInteger();
                    break;
                }
            }
        }
        ds.enableControls();
        if (ds.recordCount() != PERSONS)
            state.SkipWithError("wrong row count");
        ds.close();
        conn.close();   // isql-fb can attach only when we have let go of the file
        g_ours = std::min(g_ours, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["columns"] = static_cast<double>(g_fixture->columns.size() + 1);
    state.counters["rows"] = PERSONS;
}

void BM_IsqlSelect(benchmark::State &state)
{
    benchsupport::isqlSelect(state, g_fixture->dir.path(), "select * from TB_SALARY;", g_fixture->path, g_isql);
}

BENCHMARK(BM_DatasetOpenWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_IsqlSelect)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    db::prepareEngine();
    std::fprintf(stderr, "building %d persons x %zu columns ...\n", PERSONS, salaryColumns().size() + 1);
    buildDatabase(fixture);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ours < std::numeric_limits<double>::max() && g_isql < std::numeric_limits<double>::max())
        std::printf("dataset open + walk: %.3f s, isql-fb: %.3f s, ratio ours/isql-fb: %.2f\n", g_ours, g_isql,
                    g_ours / g_isql);
    db::shutdown();
    return 0;
}
