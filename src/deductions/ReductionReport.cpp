/*
 * Prints the reduction report: detail pages with one block per person, then a summary page of the
 * expense columns. PrintReductionReport first builds the tallies, whose captions the detail pages
 * use too, then fills pages by measuring each block with personBlockLines before personBlock draws
 * it. These two must agree on the number of lines, or blocks run past the foot of the page.
 * Percent mode and money mode differ in the titles, in the figures beside the name and in an
 * additional percentage line.
 */
#include "deductions/ReductionReport.h"

#include "deductions/ReductionReportGuard.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "payrecords/PaySettings.h"
#include "payrecords/ReductionOrder.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"

namespace {

QString rateText(Currency rate)
{
    return PlainMoneyText(rate);
}

QString moneyTitle(const ReductionReportSettings &s)
{
    return QStringLiteral("รายงานการปรับลดหนี้  ยอดโอนไม่ต่ำกว่า ") + ReductionMoney(s.money) + QStringLiteral(" บาท");
}

// The title in percent or money mode, the office and the month line.
void titles(TPrintControl &p, const ReductionReportSettings &s, const QString &percentTitle)
{
    p.SetFont(CfgPrintFont, 16, fsBold);
    // In money mode percentTitle is not used, so the detail pages and the summary carry the same
    // title.
    p.WriteCenter(s.percent ? percentTitle + rateText(s.rate) + QLatin1Char('%') : moneyTitle(s));
    p.NewLine();
    p.SetFont(CfgPrintFont, 14, fsBold);
    p.WriteCenter(s.company);
    p.NewLine();
    p.WriteCenter(s.monthLine);
    p.NewLine();
}

// A title of a narrow head column, its size lowered from 12 until it stays
// between the column's lines.
void fittedTitle(TPrintControl &p, int column, const QString &title)
{
    const int room = p.InchToPixelX(p.ColumnRight(column) - p.ColumnLeft(column) - 0.05f);
    int size = 12;
    p.SetFont(CfgPrintFont, size, fsBold);
    // The size stops at 8 and the title is then written even if it is still too wide. The font
    // stays at the size reached, so callers set it again afterwards.
    while (size > 8 && p.TextWidth(title) > room)
        p.SetFont(CfgPrintFont, --size, fsBold);
    p.WriteColumnCenter(column, title);
}

// The two-row head of the detail pages; leaves the sixteen-column grid set and
// returns the body's top.
float detailHead(TPrintControl &p, const ReductionReportSettings &s)
{
    titles(p, s, QStringLiteral("รายงานการปรับลดหนี้ไม่เกิน "));
    p.SetFont(CfgPrintFont, 12, fsBold);
    // This grid adds up to 1.7 + 3 x 0.6 + 6 x 1.2 = 10.7, as does the sixteen-column one below
    // (1.7 + 15 x 0.6). Each wide column therefore covers one pair of narrow ones; a width changed
    // in one grid must be changed in the other.
    p.SetColumns(WidthsWithinPage(p, {1.7f, 0.6f, 0.6f, 0.6f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}));
    const float y0 = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), y0, p.ColumnRight(10), y0);
    QStringList places;
    for (int k = 1; k <= 6; ++k)
        places << QStringLiteral("ปรับลดอันดับ ") + QString::number(k);
    p.PrintColumnArray({5, 6, 7, 8, 9, 10}, {1, 1, 1, 1, 1, 1}, places);
    const float y1 = p.DrawColumnLines(1, 10, y0, false);
    p.DrawLine(1, p.ColumnLeft(5), y1, p.ColumnRight(10), y1);
    // Half a line above the rule between the two head rows, so that the titles of columns 1 to 4
    // stand in the middle of the whole head.
    p.SetY(y1 - p.LineHeight() / 2);
    const QStringList left = s.percent ? QStringList{QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("รายรับคงที่"),
                                                     rateText(s.rate) + QLatin1Char('%'), QStringLiteral("โอนเข้าบัญชี")}
                                       : QStringList{QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("รายรับ"),
                                                     QStringLiteral("รายจ่าย"), QStringLiteral("โอนเข้าบัญชี")};
    for (int c = 1; c <= 4; ++c)
        fittedTitle(p, c, left[c - 1]);
    p.SetFont(CfgPrintFont, 12, fsBold);
    // Undoes the half-line shift: the second row of the head starts exactly at the rule.
    p.SetY(y1);
    std::vector<float> widths{1.7f};
    widths.insert(widths.end(), 15, 0.6f);
    p.SetColumns(WidthsWithinPage(p, widths));
    std::vector<int> columns, aligns;
    QStringList titles;
    for (int c = 5; c <= 16; ++c) {
        columns.push_back(c);
        aligns.push_back(1);
        // Odd columns hold the item and even ones its amount, the same pairing that personBlock
        // steps through two at a time.
        titles << (c % 2 ? QStringLiteral("รายการ") : QStringLiteral("จำนวนเงิน"));
    }
    p.PrintColumnArray(columns, aligns, titles);
    const float y2 = p.DrawColumnLines(1, 16, y1, true);
    p.SetFont(CfgPrintFont, 12, 0);
    return y2;
}

