/*
 * Groups persons by level and salary step, adds a row of its own for each different claim made
 * under such a group, and prints the result as a paged table. RateSummaryRows builds and sorts the
 * rows; PrintRateSummary hands them to RatePages, which adds up the totals while it prints. The
 * running count and amount are never reset between pages, so the carry line of a full page and the
 * closing total come from the same two fields.
 */
#include "taxdocs/RateSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/ReportGuards.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Levels compare as the bytes of their text.
using RowKey = std::tuple<QByteArray, std::int64_t, bool, QByteArray, std::int64_t>;

// Serves both for finding a row and for sorting. The claim flag stands before the claim's own
// level and step, so a plain row comes ahead of the claims under it. Levels sort as text, which
// puts "10" before "9", while steps sort by amount.
RowKey keyOf(const RateSummaryRow &row)
{
    return {row.level.toUtf8(), row.step.raw(), row.isClaim(), row.claimLevel.toUtf8(), row.claimStep.raw()};
}

// The constructor stores a reference to the rows, so the vector must outlive the object. heading()
// has to run before totalLine() on each page, because it sets bodyTop, the height where the column
// lines start.
class RatePages
{
public:
    RatePages(ReportRun &run, const std::vector<RateSummaryRow> &rows)
        : p(run.printer), c(StaffTypeCode(run.scope)), rows(rows)
    {
    }

    void draw(ReportProgress &progress)
    {
        p.SetColumns({3.0f, 1.0f, 1.0f, 1.0f, 1.3f});
        heading();
        for (const RateSummaryRow &row : rows) {
            progress.step();
            // Tested before a row is printed, so a carry line appears only when another row
            // follows. After rows of 12 and 5 posts the carry line shows 17, and the next page
            // goes on counting from there. With no rows at all, just the heading and a closing
            // total are printed.
            if (p.GetY() >= p.BottomLimit() - p.TopMargin()) {
                totalLine(QStringLiteral("ยกไป"));
                p.NewPage();
                heading();
            }
            line(row);
        }
        totalLine(QStringLiteral("รวมขอเบิก"));
    }

private:
    // True when the staff type code of the run's scope is in the list. "0" is in every list of
    // heading() and ticks all the boxes; "3" and "4" tick two each.
    bool is(std::initializer_list<const char *> codes) const
    {
        return std::any_of(codes.begin(), codes.end(), [this](const char *code) { return c == QLatin1String(code); });
    }

    void heading()
    {
        p.SetFont(CfgPrintFont, 14, 0);
        p.DrawCheckBox(QStringLiteral("ประจำ"), is({"0", "3"}), 6.5f, p.GetY());
        p.NewLine();
        const float y = p.GetY();
        p.WriteAt(QStringLiteral("จำนวนของ"), 1.0f, y);
        p.DrawCheckBox(QStringLiteral("ข้าราชการ"), is({"0", "1"}), 2.0f, y);
        p.DrawCheckBox(QStringLiteral("พนักงานราชการ"), is({"0", "2"}), 3.5f, y);
        p.DrawCheckBox(QStringLiteral("ลูกจ้าง"), is({"0", "3", "4"}), 5.0f, y);
        p.DrawCheckBox(QStringLiteral("ชั่วคราวรายเดือน"), is({"0", "4"}), 6.5f, y);
        p.NewLine();
        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteCenter(QStringLiteral("ส่วนราชการ    ") + CfgCompany);
        p.NewLine();

        p.SetFont(CfgPrintFont, 14, fsBold);
        const float top = p.GetY();
        RuleAcross(p, 1, 5);
        const char *const titles[] = {"ชื่อระดับ/ขั้น", "จำนวนอัตรา", "ขั้น", "ขอเบิก", "หมายเหตุ"};
        for (int column = 1; column <= 5; ++column)
            p.WriteColumnCenter(column, QString::fromUtf8(titles[column - 1]));
        p.NewLine();
        p.SetFont(CfgPrintFont, 14, 0);
        // The returned height becomes the start of the column lines that totalLine() draws once
        // the page's rows are in place.
        bodyTop = p.DrawColumnLines(1, 5, top, true);
    }

