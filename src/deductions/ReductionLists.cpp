/*
 * Prints two lists of reduced expenses from the same person rows: a section per expense column
 * with running totals, and a single table with a line per person reduced. Each printing function
 * has a form that takes rows and settings, and a ReportRun form that gathers the settings and gets
 * the rows through PrintOverAllPersons. Both first make sure that somebody will be listed and
 * throw NothingToPrint otherwise, before anything is drawn. Then they fill page after page,
 * measuring a row before drawing it.
 */
#include "deductions/ReductionLists.h"

#include "deductions/ReductionReportGuard.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "payrecords/PaySettings.h"
#include "printengine/PrintControl.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"

#include <algorithm>

namespace {

ReductionListSettings settingsOf(ReportRun &run)
{
    TDatFrm &dm = run.data;
    ReductionListSettings s;
    s.rate = CfgDiscountRate;
    s.company = CfgCompany;
    s.month = dm.PayMonth;
    s.today = run.today;
    // dm is itself a reference, so the capture refers to the object behind run.data and not to a
    // local; the settings must not be used after that object is gone.
    s.schoolName = [&dm](const QString &d, const QString &sc) { return SchoolName(dm, d, sc); };
    return s;
}

QString school(const ReductionListSettings &s, const QString &d, const QString &sc)
{
    // An empty std::function would throw when called, so without a lookup the cell is left blank.
    return s.schoolName ? s.schoolName(d, sc) : QString();
}

// Column n's section of code 220 lists the person.
bool inCreditorList(const ReductionPersonRow &r, int n)
{
    // The arrays are indexed by the column number itself, 6 to 34, with no offset.
    const auto i = std::size_t(n);
    return r.requested[i] > Currency() || r.deducted[i] > Currency();
}

// Code 221 lists the person.
bool reducedPersonListed(const ReductionPersonRow &r)
{
    // Both tests are needed: a total other than zero does not list a person for whom no column
    // from 6 to 34 gives any detail text.
    return !r.reducedTotal().isZero() && !ReducedDetailText(r).isEmpty();
}

} // namespace

std::vector<CreditorListRow> CreditorRowsOf(const std::vector<ReductionPersonRow> &rows, int n)
{
    const auto i = std::size_t(n);
    std::vector<CreditorListRow> out;
    for (const ReductionPersonRow &r : rows) {
        if (!inCreditorList(r, n))
            continue;
        // With nothing requested and 500 deducted the row is marked and shows 500 as sent; with
        // 700 requested and 500 deducted it is unmarked and shows 700.
        CreditorListRow c{r.requested[i].isZero(), r.fullName, r.pid, r.dCode, r.sCode,
                          r.requested[i].isZero() ? r.deducted[i] : r.requested[i], r.deducted[i], r.reduced[i]};
        out.push_back(std::move(c));
    }
    // Unit and sub-unit only; within a sub-unit the persons keep the order read.
    std::stable_sort(out.begin(), out.end(), [](const CreditorListRow &a, const CreditorListRow &b) {
        return std::tie(a.dCode, a.sCode) < std::tie(b.dCode, b.sCode);
    });
    return out;
}