// The person's texts in the name column, fitted once for the block's depth
// and its drawing.
struct PersonTexts
{
    TextFitting name;
    TextFitting school;

    // The lines under the ID: the sub-unit's, or the percentage line's one.
    int schoolLines(const ReductionReportSettings &s) const
    {
        const int lines = school.lines.isEmpty() ? 0 : school.depth;
        // Percent mode needs at least one line here, because the percentage figures stand on it in
        // columns 3 and 4 even when there is no sub-unit name. Without a name the result is 1 in
        // percent mode and 0 in money mode; a name of two lines gives 2 in both.
        return s.percent ? std::max(1, lines) : lines;
    }
};

PersonTexts personTexts(TPrintControl &p, const ReductionPersonRow &r, int number, const ReductionReportSettings &s)
{
    PersonTexts t;
    // Fitted with the font and the grid in force at the call, so measuring and drawing must both
    // happen under the settings that detailHead leaves.
    t.name = FitTextInWidth(p, QString::number(number) + QStringLiteral(".  ") + r.fullName, CellRoom(p, 1), 2);
    const QString school = s.schoolName ? s.schoolName(r.dCode, r.sCode) : QString();
    if (!school.isEmpty())
        t.school = FitTextInWidth(p, school, CellRoom(p, 1), 2);
    return t;
}

// The lines a person's block takes: the reduced items three lines each, six
// to a band, beside the name, the ID and the sub-unit.
int personBlockLines(TPrintControl &p, const ReductionPersonRow &r, int number, const ReductionReportSettings &s)
{
    int items = 0;
    for (const int n : s.order)
        if (r.reduced[std::size_t(n)] > Currency())
            ++items;
    const int bands = (items + 5) / 6;
    // Follows the line feeds of personBlock. Seven items make two bands and 6 lines; six items
    // make one band but 4 lines, because the full band has already moved down when the closing
    // line feed comes. No items still take 1 line.
    const int itemLines = items == 0 ? 1 : 3 * bands + (items % 6 == 0 ? 1 : 0);
    const PersonTexts t = personTexts(p, r, number, s);
    // The left side needs the name's lines, one for the ID and those of the sub-unit; the deeper
    // side decides.
    return std::max(itemLines, t.name.depth + 1 + t.schoolLines(s));
}

