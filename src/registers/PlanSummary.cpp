/*
 * Adds up the month's pay per plan and staff type, then prints one block per plan. PlanSummaryOf
 * walks the persons once and fills the blocks in plan-code order; PlanPages then measures each
 * block with blockLines and draws it with block, on a new page if it would not fit. Inside a block
 * the detail rows add to m_running, from which the total rows are taken, and m_top holds the Y
 * where the next group's vertical rules begin. The detail rows and the total rows use different
 * column layouts, so SetSummaryColumns is called between them.
 */
#include "registers/PlanSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/BatchProgress.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"
#include "registers/ReportScope.h"
#include "registers/SlipColumns.h"

#include <algorithm>

namespace {

// Staff types count from 1 and the arrays from 0. Type 0 would wrap to a huge index, so it must be
// ruled out before the call.
std::size_t index(int type)
{
    return static_cast<std::size_t>(type - 1);
}

// The income columns 1..10 that have rows of their own.
std::vector<int> flaggedIncomes()
{
    // Column 11 stays out whatever its flag, in step with PlanSummaryOf, which books it as other
    // income.
    std::vector<int> flagged;
    for (int i = 1; i <= 10; ++i)
        if (IncomeColumns[i].TaxReserve)
            flagged.push_back(i);
    return flagged;
}

class PlanPages
{
public:
    explicit PlanPages(ReportRun &run)
        : run(run), p(run.printer), flagged(flaggedIncomes())
    {
        std::uint16_t year = 0, month = 0, day = 0;
        DecodeThaiDate(run.reportDate, year, month, day);
        m_month = month;
        m_year = year;
        m_scope = ScopeHeaderText(run.scope, run.data.ZConnect);
    }

    void print(const std::vector<PlanBlock> &blocks, ReportProgress &progress);

private:
    void font(int style) { p.SetFont(CfgPrintFont, 14, style, Qt::black); }
    float heading();
    void block(const PlanBlock &plan);
    // The amounts and heads of a row; its amounts go to the running totals.
    void pairRow(const std::array<const SummaryCell *, 4> &cells);
    // The running totals of the four staff types, their sum in column 6.
    void totalRow(const std::array<Currency, 4> &amounts);
    // The caption column stays open below the block's first line.
    float closeRows(int lastColumn);
    int blockLines(const PlanBlock &plan);
    static QString planName(const PlanBlock &plan)
    {
        return QStringLiteral("แผน  ") + plan.code + QStringLiteral("..") + plan.name;
    }
    // Measures in the font that is current; blockLines sets bold first, the style in which block
    // writes the name.
    int planNameLines(const PlanBlock &plan)
    {
        SetSummaryColumns(p, 2);
        return FitTextInWidth(p, planName(plan), CellRoom(p, 1), 2).depth;
    }
    // "1. ภาษี", "2. " and the fund's caption, "3. รายจ่ายอื่น".
    static QString deductionLabel(int row)
    {
        if (row == 1)
            return QStringLiteral("1. ภาษี");
        if (row == 2)
            return QStringLiteral("2. ") + ExpenseCaptions[2];
        return QStringLiteral("3. รายจ่ายอื่น");
    }

