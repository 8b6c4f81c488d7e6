// The back-pay batches on the 20,000 persons of the bench office, each against
// walking the same rows with their calculated fields in the same run:
// building the list for everybody (against the person walk), posting it onto
// the salary cards, writing the new rates and posting the arrears (against
// the walk of the list's 20,000 entries), and the form 4111 workbook of the
// 20,000 entries (target 1.5).
//
// Each side runs as a process of its own on a copy of the office as it was
// prepared (everybody's salary raised, an entry for each), put back before
// every side: a batch rolled back instead leaves its record versions for the
// next batch to collect, each page written synchronously, and the rounds grow
// slower one after the other.  Every batch commits, so its time includes the
// wait for the disk; each side also reports its processor time.
//
// The posting is also set against the engine's floor: a program written
// straight against fbclient ("engine") reading the same entries and persons
// and inserting the very rows the posting writes (made by the posting on a
// copy before its clock), statements prepared once, then marking the entries
// and committing.  The posting's ratio to the walk of the entries cannot go
// below that floor's.  The new rates and the arrears have floors of the same
// kind ("rates-floor", "arrears-floor", EngineFloor.h): their reads, then the
// very changes they make to the persons (learnt from a run on a copy before
// the clock; the one settings row the arrears write is left out) in the
// engine's best order.  Every batch and floor prints the pages the database
// wrote.
//
// Run: build/bench/backpay_bench   (prints the first run and the median of each side, wall and processor
// time, and each ratio to its walk)

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Transaction.h"
#include "payrecords/Arrears.h"
#include "payrecords/BackPayCards.h"
#include "payrecords/BackPayList.h"
#include "payrecords/Form4111Workbook.h"
#include "payrecords/PayInstall.h"

#include "BackPayOffice.h"
#include "EngineFloor.h"
#include "OfficeSides.h"
#include "PlainClient.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

const int Rounds = benchsupport::roundsOf(3);

QString g_database, g_original;
std::vector<benchsupport::Side> g_sides;

using backpayoffice::everybody;

// The card rows the posting writes, in the order it writes them, and the
// attachment the engine side works on; both made before its clock.
struct EngineFloor
{
    std::vector<plainclient::Row> fronts, backs;
    std::unique_ptr<plainclient::Session> office;
};
EngineFloor g_floor;

// The floors of the new rates and the arrears, learnt before their clocks.
enginefloor::Floor g_changes;
std::unique_ptr<plainclient::Session> g_office;

ArrearsOptions arrearsOptions()
{
    ArrearsOptions options;
    options.month = 5;
    options.workingMonth = 5;
    options.expenseColumn = 20;
    options.fixedRate = true;
    options.raiseSalary = true;
    return options;
}

const std::vector<std::string> RatesReads{"select ID, SALARY1, SALARY2 from TB_SALARY",
                                          "select count(*) from TB_BACKPAY",
                                          "select SAL_ID, N_PATH, N_RATE from TB_BACKPAY order by SAL_ID asc, N_RATE asc"};
const std::vector<std::string> ArrearsReads{
    "select count(*) from TB_BACKPAY",
    "select PID, O_RATE, N_RATE, N_PATH, ST_DATE, ED_DATE, KBKRATE, COMMENT from TB_BACKPAY order by PID asc, ST_DATE asc",
    "select ID, A405, A304, PAY1, FLAGS, SALARY1, SALARY2, PATH1, PATH2, PID, BACKTAX, FSTATUS from TB_SALARY "
    "where PID is not null"};

const char *const FrontColumns = "SAL_ID, PID, ORDSTR, ORDDATE, ORDTYPE, POSIT, PATH1, RATE1, PATH2, COMMENT, FLAGS, "
                                 "ADDIT1, ADDIT2, ADDIT3, ADDIT4";
const char *const BackColumns = "SAL_ID, R1REC, PID, CYEAR, CTYPE, CDDATE, TODATE, NOPOSIT, CARDTYPE, COMMENT, FLAGS, "
                                "RATE1, RATE2, RATE3, RATE4, RATE5, RATE6, RATE7, RATE8, RATE9, RATE10, RATE11, RATE12";