void personBlock(TPrintControl &p, const ReductionPersonRow &r, int number, const ReductionReportSettings &s,
                 const ReductionTallies &captions)
{
    const float top = p.GetY();
    float band = top;
    int c = 5;
    Currency total;
    // Places are given to the columns actually reduced, in the order of s.order. With the order
    // 10, 8, 6 and nothing reduced in 8, column 10 takes the first place and column 6 the second.
    // The test must stay the same as in personBlockLines.
    for (const int n : s.order) {
        const auto i = std::size_t(n);
        if (r.reduced[i] <= Currency())
            continue;
        total += r.reduced[i];
        p.SetY(band);
        WriteColumnFitted(p, c, 0, captions[i].caption);
        WriteColumnFitted(p, c + 1, 2, ReductionMoney(r.requested[i]));
        p.NewLine();
        p.WriteColumnCenter(c, QStringLiteral("หักได้"));
        WriteColumnFitted(p, c + 1, 2, ReductionMoney(r.deducted[i]));
        p.NewLine();
        p.WriteColumnCenter(c, QStringLiteral("ปรับลด"));
        WriteColumnFitted(p, c + 1, 2, ReductionMoney(r.reduced[i]));
        c += 2;
        // c runs 5, 7, 9, 11, 13, 15; after the sixth item it is 17, and the next band begins one
        // line below the third line of this one.
        if (c > 15) {
            p.NewLine();
            band = p.GetY();
            c = 5;
        }
    }
    p.NewLine();
    const float bottom = p.GetY();
    // Back to the top for the left side, which is drawn beside the bands already printed; bottom
    // keeps how far those reached.
    p.SetY(top);
    // An amount stays whole on its row's first line, set smaller where it is
    // wider than its column (a net pay of seven digits below nothing with
    // its brackets), never wrapped or clipped in a box.
    const auto amount = [&p](float rowTop, int column, Currency value) {
        const float y = p.GetY();
        p.SetY(rowTop);
        WriteColumnFitted(p, column, 2, ReductionMoney(value));
        p.SetY(y);
    };
    // The name and the sub-unit take at most two lines each (personTexts),
    // so that the block's depth is known before it is drawn.
    const PersonTexts texts = personTexts(p, r, number, s);
    const float lh = p.LineHeight();
    const float left = p.ColumnLeft(1) + p.CellInset();
    float rowTop = top;
    DrawFitting(p, texts.name, left, rowTop + p.RowOffset(), CellRoom(p, 1), 0);
    // The three figures depend on the mode just as the head's titles do: fixed income and its
    // percentage in percent mode, income and expenses in money mode, with the net last in both.
    amount(rowTop, 2, s.percent ? r.disSalary : r.total1);
    amount(rowTop, 3, s.percent ? r.disPercent : r.total2);
    amount(rowTop, 4, r.total3);
    rowTop += static_cast<float>(texts.name.depth) * lh;
    p.SetY(rowTop);
    WriteColumnFitted(p, 1, 1, r.pid);
    WriteColumnFitted(p, 3, 2, QStringLiteral("รวมปรับลด"));
    // The sum of the reductions printed in this block, collected while the bands were drawn.
    amount(rowTop, 4, total);
    rowTop += lh;
    if (!texts.school.lines.isEmpty())
        DrawFitting(p, texts.school, left, rowTop + p.RowOffset(), CellRoom(p, 1), 2);
    if (s.percent) {
        p.SetY(rowTop);
        WriteColumnFitted(p, 3, 2, r.disText);
        amount(rowTop, 4, r.disTransfer);
    }
    rowTop += static_cast<float>(texts.schoolLines(s)) * lh;
    // Leaves the position below the deeper side, where the caller draws the rule and starts the
    // next person.
    p.SetY(std::max(rowTop, bottom));
}

void summaryPage(TPrintControl &p, const ReductionTallies &tally, const ReductionReportSettings &s)
{
    titles(p, s, QStringLiteral("สรุปรายงานการปรับลดหนี้ไม่เกิน "));
    p.SetColumns({1.3f, 0.9f, 0.9f, 0.9f, 0.9f, 0.4f, 1.3f, 0.9f, 0.9f, 0.9f, 0.9f});
    const float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(5), top);
    p.DrawLine(1, p.ColumnLeft(7), top, p.ColumnRight(11), top);
    p.SetFont(CfgPrintFont, 12, fsBold);
    const QStringList head{QStringLiteral("ชื่อรายจ่าย"), QStringLiteral("จำนวนรายปรับลด"), QStringLiteral("ส่งหัก"),
                           QStringLiteral("หักได้"), QStringLiteral("ปรับลด")};
    for (int c = 0; c < 5; ++c) {
        fittedTitle(p, 1 + c, head[c]);
        fittedTitle(p, 7 + c, head[c]);
    }
    p.SetFont(CfgPrintFont, 12, fsBold);
    p.NewLine();
    p.DrawColumnLines(1, 5, top, true);
    p.SetFont(CfgPrintFont, 12, 0);
    const float body = p.DrawColumnLines(7, 11, top, true);
    Currency sent, deducted;
    for (int n = 6; n <= 34; ++n) {
        const ReductionTally &t = tally[std::size_t(n)];
        // Even columns go to the left half and odd ones to the right, with grid column 6 as the
        // gap. Column 6 is entry 1 on the left, column 7 entry 2 on the right.
        const int first = n % 2 == 0 ? 1 : 7;
        // A long caption would run into the count beside it: fitted like the detail pages' items.
        WriteColumnFitted(p, first, 0, QString::number(n - 5) + QStringLiteral(".   ") + t.caption);
        WriteColumnFitted(p, first + 1, 1, t.count ? QString::number(t.count) : QString());
        WriteColumnFitted(p, first + 2, 2, ReductionMoney(t.sent));
        WriteColumnFitted(p, first + 3, 2, ReductionMoney(t.deducted));
        WriteColumnFitted(p, first + 4, 2, ReductionMoney(t.reduced));
        sent += t.sent;
        deducted += t.deducted;
        // A row is finished after its right half; column 34 is even and has no partner, so it
        // needs a line feed of its own. The 29 entries take 15 rows.
        if (first == 7 || n == 34)
            p.NewLine();
    }
    p.NewLine();
    p.DrawColumnLines(1, 5, body, true);
    p.DrawColumnLines(7, 11, body, true);
    p.NewLines(2);
    const auto line = [&](const QString &label, Currency amount, const QString &tail) {
        p.WriteColumnLeft(5, label);
        WriteColumnFitted(p, 7, 2, ReductionMoney(amount));
        p.WriteColumnLeft(8, tail);
        p.NewLine();
    };
    line(QStringLiteral("รวมยอดส่งหักทั้งหมด"), sent, QStringLiteral("บาท"));
    line(QStringLiteral("รวมยอดหักได้ทั้งหมด"), deducted, PercentLineText(deducted, sent));
    // Taken as the difference of the two totals above and not as the sum of the reduced column:
    // 10000 sent and 9000 deducted print 1000.
    line(QStringLiteral("รวมยอดปรับลดทั้งหมด"), sent - deducted, PercentLineText(sent - deducted, sent));
}

} // namespace

