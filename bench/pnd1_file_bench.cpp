// The PND 1 files on the 20,000 persons of the bench office: "PND1.TXT" and
// "PND1.xls" from the person list as the print window's send command filters
// it, against walking the same rows with the calculated fields a record reads
// (targets: at most 1.5 and 3).  And the import of a 20,000-line file of the
// Comptroller General's Department into TB_TAXTB, read and stored in one
// transaction, against isql-fb inserting the same rows from a script in one
// transaction, on a database of its own, both in the same round (target: at
// most 1.0).
//
// Run: build/bench/pnd1_file_bench   (prints the times and the ratios)

#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/schema/DatabaseFile.h"
#include "registers/ReportScope.h"
#include "taxdocs/DepartmentFile.h"
#include "taxdocs/Pnd1File.h"

#include "BenchSupport.h"
#include "OfficeBench.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr double None = std::numeric_limits<double>::max();
constexpr int Payees = 20000;
constexpr int Year = 2567;

TDatFrm *g_data = nullptr;
QTemporaryDir *g_out = nullptr;
double g_walk = None, g_text = None, g_book = None;
std::vector<double> g_import, g_isql;
int g_textLines = 0, g_bookRows = 0;

QString outFile(const char *name)
{
    return QDir(g_out->path()).filePath(QLatin1String(name));
}

// What a record reads of a person: the IDs, the name, the address and the
// year's amounts, which the pay calculation works out.
qsizetype recordFields(db::Dataset &person)
{
    qsizetype length = 0;
    for (const char *name : {"PID", "TID", "SUR", "NAME", "MOOHOME", "ROOMNUM", "CLASSNUM", "HOMENUM", "MOO", "SOI",
                             "ROAD", "TUMBOL", "AMPHER", "PROVINCE", "POSTCODE"})
        length += person.field(QLatin1String(name)).asString().size();
    for (const char *name : {"P_TA1", "P_TA2", "P_TA4", "P_TA5"})
        length += static_cast<qsizetype>(person.field(QLatin1String(name)).asCurrency().raw() & 0xff);
    return length;
}

void timeIt(benchmark::State &state, double &best, const std::function<int()> &run, int &count)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        count = run();
        best = std::min(best, benchsupport::secondsSince(t0));
    }
}

void BM_WalkSameRows(benchmark::State &state)
{
    const ReportFilter filter = ReportFilterStatement(ReportScope{});
    officebench::walkPersons(state, g_data->SalTbl, filter.sql, filter.params, recordFields, g_walk);
}

void BM_Pnd1Text(benchmark::State &state)
{
    timeIt(
        state, g_text,
        [] {
            ApplyReportFilter(g_data->SalTbl, ReportScope{});
            return WritePnd1TextOfPersons(g_data->SalTbl, QString::number(Year), outFile("PND1.TXT")).records;
        },
        g_textLines);
}

void BM_Pnd1Workbook(benchmark::State &state)
{
    timeIt(
        state, g_book,
        [] {
            ApplyReportFilter(g_data->SalTbl, ReportScope{});
            return WritePnd1WorkbookOfPersons(g_data->SalTbl, QString::number(Year), outFile("PND1.xls")).records;
        },
        g_bookRows);
}

// ---------------------------------------------------------------- the import

// The same payee as a line of the Department's file and as the values of an
// INSERT: the file holds amounts in satang and the date as DDMMYYYY.
struct Payee
{
    QString fields[20];
};

Payee payee(int i)
{
    Payee p;
    const QString n = QString::number(i);
    const QString f[20] = {n,
                           QStringLiteral("กรมบัญชีกลาง"),
                           QStringLiteral("0994000165510"),
                           QStringLiteral("ถนนพระรามที่ 6 แขวงพญาไท เขตพญาไท กรุงเทพมหานคร 10400"),
                           QString::number(3100100000000LL + i),
                           QString(),
                           QStringLiteral("นายสมชาย ใจดีที่ ") + n,
                           QStringLiteral("เลขที่ ") + n + QStringLiteral(" หมู่ 3 ต.บางรัก อ.เมือง จ.ชลบุรี 20000"),
                           n,
                           QStringLiteral("1"),
                           QString::number(Year),
                           QString::number(24000000 + i),
                           QString::number(150000 + i),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("1"),
                           QString::number(720000 + i),
                           QStringLiteral("2"),
                           QStringLiteral("31122567")};
    std::copy(std::begin(f), std::end(f), std::begin(p.fields));
    return p;
}

