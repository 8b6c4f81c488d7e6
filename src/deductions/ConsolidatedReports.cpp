/*
 * Prints three reports from the rows of TB_SUMARYTB: a summary by expense column and source sheet,
 * and detail lists sectioned by column or by sheet. The ReportRun entry points go through
 * readAndPrint, which copies the ordered query result into a vector and hands it to the matching
 * printing overload. Those overloads find groups by comparing neighbouring rows, so an ORDER BY
 * and the grouping that relies on it must change together. Sums are raised after the lines they
 * belong to are drawn, so a page's carried totals cover just what has been printed. Sheet names
 * arrive through a callback, which keeps the drawing code away from the database.
 */
#include "deductions/ConsolidatedReports.h"

#include "deductions/ReductionReportGuard.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"

namespace {

QString captionOf(int column)
{
    // The bounds test comes before the index because payId is read from the table unchecked; 0 or
    // 35 gives an empty caption instead of a read outside 1..34.
    return column >= 1 && column <= 34 ? ExpenseCaptions[column] : QString();
}

// The number is wrapped as whole baht so that the money formatter can group its digits: 1234
// becomes "1,234".
QString count(int n)
{
    return FormatFloat(QStringLiteral("###,###,###"), Currency::baht(n));
}

QString monthLine(const ConsolidatedReportSettings &s)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(s.today, year, month, day);
    return ThaiMonthName(month, false) + QLatin1Char(' ') + QString::number(year);
}

// Both texts are emptied first, so a settings object without a callback yields empty names and not
// those left from an earlier group.
void sheetOf(const ConsolidatedReportSettings &s, std::int64_t gid, QString &file, QString &sheet)
{
    file.clear();
    sheet.clear();
    if (s.groupSheetName)
        s.groupSheetName(gid, file, sheet);
}

// Copies the rows out in the query's order, which the printing routines depend on. Once this
// returns, printing works from the vector and no longer moves the dataset's cursor.
std::vector<ConsolidatedReportRow> readRows(db::Dataset &sum)
{
    std::vector<ConsolidatedReportRow> rows;
    for (sum.first(); !sum.eof(); sum.next()) {
        ConsolidatedReportRow r;
        r.salId = sum.field(QStringLiteral("SALID")).asInteger();
        r.gid = sum.field(QStringLiteral("GID")).asInteger();
        r.payId = static_cast<int>(sum.field(QStringLiteral("PAYID")).asInteger());
        r.name = sum.field(QStringLiteral("NAME")).asString();
        r.account = sum.field(QStringLiteral("BID")).asString();
        r.price = sum.field(QStringLiteral("PRICE")).asCurrency();
        r.balance = sum.field(QStringLiteral("BALANCE")).asCurrency();
        // Just FLAGS 1 sets the no-income remark; a row with another value prints without it.
        r.noIncome = sum.field(QStringLiteral("FLAGS")).asInteger() == 1;
        rows.push_back(std::move(r));
    }
    return rows;
}

// Sums and row counts share a cell as "amount : count". Label and column arrive empty for the
// second and later sheets of a column, so the caption stands once at its head.
void groupLine(TPrintControl &p, const QString &label, const QString &column, const QString &sheet,
               const ConsolidatedSums &g)
{
    p.PrintColumnArray({1, 2, 3, 4, 5, 6}, {1, 0, 0, 1, 1, 1},
                       {label, column, sheet, ReductionMoney(g.sent) + QStringLiteral(" : ") + count(g.rows),
                        ReductionMoney(g.reduced) + QStringLiteral(" : ") + count(g.reducedRows),
                        ReductionMoney(g.deducted)});
}

