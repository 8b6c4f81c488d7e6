#include "deductions/DebtNoticeReports.h"

#include "deductions/DebtWorkbooks.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"

namespace {

QString moneyText(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

DebtNoticeGroup groupOf(const DebtLine &line)
{
    return {line.account.left(3), 1, line.price, line.pay, line.outstanding()};
}

// Office, title and the eight column titles; returns the top of the body's
// column lines.
float pageHead(TPrintControl &p, const QString &company, const QString &title, int size, const QStringList &titles)
{
    p.SetFont(CfgPrintFont, 16, fsBold);
    p.WriteCenter(company);
    p.NewLine();
    p.WriteCenter(title);
    p.NewLine();
    p.SetFont(CfgPrintFont, size, fsBold);
    const float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(8), top);
    for (int c = 0; c < titles.size(); ++c)
        WriteColumnFitted(p, c + 1, 1, titles[c]);
    p.NewLine();
    p.SetFont(CfgPrintFont, size, 0);
    return p.DrawColumnLines(1, 8, top, true);
}

// An amount is set smaller rather than run over its column's rule: the
// columns were sized for the narrow Windows faces.
void amount(TPrintControl &p, int column, Currency value)
{
    WriteColumnFitted(p, column, 2, moneyText(value));
}

void amounts(TPrintControl &p, int first, const DebtNoticeGroup &g)
{
    amount(p, first, g.notified);
    amount(p, first + 1, g.deducted);
    amount(p, first + 2, g.outstanding);
}

// The bold line of a total: its caption in column 2, the count and the sums.
void totalLine(TPrintControl &p, const QString &caption, const DebtNoticeGroup &total)
{
    p.SetFont(CfgPrintFont, 14, fsBold);
    p.WriteColumnCenter(2, caption);
    WriteColumnFitted(p, 4, 1, QString::number(total.count));
    amounts(p, 5, total);
}

// An account number has no word ends: one too long for its cell even at the
// smallest size is broken in its middle onto a second line, never cut.
TextFitting accountFitting(TPrintControl &p, const QString &account)
{
    const float room = CellRoom(p, 4);
    TextFitting fitting = FitTextInWidth(p, account, room, 1);
    if (!fitting.cut)
        return fitting;
    const qsizetype half = (account.size() + 1) / 2;
    return FitTextInWidth(p, account.left(half) + QLatin1Char(' ') + account.mid(half), room, 2);
}

void typeStart(TPrintControl &p, int number, const QString &name)
{
    p.WriteColumnCenter(1, QString::number(number) + QLatin1Char('.'));
    // A creditor's type as the officer typed it may be wider than its column.
    WriteColumnFitted(p, 2, 0, name);
}

} // namespace

void DebtNoticeGroup::add(const DebtNoticeGroup &other)
{
    count += other.count;
    notified += other.notified;
    deducted += other.deducted;
    outstanding += other.outstanding;
}

std::vector<DebtNoticeType> DebtNoticeTypes(const std::vector<DebtLine> &lines)
{
    std::vector<DebtNoticeType> types;
    for (const DebtLine &line : lines) {
        if (types.empty() || types.back().name != line.type)
            types.push_back({line.type, {}, {}});
        DebtNoticeType &type = types.back();
        const DebtNoticeGroup one = groupOf(line);
        if (type.groups.empty() || type.groups.back().bank != one.bank)
            type.groups.push_back({one.bank, 0, {}, {}, {}});
        type.groups.back().add(one);
        type.total.add(one);
    }
    if (types.empty())
        types.emplace_back();
    return types;
}