// Before the engine side's clock: the posting run on a copy of the office to
// learn its rows, then the office attached.
void prepareEngineFloor(const QString &name, TDatFrm &data)
{
    if (name.startsWith(QLatin1String("rates-floor")) || name.startsWith(QLatin1String("arrears-floor"))) {
        const bool rates = name.startsWith(QLatin1String("rates-floor"));
        g_changes = enginefloor::learn(data.ZConnect.path(), rates ? RatesReads : ArrearsReads,
                                       {"TB_SALARY"}, [rates](const QString &copy) {
                                           db::Connection connection;
                                           connection.open(copy);
                                           if (rates) {
                                               WriteNewRates(connection, true);
                                               return;
                                           }
                                           TConfig config(connection);
                                           PostArrears(connection, config, arrearsOptions());
                                       });
        g_office = std::make_unique<plainclient::Session>(data.ZConnect.path());
        return;
    }
    if (name != QLatin1String("engine"))
        return;
    const QString office = QDir(data.AppDir()).filePath(QStringLiteral("KORVANE.FDB"));
    const QString copy = QDir(data.AppDir()).filePath(QStringLiteral("KORVANE.posted"));
    QFile::remove(copy);
    if (!QFile::copy(office, copy))
        std::exit(1);
    {
        db::Connection connection;
        connection.open(copy);
        PostBackPayToCards(connection);
        connection.close();
    }
    {
        plainclient::Session posted(copy);
        posted.begin(false);
        g_floor.fronts = posted.rows(("select " + std::string(FrontColumns) + " from TB_C1CARD order by ID").c_str());
        g_floor.backs = posted.rows(("select " + std::string(BackColumns) + " from TB_C2CARD order by ID").c_str());
    }
    QFile::remove(copy);
    if (g_floor.fronts.size() != g_floor.backs.size())
        std::exit(1);
    g_floor.office = std::make_unique<plainclient::Session>(office);
}