void columnTotal(TPrintControl &p, int column, const ConsolidatedSums &c)
{
    p.DrawLine(1, p.ColumnLeft(4), p.GetY(), p.ColumnRight(6), p.GetY());
    p.SetFont(CfgPrintFont, 14, fsBold);
    p.PrintColumnArray({3, 4, 5, 6}, {1, 1, 1, 1},
                       {QStringLiteral("รวม \"") + captionOf(column) + QLatin1Char('"'), ReductionMoney(c.sent),
                        ReductionMoney(c.reduced), ReductionMoney(c.deducted)});
    // The plain font is set again here because the group lines that follow draw with whatever font
    // is current.
    p.SetFont(CfgPrintFont, 14, 0);
    p.DrawLine(1, p.ColumnLeft(1), p.GetY(), p.ColumnRight(6), p.GetY());
}

void runningTotals(TPrintControl &p, const QString &label, const ConsolidatedSums &t)
{
    PrintBoxedTotals(p, 14, 3, {label, ReductionMoney(t.sent), ReductionMoney(t.reduced), ReductionMoney(t.deducted)},
                     4, {2, 1, 1, 1});
}

// Codes 224 to 226 over a table nobody was imported into: a heading over
// empty totals, or a blank page, would tell the officer nothing.
void requireRows(const std::vector<ConsolidatedReportRow> &rows)
{
    if (rows.empty())
        throw NothingToPrint(QStringLiteral("ไม่มีรายการนำเข้ารายจ่ายแบบรวมจ่าย"));
}

// Codes 225 and 226: sections by key, each on pages of its own.
void printSections(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                   const ConsolidatedReportSettings &s, bool bySheet)
{
    // The check runs before any drawing, so an empty table leaves no half-begun page behind the
    // exception.
    requireRows(rows);
    p.SetColumns(WidthsWithinPage(p, {0.6f, 1.9f, 1.5f, 0.9f, 0.9f, 0.9f, 0.9f}));
    // The pay column is widened to 64 bits so that both branches give the same type as the sheet's
    // GID, which would not fit safely in an int.
    const auto key = [bySheet](const ConsolidatedReportRow &r) { return bySheet ? r.gid : std::int64_t(r.payId); };
    std::size_t i = 0;
    // The outer loop takes one section per pass and the inner one a page per pass, both moving the
    // same index i. The sums, the numbering and the current person are declared between the two,
    // so they run on across a section's pages and start afresh with the next section.
    while (i < rows.size()) {
        const std::int64_t section = key(rows[i]);
        Currency sent, deducted;
        int number = 0;
        bool seen = false;
        std::int64_t person = 0;
        QString remark;
        QString file, sheet;
        if (bySheet)
            sheetOf(s, section, file, sheet);
        while (i < rows.size() && key(rows[i]) == section) {
            const QString third =
                bySheet ? QStringLiteral("รายการ ") + sheet + QStringLiteral(" (") + captionOf(rows[i].payId)
                              + QStringLiteral(")   ประจำเดือน ") + monthLine(s)
                        : QStringLiteral("รายจ่าย") + captionOf(rows[i].payId) + QStringLiteral("  ประจำเดือน ")
                              + monthLine(s);
            const float body = PrintReductionHeading(
                p, {QStringLiteral("บัญชีรายละเอียดการส่งหักเงินเพื่อปรับลดแบบรวมรายจ่าย"), 16, s.company, third, 14,
                    {QStringLiteral("ที่"), QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("เลขบัญชี"),
                     QStringLiteral("ส่งหัก"), QStringLiteral("หักชำระได้"), QStringLiteral("ค้างชำระ"),
                     QStringLiteral("หมายเหตุ")},
                    14, 14});
            // Captures the sums by reference, so it prints them as they stand when called. With
            // 1,000 sent on the first page and 500 on the second, the first foot shows 1,000 as
            // carried forward and the last shows 1,500 as the grand total of the section.
            const auto pageEnd = [&](bool more) {
                p.DrawColumnLines(1, 7, body, true);
                if (bySheet) {
                    p.SetFont(CfgPrintFont, 14, 0);
                    // The workbook's name keeps left of the totals on its line.
                    WriteLabelledInBox(p, QStringLiteral("ไฟล์: "), file, p.ColumnLeft(1), p.GetY(),
                                       p.ColumnLeft(3) - p.ColumnLeft(1) - p.CellInset(), 2);
                }
                PrintBoxedTotals(p, 14, 3,
                                 {more ? QStringLiteral("ยกไป") : QStringLiteral("รวมทั้งสิ้น"), ReductionMoney(sent),
                                  ReductionMoney(deducted), ReductionMoney(sent - deducted)},
                                 4);
            };
            for (const std::size_t first = i; i < rows.size() && key(rows[i]) == section && HasRoomForBlock(p); ++i) {
                const ConsolidatedReportRow &r = rows[i];
                // A person begins where SALID differs from the row before, so a person's rows must
                // lie together. The seen flag covers the first row of a section, whose SALID could
                // itself be 0, the starting value of person. SALIDs 7, 7, 9 are numbered "1.",
                // blank, "2.".
                const bool begins = !seen || r.salId != person;
                const QString numberText = begins ? QString::number(number + 1) + QLatin1Char('.') : QString();
                const QString name = begins ? r.name : QString();
                // Later rows of a person repeat the remark worked out for the first one, while
                // number and name stay blank.
                const QString rowRemark =
                    begins ? (r.noIncome ? QStringLiteral("ไม่มีเงินได้") : QString()) : remark;
                // The row's texts are made once: it is measured before it is drawn.
                const QStringList cells{numberText,
                                        name,
                                        r.account,
                                        ReductionMoney(r.price),
                                        ReductionMoney(r.balance),
                                        ReductionMoney(r.outstanding()),
                                        rowRemark};
                const auto row = [&] { p.PrintColumnArray({1, 2, 3, 4, 5, 6, 7}, {1, 0, 1, 2, 2, 2, 0}, cells); };
                // A row as deep as its name wraps, with the carried totals under it.
                if (i > first && !p.BlockFits(row, [&] { pageEnd(true); }))
                    break;
                if (begins) {
                    seen = true;
                    person = r.salId;
                    ++number;
                    remark = rowRemark;
                }
                row();
                // Added after the drawing, so the foot of a page broken at the next row includes
                // this row and not the one that moved on.
                sent += r.price;
                deducted += r.balance;
            }
            const bool more = i < rows.size() && key(rows[i]) == section;
            pageEnd(more);
            // A new page is begun while rows remain, whether they continue this section or open
            // the next; the final section therefore leaves no blank page after it.
            if (i < rows.size())
                p.NewPage();
        }
    }
}

