/*
 * Prints a salary card with a front and a back. PrintSalaryCard hands the run to CardDrawing,
 * whose draw() first copies both card datasets into plain rows and year groups, so the progress
 * total is known before anything is drawn. The front writes one row per pay order; the back lets
 * PlanCardBack share the year blocks over pages. The drawing methods work on the printer's current
 * position, columns and font, so each relies on what was set up before it.
 */
#include "taxdocs/SalaryCard.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/MainStart.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/ReportGuards.h"

#include <algorithm>

namespace {

// Both tables end at this depth whatever they hold, as the printed card does.
constexpr float TableFoot = 8.0f;
// What a figure too wide for its padded cell keeps from the column's rules.
constexpr float FigureGap = 0.015f;

const std::vector<float> FrontTop{0.9f, 0.55f, 1.0f, 0.35f, 0.45f, 2.0f, 0.45f, 1.7f};
const std::vector<float> FrontColumns{0.9f, 0.55f, 1.0f, 0.35f, 0.45f, 0.5f, 0.5f, 0.5f, 0.5f, 0.45f, 1.7f};

struct FrontRow
{
    QString order, date, posit, path1, path2, comment;
    Currency rate, addit[4], total;
};

QString text(const db::Dataset &ds, const char *name)
{
    return ds.field(QLatin1String(name)).asString();
}
Currency money(const db::Dataset &ds, const char *name)
{
    return ds.field(QLatin1String(name)).asCurrency();
}

std::vector<FrontRow> FrontRowsOf(db::Dataset &cards)
{
    std::vector<FrontRow> rows;
    if (!cards.isOpen())
        return rows;
    const DatasetWalk walk(cards);
    for (cards.first(); !cards.eof(); cards.next()) {
        FrontRow r;
        r.order = text(cards, "ORDSTR");
        r.date = text(cards, "ORDNAME");
        r.posit = text(cards, "POSIT");
        r.path1 = text(cards, "PATH1");
        r.path2 = text(cards, "PATH2");
        r.comment = text(cards, "COMMENT");
        r.rate = money(cards, "RATE1");
        for (int i = 0; i < 4; ++i)
            r.addit[i] = cards.field(QStringLiteral("ADDIT%1").arg(i + 1)).asCurrency();
        r.total = money(cards, "Total");
        rows.push_back(std::move(r));
    }
    return rows;
}

// The person's own post number, by citizen ID or, without one, by record.
QString PersonPostNumber(TDatFrm &data, const QString &pid, std::int64_t salId)
{
    // Trimmed for the test and for the query alike, so a PID of blanks falls back to the record
    // ID.
    const db::Value v = pid.trimmed().isEmpty()
                            ? data.ZConnect.scalar(QStringLiteral("select NOPOSIT from TB_SALARY where ID = ?"), {salId})
                            : data.ZConnect.scalar(QStringLiteral("select first 1 NOPOSIT from TB_SALARY where PID = ?"),
                                                   {pid.trimmed()});
    return db::valueToString(v).trimmed();
}

// The years of the back in the list's order (CYEAR, CTYPE, ID).
std::vector<CardYear> CardYearsOf(TDatFrm &data, db::Dataset &cards, int &rowCount)
{
    std::vector<CardYear> years;
    rowCount = 0;
    if (!cards.isOpen())
        return years;
    const DatasetWalk walk(cards);
    for (cards.first(); !cards.eof(); cards.next()) {
        // Counts rows, not years, because yearBlock() advances the progress once for each row of
        // its block.
        ++rowCount;
        const QString year = text(cards, "CYEAR");
        // Only neighbouring rows are compared, so the dataset must arrive sorted by year: 2566,
        // 2567, 2566 would open three blocks. The post number is settled once per block, from its
        // first row, with a query only when that row has none.
        if (years.empty() || years.back().year != year) {
            CardYear y;
            y.year = year;
            y.postNumber = text(cards, "NOPOSIT").trimmed();
            if (y.postNumber.isEmpty())
                y.postNumber = PersonPostNumber(data, text(cards, "PID"), cards.field(QStringLiteral("SAL_ID")).asInteger());
            years.push_back(std::move(y));
        }
        CardYear &y = years.back();
        ++y.rows;
        // Any CTYPE other than 1 belongs to the second line. A further row of the same kind in the
        // year replaces the twelve amounts of the earlier one but still counts in rows.
        const bool first = cards.field(QStringLiteral("CTYPE")).asInteger() == 1;
        auto &months = first ? y.first : y.second;
        (first ? y.hasFirst : y.hasSecond) = true;
        for (int m = 0; m < 12; ++m)
            months[static_cast<std::size_t>(m)] = cards.field(QStringLiteral("RATE%1").arg(m + 1)).asCurrency();
        const QString comment = text(cards, "COMMENT");
        if (y.remark.isEmpty())
            y.remark = comment;
    }
    return years;
}

class CardDrawing
{
public:
    CardDrawing(ReportRun &run) : p(run.printer), data(run.data) {}

