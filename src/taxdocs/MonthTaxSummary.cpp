/*
 * Prints this month's salary, tax and fund deductions as a paged table with one total line.
 * PrintMonthTaxSummary first has MonthTaxRows copy the payable persons out of the dataset, then
 * hands the finished rows to MonthPages, so drawing no longer touches the dataset. MonthPages
 * draws a heading, fills the page row by row while a line fits, closes the column rules and starts
 * a new page if rows remain. The running MonthTotals are shared by the row numbering and the final
 * line, so each row must be drawn before it is added.
 */
#include "taxdocs/MonthTaxSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/ReportGuards.h"

namespace {

struct MonthTotals
{
    int count = 0;
    Currency salary, tax, fund1, fund2, fund;

    // Adds the amounts as read from the record, not the texts printed in the cells, so how a cell
    // is formatted has no effect on the totals.
    void add(const MonthTaxRow &row)
    {
        ++count;
        salary += row.salary;
        tax += row.tax;
        fund1 += row.fund1;
        fund2 += row.fund2;
        fund += row.fund;
    }
};

// Keeps only a reference to the rows, so the vector must outlive the object. One object serves one
// drawing, because the totals are not reset.
class MonthPages
{
public:
    MonthPages(ReportRun &run, const std::vector<MonthTaxRow> &rows)
        : p(run.printer), rows(rows)
    {
        std::uint16_t y = 0, m = 0, d = 0;
        DecodeThaiDate(run.today, y, m, d);
        month = QStringLiteral("ประจำเดือน ") + ThaiMonthName(m, false) + QStringLiteral("    ") + QString::number(y);
    }

    // The body runs at least once, so an empty list still gives a page with the heading and a
    // total line of zeros. The position returned for the last page's rules is where the total
    // line's own rules begin.
    void draw()
    {
        std::size_t next = 0;
        float rulesEnd = 0;
        do {
            if (next > 0)
                p.NewPage();
            const float top = heading();
            while (next < rows.size() && HasRoomForLine(p)) {
                row(rows[next]);
                totals.add(rows[next]);
                ++next;
            }
            rulesEnd = p.DrawColumnLines(1, 8, top, true);
        } while (next < rows.size());
        totalLine(rulesEnd);
    }

private:
    float heading()
    {
        // These six widths must add up to the same as the eight set further down: column 5 is 2.4
        // in here and becomes three of 0.8 in, so both heading lines and the rows share their
        // outer edges.
        p.SetColumns({1.95f, 0.7f, 0.8f, 0.8f, 2.4f, 0.9f});
        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteCenter(QStringLiteral("รายละเอียดเงินเดือน ค่าจ้าง ") + ExpenseCaptions[2] + QStringLiteral(" และภาษี"));
        p.NewLine();
        p.SetFont(CfgPrintFont, 14, fsBold);
        p.WriteCenter(month);
        p.NewLine();

        const float top = p.GetY();
        RuleAcross(p, 1, 6);
        p.WriteColumnCenter(5, QStringLiteral("จำนวนเงินหักสะสม"));
        // Half a line down centres the captions that span both heading lines; only column 5 has a
        // second line of its own.
        p.SetY(top + p.LineHeight() / 2);
        p.WriteColumnCenter(1, QStringLiteral("ชื่อ - นามสกุล"));
        p.WriteColumnCenter(2, QStringLiteral("สังกัด"));
        p.WriteColumnCenter(3, QStringLiteral("เงินเดือน"));
        p.WriteColumnCenter(4, QStringLiteral("ภาษี"));
        p.WriteColumnCenter(6, QStringLiteral("หมายเหตุ"));
        p.SetY(top + p.LineHeight());
        const float split = p.DrawColumnLines(1, 6, top, false);
        RuleAcross(p, 5, 5);

        // The fund's column becomes its standard part, its extra part and their sum.
        p.SetColumns({1.95f, 0.7f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.9f});
        p.WriteColumnCenter(5, QStringLiteral("สะสม ") + ShortestDecimal(CfgKBK) + QStringLiteral("%"));
        p.WriteColumnCenter(6, QStringLiteral("ส่วนเพิ่ม"));
        p.WriteColumnCenter(7, QStringLiteral("รวมหัก"));
        p.NewLine();
        // The rows are drawn in this font, so it has to be set back from bold before the loop
        // resumes.
        p.SetFont(CfgPrintFont, 14, 0);
        return p.DrawColumnLines(1, 8, split, true);
    }

