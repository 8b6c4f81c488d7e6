// The pension-system import on the 20,000-person bench office: a workbook of
// 20,000 person blocks of three rows (person, incomes, deductions) read into
// one expense column (then the person list read again), with and without
// zeroing the column first, and the amount check up to the filled TB_CHECKTB
// opened, each as the window runs it, against walking the same TB_SALARY rows.
//
// Each side is a process of its own on the office as built, put back before
// every side, with the whole office in the person list and the workbook read
// into memory before the command; the first run and the median of the rounds
// are printed, wall and processor time, with the peak memory.
//
// Both imports are also set against the engine's floor ("floor",
// "floor-zeroing"): the persons read as the import reads them, then the very
// changes it makes (learnt from an import on a copy before the clock) sent
// straight through fbclient in the engine's best order; each prints the pages
// the database wrote.
//
// Run: build/bench/pension_import_bench   (prints each side and the ratios job / walk; target: at most 3)

#include "dataexchange/PensionImport.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"

#include "OfficeSides.h"

#include <chrono>
#include <memory>

namespace {

const int Rounds = benchsupport::roundsOf(3);
constexpr int FirstRow = 14;
constexpr int AmountColumn = 18; // R

const QString Everyone = QStringLiteral("select * from TB_SALARY");

// In the side's process: the workbook and where its blocks lie.
std::unique_ptr<TExcel> g_book;
PensionSheet g_sheet;

// One block per person of the office: order number in B and ID in D, then
// the income row and the deduction row marked 1 and 2 in D.
void buildWorkbook(TDatFrm &data)
{
    g_book = std::make_unique<TExcel>();
    g_book->Connect(false);
    g_book->NewWorkbook();
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    int row = FirstRow;
    int persons = 0;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        ++persons;
        g_book->SetCellText(2, row, QString::number(persons));
        g_book->SetCellText(4, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        g_book->SetCellText(4, row + 1, QStringLiteral("1"));
        g_book->SetCellText(AmountColumn, row + 1, QString::number(15000 + persons % 100));
        g_book->SetCellText(4, row + 2, QStringLiteral("2"));
        g_book->SetCellText(AmountColumn, row + 2, QString::number(100 + persons % 50) + QStringLiteral(".25"));
        row += 3;
    }
    g_sheet = PensionSheet{FirstRow, row - 1, 1, AmountColumn, 2, 4};
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return benchoffice::walkRows(data.ZConnect, Everyone, {}, [](db::Dataset &p) {
            return p.field(QStringLiteral("PID")).asString().size()
                   + static_cast<qsizetype>(p.field(QStringLiteral("PAY12")).asCurrency().isZero());
        });
    if (name == QLatin1String("check")) {
        FillPensionCheck(data.ZConnect, *g_book, g_sheet, PensionCheckTarget{QStringLiteral("PAY12"), {}});
        data.ChkTbl.close();
        data.ChkTbl.setSql(QStringLiteral("select * from TB_CHECKTB order by SALPID"));
        data.ChkTbl.open();
        benchsupport::sideNote(std::to_string(data.ChkTbl.recordCount()) + " check rows");
        return data.ChkTbl.recordCount();
    }
    if (name != QLatin1String("import") && name != QLatin1String("import-zeroing"))
        return -1;
    // Zeroing first: the window's "ยกเลิกข้อมูลก่อนการนำเข้าด้วย".
    const benchsupport::BatchAlone alone;
    const QStringList listed = ImportPensionAmounts(data.ZConnect, *g_book, g_sheet, QStringLiteral("PAY12"),
                                                    name == QLatin1String("import-zeroing"));
    alone.note();
    data.RefreshSalTbl();
    benchsupport::sideNote(std::to_string(listed.size() - 2) + " listed");
    return listed.size();
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons"},
                 {"import", "pension import of 20,000 blocks"},
                 {"import-zeroing", "the same zeroing the column first"},
                 {"check", "pension check of 20,000 blocks"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.setUp = officesides::listBeforeCommands(Everyone, [](const QString &, TDatFrm &data) { buildWorkbook(data); });
    // What the import reads of the persons before it writes.
    const std::vector<std::string> reads{
        "select ID, PID, BACKTAX, FSTATUS from TB_SALARY"};
    const auto import = [](bool zeroing) {
        return [zeroing](db::Connection &connection) {
            ImportPensionAmounts(connection, *g_book, g_sheet, QStringLiteral("PAY12"), zeroing);
        };
    };
    run.floors = {{"floor", "import", "pension import", reads, {"TB_SALARY"}, import(false)},
                  {"floor-zeroing", "import-zeroing", "pension import zeroing first", reads, {"TB_SALARY"}, import(true)}};
    run.onCopies = true;
    run.ratios = {{"import", "import", "walk", 3},
                  {"import zeroing first", "import-zeroing", "walk", 3},
                  {"check", "check", "walk", 3}};
    return officesides::runSides(argc, argv, run);
}
