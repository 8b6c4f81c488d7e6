// The room check of the list reports (a row kept whole on its page, with the
// totals the page ends with under it) against the reports' own fixed-height
// test alone, on the 5,000 persons of the bench office: codes 220 (reductions
// by expense column), 222 (deductible limits, a new page per sub-unit), 228
// (the pension import check, every row) and 230 (the column inquiry's list of
// everybody), each through the dispatcher onto recorded A4 pages of 600 dpi.
//
// "room-<code>" prints as the program does; "floor-<code>" prints with the
// print control's room check off (TPrintControl::RoomCheck::Floor), so that
// only the fixed-height test breaks the pages: what the reports cost without
// measuring a block at all.  Each side is a process of its own, timed from the
// report's command to its last page (the check's rows and the inquiry's list
// are made before the clock, as their windows make them); the first run and
// the median of the rounds are printed, wall and processor time, with the peak
// memory, then a ratio line per code.
//
// Run: build/bench/report_rows_bench   (target: every ratio room / floor at most 1.2)

#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/InquiryList.h"
#include "dataexchange/PensionImport.h"
#include "dataexchange/gui/DataExchangeReports.h"
#include "deductions/gui/ReductionReports.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"
#include "printengine/PrintControl.h"
#include "registers/ReportCodes.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <cstdio>
#include <memory>

namespace {

const int Rounds = benchsupport::roundsOf(3);
const int Persons = benchsupport::sized(5000);
constexpr int Codes[] = {220, 222, 228, 230};

// The pension workbook of the bench office: a block per person, its income
// row and then its deduction row (the second detail row, which the check
// reads), with the deduction a baht off on every seventh so that the check
// lists differences.
void fillPensionCheck(TDatFrm &data)
{
    constexpr int FirstRow = 14;
    constexpr int AmountColumn = 18;
    TExcel book;
    book.Connect(false);
    book.NewWorkbook();
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID, PAY12 from TB_SALARY order by ID"));
    int row = FirstRow;
    int persons = 0;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        ++persons;
        book.SetCellText(2, row, QString::number(persons));
        book.SetCellText(4, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        book.SetCellText(4, row + 1, QStringLiteral("1"));
        book.SetCellText(AmountColumn, row + 1, QString::number(20000 + persons % 100));
        book.SetCellText(4, row + 2, QStringLiteral("2"));
        book.SetCellText(AmountColumn, row + 2, QString::number(15000 + persons % 100 + (persons % 7 == 0 ? 1 : 0)));
        row += 3;
    }
    FillPensionCheck(data.ZConnect, book, PensionSheet{FirstRow, row - 1, 1, AmountColumn, 2, 4},
                     PensionCheckTarget{QStringLiteral("PAY12"), {}});
    data.ChkTbl.close();
    data.ChkTbl.setSql(QStringLiteral("select * from TB_CHECKTB order by SALPID"));
    data.ChkTbl.open();
}

// The inquiry window's list of everybody with a first expense column, by name.
std::unique_ptr<db::Dataset> g_inquiry;

void openInquiry(TDatFrm &data)
{
    g_inquiry = std::make_unique<db::Dataset>(&data.ZConnect);
    const InquiryStatement statement = BuildInquiryStatement(
        {InquiryColumnOfItem(QStringLiteral("P6")), 1, QStringLiteral("0"), QString(), InquirySortByName, false});
    g_inquiry->setSql(statement.sql);
    g_inquiry->setParams(statement.params);
    g_inquiry->open();
    CurrentInquiryList = {g_inquiry.get(), QStringLiteral("เงินกู้")};
}

int codeOf(const QString &side)
{
    return side.section(QLatin1Char('-'), 1).toInt();
}

void setUp(const QString &side, TDatFrm &data)
{
    TPrintControl::SetDefaultRoomCheck(side.startsWith(QLatin1String("floor")) ? TPrintControl::RoomCheck::Floor
                                                                                : TPrintControl::RoomCheck::Fast);
    if (codeOf(side) == 228)
        fillPensionCheck(data);
    else if (codeOf(side) == 230)
        openInquiry(data);
}

std::int64_t runSide(const QString &side, TDatFrm &data)
{
    ReportCodes codes;
    reportbench::FirstOptions officer;
    RegisterReductionReports(codes);
    RegisterDataExchangeReports(codes, officer);
    return reportbench::printToPages(data, codes, officer, codeOf(side));
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    static std::vector<std::string> names, titles;
    for (const int code : Codes)
        for (const char *kind : {"room", "floor"}) {
            names.push_back(std::string(kind) + "-" + std::to_string(code));
            titles.push_back("code " + std::to_string(code) + (std::string(kind) == "room" ? " with the room check"
                                                                                             : " with the fixed test alone"));
        }
    for (std::size_t k = 0; k < names.size(); ++k)
        run.names.push_back({names[k].c_str(), titles[k].c_str()});
    for (std::size_t k = 0; k < names.size(); k += 2)
        run.ratios.push_back({names[k].c_str(), names[k].c_str(), names[k + 1].c_str(), 1.2});
    run.rounds = Rounds;
    run.persons = Persons;
    run.work = runSide;
    run.setUp = setUp;
    return officesides::runSides(argc, argv, run);
}