    void draw()
    {
        const std::vector<FrontRow> front = FrontRowsOf(data.C1cTbl);
        int backRows = 0;
        const std::vector<CardYear> years = CardYearsOf(data, data.C2cTbl, backRows);
        progress = std::make_unique<ReportProgress>(QStringLiteral("พิมพ์บัตรเงินเดือน"),
                                                    static_cast<int>(front.size()) + backRows);
        frontPages(front);
        if (!years.empty()) {
            // The front leaves its last page open, so the back needs a new one; without front rows
            // it starts on the page that is already open.
            if (!front.empty())
                p.NewPage();
            backPages(years);
        }
    }

private:
    // ------------------------------------------------------------ front

    void frontPages(const std::vector<FrontRow> &rows)
    {
        std::size_t next = 0;
        while (next < rows.size()) {
            if (next > 0)
                p.NewPage();
            frontHeading();
            const float top = p.GetY();
            p.SetFont(CfgPrintFont, 10, 0);
            // A row is begun while its line is above the foot; its position box may run below.
            while (next < rows.size() && p.GetY() < TableFoot)
                frontRow(rows[next++]);
            // Short pages have their column rules stretched to the foot; when a position box ran
            // below it, the rules end where the rows ended.
            if (p.GetY() < TableFoot)
                p.SetY(TableFoot);
            p.DrawColumnLines(1, 11, top, true);
        }
    }