    ReportRun &run;
    TPrintControl &p;
    const std::vector<int> flagged;
    int m_month = 1;
    int m_year = 0;
    QString m_scope;
    float m_top = 0;
    std::array<Currency, 4> m_running{};
};

float PlanPages::heading()
{
    font(0);
    const QString title = QStringLiteral("บัญชีสรุปเบิก-จ่ายเงินรายเดือนตามแผนงาน");
    // The title is printed at 18 bold further down, so its left edge is asked for at that size
    // while the 14-point font is still set.
    WriteLeftWithin(p, QStringLiteral("ฎีกาเลขที่  ") + run.voucherNumber, LeftOfCentredTitle(p, title, 18, fsBold));
    p.WriteRight(QStringLiteral("จ่ายวันที่ ") + ThaiDateText(true, run.reportDate) + QString(12, QLatin1Char(' ')));
    p.SetFont(CfgPrintFont, 18, fsBold, Qt::black);
    p.WriteCenter(title);
    p.NewLine();
    font(fsBold);
    p.WriteCenter(SummaryMonthLine(m_month, m_year));
    p.NewLine();
    if (!m_scope.isEmpty()) {
        p.WriteCenter(m_scope);
        p.NewLine();
    }
    return PrintStaffTypeTableHead(p);
}

void PlanPages::pairRow(const std::array<const SummaryCell *, 4> &cells)
{
    for (int type = 1; type <= 4; ++type)
        m_running[index(type)] += cells[index(type)]->amount;
    PrintSummaryPairRow(p, cells);
}

void PlanPages::totalRow(const std::array<Currency, 4> &amounts)
{
    PrintSummaryTotalRow(p, amounts);
}

float PlanPages::closeRows(int lastColumn)
{
    // Column 1 gets only its left edge here. The last group of a block calls DrawColumnLines from
    // column 1 instead.
    p.DrawLine(1, p.ColumnLeft(1), m_top, p.ColumnLeft(1), p.GetY());
    return p.DrawColumnLines(2, lastColumn, m_top, true);
}

void PlanPages::block(const PlanBlock &plan)
{
    const PlanSums &sums = plan.sums;
    font(fsBold);
    // The plan's name takes a second line of the caption column rather than
    // run over the rules of the amounts.
    const int lines = WriteColumnInBox(p, 1, 0, planName(plan), 2);
    font(0);
    // Moves on by at least one line, even if the box reports none.
    p.NewLines(std::max(1, lines));

    m_running = {};
    int row = 1;
    for (const int i : flagged) {
        std::array<const SummaryCell *, 4> cells{};
        for (int type = 1; type <= 4; ++type)
            cells[index(type)] = &sums.income[index(type)][i];
        // The amounts go first because PrintSummaryCaption finishes the row. No NewLine follows
        // here, unlike the other-income row, which writes its caption directly.
        pairRow(cells);
        PrintSummaryCaption(p, QString::number(row++) + QStringLiteral(". ") + IncomeColumns[i].Caption);
    }
    // The loop leaves row one past the last flagged income: with three flagged columns, other
    // income is numbered 4.
    p.WriteColumnLeft(1, QString::number(row) + QStringLiteral(". รายได้อื่น"));
    pairRow({&sums.otherIncome[0], &sums.otherIncome[1], &sums.otherIncome[2], &sums.otherIncome[3]});
    p.NewLine();
    m_top = closeRows(11);

    // Copied because m_running is cleared for the deductions, while the income is needed again for
    // the remainder.
    const std::array<Currency, 4> income = m_running;
    SetSummaryColumns(p, 1);
    font(fsBold);
    p.WriteColumnCenter(1, QStringLiteral("รวมรายได้"));
    totalRow(income);
    m_running = {};
    font(0);
    p.NewLine();
    m_top = closeRows(6);

    SetSummaryColumns(p, 2);
    for (int r = 1; r <= 3; ++r) {
        std::array<const SummaryCell *, 4> cells{};
        for (int type = 1; type <= 4; ++type)
            cells[index(type)] = &sums.deduction[index(type)][r];
        pairRow(cells);
        PrintSummaryCaption(p, deductionLabel(r));
    }
    m_top = closeRows(11);

    SetSummaryColumns(p, 1);
    font(fsBold);
    p.WriteColumnCenter(1, QStringLiteral("รวมรายจ่าย"));
    // The deductions stay in m_running after this row, since the remainder is worked out from
    // them.
    totalRow(m_running);
    p.NewLine();
    m_top = closeRows(6);

    p.WriteColumnCenter(1, QStringLiteral("คงเหลือ"));
    std::array<Currency, 4> remaining{};
    // Per staff type, income less deductions: 50,000 and 12,500 leave 37,500.
    for (std::size_t t = 0; t < 4; ++t)
        remaining[t] = income[t] - m_running[t];
    totalRow(remaining);
    font(0);
    p.NewLine();
    m_top = p.DrawColumnLines(1, 6, m_top, true);
    // The next block writes its name without choosing columns, so the layout of the detail rows
    // has to be current again.
    SetSummaryColumns(p, 2);
}

// The lines a block takes: its plan's name, a line for each flagged income,
// other income, three deductions, three totals, each caption on the lines
// it needs.  Kept whole on its page.
int PlanPages::blockLines(const PlanBlock &plan)
{
    font(fsBold);
    int lines = planNameLines(plan);
    font(0);
    SetSummaryColumns(p, 2);
    int row = 1;
    for (const int i : flagged)
        lines += SummaryCaptionLines(p, QString::number(row++) + QStringLiteral(". ") + IncomeColumns[i].Caption);
    for (int r = 1; r <= 3; ++r)
        lines += SummaryCaptionLines(p, deductionLabel(r));
    // The four lines not measured above are other income and the three totals. With two flagged
    // incomes and each caption on one line, a block takes 1 + 2 + 3 + 4 = 10 lines.
    return lines + 4;
}

void PlanPages::print(const std::vector<PlanBlock> &blocks, ReportProgress &progress)
{
    m_top = heading();
    for (const PlanBlock &plan : blocks) {
        progress.step();
        font(0);
        const int lines = blockLines(plan);
        font(0);
        // The top margin is kept free above the bottom limit. With a limit of 1100 and a margin of
        // 50, ten lines of 20 starting at 900 would end at 1100, beyond 1050, so the block moves
        // to a new page.
        if (p.GetY() + static_cast<float>(lines) * p.LineHeight() > p.BottomLimit() - p.TopMargin()) {
            p.NewPage();
            m_top = heading();
        }
        block(plan);
    }
}

} // namespace