// What the posting asks of the engine, sent straight through fbclient.
std::int64_t engineFloor()
{
    plainclient::Session &office = *g_floor.office;
    office.begin(true);
    const auto entries = office.rows("select SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, N_PATH, ST_DATE, ED_DATE, C_ORDER, "
                                     "C_DATE, O_RATE, N_RATE, FLAGS from TB_BACKPAY order by SAL_ID asc, ID asc");
    const auto persons = office.rows("select ID, PID, PTYPE, REC2, REC3, REC4, REC5, REC6, REC7, REC8, REC9, REC10, "
                                     "REC11 from TB_SALARY where PID is not null order by ID asc");
    plainclient::Statement front(
        office, ("insert into TB_C1CARD (" + std::string(FrontColumns) + ") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?) returning ID").c_str());
    plainclient::Statement back(office, ("insert into TB_C2CARD (" + std::string(BackColumns) + ") values (?, ?, ?, ?, "
                                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID").c_str());
    for (std::size_t i = 0; i < g_floor.fronts.size(); ++i) {
        front.setParameters(g_floor.fronts[i]);
        front.execute();
        back.setParameters(g_floor.backs[i]);
        back.execute();
    }
    office.execute("merge into TB_BACKPAY R using (select ID from (select ID, row_number() over (order by ID) N "
                   "from TB_BACKPAY) order by mod(N - 1, 11), N) K on R.ID = K.ID when matched then update set FLAGS = 1");
    office.commit();
    return static_cast<std::int64_t>(entries.size() + persons.size() + g_floor.fronts.size());
}

// The list opened and walked, reading what the batches read of an entry.
std::int64_t walkEntries(db::Dataset &list)
{
    std::int64_t sum = 0;
    list.close();
    list.open();
    for (list.first(); !list.eof(); list.next())
        sum += list.field(QStringLiteral("P_PRICE")).asCurrency().raw() + list.field(QStringLiteral("KBK")).asCurrency().raw()
               + list.field(QStringLiteral("FULLNAME")).asString().size();
    return sum;
}

std::int64_t runWriting(const QString &name, TDatFrm &data);

// A batch that writes, with the pages the database wrote while it ran.
std::int64_t runBatch(const QString &name, TDatFrm &data)
{
    if (name.startsWith(QLatin1String("walk")) || name == QLatin1String("form4111"))
        return runWriting(name, data);
    if (name.contains(QLatin1String("floor")) || name == QLatin1String("engine")) {
        plainclient::Session &office = name == QLatin1String("engine") ? *g_floor.office : *g_office;
        const std::int64_t before = office.pagesWritten();
        const std::int64_t done = name == QLatin1String("engine")
                                      ? runWriting(name, data)
                                      : enginefloor::run(office, g_changes, enginefloor::orderOf(name.toStdString()));
        officesides::notePagesWritten(office.pagesWritten() - before);
        return done;
    }
    const std::int64_t before = db::ReadPageCounts(data.ZConnect).writes;
    const std::int64_t done = runWriting(name, data);
    officesides::notePagesWritten(db::ReadPageCounts(data.ZConnect).writes - before);
    return done;
}

std::int64_t runWriting(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk-persons"))
        return benchoffice::walkPersons(data.SalTbl, QStringLiteral("select * from TB_SALARY order by ID asc"), {});
    if (name == QLatin1String("walk-entries"))
        return walkEntries(data.BacTbl);
    if (name == QLatin1String("build"))
        return BuildBackPayList(data.ZConnect, everybody());
    if (name == QLatin1String("post"))
        return PostBackPayToCards(data.ZConnect).posted;
    if (name == QLatin1String("engine"))
        return engineFloor();
    if (name == QLatin1String("rates"))
        return WriteNewRates(data.ZConnect, true);
    if (name == QLatin1String("arrears"))
        return PostArrears(data.ZConnect, data.Config(), arrearsOptions());
    if (name == QLatin1String("form4111"))
        return backpayoffice::saveForm4111(data);
    return -1;
}

// Every side once a round, each on the office as prepared.
void BM_BackPayBatches(benchmark::State &state)
{
    for (auto _ : state)
        if (!officesides::runRoundOnCopies(state, g_sides, g_database,
                                           [](const benchsupport::Side &) { return g_original; }))
            return;
}

BENCHMARK(BM_BackPayBatches)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text measuring needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return officesides::runSide(*side, runBatch, prepareEngineFloor);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    g_database = office.database();
    g_original = QDir(office.folder()).filePath(QStringLiteral("KORVANE.prepared"));
    backpayoffice::prepareFolder(office.folder());
    if (!QFile::copy(g_database, g_original)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return 1;
    }
    const QStringList names = QStringList{QStringLiteral("walk-persons"), QStringLiteral("walk-entries"),
                                          QStringLiteral("build"),        QStringLiteral("post"),
                                          QStringLiteral("engine"),       QStringLiteral("rates")}
                              + officesides::floorSideNames(QStringLiteral("rates-floor"))
                              + QStringList{QStringLiteral("arrears")}
                              + officesides::floorSideNames(QStringLiteral("arrears-floor"))
                              + QStringList{QStringLiteral("form4111")};
    // The labels outlive the sides that point at them.
    static std::vector<std::string> labels;
    labels.reserve(static_cast<std::size_t>(names.size()));
    for (const QString &name : names) {
        labels.push_back(name.toStdString());
        g_sides.push_back({labels.back().c_str(), {name, office.folder()}, {}});
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d rounds, each side a process of its own on the office as prepared:\n", Rounds);
    officesides::printSide(g_sides, "walking the persons", "walk-persons", Rounds);
    officesides::printSide(g_sides, "walking the entries", "walk-entries", Rounds);
    officesides::printSide(g_sides, "building the list", "build", Rounds);
    officesides::printSide(g_sides, "posting to the cards", "post", Rounds);
    officesides::printSide(g_sides, "the posting's writes through fbclient alone", "engine", Rounds);
    officesides::printSide(g_sides, "writing new rates", "rates", Rounds);
    officesides::printFloorSides(g_sides, "the new rates' reads and writes through fbclient", "rates-floor", Rounds);
    officesides::printSide(g_sides, "arrears posting", "arrears", Rounds);
    officesides::printFloorSides(g_sides, "the arrears' reads and writes through fbclient", "arrears-floor", Rounds);
    officesides::printSide(g_sides, "form 4111 workbook", "form4111", Rounds);
    officesides::printRatio(g_sides, "building the list", "build", "walk-persons", 4, Rounds);
    officesides::printRatio(g_sides, "posting to the cards", "post", "walk-entries", 4, Rounds);
    officesides::printRatio(g_sides, "posting to the cards", "post", "engine", 1.5, Rounds);
    officesides::printRatio(g_sides, "writing new rates", "rates", "walk-entries", 4, Rounds);
    officesides::printRatio(g_sides, "arrears posting", "arrears", "walk-entries", 4, Rounds);
    officesides::printRatio(g_sides, "form 4111 workbook", "form4111", "walk-entries", 1.5, Rounds);
    officesides::printFloor(g_sides, "posting to the cards", "post", "engine", 1.5, Rounds);
    officesides::printFloor(g_sides, "writing new rates", "rates", "rates-floor", 1.5, Rounds);
    officesides::printFloor(g_sides, "arrears posting", "arrears", "arrears-floor", 1.5, Rounds);
    db::shutdown();
    return 0;
}
