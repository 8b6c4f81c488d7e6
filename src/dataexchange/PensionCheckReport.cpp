/*
 * Prints a comparison of two amounts per person, program against workbook, with their difference
 * and one row of totals at the end. The ReportRun form copies the dataset into plain rows and
 * starts the progress display; the other form chooses the listed rows by option, breaks them into
 * pages and adds them up. One index, next, runs through all pages and is kept on a listed row
 * whenever a page begins. The totals cover only the rows listed.
 */
#include "dataexchange/PensionCheckReport.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"

#include <algorithm>

namespace {

const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");

QString moneyText(Currency amount)
{
    return FormatMoneyAs(MoneyPattern, amount);
}

// Title, office, group row and headings; returns the Y where the rows start.
float printPageHead(TPrintControl &p)
{
    // The two group columns must be as wide as the columns below them: 1.2 + 2.0 + 0.8 = 4.0 and
    // 0.5 + 1.2 + 0.8 + 0.8 = 3.3. Changing a width below means changing its group here.
    p.SetColumns({4.0f, 3.3f});
    p.SetFont(CfgPrintFont, 16, fsBold, Qt::black);
    p.WriteCenter(QStringLiteral("รายงานผลการตรวจสอบการนำเข้าข้อมูลบำนาญระบบใหม่"));
    p.NewLine();
    p.SetFont(CfgPrintFont, 14, fsBold, Qt::black);
    p.WriteCenter(CfgCompany);
    p.NewLine();
    float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(2), top);
    p.PrintColumnArray({1, 2}, {1, 1}, {QStringLiteral("ข้อมูลในโปรแกรม"), QStringLiteral("ข้อมูลในเอ็กเซล")});
    top = p.DrawColumnLines(1, 2, top, true);
    // These seven columns stay set after the head; the rows, the rules and the totals all count on
    // them.
    p.SetColumns({1.2f, 2.0f, 0.8f, 0.5f, 1.2f, 0.8f, 0.8f});
    p.PrintColumnArray({1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1},
                       {QStringLiteral("เลขประชาชน"), QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("จำนวนเงิน"),
                        QStringLiteral("บรรทัดที่"), QStringLiteral("เลขประชาชน"), QStringLiteral("จำนวนเงิน"),
                        QStringLiteral("ผลต่าง")});
    top = p.DrawColumnLines(1, 7, top, true);
    p.SetFont(CfgPrintFont, 14, 0, Qt::black);
    return top;
}

} // namespace

std::vector<PensionCheckRow> ReadPensionCheckRows(db::Dataset &rows)
{
    std::vector<PensionCheckRow> out;
    out.reserve(static_cast<std::size_t>(rows.recordCount()));
    const db::Field &salPid = rows.field(QStringLiteral("SALPID"));
    const db::Field &salName = rows.field(QStringLiteral("SALNAME"));
    const db::Field &salMoney = rows.field(QStringLiteral("SALMONEY"));
    const db::Field &excRow = rows.field(QStringLiteral("EXCROW"));
    const db::Field &excPid = rows.field(QStringLiteral("EXCPID"));
    const db::Field &excMoney = rows.field(QStringLiteral("EXCMONEY"));
    // Matched to PensionCheckRow by position, so the order here has to follow the struct. The
    // cursor is left past the last row.
    for (rows.first(); !rows.eof(); rows.next())
        out.push_back({salPid.asString(), salName.asString(), salMoney.asCurrency(),
                       static_cast<int>(excRow.asInteger()), excPid.asString(), excMoney.asCurrency()});
    return out;
}

