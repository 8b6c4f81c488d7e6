/*
 * Prints a table of the amounts sent for the month, with head counts and totals for the configured
 * loan items and debt rows. PrintDirectPaySummary builds the entries with SummaryEntries, lets
 * CountSummary fill them in one walk over the persons, and then prints them with a total carried
 * from page to page. The vector of entries is the shared state: its order fixes both the printed
 * numbers and the indexes at which CountSummary finds its amounts. DirectPaySummaryRefusal stands
 * apart and uses the same IsPayable test as the counting.
 */
#include "banking/DirectPaySummaryReport.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayText.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/StoredCodeCheck.h"
#include "registers/DirectPayReportSupport.h"
#include "banking/DirectPaySettings.h"
#include "foundation/DatUnt.h"
#include "foundation/DirectPayChannels.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

namespace {

constexpr int Regular = 0;
constexpr int Bold = fsBold;

QString countText(int persons)
{
    // No persons gives a blank cell, which also keeps the count column empty for a loan item
    // broken down into sub-items; 1250 gives "1,250".
    return persons == 0 ? QString() : FormatFloat(QStringLiteral("###,##0"), Currency::baht(persons));
}

QString itemLabel(int number, const QList<DirectPayChannel> &channels)
{
    // A number with neither caption nor channel keeps an empty name, so with two channels stored,
    // item 40 is labelled just " (40)".
    QString name;
    if (number >= 1 && number <= 34)
        name = ExpenseCaptions[number];
    else if (number >= FirstChannelItem && number - FirstChannelItem < channels.size())
        name = channels.at(number - FirstChannelItem).name;
    return name + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
}

// A page's foot: the table closed, the carried or final total boxed.
void printFoot(TPrintControl &printer, float top, const QString &text, Currency grandTotal)
{
    printer.DrawColumnLines(1, 7, top, true);
    printer.SetFont(CfgPrintFont, 14, Bold);
    WriteColumnFitted(printer, 5, 2, text);
    // The grand total is never left blank, not even for a month without deductions.
    WriteColumnFitted(printer, 6, 2, grandTotal.isZero() ? QStringLiteral("0.00") : ReportAmount(grandTotal));
    // NewLine moves Y on, so the top of the total's row is kept first for the box around column 6.
    const float boxTop = printer.GetY();
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Regular);
    printer.DrawColumnLines(6, 6, boxTop, true);
}

} // namespace

std::vector<SummaryEntry> SummaryEntries(const DirectPaySettings &settings)
{
    std::vector<SummaryEntry> entries;
    for (const LoanItem &item : settings.loanItems) {
        SummaryEntry entry;
        entry.number = item.number;
        entry.code = item.code;
        entry.label = itemLabel(item.number, settings.channels);
        // Item 36 gives index 1, the second channel. An expense column turns negative and a number
        // past the stored channels fails the size test; both stay plain entries.
        const int channel = item.number - FirstChannelItem;
        // Taken before the entry is appended, so it equals the number PrintDirectPaySummary writes
        // in front of this row.
        const int position = static_cast<int>(entries.size()) + 1;
        if (channel >= 0 && channel < settings.channels.size()) {
            const QStringList &members = settings.channels.at(channel).members;
            for (qsizetype i = 0; i < members.size(); ++i) {
                // A member is stored as its list line, such as "8 - title": the text before the
                // first dash gives column 8, the text after it the label. As second member of the
                // entry at position 3 it reads "3.2  title". Later dashes stay in the title;
                // without a dash the whole text is read as the number and the title is empty.
                const QString &member = members.at(i);
                const qsizetype dash = member.indexOf(QLatin1Char('-'));
                entry.subItems.push_back({ProgramTextInt((dash < 0 ? member : member.left(dash)).trimmed()),
                                          QString::number(position) + QLatin1Char('.') + QString::number(i + 1)
                                              + QStringLiteral("  ")
                                              + (dash < 0 ? QString() : member.mid(dash + 1).trimmed()),
                                          0,
                                          {}});
            }
        }
        entries.push_back(std::move(entry));
    }
    for (const DebtRow &row : settings.debtRows) {
        SummaryEntry entry;
        // DebtColumnLines lists channels as well as columns, so this number can be 35 or more; the
        // entry still gets no sub-items and is counted as one amount.
        entry.number = ProgramTextInt(ItemCode(row.column));
        entry.code = row.debtCode;
        entry.creditorCode = row.creditorCode;
        entry.label = row.creditorName + QStringLiteral(" (") + QString::number(entry.number) + QLatin1Char(')');
        entries.push_back(std::move(entry));
    }
    return entries;
}

void CountSummary(db::Dataset &persons, TConfig &config, std::vector<SummaryEntry> &entries,
                  const std::function<void()> &step)
{
    // One list of amounts: the entries with a count of their own, then every sub-item.
    QList<int> numbers;
    // An entry with sub-items puts in a 0 to hold its place, so that entry e is always found at
    // index e; the amount at that place is not read.
    for (const SummaryEntry &entry : entries)
        numbers << (entry.subItems.empty() ? entry.number : 0);
    // Sub-items follow in the order the counting loop visits them. With three entries, the second
    // having two sub-items, these two take indexes 3 and 4.
    for (const SummaryEntry &entry : entries)
        for (const SummarySubItem &sub : entry.subItems)
            numbers << sub.column;
    const DirectPayAmounts amounts(persons, config, numbers);
    for (persons.first(); !persons.eof(); persons.next()) {
        // Called before the payable test, so the progress advances once for each row and matches
        // the record count given to RunProgress.
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        // Starts again for each person just behind the entries. It must move on for every
        // sub-item, also one with a zero amount, to stay in step with numbers.
        qsizetype next = static_cast<qsizetype>(entries.size());
        for (std::size_t e = 0; e < entries.size(); ++e) {
            SummaryEntry &entry = entries[e];
            if (entry.subItems.empty()) {
                const Currency amount = amounts.amount(static_cast<qsizetype>(e));
                // Any amount other than zero counts the person, a negative one too.
                entry.persons += amount.isZero() ? 0 : 1;
                entry.total += amount;
                continue;
            }
            for (SummarySubItem &sub : entry.subItems) {
                const Currency amount = amounts.amount(next++);
                sub.persons += amount.isZero() ? 0 : 1;
                sub.total += amount;
                // Only the total is gathered for the entry. Adding up the sub-items' counts would
                // count a person with amounts in two columns twice, so entry.persons stays 0.
                entry.total += amount;
            }
        }
    }
}

