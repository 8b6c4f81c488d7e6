/*
 * Prints two lists of persons grouped by sub-unit: how much of each income may be deducted, and
 * whose transfer falls below a threshold. The ReportRun overloads collect the settings and pass
 * the sorted rows to the overloads that draw. Those first make sure that somebody is to be listed
 * and throw NothingToPrint otherwise. They then measure each person together with the sub-unit
 * heading and the table's closing before drawing, so that a page break separates none of them.
 * Drawing and measuring share the same lambdas and helpers, so a change to a row's layout reaches
 * both.
 */
#include "deductions/LimitLists.h"

#include "deductions/ReductionReportGuard.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "payrecords/PaySettings.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"

#include <algorithm>

namespace {

// The two name lookups keep a reference to the run's data module, so the settings must not be used
// after the run has ended.
LimitListSettings settingsOf(ReportRun &run)
{
    TDatFrm &dm = run.data;
    LimitListSettings s;
    s.percent = CfgDiscountCheck == 1;
    s.rate = CfgDiscountRate;
    s.money = CfgDiscountMoney;
    s.company = CfgCompany;
    s.reportOption = run.reportOption;
    s.districtName = [&dm](const QString &d) { return DistrictName(dm, d); };
    s.schoolName = [&dm](const QString &d, const QString &sc) { return SchoolName(dm, d, sc); };
    return s;
}

// Calling an empty std::function would throw, so a list printed without lookups gets empty names
// instead.
QString name(const std::function<QString(const QString &)> &f, const QString &d)
{
    return f ? f(d) : QString();
}

QString name(const std::function<QString(const QString &, const QString &)> &f, const QString &d, const QString &sc)
{
    return f ? f(d, sc) : QString();
}

struct LimitSums
{
    Currency income, limit, deductible;
    // Judged by the income alone: sums are empty at the start, after a reset, and as long as the
    // listed incomes add up to zero.
    bool empty() const { return income.isZero(); }
};

void limitTotals(TPrintControl &p, const LimitSums &sums)
{
    PrintBoxedTotals(p, 14, 3,
                     {QStringLiteral("รวม"), ReductionMoney(sums.income), ReductionMoney(sums.limit),
                      ReductionMoney(sums.deductible)},
                     4, {1, 2, 2, 2});
}

// The last cell is what remains of the income: 20,000 with a limit of 6,000 gives 14,000. There
// are six cells for seven columns, so the remarks column stays blank.
QStringList limitCells(int number, const ReductionPersonRow &r)
{
    return {QString::number(number) + QLatin1Char('.'), r.fullName, r.pid, ReductionMoney(r.disSalary),
            ReductionMoney(r.disPercent), ReductionMoney(r.disSalary - r.disPercent)};
}

void limitRow(TPrintControl &p, const QStringList &cells)
{
    p.PrintColumnArray({1, 2, 3, 4, 5, 6}, {1, 0, 1, 2, 2, 2}, cells);
}

} // namespace

