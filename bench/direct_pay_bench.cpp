// The direct-pay files over the 20,000-person bench office: DATA.TXT and
// LOAN.TXT (twelve LOAN items, two of them channels of three columns), DEBT.txt
// (three ticked items), the reward text file, the control register workbook,
// the SLJ.6 workbook and the printed reports 207 (form SLJ.6) and 213 (the
// combined channels) to recorded pages, each against walking the same rows of
// TB_SALARY with their calculated pay fields in the same order.  Each export
// opens its own query in its order, builds its file and writes it, as the
// window runs it; each report runs through the dispatcher, its query
// included.  The workbook and report 207 take ten LOAN items: the two
// channels and columns 6 to 13.
//
// Each side is a process of its own on the office as prepared (the items
// stored, everyone owing on the three DEBT items), put back before every side,
// since report 213 has everyone owe on one column of each channel first; the
// first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/direct_pay_bench   (prints each side and the ratios file / walk)

#include "banking/ControlRegister.h"
#include "banking/DataTxt.h"
#include "banking/DebtFile.h"
#include "banking/DirectPayEdits.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayReports.h"
#include "banking/DirectPaySettings.h"
#include "banking/LoanTxt.h"
#include "banking/RewardFile.h"
#include "banking/Slj6Workbook.h"
#include "foundation/DatUnt.h"
#include "foundation/ThaiDate.h"
#include "registers/PersonOrder.h"
#include "registers/ReportScope.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// An officer who says yes to everything and saves where told.
class Yes : public DirectPayPrompts
{
public:
    QString path;
    void showError(const QString &text) override { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
    void showInfo(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    std::optional<QString> typeText(const QString &, const QString &, const QString &, BoxKind, const BoxRule &) override
    {
        return std::nullopt;
    }
    QString saveFileName(const SaveRequest &) override { return path; }
    bool selectOption(const QString &, const QString &, const QString &, int &index) override
    {
        index = 0;
        return true;
    }
    bool askMonth(const QString &, std::uint16_t &, std::uint16_t &) override { return true; }
    void checkThaiLocale() override {}
    class None : public Progress
    {
    public:
        void step() override {}
    };
    std::unique_ptr<Progress> progress(const QString &, int) override { return std::make_unique<None>(); }
};

// Ten columns and two channels of three columns each; everyone owes on the
// three DEBT items.
void storeItems(TDatFrm &data)
{
    QList<LoanItem> items;
    const int channels[2][3] = {{20, 21, 22}, {23, 24, 25}};
    for (const auto &members : channels) {
        const int k = AddChannel(data, QStringLiteral("ช่องรวม"));
        for (int column : members)
            AddChannelMember(data, k, ColumnLine(column));
        items.append({34 + k, QStringLiteral("%1").arg(90000 + k)});
    }
    for (int column = 6; column <= 15; ++column)
        items.append({column, QStringLiteral("%1").arg(10000 + column)});
    SaveLoanItems(data, items);
    data.ZConnect.execute(QStringLiteral("update TB_SALARY set PAY8 = 250"));
}

// What the LOAN page shows for the workbook and report 207: ten items.
DirectPayChoices slj6Choices(const QList<LoanItem> &items)
{
    DirectPayChoices choices;
    for (qsizetype i = 0; i < items.size() && choices.items.size() < Slj6MaxItems; ++i)
        choices.items.append({items.at(i).number, QStringLiteral("หนี้ %1 ").arg(i + 1), items.at(i).code});
    choices.month = 12;
    choices.monthText = QStringLiteral("ธันวาคม");
    choices.year = 2568;
    choices.department = QStringLiteral("สพฐ.");
    choices.ministry = QStringLiteral("ศึกษาธิการ");
    choices.payingUnit = QStringLiteral("12345#สพป.ทดสอบ");
    choices.province = QStringLiteral("10#กรุงเทพมหานคร");
    return choices;
}

QList<DebtGridRow> debtGrid()
{
    QList<DebtGridRow> grid;
    for (int column : {6, 7, 8})
        grid.append({{QString::number(column) + QStringLiteral("..หนี้"), QStringLiteral("0000%1").arg(column),
                      QStringLiteral("CR%1").arg(column), QStringLiteral("เจ้าหนี้รายที่ %1").arg(column)},
                     true});
    return grid;
}

RewardRequest rewardRequest()
{
    RewardRequest request;
    request.year = 2568;
    request.month = 5;
    request.departmentUnit = QStringLiteral("สพฐ.");
    request.divisionUnit = QStringLiteral("สพป.ทดสอบ");
    request.row = BonusRow{QStringLiteral("เงินรางวัล"), QStringLiteral("3..ค่าตอบแทน"), QStringLiteral("30010")};
    return request;
}

QStringList registerChoices()
{
    QStringList choices(AllowanceKinds, NoIncomeColumnLine());
    const QStringList lines = IncomeChoiceLines();
    choices[0] = lines.at(1); // REC2
    choices[6] = lines.at(2); // REC3
    return choices;
}

// A direct-pay report through the dispatcher.
std::int64_t directPayReport(TDatFrm &data, const DirectPayChoices &choices, int code)
{
    reportbench::FirstOptions officer;
    ReportCodes codes;
    RegisterDirectPayReports(
        codes, officer, [&choices] { return choices; }, [] { return CurrentDate(); });
    return reportbench::printToPages(data, codes, officer, code);
}

std::int64_t walk(TDatFrm &data, const ReportFilter &statement)
{
    return benchoffice::walkPersons(data.SalTbl, statement.sql, statement.params);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk-unit"))
        return walk(data, SortedScopeStatement(ReportScope(), 2));
    if (name == QLatin1String("walk-name"))
        return walk(data, SortedScopeStatement(ReportScope(), 0));
    // The print window's order: unit, sub-unit, plan, list number.
    if (name == QLatin1String("walk-scope"))
        return walk(data, ReportFilterStatement(ReportScope()));
    const QList<LoanItem> items = DirectPaySettings::Read(data.Config()).loanItems;
    if (name == QLatin1String("form207"))
        return directPayReport(data, slj6Choices(items), 207);
    if (name == QLatin1String("detail213"))
        return directPayReport(data, slj6Choices(items), 213);
    const QString folder = QFileInfo(data.ZConnect.path()).dir().path();
    Yes officer;
    const auto saveAs = [&](const char *file) { officer.path = QDir(folder).filePath(QLatin1String(file)); };
    if (name == QLatin1String("datatxt")) {
        saveAs("DATA.TXT");
        MakeDataTxt(data, ReportScope(), QStringLiteral("2568"), 12, officer);
    } else if (name == QLatin1String("loantxt")) {
        saveAs("LOAN.TXT");
        MakeLoanTxt(data, ReportScope(), QStringLiteral("ข้าราชการ"), items, officer);
    } else if (name == QLatin1String("debttxt")) {
        saveAs("DEBT.txt");
        MakeDebtFile(data, ReportScope(), QStringLiteral("ข้าราชการ"), debtGrid(), false, officer);
    } else if (name == QLatin1String("reward")) {
        saveAs("B052568.txt");
        MakeRewardFile(data, ReportScope(), rewardRequest(), officer);
    } else if (name == QLatin1String("register")) {
        saveAs("control.xls");
        MakeControlRegister(data, ReportScope(), registerChoices(), CurrentDate(), officer);
    } else if (name == QLatin1String("slj6")) {
        saveAs("slj6.xls");
        MakeSlj6Workbook(data, slj6Choices(items), CurrentDate(), officer, {});
    } else {
        return -1;
    }
    return QFileInfo(officer.path).size() > 0 ? 1 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk-unit", "walking the persons by unit"},
                 {"walk-name", "walking the persons by name"},
                 {"walk-scope", "walking the persons in scope order"},
                 {"datatxt", "DATA.TXT"},
                 {"loantxt", "LOAN.TXT (12 items)"},
                 {"debttxt", "DEBT.txt (3 items)"},
                 {"reward", "reward text file"},
                 {"register", "control register"},
                 {"slj6", "SLJ.6 workbook (10 items)"},
                 {"form207", "report 207 (10 items)"},
                 {"detail213", "report 213 (2 channels)"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.prepare = storeItems;
    run.setUp = [](const QString &name, TDatFrm &data) {
        // Every person owes on one column of each channel, so that every person is printed in both.
        if (name == QLatin1String("detail213"))
            data.ZConnect.execute(QStringLiteral("update TB_SALARY set PAY21 = 120, PAY24 = 35"));
        // The person list in the print window's order, as the direct-pay window leaves it.
        if (name == QLatin1String("form207") || name == QLatin1String("detail213"))
            ApplyReportFilter(data.SalTbl, ReportScope{});
    };
    run.onCopies = true;
    run.ratios = {{"DATA.TXT", "datatxt", "walk-unit"},
                  {"LOAN.TXT", "loantxt", "walk-name"},
                  {"DEBT.txt", "debttxt", "walk-name"},
                  {"reward text file", "reward", "walk-scope"},
                  {"control register", "register", "walk-scope"},
                  {"SLJ.6 workbook", "slj6", "walk-name", 1.5},
                  {"report 207", "form207", "walk-name", 3},
                  {"report 213", "detail213", "walk-scope", 3}};
    return officesides::runSides(argc, argv, run);
}
