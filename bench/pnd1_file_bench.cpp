// The PND 1 files on the 20,000 persons of the bench office: "PND1.TXT" and
// "PND1.xls" from the person list as the print window's send command filters
// it, against walking the same rows with the calculated fields a record reads
// (targets: at most 1.5 and 3).  And the import of a 20,000-line file of the
// Comptroller General's Department into TB_TAXTB, read and stored in one
// transaction, against isql-fb inserting the same rows from a script in one
// transaction, on a database of its own put back from its copy before each,
// both in the same round (target: at most 1.0).
//
// Each side is a process of its own, so the first run of a fresh process is
// what the officer waits for: the files timed from the list's query to the
// renamed file, the import from attach to detach, as isql-fb is timed from its
// start to its end.  The first run and the median of the rounds are printed,
// wall and processor time, with the peak memory.
//
// Run: build/bench/pnd1_file_bench   (prints each side and the ratios)

#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"
#include "foundation/schema/DatabaseFile.h"
#include "registers/ReportScope.h"
#include "taxdocs/DepartmentFile.h"
#include "taxdocs/Pnd1File.h"

#include "OfficeSides.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const int Rounds = benchsupport::roundsOf(3);
const int Payees = benchsupport::sized(20000);
constexpr int Year = 2567;

// What a record reads of a person: the IDs, the name, the address and the
// year's amounts, which the pay calculation works out.
std::int64_t recordFields(db::Dataset &person)
{
    std::int64_t length = 0;
    for (const char *name : {"PID", "TID", "SUR", "NAME", "MOOHOME", "ROOMNUM", "CLASSNUM", "HOMENUM", "MOO", "SOI",
                             "ROAD", "TUMBOL", "AMPHER", "PROVINCE", "POSTCODE"})
        length += person.field(QLatin1String(name)).asString().size();
    for (const char *name : {"P_TA1", "P_TA2", "P_TA4", "P_TA5"})
        length += static_cast<qsizetype>(person.field(QLatin1String(name)).asCurrency().raw() & 0xff);
    return length;
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    ApplyReportFilter(persons, ReportScope{});
    const QString folder = QFileInfo(data.ZConnect.path()).dir().path();
    if (name == QLatin1String("walk")) {
        std::int64_t length = 0;
        for (persons.first(); !persons.eof(); persons.next())
            length += recordFields(persons);
        return length;
    }
    if (name == QLatin1String("text"))
        return WritePnd1TextOfPersons(persons, Year, QDir(folder).filePath(QStringLiteral("PND1.TXT")))
            .records;
    if (name == QLatin1String("workbook"))
        return WritePnd1WorkbookOfPersons(persons, Year,
                                          QDir(folder).filePath(QStringLiteral("PND1.xls")))
            .records;
    return -1;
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

// The import's own program folder: its database as made, kept as a copy to
// put back, the Department's file and the isql-fb script of the same rows.
struct ImportFixture
{
    QTemporaryDir dir;
    QString database;
    QString copy;
    QString departmentFile;
    QString script;
};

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
    fx.copy = QDir(fx.dir.path()).filePath(QStringLiteral("KORVANE.prepared"));
    fx.departmentFile = QDir(fx.dir.path()).filePath(QStringLiteral("cgd2567.txt"));
    fx.script = QDir(fx.dir.path()).filePath(QStringLiteral("insert.sql"));
    QFile out(fx.departmentFile), sql(fx.script);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && sql.open(QIODevice::WriteOnly)
           && sql.write(script.toUtf8()) > 0 && QFile::copy(fx.database, fx.copy);
}

// In the import side's process (arguments: "import", the database, the
// Department's file): the import as the window runs it, the file read and
// checked, the rows stored in one transaction, from attach to detach.
int importSide(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    db::prepareEngine();
    {
        const benchsupport::SideClock clock;
        db::Connection conn;
        conn.open(args[1]);
        const DepartmentFile file = ReadDepartmentFile(args[2]);
        if (!file.ok() || file.rows.size() != static_cast<std::size_t>(Payees)) {
            std::fprintf(stderr, "the Department's file was refused\n");
            return 1;
        }
        ImportDepartmentRows(conn, Year, file.rows, true);
        conn.close();
        clock.report(static_cast<std::int64_t>(file.rows.size()));
    }
    db::shutdown();
    return 0;
}

std::unique_ptr<ImportFixture> g_fixture;
benchsupport::Side g_import{"import", {}, {}};
std::vector<double> g_isql;

void BM_ImportAgainstIsql(benchmark::State &state)
{
    g_fixture = std::make_unique<ImportFixture>();
    if (!g_fixture->dir.isValid() || !prepareImport(*g_fixture)) {
        state.SkipWithError("cannot prepare the import database");
        return;
    }
    g_import.args = {QStringLiteral("import"), g_fixture->database, g_fixture->departmentFile};
    const auto restore = [&] { return benchsupport::restoreDatabase(state, g_fixture->copy, g_fixture->database); };
    const auto import = [&] {
        const std::optional<benchsupport::SideResult> r = restore() ? benchsupport::runSide(state, g_import.args)
                                                                    : std::nullopt;
        if (r)
            g_import.results.push_back(*r);
        return r.has_value();
    };
    const auto isql = [&] {
        const std::optional<double> t =
            restore() ? benchsupport::isqlRun(state, g_fixture->script, g_fixture->database) : std::nullopt;
        if (t)
            g_isql.push_back(*t);
        return t.has_value();
    };
    int round = 0;
    for (auto _ : state) {
        // Each round starts with the other side, so that neither is always
        // the first after the other wrote.
        const bool ok = round++ % 2 == 0 ? import() && isql() : isql() && import();
        if (!ok)
            return;
    }
}

BENCHMARK(BM_ImportAgainstIsql)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

void printImport()
{
    if (g_import.results.size() != static_cast<std::size_t>(Rounds) || g_isql.size() != g_import.results.size())
        return;
    const double isqlMedian = benchsupport::median(g_isql);
    std::printf("import of %d lines: first run %.3f s (processor %.3f s); median %.3f s (processor %.3f s); peak %.0f "
                "MB\n",
                Payees, g_import.results.front().seconds, g_import.results.front().cpuSeconds,
                g_import.medianSeconds(), g_import.medianCpuSeconds(), g_import.medianPeakMb());
    std::printf("isql-fb inserting them: first run %.3f s; median %.3f s\n", g_isql.front(), isqlMedian);
    std::printf("import / isql-fb: first run %.2f, median of the rounds %.2f (target at most 1.0)\n",
                g_import.results.front().seconds / g_isql.front(), benchsupport::medianRatio(g_import, g_isql));
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto side = benchsupport::sideArguments(argc, argv); side && side->value(0) == QLatin1String("import")) {
        QCoreApplication app(argc, argv);
        return importSide(*side);
    }
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons with the fields of a record"},
                 {"text", "PND1.TXT"},
                 {"workbook", "PND1.xls"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.ratios = {{"PND1.TXT", "text", "walk", 1.5}, {"PND1.xls", "workbook", "walk", 3}};
    run.report = [](const std::vector<benchsupport::Side> &) {
        printImport();
        g_fixture.reset();
    };
    return officesides::runSides(argc, argv, run);
}
