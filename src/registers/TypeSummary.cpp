#include "registers/TypeSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "payrecords/BatchProgress.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"
#include "registers/ReportScope.h"
#include "registers/SlipColumns.h"

#include <algorithm>
#include <iterator>

namespace {

// The income lines in their printed order: the first-half salary REC11 is
// shown in the closing row instead, the back pay is line "11".
constexpr int IncomeLines[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
constexpr int FirstHalfLine = 11;
// Steps of the printing half of the progress: twelve income lines, 34 expense columns.
constexpr int PrintSteps = 46;

class TypeSummaryPages
{
public:
    TypeSummaryPages(ReportRun &run, const TypeSummary &summary, ReportProgress &progress)
        : run(run), p(run.printer), summary(summary), progress(progress)
    {
        std::uint16_t year = 0, month = 0, day = 0;
        DecodeThaiDate(run.reportDate, year, month, day);
        m_month = month;
        m_year = year;
        m_scope = ScopeHeaderText(run.scope, run.data.ZConnect);
    }

    void print();

private:
    void font(int style) { p.SetFont(CfgPrintFont, 14, style, Qt::black); }
    float heading();
    void footer();
    // One amount and one head count per staff type, their sums in the fifth pair.
    void pairRow(const std::array<const SummaryCell *, 4> &cells);
    // One amount per staff type, their sum in the sixth column.
    void totalRow(const std::array<Currency, 4> &amounts);
    void caption(const QString &text, int maxLines = CaptionLines);

    ReportRun &run;
    TPrintControl &p;
    const TypeSummary &summary;
    ReportProgress &progress;
    int m_month = 1;
    int m_year = 0;
    QString m_scope;
    FittedTexts m_texts;
};

float TypeSummaryPages::heading()
{
    p.SetFont(CfgPrintFont, 18, fsBold, Qt::black);
    p.WriteCenter(QStringLiteral("บัญชีสรุปรายการรับ - จ่ายเงินรายเดือน"));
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

void TypeSummaryPages::footer()
{
    p.SetY(p.GetY() + 0.1f);
    const QString date = QStringLiteral("จ่ายวันที่ ") + ThaiDateText(true, run.reportDate);
    WriteLeftWithin(p, QStringLiteral("ฎีกาเลขที่  ") + run.voucherNumber,
                    p.RightLimit() - p.PixelToInchX(p.TextWidth(date)) - 0.2f);
    p.WriteRight(date);
}

void TypeSummaryPages::pairRow(const std::array<const SummaryCell *, 4> &cells)
{
    PrintSummaryPairRow(p, cells);
}

void TypeSummaryPages::totalRow(const std::array<Currency, 4> &amounts)
{
    PrintSummaryTotalRow(p, amounts);
}

// A line's caption, wrapped inside the caption column on at most maxLines
// lines; Y moves below it.
void TypeSummaryPages::caption(const QString &text, int maxLines)
{
    PrintSummaryCaption(p, text, maxLines);
}

void TypeSummaryPages::print()
{
    std::array<Currency, 4> income{};  // per type: income, after tax, then the net
    std::array<Currency, 4> expense{}; // per type: expense columns 2..34
    const auto cellsOf = [this](auto pick) {
        std::array<const SummaryCell *, 4> cells{};
        for (int type = 1; type <= 4; ++type)
            cells[static_cast<std::size_t>(type - 1)] = &pick(type);
        return cells;
    };

    float top = heading();
    p.WriteColumnCenter(1, QStringLiteral("รายการรับ"));
    p.NewLine();
    font(0);
    // The income lines, their totals, the tax and the head of the expenses
    // stay on the first page: the captions share the lines left beside the
    // rows that follow them.
    int captionsLeft = static_cast<int>(std::size(IncomeLines)) - 1;
    constexpr int RowsAfterIncomes = 5;
    for (const int line : IncomeLines) {
        progress.step();
        const auto cells = cellsOf([&](int type) -> const SummaryCell & { return summary.incomeOf(type)[line]; });
        pairRow(cells);
        for (int type = 1; type <= 4; ++type)
            income[static_cast<std::size_t>(type - 1)] += cells[static_cast<std::size_t>(type - 1)]->amount;
        if (line == 12) {
            p.WriteColumnLeft(1, QStringLiteral("11. เงินตกเบิก"));
            p.NewLine();
        } else {
            const int share = (SummaryLinesLeft(p) - RowsAfterIncomes) / std::max(1, captionsLeft--);
            caption(QString::number(line) + QStringLiteral(". ") + IncomeColumns[line].Caption,
                    std::clamp(share, 1, CaptionLines));
        }
    }
    progress.step(); // the first-half line, printed at the end
    top = p.DrawColumnLines(1, 11, top, true);

    SetSummaryColumns(p, 1);
    font(fsBold);
    p.WriteColumnCenter(1, QStringLiteral("รวมรายรับ"));
    totalRow(income);
    p.NewLine();
    top = p.DrawColumnLines(1, 6, top, true);

    SetSummaryColumns(p, 2);
    font(0);
    p.WriteColumnLeft(1, QStringLiteral("ภาษีหัก ณ ที่จ่าย"));
    const auto tax = cellsOf([&](int type) -> const SummaryCell & { return summary.expenseOf(type)[1]; });
    pairRow(tax);
    for (int type = 1; type <= 4; ++type)
        income[static_cast<std::size_t>(type - 1)] -= tax[static_cast<std::size_t>(type - 1)]->amount;
    p.NewLine();
    top = p.DrawColumnLines(1, 11, top, true);

    font(fsBold);
    SetSummaryColumns(p, 1);
    p.WriteColumnCenter(1, QStringLiteral("คงเหลือหลังหักภาษี"));
    totalRow(income);
    p.NewLine();
    top = p.DrawColumnLines(1, 6, top, true);

    SetSummaryColumns(p, 2);
    p.WriteColumnCenter(1, QStringLiteral("รายการจ่าย"));
    font(0);
    p.NewLine();
    for (int k = 2; k <= 34; ++k) {
        progress.step();
        const QString expenseCaption = QString::number(k - 1) + QStringLiteral(". ") + ExpenseCaptions[k];
        // A line whose caption needs more lines than the page has left goes
        // to the next page whole.
        if (!HasRoomForLine(p) || SummaryLinesLeft(p) < SummaryCaptionLines(p, expenseCaption)) {
            p.DrawColumnLines(1, 11, top, true);
            font(0);
            footer();
            p.NewPage();
            top = heading();
            font(0);
        }
        const auto cells = cellsOf([&](int type) -> const SummaryCell & { return summary.expenseOf(type)[k]; });
        pairRow(cells);
        for (int type = 1; type <= 4; ++type)
            expense[static_cast<std::size_t>(type - 1)] += cells[static_cast<std::size_t>(type - 1)]->amount;
        caption(expenseCaption);
    }
    top = p.DrawColumnLines(1, 11, top, true);

    font(fsBold);
    p.WriteColumnCenter(1, QStringLiteral("รวมจ่าย"));
    SetSummaryColumns(p, 1);
    totalRow(expense);
    for (std::size_t t = 0; t < 4; ++t)
        income[t] -= expense[t];
    p.NewLine();
    top = p.DrawColumnLines(1, 6, top, true);

    p.WriteColumnLeft(1, QStringLiteral("คงเหลือโอนเข้าบัญชี"));
    totalRow(income);
    p.NewLine();
    font(0);

    // The first-half salary already transferred: "amount  (n คน)" where there is one.
    const auto firstHalf = [](const SummaryCell &cell) {
        return ReportMoney(cell.amount) + QStringLiteral("  (") + QString::number(cell.count) + QStringLiteral(" คน)");
    };
    p.WriteColumnLeft(1, QStringLiteral("โอนจ่ายเงินเดือนครึ่งแรก"));
    SummaryCell all;
    for (int type = 1; type <= 4; ++type) {
        const SummaryCell &cell = summary.incomeOf(type)[FirstHalfLine];
        if (!cell.amount.isZero() && cell.count != 0)
            WriteColumnFitted(p, type + 1, 1, firstHalf(cell));
        all += cell;
    }
    if (!all.amount.isZero() && all.count != 0)
        WriteColumnFitted(p, 6, 1, firstHalf(all));
    p.NewLine();
    p.DrawColumnLines(1, 6, top, true);
    footer();
}

} // namespace

TypeSummary TypeSummaryOf(db::Dataset &persons, const BatchProgress &progress)
{
    TypeSummary summary;
    const SlipColumns columns(persons);
    const db::Field &ptype = persons.field(QStringLiteral("PTYPE"));
    const db::Field *const counts[] = {&persons.field(QStringLiteral("PAY3")), &persons.field(QStringLiteral("PAY4")),
                                       &persons.field(QStringLiteral("PAY5"))};
    progress.max(persons.recordCount());
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.stepIt();
        if (!columns.payable())
            continue;
        const int type = SummaryStaffType(ptype.asString());
        if (type == 0) {
            ReportMissingStaffType(columns.fullName());
            continue;
        }
        OneBased<SummaryCell, 12> &income = summary.incomeOf(type);
        income[1].add(columns.salary());
        for (int k = 2; k <= 11; ++k)
            income[k].add(columns.income(k));
        income[12].add(columns.backPay());
        OneBased<SummaryCell, 34> &expense = summary.expenseOf(type);
        for (int k = 1; k <= 34; ++k) {
            const Currency amount = columns.expense(k);
            if (amount.isZero())
                continue;
            expense[k].amount += amount;
            // The counted deductions count their units, whose product with the
            // office's rate gives the amount.
            expense[k].count += k >= 3 && k <= 5 ? counts[k - 3]->asInteger() : 1;
        }
    }
    return summary;
}

void PrintTypeSummary(ReportRun &run)
{
    ReportProgress progress(QStringLiteral("คำนวณสรุปรับ-จ่าย"), run.data.SalTbl.recordCount());
    const TypeSummary summary = TypeSummaryOf(run.data.SalTbl, progress.batch());
    progress.retitle(QStringLiteral("พิมพ์สรุปรับ-จ่าย"), PrintSteps);
    TypeSummaryPages(run, summary, progress).print();
}