void PrintDeductibleLimitList(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                              const LimitListSettings &s, const BatchProgress &progress)
{
    // Everybody suspended or reserved for the tax certificate: a heading over
    // an empty "รวม" would tell the officer nothing.
    if (std::none_of(rows.begin(), rows.end(), [](const ReductionPersonRow &r) { return r.payable; }))
        throw NothingToPrint(QStringLiteral("ไม่มีรายชื่อผู้เบิกจ่ายในเดือนนี้"));
    p.SetColumns({0.5f, 1.8f, 1.2f, 1.0f, 1.0f, 1.0f, 0.8f});
    const ReductionHeading heading{QStringLiteral("บัญชีรายละเอียดวงเงินสามารถหักค่าใช้จ่ายได้"),
                                   16,
                                   s.company,
                                   QString(),
                                   14,
                                   {QStringLiteral("ที่"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("เลขประชาชน"),
                                    QStringLiteral("รวมรายรับ"),
                                    QStringLiteral("วงเงิน ") + PlainMoneyText(s.rate) + QLatin1Char('%'),
                                    QStringLiteral("รายจ่ายที่หักได้"), QStringLiteral("หมายเหตุ")},
                                   14,
                                   14};
    // Number and sums restart only when a sub-unit gets pages of its own; otherwise both run
    // through the whole list to a single total at its end.
    int number = 0;
    LimitSums sums;
    // Needed beside the codes: a first person whose codes are empty would match the initial
    // strings and get no sub-unit heading.
    bool seen = false;
    QString dCode, sCode;
    std::size_t i = 0;
    // Persons the list leaves out take their progress step where they are met.
    const auto skipUnlisted = [&] {
        // Leaves i on a person to be listed or at the end. It runs before the first page and after
        // each person drawn, so rows left over at the end never cause another page.
        for (; i < rows.size() && !rows[i].payable; ++i)
            progress.stepIt();
    };
    // The start of the column lines is passed in because it changes with every page heading.
    const auto closeTable = [&](float body) {
        p.DrawColumnLines(1, 7, body, true);
        limitTotals(p, sums);
    };
    float body = PrintReductionHeading(p, heading);
    skipUnlisted();
    // Each pass goes on with a page whose heading is already printed; the inner loop fills it
    // until the next person does not fit.
    while (i < rows.size()) {
        // Compared with the last person drawn, not with the row before, which may have been
        // skipped.
        const auto changesAt = [&](std::size_t k) {
            return !seen || rows[k].dCode != dCode || rows[k].sCode != sCode;
        };
        // A new sub-unit on pages of its own closes this one's table first,
        // with its totals under the last row, whatever room is left here: the
        // person starts the next page.
        const auto ownPageAt = [&](std::size_t k) { return changesAt(k) && s.reportOption == 0 && !sums.empty(); };
        for (bool first = true; i < rows.size() && (HasRoomForBlock(p) || ownPageAt(i)); skipUnlisted()) {
            const ReductionPersonRow &r = rows[i];
            const bool changes = changesAt(i);
            // Both answers are fixed here, because the codes and sums they rest on change further
            // down. Asked again after the reset, ownPageAt would say no, and subUnitLine would
            // draw its separating rule on the fresh page.
            const bool ownPage = ownPageAt(i);
            // The row's texts are made once: it is measured before it is drawn.
            const QStringList cells = limitCells(ownPage ? 1 : number + 1, r);
            // The sub-unit's heading belongs to the person it introduces: both
            // are kept on one page, as deep as their names wrap, with the
            // closing totals (this person's amounts added) under them.
            const auto subUnitLine = [&] {
                if (!changes)
                    return;
                // Separates the amounts of two sub-units on a running table; the first sub-unit
                // and one on its own page have nothing above to separate from.
                if (seen && !ownPage)
                    p.DrawLine(1, p.ColumnLeft(4), p.GetY(), p.ColumnRight(6), p.GetY());
                p.SetFont(CfgPrintFont, 14, fsBold);
                // The unit and sub-unit take more lines of the name column
                // rather than a smaller size.
                p.NewLines(std::max(1, WriteColumnInBox(p, 2, 0,
                                                        QStringLiteral("หน่วย: ") + name(s.districtName, r.dCode)
                                                            + QStringLiteral(" หน่วยย่อย: ")
                                                            + name(s.schoolName, r.dCode, r.sCode),
                                                        3)));
                // The person's row that follows is set in the plain face, in the measurement as
                // well as in the drawing.
                p.SetFont(CfgPrintFont, 14, 0);
            };
            // The first person on a page is drawn without measuring. Otherwise a block deeper than
            // a page would be sent on to a new page again and again.
            if (!first && !ownPage
                && !p.BlockFits(
                    [&] {
                        subUnitLine();
                        limitRow(p, cells);
                    },
                    [&] {
                        // A copy, since the person may still move to the next page. With 100,000
                        // summed and an income of 20,000, the totals are measured as 120,000 while
                        // the running sum stays at 100,000.
                        LimitSums with = sums;
                        with.income += r.disSalary;
                        with.limit += r.disPercent;
                        with.deductible += r.disSalary - r.disPercent;
                        p.DrawColumnLines(1, 7, body, true);
                        limitTotals(p, with);
                    }))
                break;
            first = false;
            // Stepped only after the break above, so a person moved to the next page is counted
            // once.
            progress.stepIt();
            // The old table must be closed with its own sums and its own top before these are
            // replaced for the new page.
            if (ownPage) {
                closeTable(body);
                p.NewPage();
                body = PrintReductionHeading(p, heading);
                number = 0;
                sums = {};
            }
            if (changes) {
                dCode = r.dCode;
                sCode = r.sCode;
            }
            subUnitLine();
            // Set only after the heading is drawn, since the heading uses it to leave out the rule
            // above the first sub-unit.
            seen = true;
            ++number;
            const Currency deductible = r.disSalary - r.disPercent;
            limitRow(p, cells);
            sums.income += r.disSalary;
            sums.limit += r.disPercent;
            sums.deductible += deductible;
            ++i;
        }
        // The table goes on, so the page gets its column lines but no totals; the sums carry over
        // to the next page.
        if (i < rows.size()) {
            p.DrawColumnLines(1, 7, body, true);
            p.NewPage();
            body = PrintReductionHeading(p, heading);
        }
    }
    closeTable(body);
}

// A transfer equal to the threshold is not low: against 6,000, a transfer of 5,000 is listed with
// a shortfall of 1,000, while 6,000 is not listed. The share may be written even when the answer
// is no, so the figures count only when it returns true.
bool LowTransferOf(const ReductionPersonRow &row, const LimitListSettings &s, LowTransferFigures &figures)
{
    if (!row.payable)
        return false;
    figures.share = s.percent ? row.disPercent : s.money;
    if (row.total3 >= figures.share)
        return false;
    figures.shortfall = figures.share - row.total3;
    return true;
}

void PrintLowTransferList(TPrintControl &p, const std::vector<ReductionPersonRow> &rows, const LimitListSettings &s,
                          const BatchProgress &progress)
{
    const QString threshold = s.percent ? PlainMoneyText(s.rate) + QLatin1Char('%')
                                        : PlainMoneyText(s.money) + QStringLiteral(" บาท");
    // The same test as in the loop below, with the figures thrown away: a heading is printed only
    // if at least one person will follow.
    if (std::none_of(rows.begin(), rows.end(), [&s](const ReductionPersonRow &r) {
            LowTransferFigures f;
            return LowTransferOf(r, s, f);
        }))
        throw NothingToPrint(QStringLiteral("ไม่มีรายชื่อผู้มียอดคงเหลือต่ำกว่า ") + threshold);
    p.SetColumns({0.5f, 2.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f});
    const ReductionHeading heading{QStringLiteral("บัญชีรายละเอียดผู้มียอดคงเหลือต่ำกว่า ") + threshold,
                                   16,
                                   s.company,
                                   QString(),
                                   16,
                                   {QStringLiteral("ที่"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("เงินเดือน"),
                                    QStringLiteral("เงินเพิ่ม"), QStringLiteral("ยอด ") + threshold,
                                    QStringLiteral("ยอดโอน"), QStringLiteral("โอนต่ำกว่า"), QStringLiteral("หมายเหตุ")},
                                   14,
                                   14};
    float body = PrintReductionHeading(p, heading);
    // Counts the listed persons through the whole list; neither a new page nor a new sub-unit
    // restarts it.
    int number = 0;
    bool seen = false;
    // A page just begun takes the person however deep.
    bool onPage = false;
    QString dCode, sCode;
    for (const ReductionPersonRow &r : rows) {
        progress.stepIt();
        LowTransferFigures f;
        if (!LowTransferOf(r, s, f))
            continue;
        const bool changes = !seen || r.dCode != dCode || r.sCode != sCode;
        // The sub-unit's line belongs to the person it introduces.
        const auto subUnitLine = [&] {
            if (!changes)
                return;
            const float y = p.GetY();
            // Sets the text nearly half a line lower: a line height of 0.25 moves it by 0.105. The
            // starting height is put back before the new line, so the shift does not push the rows
            // down.
            p.SetY(y + p.LineHeight() / 2 - 0.02f);
            p.SetFont(CfgPrintFont, 14, fsBold);
            // The names stay over the name column: the rules of the columns
            // beside it run through this line.
            const float x = p.ColumnLeft(2);
            const float end = p.ColumnRight(2) - p.CellInset();
            const QString subUnit = QStringLiteral("หน่วยย่อย  ") + name(s.schoolName, r.dCode, r.sCode);
            // The unit is named only when it changes; a new sub-unit of the same unit gets the
            // shorter line.
            if (!seen || r.dCode != dCode) {
                const QString unit = QStringLiteral("หน่วย  ") + name(s.districtName, r.dCode);
                // Both texts and the gap of 0.2 must fit: widths of 0.9 and 0.7 need 1.8. If the
                // column has less room, they are joined into one text that is fitted to it.
                const float both = p.PixelToInchX(p.TextWidthThai(unit) + p.TextWidth(subUnit)) + 0.2f;
                if (x + both <= end) {
                    p.WriteAt(unit, x, p.GetY());
                    p.WriteAt(subUnit, p.GetX() + 0.2f, p.GetY());
                } else {
                    p.TextInWidth(unit + QStringLiteral("  ") + subUnit, x, p.GetY(), end - x, 0, false);
                }
            } else {
                p.TextInWidth(subUnit, x, p.GetY(), end - x, 0, false);
            }
            p.SetY(y);
            p.NewLine();
            p.SetFont(CfgPrintFont, 14, 0);
        };
        // Made before the person is placed, so it uses the coming number; the count itself rises
        // after the row is drawn.
        const QStringList cells{QString::number(number + 1) + QLatin1Char('.'), r.fullName, ReductionMoney(r.pSalary),
                                ReductionMoney(r.flagged), ReductionMoney(f.share), ReductionMoney(r.total3),
                                ReductionMoney(f.shortfall)};
        const auto row = [&] { p.PrintColumnArray({1, 2, 3, 4, 5, 6, 7}, {1, 0, 2, 2, 2, 2, 2}, cells); };
        // The fixed test first, as the pages have always broken; then the
        // person as deep as the name wraps, with the table's closing rule.
        if (!HasRoomForBlock(p)
            || (onPage
                && !p.BlockFits(
                    [&] {
                        subUnitLine();
                        row();
                    },
                    [&] { p.DrawColumnLines(1, 8, body, true); }))) {
            p.DrawColumnLines(1, 8, body, true);
            p.NewPage();
            body = PrintReductionHeading(p, heading);
        }
        // Never needs clearing: the person who caused a page break is drawn on the new page at
        // once, so that page has a row before the next test.
        onPage = true;
        subUnitLine();
        // These follow the heading, which compares the person's unit with the previous one;
        // updated earlier, the unit's name would be left out.
        seen = true;
        dCode = r.dCode;
        sCode = r.sCode;
        row();
        ++number;
    }
    p.DrawColumnLines(1, 8, body, true);
}

void PrintDeductibleLimitList(ReportRun &run)
{
    const LimitListSettings s = settingsOf(run);
    // The sort keeps the persons of a sub-unit together. The drawing code sees only changes from
    // one person to the next, so scattered rows would repeat headings and, with pages per
    // sub-unit, split the totals.
    PrintOverAllPersons(run, QStringLiteral("DCODE ASC, SCODE ASC, ITEMNUM ASC"), QStringLiteral("กำลังเตรียมพิมพ์"), -1,
                        [&](const auto &rows, const auto &progress) { PrintDeductibleLimitList(run.printer, rows, s, progress); });
}

void PrintLowTransferList(ReportRun &run)
{
    const LimitListSettings s = settingsOf(run);
    // Sorted by unit and then sub-unit for the same reason: a heading is printed wherever the
    // codes change.
    PrintOverAllPersons(run, QStringLiteral("DCODE ASC, SCODE ASC, ITEMNUM ASC"), QStringLiteral("กำลังเตรียมพิมพ์"), -1,
                        [&](const auto &rows, const auto &progress) { PrintLowTransferList(run.printer, rows, s, progress); });
}