DebtNoticeGroup PrintDeductionNoticeSummary(TPrintControl &p, const std::vector<DebtNoticeType> &types,
                                            const QString &company, const QString &monthText,
                                            const BatchProgress &progress)
{
    p.SetColumns({0.5f, 1.5f, 1.0f, 0.7f, 0.95f, 0.95f, 0.95f, 0.7f});
    const auto head = [&] {
        return pageHead(p, company, QStringLiteral("บัญชีสรุปรายการแจ้งหักเงิน ประจำเดือน") + monthText, 14,
                        {QStringLiteral("ที่"), QStringLiteral("ประเภทรายการ"), QStringLiteral("รหัสธนาคาร"),
                         QStringLiteral("ราย"), QStringLiteral("ยอดแจ้งหนี้"), QStringLiteral("ยอดหักชำระหนี้"),
                         QStringLiteral("ยอดค้างชำระ"), QStringLiteral("หมายเหตุ")});
    };
    const auto groupLine = [&](std::size_t t, const DebtNoticeGroup &g) {
        if (&g == &types[t].groups.front())
            typeStart(p, static_cast<int>(t) + 1, types[t].name);
        WriteColumnFitted(p, 3, 1, g.bank);
        WriteColumnFitted(p, 4, 1, QString::number(g.count));
        amounts(p, 5, g);
        p.NewLine();
    };
    float top = head();
    DebtNoticeGroup grand;
    for (std::size_t t = 0; t < types.size(); ++t) {
        if (t > 0) {
            totalLine(p, QStringLiteral("รวม"), types[t - 1].total);
            p.SetFont(CfgPrintFont, 14, 0);
            p.NewLine();
            p.DrawLine(1, p.ColumnLeft(4), p.GetY(), p.ColumnRight(7), p.GetY());
        }
        // The type's number and name stand on its first group's line: they
        // go to a new page with it.
        if (types[t].groups.empty() && t + 1 < types.size())
            typeStart(p, static_cast<int>(t) + 1, types[t].name);
        for (const DebtNoticeGroup &g : types[t].groups) {
            for (int i = 0; i < g.count; ++i)
                progress.stepIt();
            // The report's last line goes to the page of the closing totals.
            if (t + 1 == types.size() && &g == &types[t].groups.back())
                break;
            if (p.GetY() > p.BottomLimit() - p.TopMargin()) {
                p.DrawColumnLines(1, 8, top, true);
                p.NewPage();
                top = head();
            }
            groupLine(t, g);
        }
        grand.add(types[t].total);
    }
    const DebtNoticeType &last = types.back();
    // The last line, the last type's total and the grand total stay together
    // on the page with the table's foot under them: a total never stands
    // alone on a page of its own.
    p.KeepOnPage(
        [&] {
            if (last.groups.empty())
                typeStart(p, static_cast<int>(types.size()), last.name);
            else
                groupLine(types.size() - 1, last.groups.back());
            totalLine(p, QStringLiteral("รวม"), last.total);
            p.NewLine();
            p.DrawLine(1, p.ColumnLeft(4), p.GetY(), p.ColumnRight(7), p.GetY());
            totalLine(p, QStringLiteral("รวมทั้งสิ้น"), grand);
            p.NewLine();
        },
        [&] {
            p.DrawColumnLines(1, 8, top, true);
            p.NewPage();
            top = head();
        },
        [&] { p.DrawColumnLines(1, 8, top, true); });
    p.DrawColumnLines(1, 8, top, true);
    return grand;
}

