/*
 * Refuses or prints the list of debts by creditor, a table of nine columns running over as many
 * pages as it needs. CreditorDebtListRefusal tells beforehand whether the ticked items and the
 * citizen IDs allow it. PrintCreditorDebtList then walks the persons of the scope, with
 * DirectPayAmounts giving the amounts of the current row, and frames its pages with
 * CreditorDebtPageHeading and printFoot. The Y the heading returns goes to the foot, which draws
 * the column lines from there. The grand total lasts through the whole walk, so a foot shows the
 * sum up to that point.
 */
#include "banking/CreditorDebtReport.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayIds.h"
#include "banking/DirectPayText.h"
#include "registers/DirectPayReportSupport.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StoredCodeCheck.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

#include <algorithm>

namespace {

constexpr int Regular = 0;
constexpr int Bold = fsBold;
constexpr int CreditorNameLines = 2;

// The page's foot: its column lines, the carried or final total and the box around it.
void printFoot(TPrintControl &printer, float top, bool last, Currency grandTotal)
{
    printer.DrawColumnLines(1, 9, top, true);
    printer.WriteColumnCenter(7, last ? QStringLiteral("รวมทั้งสิ้น") : QStringLiteral("ยอดยกไป"));
    WriteColumnFitted(printer, 8, 2, ReportAmount(grandTotal));
    // The total line lies below the table body, so column 8 gets a box of its own: its top is
    // taken before NewLine and its lines are drawn after.
    const float boxTop = printer.GetY();
    printer.NewLine();
    printer.DrawColumnLines(8, 8, boxTop, true);
}

} // namespace

// Returns the Y below the title row, not that of the rule above it: the title row draws its own
// column lines, and the foot later continues them from the returned Y. The font is left regular
// for the body.
float CreditorDebtPageHeading(TPrintControl &printer, double reportDate)
{
    printer.SetFont(CfgPrintFont, 18, Bold);
    printer.WriteCenter(QStringLiteral("บัญชีสรุปรายการแจ้งหนี้แบบแยกเจ้าหนี้ กรมบัญชีกลาง"));
    printer.SetFont(CfgPrintFont, 16, Bold);
    printer.NewLine();
    printer.WriteCenter(CfgCompany + QStringLiteral("   ") + CfgDepartmentName);
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("ประจำเดือน   ") + MonthAndYear(reportDate));
    printer.SetFont(CfgPrintFont, 14, Bold);
    printer.NewLine();
    const float top = printer.GetY();
    printer.DrawLine(1, printer.ColumnLeft(1), top, printer.ColumnRight(9), top);
    const char *const titles[] = {"ที่",     "เลขประชาชน", "ชื่อ - นามสกุล", "รหัสหนี้", "รหัสเจ้าหนี้",
                                  "ชื่อเจ้าหนี้", "จำนวนเงิน",  "รวมเงิน",       "หมายเหตุ"};
    for (int c = 0; c < 9; ++c)
        WriteColumnFitted(printer, c + 1, 1, QString::fromUtf8(titles[c]));
    printer.NewLine();
    printer.DrawColumnLines(1, 9, top, true);
    printer.SetFont(CfgPrintFont, 14, Regular);
    return printer.GetY();
}

QString CreditorDebtListRefusal(TDatFrm &data, const QList<DebtItem> &items, const ReportScope &scope)
{
    if (items.isEmpty())
        return NoDebtItemTickedText();
    // The list totals the file DEBT, which is refused for the same persons.
    QList<int> numbers;
    for (const DebtItem &item : items)
        numbers << item.item;
    return UnreadCodesPrintRefusal(DirectPayUnreadIds(data, scope, WithDirectPayAmount(numbers)),
                                   QStringLiteral("รายการเจ้าหนี้"));
}