    void row(const MonthTaxRow &r)
    {
        // The count holds the rows already added, so the first row shows 1 and numbering runs on
        // across pages.
        WriteColumnFitted(p, 1, 0, QString::number(totals.count + 1) + QStringLiteral(".   ") + r.fullName);
        WriteColumnFitted(p, 2, 1, r.place);
        WriteColumnFitted(p, 3, 1, WholeAmount(r.salary));
        WriteColumnFitted(p, 4, 2, ReportMoney(r.tax));
        WriteColumnFitted(p, 5, 2, ReportMoney(r.fund1));
        WriteColumnFitted(p, 6, 2, ReportMoney(r.fund2));
        WriteColumnFitted(p, 7, 2, ReportMoney(r.fund));
        WriteColumnFitted(p, 8, 0, r.staffType);
        p.NewLine();
    }

    void totalLine(float top)
    {
        p.WriteColumnCenter(1, QStringLiteral("รวม"));
        WriteColumnFitted(p, 3, 1, FormatFloat(QStringLiteral("###,###,###,##0"), totals.salary));
        WriteColumnFitted(p, 4, 2, ReportMoney(totals.tax));
        WriteColumnFitted(p, 5, 2, ReportMoney(totals.fund1));
        WriteColumnFitted(p, 6, 2, ReportMoney(totals.fund2));
        WriteColumnFitted(p, 7, 2, ReportMoney(totals.fund));
        p.NewLine();
        p.DrawColumnLines(3, 7, top, true);
    }

    TPrintControl &p;
    const std::vector<MonthTaxRow> &rows;
    QString month;
    MonthTotals totals;
};

} // namespace

std::vector<MonthTaxRow> MonthTaxRows(db::Dataset &persons)
{
    std::vector<MonthTaxRow> rows;
    ReportProgress progress(QStringLiteral("สรุปข้อมูลภาษี"), persons.recordCount());
    const auto field = [&persons](const char *name) -> const db::Field & {
        return persons.field(QLatin1String(name));
    };
    const db::Field &backTax = field("BACKTAX"), &fStatus = field("FSTATUS"), &fullName = field("FullName"),
                    &dCode = field("DCODE"), &sCode = field("SCODE"), &salary = field("P_SALARY"),
                    &tax = field("PAY1"), &fund1 = field("P_KBK1"), &fund2 = field("P_KBK2"), &fund = field("P_KBK"),
                    &staffType = field("PTYPE");
    // The field references are looked up once and read anew on each row. Skipped persons also step
    // the progress, since its maximum is the full record count.
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        // Either flag equal to 1 keeps the person out of the list and thus out of the totals.
        if (backTax.asInteger() == 1 || fStatus.asInteger() == 1)
            continue;
        // The values follow the member order of MonthTaxRow. Five of them in a row are Currency,
        // so a swapped pair would still compile and print under the wrong heading.
        rows.push_back({fullName.asString(), dCode.asString() + QLatin1Char('-') + sCode.asString(),
                        salary.asCurrency(), tax.asCurrency(), fund1.asCurrency(), fund2.asCurrency(),
                        fund.asCurrency(), ItemText(staffType.asString())});
    }
    return rows;
}

void PrintMonthTaxSummary(ReportRun &run)
{
    const DatasetWalk walk(run.data.SalTbl);
    const std::vector<MonthTaxRow> rows = MonthTaxRows(run.data.SalTbl);
    MonthPages(run, rows).draw();
}