// The order passed in must bring together the rows that the print callback groups. The guard is a
// named local so that it lives until printing is over, and the sheet-name callback may hold dm by
// reference because the settings do not outlive this call.
void readAndPrint(ReportRun &run, const QString &orderBy,
                  const std::function<void(TPrintControl &, const std::vector<ConsolidatedReportRow> &,
                                           const ConsolidatedReportSettings &)> &print)
{
    TDatFrm &dm = run.data;
    ReductionReportGuard kept(dm.SumTbl, QStringLiteral("SELECT * FROM TB_SUMARYTB ORDER BY ") + orderBy);
    const auto rows = readRows(dm.SumTbl);
    ConsolidatedReportSettings s;
    s.company = CfgCompany;
    s.today = run.today;
    s.groupSheetName = [&dm](std::int64_t gid, QString &f, QString &sh) { GroupSheetName(dm, gid, f, sh); };
    print(run.printer, rows, s);
}

} // namespace

// A price of 500 with a balance of 300 adds 500 sent, 200 reduced and 300 deducted, and counts as
// one reduced row. A row deducted in full raises rows but not reducedRows.
void ConsolidatedSums::add(const ConsolidatedReportRow &row)
{
    sent += row.price;
    reduced += row.outstanding();
    deducted += row.balance;
    ++rows;
    if (row.outstanding() > Currency())
        ++reducedRows;
}