DebtNoticeGroup PrintDeductionNoticeDetail(TPrintControl &p, const std::vector<DebtLine> &lines,
                                           const QString &company, const QString &monthText,
                                           const BatchProgress &progress)
{
    p.SetColumns({1.7f, 0.8f, 1.0f, 0.7f, 0.75f, 0.75f, 0.75f, 0.8f});
    DebtNoticeGroup totals, person;
    int persons = 0;
    std::size_t i = 0;
    while (i < lines.size()) {
        const float top =
            pageHead(p, company, QStringLiteral("บัญชีรายละเอียดส่งหักหนี้รายตัว ประจำเดือน") + monthText, 12,
                     {QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("เลขประชาชน"), QStringLiteral("ประเภท"),
                      QStringLiteral("เลขบัญชี"), QStringLiteral("ยอดแจ้งหนี้"), QStringLiteral("ยอดชำระหนี้"),
                      QStringLiteral("รวมชำระหนี้"), QStringLiteral("ค้างชำระ")});
        const float limit = p.BottomLimit() - p.TopMargin();
        const float lh = p.LineHeight();
        bool pageHasRows = false;
        // The lines of the current person's name still to come below the row.
        int nameLeft = 0;
        for (; i < lines.size() && p.GetY() < limit; ++i) {
            const DebtLine &line = lines[i];
            const bool first = i == 0 || line.pid != lines[i - 1].pid;
            const bool last = i + 1 == lines.size() || lines[i + 1].pid != line.pid;
            // Each text in its own cell: a long name or creditor type takes a
            // second line of its cell before it is set smaller, and is never
            // drawn over the ID or the account beside it.
            TextFitting name;
            if (first)
                name = FitTextInWidth(p, QString::number(persons + 1) + QStringLiteral(". ") + line.name,
                                      CellRoom(p, 1), 2);
            const TextFitting type = FitTextInWidth(p, line.type, CellRoom(p, 3), 2);
            const TextFitting account = accountFitting(p, line.account);
            const int names = first ? name.depth : nameLeft;
            const int depth = std::max({type.depth, account.depth, last ? names : 1});
            // A row whose name runs below it starts only where the page holds
            // the name whole.
            if (pageHasRows && p.GetY() + static_cast<float>(std::max(depth, names) - 1) * lh >= limit)
                break;
            pageHasRows = true;
            progress.stepIt();
            const float rowY = p.GetY() + p.RowOffset();
            if (first) {
                ++persons;
                DrawFitting(p, name, p.ColumnLeft(1) + p.CellInset(), rowY, CellRoom(p, 1), 0);
                WriteColumnFitted(p, 2, 1, line.pid);
                person = {};
            }
            DrawFitting(p, type, p.ColumnLeft(3) + p.CellInset(), rowY, CellRoom(p, 3), 0);
            DrawFitting(p, account, p.ColumnLeft(4) + p.CellInset(), rowY, CellRoom(p, 4), 2);
            amount(p, 5, line.price);
            amount(p, 6, line.pay);
            const DebtNoticeGroup one = groupOf(line);
            person.add(one);
            totals.add(one);
            if (last) {
                amount(p, 7, person.deducted);
                amount(p, 8, person.outstanding);
            }
            nameLeft = std::max(0, names - depth);
            p.NewLines(depth);
        }
        p.DrawColumnLines(1, 8, top, true);
        p.SetFont(CfgPrintFont, 12, fsBold);
        const float totalTop = p.GetY();
        p.WriteColumnLeft(1, i < lines.size() ? QStringLiteral("ยอดยกไป") : QStringLiteral("รวมทั้งสิ้น"));
        amount(p, 5, totals.notified);
        amount(p, 7, totals.deducted);
        amount(p, 8, totals.outstanding);
        p.NewLine();
        p.DrawColumnLines(5, 8, totalTop, true);
        if (i < lines.size())
            p.NewPage();
    }
    return totals;
}

void PrintDeductionNoticeSummary(ReportRun &run)
{
    const std::vector<DebtLine> lines = ReadDebtLines(run.data.ZConnect, DebtOrder::TypeAccount);
    ReportProgress progress(QStringLiteral("สร้างแบบพิมพ์"), static_cast<int>(lines.size()));
    PrintDeductionNoticeSummary(run.printer, DebtNoticeTypes(lines), CfgCompany,
                                DebtMonthText(run.today, QStringLiteral("  ")), progress.batch());
}

void PrintDeductionNoticeDetail(ReportRun &run)
{
    const std::vector<DebtLine> lines = ReadDebtLines(run.data.ZConnect, DebtOrder::PersonType);
    ReportProgress progress(QStringLiteral("สร้างแบบพิมพ์"), static_cast<int>(lines.size()));
    PrintDeductionNoticeDetail(run.printer, lines, CfgCompany, DebtMonthText(run.today, QStringLiteral("  ")),
                               progress.batch());
}
