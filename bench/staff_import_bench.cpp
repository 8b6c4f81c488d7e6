// The workbook lists on the 20,000-person bench office: 20,000 new persons from a sheet into an empty unit
// with the renumbering (then the person list read again, as the window runs it), and a back-pay sheet of
// 20,000 rows (one per person) with both cuts, once with every period crossing 1 October and 1 April (three
// entries a row) and once with periods inside one half-year (one entry a row), each against walking the
// same TB_SALARY rows.
//
// Each side is a process of its own on the office as built, put back before every side, with the whole
// office in the person list and the sheets read into memory before the command; the first run and the
// median of the rounds are printed, wall and processor time, with the peak memory.
//
// Run: build/bench/staff_import_bench   (prints each side and the ratios job / walk; target: at most 4)

#include "dataexchange/BackPayImport.h"
#include "dataexchange/StaffImport.h"
#include "foundation/DatUnt.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"

#include "OfficeSides.h"

#include <memory>

namespace {

const int Rounds = benchsupport::roundsOf(3);

const QString Everyone = QStringLiteral("select * from TB_SALARY");

// The new persons go where nobody is yet.
const StaffPlace NewPlace{QStringLiteral("98"), QStringLiteral("01"), QStringLiteral("01"),
                          QStringLiteral("2..พนักงานราชการ")};

// In the side's process: the two sheets and their rows of persons.
std::unique_ptr<TExcel> g_staff;
std::unique_ptr<TExcel> g_backPay;
int g_persons = 0;

std::unique_ptr<TExcel> newBook()
{
    auto book = std::make_unique<TExcel>();
    book->Connect(false);
    book->NewWorkbook();
    return book;
}

void buildWorkbooks(TDatFrm &data)
{
    g_staff = newBook();
    g_backPay = newBook();
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        const int row = ++g_persons + 1;
        g_staff->SetCellText(1, row, QStringLiteral("9-%1-00").arg(g_persons, 9, 10, QLatin1Char('0')));
        g_staff->SetCellText(2, row, QStringLiteral("นาย"));
        g_staff->SetCellText(3, row, QStringLiteral("ทดสอบ%1").arg(g_persons));
        g_staff->SetCellText(4, row, QStringLiteral("นามสกุลยาวพอสมควร"));
        g_backPay->SetCellText(1, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        g_backPay->SetCellText(2, row, QStringLiteral("ชำนาญการ"));
        g_backPay->SetCellText(3, row, QString::number(20000 + g_persons % 500));
        g_backPay->SetCellText(4, row, QStringLiteral("ชำนาญการ"));
        g_backPay->SetCellText(5, row, QString::number(21000 + g_persons % 500) + QStringLiteral(".50"));
        g_backPay->SetCellText(6, row, QStringLiteral("01/08/2566"));
        g_backPay->SetCellText(7, row, QStringLiteral("31/05/2567"));
        g_backPay->SetCellText(8, row, QStringLiteral("01/10/2566"));
        g_backPay->SetCellText(9, row, QStringLiteral("31/03/2567"));
    }
}

// crossing: every period crossing both cuts, three entries a row; else one entry a row.
QStringList backPay(TDatFrm &data, bool crossing)
{
    const BackPaySheet layout = crossing ? BackPaySheet{2, g_persons + 1, 1, 2, 3, 4, 5, 6, 7}
                                         : BackPaySheet{2, g_persons + 1, 1, 2, 3, 4, 5, 8, 9};
    BackPayChoices choices;
    choices.orderNumber = QStringLiteral("ที่ 1/2567");
    choices.orderDate = CurrentDate();
    choices.cutAtApril = true;
    choices.cutAtOctober = true;
    choices.withFund = true;
    return BuildBackPayEntries(data, *g_backPay, layout, choices);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return benchoffice::walkRows(data.ZConnect, Everyone, {}, [](db::Dataset &p) {
            return p.field(QStringLiteral("PID")).asString().size() + p.field(QStringLiteral("NAME")).asString().size();
        });
    QStringList lines;
    if (name == QLatin1String("staff")) {
        lines = AddStaffFromSheet(data, *g_staff, StaffSheet{2, g_persons + 1, 1, 2, 3, 4}, NewPlace, true);
        data.RefreshSalTbl();
    } else if (name == QLatin1String("backpay-crossing") || name == QLatin1String("backpay-inside")) {
        lines = backPay(data, name == QLatin1String("backpay-crossing"));
    } else {
        return -1;
    }
    benchsupport::sideNote(std::to_string(lines.size() - 2) + " listed");
    return lines.size();
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons"},
                 {"staff", "new staff from 20,000 rows with the renumbering"},
                 {"backpay-crossing", "back-pay list, every period crossing both cuts (3 entries a row)"},
                 {"backpay-inside", "back-pay list, periods inside one half-year (1 entry a row)"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.setUp = officesides::listBeforeCommands(Everyone, [](const QString &, TDatFrm &data) { buildWorkbooks(data); });
    run.onCopies = true;
    run.ratios = {{"new staff", "staff", "walk", 4},
                  {"back pay crossing", "backpay-crossing", "walk", 4},
                  {"back pay inside", "backpay-inside", "walk", 4}};
    return officesides::runSides(argc, argv, run);
}