void ConsolidatedSums::add(const ConsolidatedSums &other)
{
    sent += other.sent;
    reduced += other.reduced;
    deducted += other.deducted;
    rows += other.rows;
    reducedRows += other.reducedRows;
}

void GroupSheetName(TDatFrm &data, std::int64_t gid, QString &fileName, QString &sheetName)
{
    db::Dataset &groups = data.GrpTbl;
    // The dataset is shared, so a query still open on it from elsewhere is closed before its SQL
    // is replaced.
    groups.close();
    groups.setSql(QStringLiteral("SELECT * FROM TB_GROUPTB WHERE ID = ?"));
    groups.setParams({gid});
    // Closes the dataset on the way out, including when opening or reading a field throws. Errors
    // from the close are swallowed because an exception leaving a destructor would end the
    // program.
    struct Close
    {
        db::Dataset &d;
        ~Close()
        {
            try {
                d.close();
            } catch (...) {
            }
        }
    } close{groups};
    groups.open();
    fileName = groups.isEmpty() ? QString() : groups.field(QStringLiteral("FILENAME")).asString();
    sheetName = groups.isEmpty() ? QString() : groups.field(QStringLiteral("SHEETNAME")).asString();
}

ConsolidatedSums PrintConsolidatedSummary(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                                          const ConsolidatedReportSettings &s)
{
    requireRows(rows);
    // The grid is wider than a portrait page's room: it is narrowed to it.
    p.SetColumns(WidthsWithinPage(p, {0.45f, 1.9f, 1.8f, 1.3f, 1.3f, 0.9f}));
    const ReductionHeading heading{
        QStringLiteral("บัญชีสรุปการส่งหักเงินเพื่อปรับลดแบบรวมรายจ่าย"), 16, s.company,
        QStringLiteral("ประจำเดือน ") + monthLine(s), 14,
        {QStringLiteral("ที่"), QStringLiteral("รายจ่าย"), QStringLiteral("ชีทเอ็กเซล"), QStringLiteral("ส่งหัก : ราย"),
         QStringLiteral("ปรับลดหนี้ : ราย"), QStringLiteral("หักได้")},
        14, 14};
    float body = PrintReductionHeading(p, heading);
    // Both hold finished groups: total for the whole report, column for the expense column in
    // progress. The group being read is kept apart until closeGroup has drawn it.
    ConsolidatedSums total, column;
    const auto labelOf = [](int c) {
        return captionOf(c) + QStringLiteral(" (") + QString::number(c) + QLatin1Char(')');
    };
    // A page the table runs over from ends with what has been summed so far,
    // carried to the next page's head.
    const auto continued = [&] {
        p.DrawColumnLines(1, 6, body, true);
        runningTotals(p, QStringLiteral("ยกไป"), total);
        p.NewPage();
        // The body position is taken again for the new page, since the column lines at its foot
        // start from there.
        body = PrintReductionHeading(p, heading);
        p.SetFont(CfgPrintFont, 14, fsBold);
        p.PrintColumnArray({3, 4, 5, 6}, {2, 1, 1, 1},
                           {QStringLiteral("ยกมา"), ReductionMoney(total.sent), ReductionMoney(total.reduced),
                            ReductionMoney(total.deducted)});
        p.DrawLine(1, p.ColumnLeft(1), p.GetY(), p.ColumnRight(6), p.GetY());
        p.SetFont(CfgPrintFont, 14, 0);
    };
    int item = 1;
    // Reading the first row is allowed here because requireRows has already turned away an empty
    // list.
    QString itemLabel = QStringLiteral("1."), columnLabel = labelOf(rows.front().payId);
    ConsolidatedSums group;
    // A group's line, with its column's total when the column ends there, is
    // kept whole on a page with room under it for the carried totals, or after
    // the last group for the closing ones; every line as deep as its sheet
    // name and captions wrap.
    const auto closeGroup = [&](int payId, std::int64_t gid, bool columnEnds, bool last) {
        QString file, sheet;
        sheetOf(s, gid, file, sheet);
        // The sums with this group are built as copies, because the block may be measured before
        // it is drawn and may move to a new page. If it moves, continued must still carry the old
        // total, which leaves this group out.
        ConsolidatedSums columnWith = column, totalWith = total;
        columnWith.add(group);
        totalWith.add(group);
        const auto draw = [&] {
            groupLine(p, itemLabel, columnLabel, sheet, group);
            if (columnEnds)
                columnTotal(p, payId, columnWith);
        };
        // The rows' own room test first, as the pages have always broken;
        // a page just begun takes the block however deep it is.
        if (!HasRoomForBlock(p)) {
            continued();
            draw();
        } else {
            p.KeepOnPage(draw, continued, [&] {
                p.DrawColumnLines(1, 6, body, true);
                runningTotals(p, last ? QStringLiteral("รวมทั้งสิ้น") : QStringLiteral("ยกไป"), totalWith);
            });
        }
        // The group is taken into the totals after its block stands on a page. Sheets of 100 and
        // 50 in one column and 30 in the next give column totals of 150 and 30 and a grand total
        // of 180.
        total = totalWith;
        column = columnEnds ? ConsolidatedSums{} : columnWith;
        group = {};
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ConsolidatedReportRow &r = rows[i];
        group.add(r);
        const bool last = i + 1 == rows.size();
        // Rows are gathered while the next one has the same column and sheet. The test for the
        // last row comes first, which keeps i + 1 inside the vector.
        if (!last && rows[i + 1].payId == r.payId && rows[i + 1].gid == r.gid)
            continue;
        const bool columnEnds = last || rows[i + 1].payId != r.payId;
        closeGroup(r.payId, r.gid, columnEnds, last);
        if (last)
            break;
        // The labels are set for the group to come. Column 6 with two sheets followed by column 7
        // prints "1.", blank, "2.".
        if (columnEnds) {
            ++item;
            itemLabel = QString::number(item) + QLatin1Char('.');
            columnLabel = labelOf(rows[i + 1].payId);
        } else {
            itemLabel.clear();
            columnLabel.clear();
        }
    }
    p.DrawColumnLines(1, 6, body, true);
    runningTotals(p, QStringLiteral("รวมทั้งสิ้น"), total);
    return total;
}