QString PercentLineText(Currency part, Currency whole)
{
    const Currency percent = RoundMoney(PercentOf(part.toDouble(), whole.toDouble()));
    return QStringLiteral("บาท  (") + ReductionMoney(percent) + QStringLiteral("%)");
}

ReductionTallies ReductionTallyOf(const std::vector<ReductionPersonRow> &rows)
{
    ReductionTallies tally;
    // Captions are filled in even for columns that nobody uses, as the summary prints all 29.
    for (int n = 6; n <= 34; ++n)
        tally[std::size_t(n)].caption = ExpenseCaptions[n];
    for (const ReductionPersonRow &r : rows)
        for (int n = 6; n <= 34; ++n) {
            const auto i = std::size_t(n);
            ReductionTally &t = tally[i];
            // Only a reduction above zero counts the person, while the sums take every row. Two
            // persons with 1000 and 500 requested, 800 and 500 deducted, and 200 and 0 reduced
            // give a count of 1 and sums of 1500, 1300 and 200.
            if (r.reduced[i] > Currency())
                ++t.count;
            t.sent += r.requested[i];
            t.deducted += r.deducted[i];
            t.reduced += r.reduced[i];
        }
    return tally;
}

void PrintReductionReport(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                          const ReductionReportSettings &s, const BatchProgress &progress)
{
    // An office with nobody has no block to print and a summary of nothing.
    if (rows.empty())
        throw NothingToPrint(QStringLiteral("ไม่มีรายชื่อในแฟ้มเงินเดือน"));
    const ReductionTallies tally = ReductionTallyOf(rows);
    std::size_t i = 0;
    while (i < rows.size()) {
        const float body = detailHead(p, s);
        bool pageHasRows = false;
        while (i < rows.size() && HasRoomForBlock(p)) {
            // A block that would run past the page's foot starts the next page.
            const int lines = personBlockLines(p, rows[i], static_cast<int>(i) + 1, s);
            // The first block of a page is drawn without this test, since a block deeper than a
            // page would otherwise never be printed and the loop would not end.
            if (pageHasRows && p.GetY() + static_cast<float>(lines) * p.LineHeight() > p.BottomLimit())
                break;
            pageHasRows = true;
            progress.stepIt();
            personBlock(p, rows[i], static_cast<int>(i) + 1, s, tally);
            ++i;
            // The rule separates a block from the next person, so the last person gets none; the
            // closing line of the table ends the list.
            if (i < rows.size())
                p.DrawLine(1, p.ColumnLeft(1), p.GetY(), p.ColumnRight(16), p.GetY());
        }
        p.DrawColumnLines(1, 16, body, true);
        // Needed after the last detail page as well, because the summary always starts on a page
        // of its own.
        p.NewPage();
    }
    summaryPage(p, tally, s);
}

void PrintReductionReport(ReportRun &run)
{
    TDatFrm &dm = run.data;
    ReductionReportSettings s;
    s.percent = CfgDiscountCheck == 1;
    s.rate = CfgDiscountRate;
    s.money = CfgDiscountMoney;
    s.company = CfgCompany;
    s.monthLine = ReductionMonthLine(dm.PayMonth, run.today, QStringLiteral("   "), QStringLiteral("  "));
    // The order of these items decides the place each reduced column takes in a person's block.
    for (const ReductionOrderItem &item : ReductionOrderItems(dm.Config()))
        s.order.push_back(item.column);
    s.schoolName = [&dm](const QString &d, const QString &sc) { return SchoolName(dm, d, sc); };
    PrintOverAllPersons(run, QStringLiteral("DCODE ASC, SCODE ASC, ITEMNUM ASC"), QStringLiteral("เตรียมพิมพ์"), -1,
                        [&](const auto &rows, const auto &progress) { PrintReductionReport(run.printer, rows, s, progress); });
}