// The plans are loaded before the persons, so a plan without payable persons still yields a block
// with zero sums. The walk leaves persons at its end.
std::vector<PlanBlock> PlanSummaryOf(db::Dataset &persons, const BatchProgress &progress)
{
    db::Connection &connection = *persons.connection();
    std::vector<PlanBlock> blocks;
    QHash<QString, std::size_t> byCode;
    for (const std::vector<db::Value> &row :
         connection.fetchAll(QStringLiteral("select LCODE, NAME from TB_PLAN order by LCODE asc"))) {
        const QString code = db::valueToString(row[0]);
        // The hash keeps positions rather than pointers, because push_back may move the blocks
        // while the list grows.
        byCode.insert(code, blocks.size());
        blocks.push_back(PlanBlock{code, db::valueToString(row[1]), {}});
    }
    progress.max(persons.recordCount());

    const SlipColumns columns(persons);
    const db::Field &ptype = persons.field(QStringLiteral("PTYPE"));
    const db::Field &lCode = persons.field(QStringLiteral("LCODE"));
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.stepIt();
        if (!columns.payable())
            continue;
        // A person whose LCODE matches no plan is left out without a message; one with a plan but
        // no staff type is reported by name.
        const auto found = byCode.constFind(lCode.asString());
        if (found == byCode.constEnd())
            continue;
        // Must be tested before index() is applied, as 0 means that no staff type was recognised.
        const int type = SummaryStaffType(ptype.asString());
        if (type == 0) {
            ReportMissingStaffType(columns.fullName());
            continue;
        }
        PlanSums &sums = blocks[found.value()].sums;
        const std::size_t t = index(type);
        for (int i = 1; i <= 11; ++i) {
            const Currency amount = i == 1 ? columns.salary() : columns.income(i);
            // Only columns 1..10 have rows of their own; the first-half salary is
            // always other income.
            if (i <= 10 && IncomeColumns[i].TaxReserve)
                sums.income[t][i].add(amount);
            else
                sums.otherIncome[t].add(amount);
        }
        sums.deduction[t][1].add(columns.expense(1));
        sums.deduction[t][2].add(columns.expense(2));
        // Expense columns 3..34 are summed before the cell is touched: 300 in column 5 and 200 in
        // column 9 arrive as a single 500.
        Currency other;
        for (int k = 3; k <= 34; ++k)
            other += columns.expense(k);
        // One head a person, however many of his deductions are other ones.
        sums.deduction[t][3].add(other);
    }
    return blocks;
}

void PrintPlanSummary(ReportRun &run)
{
    ReportProgress progress(QStringLiteral("สรุปตามแผน"), 0);
    const std::vector<PlanBlock> blocks = PlanSummaryOf(run.data.SalTbl, progress.batch());
    // The first pass counts persons, its maximum set by PlanSummaryOf through batch(). The second
    // counts plans, one step for each block printed.
    progress.restart(static_cast<int>(blocks.size()));
    PlanPages(run).print(blocks, progress);
}
