/*
 * Prints a bank detail report from either of two sources: persons read from a dataset through
 * LetterPersons, or the rows of a list window. Both routes set the same columns, then share the
 * page head, the row printer and the closing lines. The person report adds up its total while
 * printing, whereas the list report prints the total handed to it. The columns have to be set
 * before the first head, because headings and rows are placed by column number.
 */
#include "banking/KtbDetailReport.h"

#include "banking/KtbControlReport.h"
#include "banking/KtbOnlineFile.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "printengine/TextFit.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int Regular = 0;
constexpr int Bold = 1;

const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");
// Passed as the label before the holder's name, so the name starts five blanks inside its column.
const QString Reference = QStringLiteral("     ");

void setDetailColumns(TPrintControl &printer)
{
    // Together 7.5 in; the last column starts 4.8 in from the first one's left edge, and printLine
    // cuts its right side back to the paper.
    printer.SetColumns({1.2f, 1.2f, 1.2f, 1.2f, 2.7f});
}

// Prints one row and moves down a line. The first four cells are placed by column number, but the
// name goes into a box given in inches, so the cell inset and the row offset are added by hand to
// line it up with them.
void printLine(TPrintControl &printer, int number, const QString &bank, const QString &account, Currency amount,
               const QString &reference)
{
    printer.WriteColumnCenter(1, QString::number(number));
    WriteColumnFitted(printer, 2, 1, bank);
    WriteColumnFitted(printer, 3, 1, account);
    WriteColumnFitted(printer, 4, 2, FormatMoneyAs(MoneyPattern, amount));
    // The holder's name keeps to the column and to the paper, which on A4 ends
    // before the column does.
    const float left = printer.ColumnLeft(5) + printer.CellInset();
    const float right = std::min(printer.ColumnRight(5) - printer.CellInset(), printer.RightLimit());
    WriteLabelledInBox(printer, Reference, reference, left, printer.GetY() + printer.RowOffset(), right - left);
    printer.NewLine();
}

// A missing total prints the too-large text in place of a number. The person report passes a plain
// amount, which always counts as present, so that text can come from the list report alone.
void printEnd(TPrintControl &printer, const std::optional<Currency> &total)
{
    printer.SetFont(CfgPrintFont, 14, Bold);
    printer.WriteColumnCenter(1, QStringLiteral("Total"));
    WriteColumnFitted(printer, 4, 2, total ? FormatMoneyAs(MoneyPattern, *total) : TooLargeTotalText());
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Regular);
    printer.WriteColumnLeft(1, QStringLiteral("รายการ :    Credit  (ทำรายการล่วงหน้า)"));
}

} // namespace

QImage LoadKtbLogo(const QString &appDir)
{
    const QString path = QDir(appDir).filePath(QStringLiteral("ktb.jpg"));
    return QFileInfo::exists(path) ? QImage(path) : QImage();
}

// Expects the columns to be set already and leaves the regular 14 point font in force, in which
// the rows below are printed. Its depth depends on whether the office's name takes one line or
// two, so callers go by the printer's position after it.
void PrintKtbDetailHeading(TPrintControl &printer, const KtbDetailHead &head)
{
    if (!head.logo.isNull())
        printer.DrawImage(head.logo, 0.5f, 0.4f, 0.5f, 0.5f);
    printer.SetFont(CfgPrintFont, 16, Regular);
    printer.WriteCenter(QStringLiteral("DETAIL REPORT"));
    printer.SetFont(CfgPrintFont, 14, Regular);
    // The blanks belong to the right-aligned text and so push the date in from the right edge.
    printer.WriteRight(QStringLiteral("วันที่ : ") + ThaiDateText(true, head.today) + QString(24, QLatin1Char(' ')));
    printer.NewLine();
    printer.WriteAt(QStringLiteral("ธนาคารกรุงไทย จำกัด (มหาชน)"), 1.3f, printer.GetY());
    printer.NewLine();
    // The office's name takes a second line rather than run off the paper.
    printer.NewLines(WriteLabelledInBox(printer, QStringLiteral("ผู้ส่งข้อมูล :    "), CfgCompany, printer.LeftMargin(),
                                        printer.GetY(), printer.RightLimit() - printer.LeftMargin(), 2));
    // Taken once the name box has moved the page down, so that the three entries below stand on
    // one line.
    const float y = printer.GetY();
    printer.WriteLeft(QStringLiteral("วันที่รายการมีผล :    ") + DayMonthYearText(head.effectiveDate));
    printer.WriteAt(QStringLiteral("ประเภทรายการ :     ") + head.kindText, 3.0f, y);
    printer.WriteAt(QStringLiteral("ไฟล์อ้างอิง :    -"), 6.0f, y);
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Bold);
    const char *const headings[] = {"ลำดับรายการ", "รหัสธนาคาร", "เลขที่บัญชี", "จำนวนเงินโอน", "ข้อมูลอ้างอิง"};
    for (int c = 0; c < 5; ++c)
        printer.WriteColumnCenter(c + 1, QString::fromUtf8(headings[c]));
    printer.SetFont(CfgPrintFont, 14, Regular);
    printer.NewLine();
}