float DirectPaySummaryPageHeading(TPrintControl &printer, const QString &staffType, double reportDate)
{
    printer.SetFont(CfgPrintFont, 16, Bold);
    printer.WriteCenter(QStringLiteral("บัญชีสรุปรายละเอียดรายจ่ายส่งหักให้กรมบัญชีกลาง สำหรับ ") + staffType);
    printer.NewLine();
    printer.WriteCenter(CfgCompany + QStringLiteral("   ") + CfgDepartmentName);
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("ประจำเดือน  ") + MonthAndYear(reportDate));
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Bold);
    // Kept and returned so that printFoot can draw the column lines from here down to the last row
    // of the page.
    const float top = printer.GetY();
    printer.DrawLine(1, printer.ColumnLeft(1), top, printer.ColumnRight(7), top);
    const char *const titles[] = {"ที่", "รายการ", "รหัสเจ้าหนี้", "จำนวนคน", "จำนวนเงิน", "รวมเป็นเงิน", "หมายเหตุ"};
    for (int c = 0; c < 7; ++c)
        printer.WriteColumnCenter(c + 1, QString::fromUtf8(titles[c]));
    printer.NewLine();
    printer.DrawColumnLines(1, 7, top, true);
    printer.SetFont(CfgPrintFont, 14, Regular);
    return top;
}

QString DirectPaySummaryRefusal(TDatFrm &data)
{
    // The summary totals the direct-pay files, which are refused for the same persons.
    db::Dataset &persons = data.SalTbl;
    StoredCodeWalk ids;
    ids.columns = {{QStringLiteral("PID"), CitizenIdRule(false)}};
    // Rows that CountSummary would skip are left out here too, so an unreadable ID on a person who
    // is not payable does not stop the print.
    ids.carries = [&persons] { return TDatFrm::IsPayable(persons); };
    return UnreadCodesPrintRefusal(UnreadStoredCodes(persons, ids), QStringLiteral("บัญชีสรุปรายละเอียดรายจ่าย"));
}

void PrintDirectPaySummary(ReportRun &run)
{
    TPrintControl &printer = run.printer;
    db::Dataset &persons = run.data.SalTbl;
    // Seven widths for the seven titles, set before the heading asks for the column edges.
    printer.SetColumns({0.4f, 2.6f, 0.7f, 0.6f, 1.0f, 1.1f, 0.9f});
    std::vector<SummaryEntry> entries = SummaryEntries(DirectPaySettings::Read(run.data.Config()));
    {
        // CountSummary leaves the dataset past its last row; kept spans that walk so that the
        // person list returns to where it stood. The block also ends the progress before printing
        // starts.
        const KeptPersonList kept(persons, std::nullopt);
        RunProgress progress(QStringLiteral("กำลังคำนวณ"), persons.recordCount());
        CountSummary(persons, run.data.Config(), entries, [&progress] { progress.step(); });
    }
    const QString staffType = ItemText(run.scope.staffType);
    const float pageEnd = printer.BottomLimit() - printer.TopMargin() - 0.1f;
    // Even a run without entries has its table, so that the total stands in one.
    float top = DirectPaySummaryPageHeading(printer, staffType, run.reportDate);
    Currency grandTotal;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const SummaryEntry &entry = entries[e];
        // Tested between entries only, so no page break made here parts an entry from its
        // sub-items.
        if (printer.GetY() > pageEnd) {
            // The entry about to be printed is not yet added: after entries of 100.00 and 250.00
            // the foot carries 350.00.
            printFoot(printer, top, QStringLiteral("ยอดยกไป"), grandTotal);
            printer.NewPage();
            top = DirectPaySummaryPageHeading(printer, staffType, run.reportDate);
        }
        grandTotal += entry.total;
        printer.WriteColumnCenter(1, QString::number(e + 1) + QLatin1Char('.'));
        WriteColumnFitted(printer, 2, 0, entry.label);
        WriteColumnFitted(printer, 3, 1, entry.code);
        WriteColumnFitted(printer, 4, 1, countText(entry.persons));
        WriteColumnFitted(printer, 7, 1, entry.creditorCode);
        WriteColumnFitted(printer, 6, 2, ReportAmount(entry.total));
        printer.NewLine();
        for (const SummarySubItem &sub : entry.subItems) {
            WriteColumnFitted(printer, 2, 0, QStringLiteral("     ") + sub.label + QStringLiteral(" (")
                                           + QString::number(sub.column) + QLatin1Char(')'));
            WriteColumnFitted(printer, 4, 1, countText(sub.persons));
            // Sub-item totals go to column 5 and entry totals to column 6, so column 6 alone adds
            // up to the grand total.
            WriteColumnFitted(printer, 5, 2, ReportAmount(sub.total));
            printer.NewLine();
        }
    }
    printFoot(printer, top, QStringLiteral("รวมทั้งสิ้น"), grandTotal);
}