void PrintCreditorDebtList(ReportRun &run, const QList<DebtItem> &items, const ReportScope &scope,
                           ReportPrompts &prompts)
{
    // Without a ticked item there is no line to print, and no order to ask.
    if (items.isEmpty())
        throw NothingToPrint(NoDebtItemTickedText());
    // Filled in the order of items, because amounts.amount(i) below is matched with items.at(i) by
    // position.
    QList<int> numbers;
    for (const DebtItem &item : items)
        numbers << item.item;
    const int order = AskReportOrder(prompts);
    TPrintControl &printer = run.printer;
    // The scope in a query of its own: the person list stays as it is shown,
    // not read again twice to be reordered and put back.
    db::Dataset persons(&run.data.ZConnect);
    OpenScopePersons(run.data, persons, scope, order);
    const DirectPayAmounts amounts(persons, run.data.Config(), numbers);
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    printer.SetColumns({0.4f, 1.1f, 1.7f, 1.0f, 1.3f, 2.2f, 1.0f, 1.0f, 1.0f});
    RunProgress progress(QStringLiteral("ข้อมูลหนี้แยกเจ้าหนี้"), persons.recordCount());
    const float pageEnd = printer.BottomLimit() - printer.TopMargin();
    Currency grandTotal;
    int number = 0;
    persons.first();
    float top = CreditorDebtPageHeading(printer, run.reportDate);
    while (true) {
        // Lets one person through on a fresh page whatever the Y, so the walk advances and ends
        // even when the heading leaves no room.
        bool moved = false;
        while (!persons.eof() && (printer.GetY() < pageEnd - 0.1f || !moved)) {
            moved = true;
            progress.step();
            if (TDatFrm::IsPayable(persons)) {
                const QString id = PrintedCitizenId(FileCitizenId(pid.asString()), pid.asString());
                // Turns true at the first debt above zero; a person without one gets no line and
                // uses up no running number.
                bool started = false;
                Currency personTotal;
                float lastLineY = -1;
                for (qsizetype i = 0; i < items.size(); ++i) {
                    const Currency amount = amounts.amount(i);
                    if (amount <= Currency())
                        continue;
                    // This limit is tighter than the 0.1 of the person loop: at pageEnd - 0.15 a
                    // new person is still taken, but the first debt goes to a new page. The foot
                    // carries what has been added so far: with debts of 500 and 300 split here,
                    // the 500 is in the carried total and the 300 is not.
                    if (printer.GetY() > pageEnd - 0.2f) {
                        printFoot(printer, top, false, grandTotal);
                        printer.NewPage();
                        top = CreditorDebtPageHeading(printer, run.reportDate);
                        if (started) {
                            WriteColumnFitted(printer, 2, 1, id);
                            WriteColumnFitted(printer, 3, 0, fullName.asString() + QStringLiteral("  (ต่อ)"));
                        }
                    }
                    if (!started) {
                        started = true;
                        printer.WriteColumnCenter(1, QString::number(++number));
                        WriteColumnFitted(printer, 2, 1, id);
                        WriteColumnFitted(printer, 3, 0, fullName.asString());
                    }
                    const DebtItem &item = items.at(i);
                    WriteColumnFitted(printer, 4, 1, item.debtCode);
                    WriteColumnFitted(printer, 5, 1, item.creditorCode);
                    WriteColumnFitted(printer, 7, 2, ReportAmount(amount));
                    // Kept before the creditor's name can wrap, so that the person's total stands
                    // level with the last debt's amount.
                    lastLineY = printer.GetY();
                    // A long creditor's name takes a second line inside its
                    // column, and a line without a name still takes its line.
                    const int lines = WriteColumnInBox(printer, 6, 0, item.creditorName.trimmed(), CreditorNameLines);
                    printer.NewLines(std::max(1, lines));
                    personTotal += amount;
                    grandTotal += amount;
                }
                if (started) {
                    const float y = printer.GetY();
                    // Steps back to the last debt's line for the total, 800 for debts of 500 and
                    // 300, then returns below it so that the next person does not overprint a
                    // wrapped name.
                    printer.SetY(lastLineY);
                    WriteColumnFitted(printer, 8, 2, ReportAmount(personTotal));
                    printer.SetY(y);
                }
            }
            persons.next();
        }
        // The walk has already moved past the last person printed, so eof chooses the final
        // caption on the page where it ends. A query without rows still prints one page, heading
        // and foot.
        printFoot(printer, top, persons.eof(), grandTotal);
        if (persons.eof())
            break;
        printer.NewPage();
        top = CreditorDebtPageHeading(printer, run.reportDate);
    }
}