QString sqlText(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString sqlAmount(const QString &satang)
{
    const QString padded = satang.rightJustified(3, QLatin1Char('0'));
    return padded.left(padded.size() - 2) + QLatin1Char('.') + padded.right(2);
}

struct ImportFixture
{
    QTemporaryDir dir;
    QString database;
    QString departmentFile;
    QString script;
    bool ready = false;
};
ImportFixture *g_import_fixture = nullptr;

bool prepareImport(ImportFixture &fx)
{
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (const char *name : {"KORVANE.FD_", "KORVANE.inc"})
        if (!QFile::copy(build.filePath(QStringLiteral("bin/") + QLatin1String(name)),
                         QDir(fx.dir.path()).filePath(QLatin1String(name))))
            return false;
    {
        std::unique_ptr<db::Connection> conn = schema::OpenProgramDatabase(fx.dir.path());
        if (!conn)
            return false;
        fx.database = conn->path();
        conn->close();
    }
    QByteArray file;
    QString script = QStringLiteral("delete from TB_TAXTB where XYEAR = %1;\n").arg(Year);
    for (int i = 1; i <= Payees; ++i) {
        const Payee p = payee(i);
        file += Utf8ToAnsi(QStringList(std::begin(p.fields), std::end(p.fields)).join(QLatin1Char('$'))) + "\r\n";
        const QString &d = p.fields[19];
        script += QStringLiteral("insert into TB_TAXTB (XYEAR, ITEMNO, OWNNAME, OWNTAX, OWNADDR, PUBID, PUBTAX, "
                                 "PUBNAME, PUBADDR, ITEMNUM, TYPEPAY, TAXYEAR, MONEY, TAX, TYPEINP, MONEYINP, PAYER, "
                                 "TAXDATE) values (")
                  + QString::number(Year) + QLatin1Char(',') + p.fields[0] + QLatin1Char(',')
                  + sqlText(p.fields[1]) + QLatin1Char(',') + sqlText(p.fields[2]) + QLatin1Char(',')
                  + sqlText(p.fields[3]) + QLatin1Char(',') + sqlText(p.fields[4]) + QLatin1Char(',')
                  + sqlText(p.fields[5]) + QLatin1Char(',') + sqlText(p.fields[6]) + QLatin1Char(',')
                  + sqlText(p.fields[7]) + QLatin1Char(',') + p.fields[8] + QLatin1Char(',') + p.fields[9]
                  + QLatin1Char(',') + sqlText(p.fields[10]) + QLatin1Char(',') + sqlAmount(p.fields[11])
                  + QLatin1Char(',') + sqlAmount(p.fields[12]) + QLatin1Char(',') + p.fields[16] + QLatin1Char(',')
                  + sqlAmount(p.fields[17]) + QLatin1Char(',') + p.fields[18] + QLatin1Char(',')
                  + sqlText(d.right(4) + d.mid(2, 2) + d.left(2)) + QStringLiteral(");\n");
    }
    script += QStringLiteral("commit;\n");
    fx.departmentFile = QDir(fx.dir.path()).filePath(QStringLiteral("cgd2567.txt"));
    fx.script = QDir(fx.dir.path()).filePath(QStringLiteral("insert.sql"));
    QFile out(fx.departmentFile), sql(fx.script);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && sql.open(QIODevice::WriteOnly)
           && sql.write(script.toUtf8()) > 0;
}

// One import as the window runs it, replacing the year the last round stored:
// the file read and checked, the rows stored in one transaction; from attach
// to detach, as isql-fb is timed.
double importOnce(benchmark::State &state)
{
    const auto t0 = std::chrono::steady_clock::now();
    db::Connection conn;
    conn.open(g_import_fixture->database);
    const DepartmentFile file = ReadDepartmentFile(g_import_fixture->departmentFile);
    if (!file.ok() || file.rows.size() != Payees) {
        state.SkipWithError("the Department's file was refused");
        return 0;
    }
    ImportDepartmentRows(conn, Year, file.rows, true);
    conn.close();
    return benchsupport::secondsSince(t0);
}

void BM_ImportAgainstIsql(benchmark::State &state)
{
    if (!g_import_fixture->ready) {
        state.SkipWithError("cannot prepare the import database");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // Each round starts with the other side, so that neither always
        // finds the year's rows of the other to delete first.
        const auto isql = [&] {
            const std::optional<double> t =
                benchsupport::isqlRun(state, g_import_fixture->script, g_import_fixture->database);
            if (t)
                g_isql.push_back(*t);
            return t.has_value();
        };
        if (round++ % 2 == 0) {
            g_import.push_back(importOnce(state));
            if (!isql())
                return;
        } else {
            if (!isql())
                return;
            g_import.push_back(importOnce(state));
        }
    }
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Pnd1Text)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Pnd1Workbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportAgainstIsql)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir out;
    g_out = &out;
    ImportFixture fixture;
    g_import_fixture = &fixture;
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            g_import_fixture->ready = g_import_fixture->dir.isValid() && prepareImport(*g_import_fixture);
        },
        [] {
            g_data = nullptr;
            if (g_walk == None || g_text == None || g_book == None)
                return;
            std::printf("walking the persons with the fields of a record: %.3f s\n", g_walk);
            std::printf("PND1.TXT, %d lines: %.3f s, ratio file/walk: %.2f (target at most 1.5)\n", g_textLines,
                        g_text, g_text / g_walk);
            std::printf("PND1.xls, %d rows: %.3f s, ratio workbook/walk: %.2f (target at most 3)\n", g_bookRows,
                        g_book, g_book / g_walk);
            if (g_import.empty() || g_isql.empty())
                return;
            const double import = benchsupport::median(g_import), isql = benchsupport::median(g_isql);
            std::printf("import of %d lines: %.3f s, isql-fb inserting them: %.3f s, ratio import/isql-fb: %.2f "
                        "(target at most 1.0)\n",
                        Payees, import, isql, import / isql);
        });
}
