/*
 * Collects the month's contributions into rows and totals by staff type, then prints them as a
 * ruled table over as many pages as the rows need. FundSummaryOf walks the shared salary dataset
 * from its first row to its end, which moves the current row, so PrintFundSummary holds a
 * DatasetWalk around it. FundPages then draws from the finished summary without going back to the
 * dataset: each page gets the heading again, and the totals follow once after the last row.
 */
#include "taxdocs/FundSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/ReportGuards.h"

namespace {

// Staff type 1 prints here and the others to its right: type 3 goes to column 4 + 3 - 1 = 6, and
// its total, kept at index 2, lands in the same column.
constexpr int FirstFundColumn = 4;

class FundPages
{
public:
    FundPages(ReportRun &run, const FundSummary &summary)
        : p(run.printer), summary(summary)
    {
    }

    void draw()
    {
        // The 3.25 is the sum of the two fixed text columns, 1.75 and 1.5, and has to change with
        // them.
        const float share = ColumnWidth(p, 5, 3.25f);
        p.SetColumns({1.75f, 1.5f, share, share, share, share, share});
        std::size_t next = 0;
        float top = 0;
        // The body runs at least once, so a summary without rows still prints a heading and its
        // totals. next carries on over the page change, which keeps the numbering continuous.
        do {
            if (next > 0)
                p.NewPage();
            top = heading();
            for (; next < summary.rows.size() && HasRoomForLine(p); ++next)
                row(next, summary.rows[next]);
            top = p.DrawColumnLines(1, 7, top, true);
        } while (next < summary.rows.size());

        p.WriteColumnCenter(3, QStringLiteral("รวมทั้งสิ้น"));
        for (std::size_t type = 0; type < summary.totals.size(); ++type)
            WriteColumnFitted(p, FirstFundColumn + static_cast<int>(type), 2, ReportMoney(summary.totals[type]));
        p.NewLine();
        // top is still where the last page's row lines ended, so this box joins on below them. It
        // covers the fund columns only and leaves the label outside.
        p.DrawColumnLines(FirstFundColumn, 7, top, true);
    }

private:
    float heading()
    {
        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteCenter(QStringLiteral("บัญชีสรุป  กบข., กสจ., พนักงานราชการ"));
        p.NewLine();
        p.SetFont(CfgPrintFont, 14, fsBold);
        p.WriteCenter(CfgCompany + QStringLiteral("   ") + CfgDepartmentName);
        p.NewLine();
        const float top = p.GetY();
        RuleAcross(p, 1, 7);
        const char *const titles[] = {"ชื่อ - นามสกุล", "ตำแหน่ง",       "เงินเดือน/ค่าจ้าง", "สะสม กบข.",
                                      "พนักงานราชการ", "สะสม กสจ.", "ลูกจ้างชั่วคราว"};
        for (int column = 1; column <= 7; ++column)
            headings.write(p, column, 1, QString::fromUtf8(titles[column - 1]));
        p.NewLine();
        const float rows = p.DrawColumnLines(1, 7, top, true);
        // The rows set no font of their own and are written in this one, as is the totals line.
        p.SetFont(CfgPrintFont, 14, 0);
        return rows;
    }

    void row(std::size_t index, const FundSummaryRow &r)
    {
        WriteColumnFitted(p, 1, 0, QString::number(index + 1) + QStringLiteral(".   ") + r.fullName);
        WriteColumnFitted(p, 2, 0, r.position);
        WriteColumnFitted(p, 3, 1, ReportMoney(r.salary));
        if (r.column > 0)
            WriteColumnFitted(p, FirstFundColumn + r.column - 1, 2, ReportMoney(r.fund));
        p.NewLine();
    }

    TPrintControl &p;
    const FundSummary &summary;
    FittedTexts headings;
};

} // namespace

FundSummary FundSummaryOf(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    FundSummary summary;
    ReportProgress progress(QStringLiteral("สรุปเงินสะสม"), persons.recordCount());
    const auto field = [&persons](const char *name) -> const db::Field & {
        return persons.field(QLatin1String(name));
    };
    // Looked up once before the loop; the references are read afresh for each person as the
    // dataset moves.
    const db::Field &backTax = field("BACKTAX"), &fStatus = field("FSTATUS"), &fullName = field("FullName"),
                    &salary = field("P_SALARY"), &staffType = field("PTYPE"), &fund = field("P_KBK");
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        // Persons skipped here never reach rows, so the printed numbers count only those listed.
        if (backTax.asInteger() == 1 || fStatus.asInteger() == 1 || fund.asCurrency().isZero())
            continue;
        FundSummaryRow &row = summary.rows.emplace_back();
        row.fullName = fullName.asString();
        row.position = PositionName(data);
        row.salary = salary.asCurrency();
        row.fund = fund.asCurrency();
        // Only the four staff types have a column of their own; a person of
        // another code is listed with his salary alone.
        const int type = ProgramTextInt(ItemCode(staffType.asString()));
        if (type >= 1 && type <= 4) {
            row.column = type;
            summary.totals[static_cast<std::size_t>(type - 1)] += row.fund;
        }
    }
    return summary;
}

void PrintFundSummary(ReportRun &run)
{
    const DatasetWalk walk(run.data.SalTbl);
    const FundSummary summary = FundSummaryOf(run.data);
    FundPages(run, summary).draw();
}