void PrintReductionByCreditor(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                              const ReductionListSettings &s, const BatchProgress &progress)
{
    const bool anyone = std::any_of(rows.begin(), rows.end(), [](const ReductionPersonRow &r) {
        for (int n = 6; n <= 34; ++n)
            if (inCreditorList(r, n))
                return true;
        return false;
    });
    // No column has anybody: there is no section to print.
    if (!anyone)
        throw NothingToPrint(QStringLiteral("ไม่มีรายชื่อผู้ถูกหักเงินให้เจ้าหนี้ในเดือนนี้"));
    p.SetColumns({0.5f, 1.6f, 1.1f, 1.45f, 0.9f, 0.9f, 0.9f});
    bool printed = false;
    for (int n = 6; n <= 34; ++n) {
        progress.stepIt();
        const std::vector<CreditorListRow> list = CreditorRowsOf(rows, n);
        if (list.empty())
            continue;
        // The new page comes before a section and only when one has been printed, so columns with
        // nobody leave no blank page, nor does the end of the list.
        if (printed)
            p.NewPage();
        printed = true;
        // Declared outside the page loop: the sums run on through all pages of the section, and so
        // does the number taken from i. Both start again with the next column.
        Currency sent, deducted, reduced;
        std::size_t i = 0;
        while (i < list.size()) {
            const float body = PrintReductionHeading(
                p, {QStringLiteral("รายการปรับลดหนี้ไม่เกิน ") + PlainMoneyText(s.rate) + QStringLiteral("%  ของ ")
                        + ExpenseCaptions[n],
                    16, s.company, ReductionMonthLine(s.month, s.today, QStringLiteral("   "), QStringLiteral("  ")),
                    14,
                    {QStringLiteral("ที่"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("เลขประชาชน"),
                     QStringLiteral("หน่วยย่อย"), QStringLiteral("ส่งหัก"), QStringLiteral("หักได้"),
                     QStringLiteral("ปรับลดหนี้")},
                    14, 14});
            // Reads the sums by reference at the time of the call. While a row is being measured
            // they do not yet include it, which is what the carried line must show if the row
            // moves to the next page.
            const auto pageEnd = [&](bool more) {
                p.DrawColumnLines(1, 7, body, true);
                PrintBoxedTotals(p, 14, 4,
                                 {more ? QStringLiteral("ยกไป") : QStringLiteral("รวม"), ReductionMoney(sent),
                                  ReductionMoney(deducted), ReductionMoney(reduced)},
                                 5);
            };
            for (const std::size_t first = i; i < list.size() && HasRoomForBlock(p); ++i) {
                const CreditorListRow &r = list[i];
                // The row's texts are made once: it is measured before it is drawn.
                const QStringList cells{(r.marked ? QStringLiteral("*") : QString()) + QString::number(i + 1)
                                            + QLatin1Char('.'),
                                        r.name,
                                        r.pid,
                                        school(s, r.dCode, r.sCode),
                                        ReductionMoney(r.sent),
                                        ReductionMoney(r.deducted),
                                        ReductionMoney(r.reduced)};
                const auto row = [&] { p.PrintColumnArray({1, 2, 3, 4, 5, 6, 7}, {1, 0, 1, 0, 2, 2, 2}, cells); };
                // A row as deep as its names wrap, with the carried totals under it.
                if (i > first && !p.BlockFits(row, [&] { pageEnd(true); }))
                    break;
                sent += r.sent;
                deducted += r.deducted;
                reduced += r.reduced;
                row();
            }
            const bool more = i < list.size();
            pageEnd(more);
            if (more)
                p.NewPage();
        }
    }
}

QString ReducedDetailText(const ReductionPersonRow &row)
{
    QStringList parts;
    // Columns 6 and 8 reduced by 500 and 250 give two parts, each a caption, an equals sign and
    // the amount; a row with no reduced column gives an empty text.
    for (int n = 6; n <= 34; ++n)
        if (!row.reduced[std::size_t(n)].isZero())
            parts << ExpenseCaptions[n] + QLatin1Char('=') + ReductionMoney(row.reduced[std::size_t(n)]);
    return parts.join(QStringLiteral(", "));
}

void PrintReductionByPerson(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                            const ReductionListSettings &s, const BatchProgress &progress)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(s.today, year, month, day);
    p.SetColumns({0.3f, 1.4f, 0.75f, 0.55f, 0.55f, 0.55f, 0.55f, 2.9f});
    // Counts the printed lines, while i counts the rows read: if only the second and fifth of five
    // persons are listed, they are numbered 1 and 2 and the progress still takes five steps.
    int number = 0;
    std::size_t i = 0;
    // Persons with nothing reduced take their progress step where they are
    // met: a page is only begun for a person it lists.
    const auto skipUnlisted = [&] {
        for (; i < rows.size() && !reducedPersonListed(rows[i]); ++i)
            progress.stepIt();
    };
    // An ordinary month in which nobody was reduced has nobody to list.
    if (std::none_of(rows.begin(), rows.end(), reducedPersonListed))
        throw NothingToPrint(QStringLiteral("ไม่มีรายชื่อผู้ถูกปรับลดรายจ่ายในเดือนนี้"));
    skipUnlisted();
    do {
        const float body = PrintReductionHeading(
            p, {QStringLiteral("รายการปรับลดหนี้รายคน    ประจำเดือน") + ThaiMonthName(month, false) + QLatin1Char(' ')
                    + QString::number(year),
                14, s.company, QString(), 14,
                {QStringLiteral("ที่"), QStringLiteral("ชื่อนามสกุล"), QStringLiteral("เลขประชาชน"),
                 QStringLiteral("รายรับ"), PlainMoneyText(s.rate) + QLatin1Char('%'), QStringLiteral("ปรับลด"),
                 QStringLiteral("เหลือโอน"), QStringLiteral("รายละเอียดการปรับลดรายจ่าย")},
                12, 10});
        // Skipping in the loop's increment leaves i on a listed person or at the end, also when
        // the page is full. The test for a further page below relies on this, since otherwise a
        // page could be begun with nobody to put on it.
        for (bool first = true; i < rows.size() && HasRoomForBlock(p); skipUnlisted()) {
            const ReductionPersonRow &r = rows[i];
            const Currency total = r.reducedTotal();
            const QString detail = ReducedDetailText(r);
            const QStringList cells{QString::number(number + 1) + QLatin1Char('.'), r.fullName, r.pid,
                                    ReductionMoney(r.pSalary + r.flagged), ReductionMoney(r.disPercent),
                                    ReductionMoney(total), ReductionMoney(r.total3), detail};
            const auto row = [&] { p.PrintColumnArray({1, 2, 3, 4, 5, 6, 7, 8}, {1, 0, 1, 2, 2, 2, 2, 0}, cells); };
            // A person as deep as the reduced items wrap, with the table's closing rule.
            if (!first && !p.BlockFits(row, [&] { p.DrawColumnLines(1, 8, body, true); }))
                break;
            first = false;
            // Stepped only once the row is sure to stay on this page; before the break, a person
            // moved to the next page would be counted twice.
            progress.stepIt();
            row();
            ++number;
            ++i;
        }
        p.DrawColumnLines(1, 8, body, true);
        if (i < rows.size())
            p.NewPage();
    } while (i < rows.size());
}

void PrintReductionByCreditor(ReportRun &run)
{
    const ReductionListSettings s = settingsOf(run);
    // The 29 matches the single progress step for each of the columns 6 to 34. The list by person
    // passes -1 and steps once for each person.
    PrintOverAllPersons(run, QStringLiteral("DCODE ASC, SCODE ASC"), QStringLiteral("เตรียมพิมพ์"), 29,
                        [&](const auto &rows, const auto &progress) { PrintReductionByCreditor(run.printer, rows, s, progress); });
}

void PrintReductionByPerson(ReportRun &run)
{
    const ReductionListSettings s = settingsOf(run);
    PrintOverAllPersons(run, QStringLiteral("DCODE ASC, SCODE ASC, ITEMNUM ASC"), QStringLiteral("เตรียมพิมพ์"), -1,
                        [&](const auto &rows, const auto &progress) { PrintReductionByPerson(run.printer, rows, s, progress); });
}