PensionCheckTotals PrintPensionImportCheck(TPrintControl &printer, const std::vector<PensionCheckRow> &rows,
                                           int option, const BatchProgress &progress)
{
    // Option 1 lists only the persons whose amounts differ; any other value lists everyone.
    const auto listed = [option](const PensionCheckRow &row) { return option != 1 || !row.difference().isZero(); };
    // Nobody listed: a page of the headings and an empty total row would tell
    // the officer nothing.
    if (std::none_of(rows.begin(), rows.end(), listed))
        throw NothingToPrint(option == 1 ? QStringLiteral("ไม่มีรายชื่อผู้ที่มียอดไม่ตรงกัน")
                                         : QStringLiteral("ไม่มีรายชื่อที่มียอดเงินในโปรแกรมหรือใน Excel"));
    PensionCheckTotals totals;
    std::size_t next = 0;
    float top = 0;
    const auto totalsTexts = [](const PensionCheckTotals &t) {
        return QStringList{QStringLiteral("รวม"), moneyText(t.program), moneyText(t.workbook), moneyText(t.difference)};
    };
    // below is the Y under the closed table. Only the three amount columns get rules, so the label
    // and the columns between stand free.
    const auto totalsRow = [&](float below, const QStringList &texts) {
        printer.PrintColumnArray({2, 3, 6, 7}, {1, 2, 2, 2}, texts);
        printer.DrawColumnLines(3, 3, below, true);
        printer.DrawColumnLines(6, 7, below, true);
    };
    // Rows the choice leaves out take their progress step where they are met:
    // a page is only begun for a row it lists, so the totals never stand alone.
    const auto skipUnlisted = [&] {
        for (; next < rows.size() && !listed(rows[next]); ++next)
            progress.stepIt();
    };
    // At least one row is listed, as checked above, so next now stands on it and the first page is
    // sure to have a row.
    skipUnlisted();
    do {
        top = printPageHead(printer);
        // The first row of a page is not measured: it is drawn even if it is too deep, since
        // moving it to another page would not help.
        for (bool first = true;
             next < rows.size() && printer.GetY() < printer.BottomLimit() - printer.TopMargin() - 0.2f;
             skipUnlisted()) {
            const PensionCheckRow &row = rows[next];
            const Currency difference = row.difference();
            // The row's texts are made once: it is measured before it is drawn.
            const QStringList cells{row.salPid,    row.salName,           moneyText(row.salMoney),
                                    QString::number(row.excRow), row.excPid, moneyText(row.excMoney),
                                    moneyText(difference)};
            const auto line = [&] { printer.PrintColumnArray({1, 2, 3, 4, 5, 6, 7}, {1, 0, 2, 1, 1, 2, 2}, cells); };
            // A row as deep as the name wraps, with the table's foot and the
            // totals, should it be the last, under it.
            if (!first) {
                // Any row may prove to be the last, so it is measured together with the totals
                // that would then follow, this row included. They are built on a copy, because a
                // row that does not fit must not be counted yet.
                PensionCheckTotals with = totals;
                with.program += row.salMoney;
                with.workbook += row.excMoney;
                with.difference += difference;
                const QStringList closing = totalsTexts(with);
                if (!printer.BlockFits(line, [&] { totalsRow(printer.DrawColumnLines(1, 7, top, true), closing); },
                                       closing))
                    break;
            }
            first = false;
            // Listed rows take their step here and the others in skipUnlisted, so the steps add up
            // to the number of rows.
            progress.stepIt();
            // Moved on before the loop's skipUnlisted runs, which would otherwise stop at this
            // same row again.
            ++next;
            totals.program += row.salMoney;
            totals.workbook += row.excMoney;
            totals.difference += difference;
            line();
        }
        top = printer.DrawColumnLines(1, 7, top, true);
        // skipUnlisted has already passed trailing rows that are not listed, so a remaining row
        // means there is one to print.
        if (next < rows.size())
            printer.NewPage();
    } while (next < rows.size());

    // Drawn once, under the last page's table; earlier pages end without a carried sum. top is
    // where that table was closed.
    totalsRow(top, totalsTexts(totals));
    return totals;
}

void PrintPensionImportCheck(ReportRun &run, int option)
{
    db::Dataset &checkRows = run.data.ChkTbl;
    const std::vector<PensionCheckRow> rows = ReadPensionCheckRows(checkRows);
    // The count includes rows the option leaves out, since those take a step as well.
    ReportProgress progress(QStringLiteral("รอสักครู่"), static_cast<int>(rows.size()));
    PrintPensionImportCheck(run.printer, rows, option, progress.batch());
}