void PrintConsolidatedByColumn(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                               const ConsolidatedReportSettings &s)
{
    printSections(p, rows, s, false);
}

void PrintConsolidatedBySheet(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                              const ConsolidatedReportSettings &s)
{
    printSections(p, rows, s, true);
}

void PrintConsolidatedSummary(ReportRun &run)
{
    // PAYID leads so that a column's sheets follow one another and its total is printed once; GID
    // then joins the rows of one sheet.
    readAndPrint(run, QStringLiteral("PAYID ASC, GID ASC"),
                 [](TPrintControl &p, const auto &rows, const auto &s) { PrintConsolidatedSummary(p, rows, s); });
}

void PrintConsolidatedByColumn(ReportRun &run)
{
    // SALID comes second so that a person's rows within a column are adjacent and share one
    // number, even when they come from several sheets.
    readAndPrint(run, QStringLiteral("PAYID ASC, SALID ASC, GID ASC"),
                 [](TPrintControl &p, const auto &rows, const auto &s) { PrintConsolidatedByColumn(p, rows, s); });
}

void PrintConsolidatedBySheet(ReportRun &run)
{
    // GID leads because each sheet is a section, and SALID keeps a person's rows together inside
    // it.
    readAndPrint(run, QStringLiteral("GID ASC, SALID ASC"),
                 [](TPrintControl &p, const auto &rows, const auto &s) { PrintConsolidatedBySheet(p, rows, s); });
}