// Fills the common head: the transfer date takes the place of the effective date, and the kind's
// position is turned into its report text.
void PrintKtbOnlineHeading(TPrintControl &printer, const QImage &logo, TDateTime today, TDateTime transferDate,
                           int kind)
{
    PrintKtbDetailHeading(printer,
                          {logo, today, transferDate, QString::fromUtf8(KtbOnlineKindAt(kind).reportText)});
}

void PrintKtbDetailReport(TPrintControl &printer, const std::vector<TransferLetterPerson> &persons,
                          const KtbDetailHead &head)
{
    setDetailColumns(printer);
    // Runs on across pages, so each new page resumes at the first person not yet printed.
    std::size_t next = 0;
    Currency total;
    while (true) {
        PrintKtbDetailHeading(printer, head);
        int onPage = 0;
        // At least one line a page, so that a head taller than the paper
        // cannot start page after page.
        while (next < persons.size() && (HasRoomForLine(printer) || onPage == 0)) {
            const TransferLetterPerson &p = persons[next];
            // The reference is taken before the increment, so the index moves on and gives the
            // printed number in one step: persons[0] is numbered 1.
            printLine(printer, static_cast<int>(++next), QStringLiteral("006"), p.account, p.amount, p.name);
            total += p.amount;
            ++onPage;
        }
        // Tested after the rows, so a list that ends on a full page starts no further one, and an
        // empty list still gets one head and the closing lines.
        if (next >= persons.size())
            break;
        printer.NewPage();
    }
    printEnd(printer, total);
}

void PrintKtbDetailReport(ReportRun &run, const QString &prefix)
{
    const KtbDetailHead head{LoadKtbLogo(run.data.AppDir()), run.today, run.reportDate, QStringLiteral("2-SALARY")};
    db::Dataset &persons = run.data.SalTbl;
    std::vector<TransferLetterPerson> listed;
    {
        // The block ends the progress display once the persons are collected, before any page is
        // drawn.
        RunProgress progress(QStringLiteral("ส่ง ธ.กรุงไทย"), persons.recordCount());
        listed = LetterPersons(persons, prefix, [&progress] { progress.step(); });
    }
    PrintKtbDetailReport(run.printer, listed, head);
}

void PrintKtbOnlineReport(TPrintControl &printer, const KtbOnlineReportInput &input, const QImage &logo,
                          TDateTime today)
{
    setDetailColumns(printer);
    RunProgress progress(QStringLiteral("ธ.กรุงไทย"), static_cast<int>(input.rows.size()));
    PrintKtbOnlineHeading(printer, logo, today, input.transferDate, input.kind);
    int number = 0;
    for (const TransferRow &row : input.rows) {
        progress.step();
        // Checked before the row is drawn: past this depth the row goes to a new page under a
        // fresh head. The first head is printed before the loop, so an empty list has one too, and
        // the numbering is not restarted.
        if (printer.GetY() > printer.BottomLimit() - printer.TopMargin() - 0.2f) {
            printer.NewPage();
            PrintKtbOnlineHeading(printer, logo, today, input.transferDate, input.kind);
        }
        // The account is printed without its dashes: 123-4-56789-0 becomes 1234567890.
        printLine(printer, ++number, row[KtoBank], RemoveChar(row[KtoAccount], QLatin1Char('-')), RowAmount(row),
                  row[KtoName]);
    }
    printEnd(printer, input.total);
}

void PrintKtbOnlineReport(ReportRun &run, const KtbOnlineReportInput &input)
{
    PrintKtbOnlineReport(run.printer, input, LoadKtbLogo(run.data.AppDir()), run.today);
}