    void frontHeading()
    {
        p.SetFont(CfgPrintFont, 14, fsBold);
        p.WriteRight(QStringLiteral("แบบ 3221"));
        p.NewLine();

        const float textWidth = p.RightLimit() - p.LeftMargin();
        p.SetColumns({textWidth - 5.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
        const float boxTop = p.GetY();
        RuleAcross(p, 1, 6);
        // Closes one line of the box. The rule leaves out column 1, so the cells there stay open
        // over two lines until RuleAcross(p, 1, 1) closes them, while the right side gets four
        // single lines.
        const auto closeLine = [this](float lineTop) {
            p.NewLine();
            p.DrawColumnLines(2, 6, lineTop, false);
            RuleAcross(p, 2, 6);
        };
        float y = p.GetY();
        p.WriteColumnLeft(1, QStringLiteral("ชื่อ - นามสกุล"));
        p.WriteColumnLeft(2, QStringLiteral("กรม"));
        closeLine(y);
        y = p.GetY();
        p.WriteColumnLeft(2, QStringLiteral("กอง"));
        closeLine(y);
        RuleAcross(p, 1, 1);
        y = p.GetY();
        p.WriteColumnLeft(1, QStringLiteral("กระทรวง"));
        p.WriteColumnLeft(2, QStringLiteral("แผนก"));
        closeLine(y);
        y = p.GetY();
        p.WriteColumnLeft(2, QStringLiteral("จังหวัด"));
        closeLine(y);
        RuleAcross(p, 1, 1);
        const float boxBottom = p.GetY();

        p.SetY(boxTop);
        p.SetFont(CfgPrintFont, 14, 0);
        p.WriteColumnRight(1, data.SalTbl.field(QStringLiteral("PID")).asString());
        WriteColumnFitted(p, 3, 0, CfgDepartmentName);
        p.NewLine();
        WriteColumnFitted(p, 1, 1, data.SalTbl.field(QStringLiteral("FullName")).asString());
        p.NewLines(2);
        WriteColumnFitted(p, 1, 1, CfgMinistry);
        WriteColumnFitted(p, 3, 0, CfgProvince);
        p.SetY(boxBottom);
        p.WriteColumnLeft(2, QStringLiteral("รายการบัตรตรวจจ่ายเงินเดือน"));
        p.NewLine();

        p.SetFont(CfgPrintFont, 10, fsBold);
        const float half = p.LineHeight() / 2;
        p.SetColumns(FrontTop);
        const float top = p.GetY();
        RuleAcross(p, 1, 8);
        p.WriteColumnCenter(4, QStringLiteral("ชั้น"));
        p.WriteColumnCenter(6, QStringLiteral("เงินเพิ่ม"));
        p.NewLine();
        p.DrawColumnLines(1, 8, top, false);
        RuleAcross(p, 6, 6);

        p.SetColumns(FrontColumns);
        const float band = p.GetY();
        const QStringList captions = SalaryCardAdditionCaptions();
        std::vector<std::pair<int, QString>> allowances;
        for (int i = 0; i < 4; ++i)
            allowances.emplace_back(6 + i, captions.value(i, QStringLiteral("-")));
        // An allowance's caption too wide for its column makes the band two
        // lines deep; the other headings stand in the middle of the head.
        const int lines = m_heads.bandLines(p, allowances);
        const float deeper = static_cast<float>(lines - 1) * half;
        p.SetY(band - half + deeper);
        WriteColumnsCentered(p, {{1, QStringLiteral("คำสั่งที่")},
                                 {2, QStringLiteral("วัน เดือน ปี")},
                                 {3, QStringLiteral("ตำแหน่ง")},
                                 {5, QStringLiteral("ขั้น")},
                                 {10, QStringLiteral("รับสุทธิ")},
                                 {11, QStringLiteral("หมายเหตุ")}});
        p.SetY(band + half - 0.1f + deeper);
        p.WriteColumnCenter(4, QStringLiteral("ระดับ"));
        if (lines == 1) {
            for (const auto &[column, caption] : allowances)
                p.WriteColumnCenter(column, caption);
        } else {
            for (const auto &[column, caption] : allowances)
                m_heads.write(p, column, caption, band, lines);
        }
        p.SetY(band + static_cast<float>(lines) * 2 * half);
        p.DrawColumnLines(1, 11, band, true);
    }

    void frontRow(const FrontRow &r)
    {
        progress->step();
        const float y = p.GetY();
        WriteColumnFitted(p, 1, 1, r.order);
        WriteColumnFitted(p, 2, 1, r.date);
        // With a second level the pair straddles the row: PATH1 half a line higher, PATH2 in
        // brackets on the row's own line.
        if (!r.path2.isEmpty()) {
            p.SetY(y - p.LineHeight() / 2);
            WriteColumnFitted(p, 4, 1, r.path1);
            p.SetY(y);
            WriteColumnFitted(p, 4, 1, QStringLiteral("(") + r.path2 + QStringLiteral(")"));
        } else {
            WriteColumnFitted(p, 4, 1, r.path1);
        }
        WriteColumnFitted(p, 5, 1, CardWholeAmount(r.rate));
        for (int i = 0; i < 4; ++i)
            WriteColumnFitted(p, 6 + i, 1, CardWholeAmount(r.addit[i]));
        WriteColumnFitted(p, 10, 1, CardWholeAmount(r.total));
        WriteColumnFitted(p, 11, 0, r.comment);
        // Comes last because it moves the position down to the next row, by one line or by the
        // depth of the position box, and frontPages() tests the new position against the foot.
        if (r.posit.isEmpty())
            p.NewLine();
        else
            p.ColumnTextBox(3, 0, r.posit, false);
    }

    // ------------------------------------------------------------ back

    void backPages(const std::vector<CardYear> &years)
    {
        // The 2.1 is the sum of the fixed columns, 0.6 and 0.5 in front and 1.0 for the remark;
        // the twelve months share the rest.
        const float month = ColumnWidth(p, 12, 2.1f);
        std::vector<float> widths{0.6f, 0.5f};
        widths.insert(widths.end(), 12, month);
        widths.push_back(1.0f);

        bool firstPage = true;
        std::vector<std::vector<int>> pages;
        // The plan needs the depth left under the heading, so the first pass starts with pages
        // still empty and fills it after backHeading(). PlanCardBack returns at least one page,
        // which keeps pages[i] valid.
        for (std::size_t i = 0; i < pages.size() || firstPage; ++i) {
            if (!firstPage)
                p.NewPage();
            p.SetColumns(widths);
            backHeading();
            p.SetFont(CfgPrintFont, 10, 0);
            if (firstPage) {
                pages = PlanCardBack(static_cast<int>(years.size()), blocksFrom(p.GetY()));
                firstPage = false;
            }
            for (int y : pages[i])
                yearBlock(years[static_cast<std::size_t>(y)]);
            // Empty blocks for the years still to come, down to the foot.
            while (p.GetY() + 2 * p.LineHeight() <= TableFoot)
                emptyBlock();
        }
    }

    // How many two-line blocks start on a page whose first block starts at top:
    // a block is begun while its second line is above the foot.
    int blocksFrom(float top) const
    {
        const float line = p.LineHeight();
        int n = 0;
        while (top + (2 * n + 1) * line < TableFoot)
            ++n;
        return n;
    }

    void backHeading()
    {
        p.SetFont(CfgPrintFont, 14, fsBold);
        const float top = p.GetY();
        const float half = p.LineHeight() / 2;
        RuleAcross(p, 1, 15);
        p.WriteColumnCenter(1, QStringLiteral("เลขที่"));
        p.SetY(top + half);
        p.WriteColumnCenter(2, QStringLiteral("ปี งปม."));
        // The budget year runs from October to September.
        for (int c = 0; c < 12; ++c)
            p.WriteColumnCenter(3 + c, ThaiMonthName((c + 9) % 12 + 1, true));
        p.WriteColumnCenter(15, QStringLiteral("หมายเหตุ"));
        p.SetY(top + p.LineHeight());
        p.WriteColumnCenter(1, QStringLiteral("ตำแหน่ง"));
        p.NewLine();
        p.DrawColumnLines(1, 15, top, true);
    }

    // A month's amount is never cut: one that does not fit the cell's padded
    // room has the whole column but for the gap a head keeps from its rules,
    // set smaller there as it must.
    void months(const std::array<Currency, 12> &amounts)
    {
        // Amounts are held by calendar month but printed from October: column 3 takes index 9
        // (RATE10), column 6 index 0 (RATE1), column 14 index 8 (RATE9).
        for (int c = 0; c < 12; ++c) {
            const QString amount = CardMonthAmount(amounts[static_cast<std::size_t>((c + 9) % 12)]);
            const int column = 3 + c;
            if (p.PixelToInchX(p.TextWidth(amount)) <= CellRoom(p, column)) {
                WriteColumnFitted(p, column, 1, amount);
                continue;
            }
            const float left = p.ColumnLeft(column) + FigureGap;
            WriteTextInBox(p, amount, left, p.GetY() + p.RowOffset(), p.ColumnRight(column) - FigureGap - left, 2);
        }
    }

    void yearBlock(const CardYear &y)
    {
        const float top = p.GetY();
        const float line = p.LineHeight();
        // Post number and year stand midway between the two lines; the position then returns to
        // top for the first half. A half without a row leaves its line blank.
        p.SetY(top + line / 2);
        WriteColumnFitted(p, 1, 1, y.postNumber);
        WriteColumnFitted(p, 2, 1, y.year);
        p.SetY(top);
        if (y.hasFirst)
            months(y.first);
        // The remark has the block's two lines.
        if (!y.remark.isEmpty())
            WriteColumnInBox(p, 15, 0, y.remark, 2);
        p.SetY(top + line);
        if (y.hasSecond)
            months(y.second);
        for (int i = 0; i < y.rows; ++i)
            progress->step();
        // Set from top, not by advancing, so each block is exactly two lines deep, as blocksFrom()
        // assumes.
        p.SetY(top + 2 * line);
        p.DrawColumnLines(1, 15, top, true);
    }

    void emptyBlock()
    {
        const float top = p.GetY();
        p.SetY(top + 2 * p.LineHeight());
        p.DrawColumnLines(1, 15, top, true);
    }

    TPrintControl &p;
    TDatFrm &data;
    // Created in draw() once the rows are counted; frontRow() and yearBlock() step it directly, so
    // neither may run earlier.
    std::unique_ptr<ReportProgress> progress;
    FittedHeads m_heads;
};

} // namespace

QString CardWholeAmount(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,##0"), amount);
}

QString CardMonthAmount(Currency amount)
{
    if (amount.isZero())
        return QString();
    // No remainder against Scale means whole baht; 1,250.50 leaves half of Scale and takes the
    // format with decimals.
    if (amount.raw() % Currency::Scale == 0)
        return FormatMoneyAs(QStringLiteral("###,###,###,##0"), amount);
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

std::vector<std::vector<int>> PlanCardBack(int years, int blocksPerPage)
{
    // With 0 the size test below would open a second page at once and then never match again,
    // putting every year on that page.
    blocksPerPage = std::max(blocksPerPage, 1);
    std::vector<std::vector<int>> pages(1);
    for (int y = 0; y < years; ++y) {
        // A page is added only when another year needs it: 7 years at 3 per page give {0,1,2},
        // {3,4,5}, {6}, while 6 give two full pages and 0 years one empty page.
        if (static_cast<int>(pages.back().size()) == blocksPerPage)
            pages.emplace_back();
        pages.back().push_back(y);
    }
    return pages;
}

void PrintSalaryCard(ReportRun &run)
{
    CardDrawing(run).draw();
}