    void line(const RateSummaryRow &row)
    {
        if (row.isClaim())
            WriteColumnFitted(p, 1, 0,
                              QStringLiteral("          อาศัยเบิก ระดับ ") + row.claimLevel + QStringLiteral(" ขั้น  ")
                                  + WholeAmount(row.claimStep) + QStringLiteral("  บาท"));
        else
            WriteColumnFitted(p, 1, 0,
                              QStringLiteral("ระดับ  ") + row.level + QStringLiteral("  ขั้น  ") + WholeAmount(row.step)
                                  + QStringLiteral("  บาท"));
        WriteColumnFitted(p, 2, 1, WholeAmount(Currency::baht(row.posts())));
        WriteColumnFitted(p, 3, 1, WholeAmount(row.isClaim() ? row.claimStep : row.step));
        WriteColumnFitted(p, 4, 2, ReportMoney(row.amount()));
        p.NewLine();
        // Added up as the rows are printed, so a total covers exactly the rows above it, plain and
        // claim rows alike.
        count += row.posts();
        amount += row.amount();
    }

    // The carry line of a full page and the closing total: the count and the
    // amount so far in boxes of their own.
    void totalLine(const QString &label)
    {
        p.DrawColumnLines(1, 5, bodyTop, true);
        p.SetFont(CfgPrintFont, 14, fsBold);
        const float y = p.GetY();
        p.WriteColumnCenter(1, label);
        WriteColumnFitted(p, 2, 1, ClaimCountText(count));
        WriteColumnFitted(p, 4, 2, ReportMoney(amount));
        p.NewLine();
        for (int column : {2, 4})
            p.DrawRectangle(1, true, p.ColumnLeft(column), y + 0.05f, p.ColumnRight(column), p.GetY() + 0.05f);
        p.SetFont(CfgPrintFont, 14, 0);
    }

    TPrintControl &p;
    const QString c;
    const std::vector<RateSummaryRow> &rows;
    float bodyTop = 0;
    int count = 0;
    Currency amount;
};

} // namespace

// For example, three persons share a level and step and one of them has a SALARY2 of 9,000: the
// plain row ends with total 3 and claimed 1, and a claim row with total 1 is added.
std::vector<RateSummaryRow> RateSummaryRows(db::Dataset &persons)
{
    ReportProgress progress(QStringLiteral("นับจำนวน"), persons.recordCount());
    const db::Field &level = persons.field(QStringLiteral("PATH1")), &step = persons.field(QStringLiteral("SALARY1")),
                    &claimLevel = persons.field(QStringLiteral("PATH2")),
                    &claimStep = persons.field(QStringLiteral("SALARY2"));
    std::vector<RateSummaryRow> rows;
    // Holds indexes rather than pointers, since push_back may move the rows. For the same reason
    // the reference from rowOf is good only until the next call.
    std::map<RowKey, std::size_t> found;
    const auto rowOf = [&rows, &found](RateSummaryRow key) -> RateSummaryRow & {
        const auto [at, added] = found.emplace(keyOf(key), rows.size());
        if (added)
            rows.push_back(std::move(key));
        return rows[at->second];
    };
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        RateSummaryRow plain;
        plain.level = level.asString().trimmed();
        plain.step = step.asCurrency();
        RateSummaryRow &row = rowOf(plain);
        ++row.total;
        // Only an amount above zero makes a claim. The plain row is finished with before rowOf is
        // called again, which may move it in memory.
        if (claimStep.asCurrency() > Currency()) {
            ++row.claimed;
            // Copied from plain, not from row, so the new claim row starts without the counts
            // already gathered.
            RateSummaryRow claim = plain;
            claim.claimLevel = claimLevel.asString().trimmed();
            claim.claimStep = claimStep.asCurrency();
            ++rowOf(claim).total;
        }
    }
    progress.retitle(QStringLiteral("Reindex"), 0);
    // Sorting makes the indexes in found stale, so no lookup may follow it.
    std::sort(rows.begin(), rows.end(),
              [](const RateSummaryRow &a, const RateSummaryRow &b) { return keyOf(a) < keyOf(b); });
    return rows;
}

void PrintRateSummary(ReportRun &run)
{
    const DatasetWalk walk(run.data.SalTbl);
    const std::vector<RateSummaryRow> rows = RateSummaryRows(run.data.SalTbl);
    // Sized by rows, not persons, because draw() steps once for each printed row.
    ReportProgress progress(QStringLiteral("พิมพ์จำนวน"), static_cast<int>(rows.size()));
    RatePages(run, rows).draw(progress);
}
