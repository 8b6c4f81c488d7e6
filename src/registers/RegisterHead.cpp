/*
 * Gathers and prints the head of a monthly pay register page. RegisterHeadingOf collects the
 * values from the run, with the year worked out by PayMonthYear, and PrintRegisterPageHead draws
 * them from the current Y. It leaves the printer in the column headings' font.
 */
#include "registers/RegisterHead.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportRun.h"

RegisterHeading RegisterHeadingOf(const ReportRun &run)
{
    RegisterHeading heading;
    heading.voucherNumber = run.voucherNumber;
    heading.payDate = run.reportDate;
    heading.company = CfgCompany;
    heading.payMonth = run.data.PayMonth;
    heading.year = PayMonthYear(run.data.PayMonth, run.today);
    heading.scopeLine = run.reportOption == 0;
    return heading;
}

int PayMonthYear(int payMonth, TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    // With today in month 1 of 2567, pay month 12 gives 2566 and pay month 1 gives 2567.
    return payMonth > month ? year - 1 : year;
}

float PrintRegisterPageHead(TPrintControl &printer, const RegisterHeading &heading, int trailingBlanks,
                            const QString &scopeText)
{
    printer.SetFont(CfgPrintFont, 14, 0, Qt::black);
    const QString title = QStringLiteral("บัญชีสรุปรายการรับ-จ่ายรายตัว");
    // The limit is the left edge of the title at 16 bold, a font that is set only after this line
    // is written.
    WriteLeftWithin(printer, QStringLiteral("เลขที่ฎีกา   ") + heading.voucherNumber,
                    LeftOfCentredTitle(printer, title, 16, fsBold));
    // The blanks belong to the right-aligned text, so they move the date in from the right edge.
    printer.WriteRight(QStringLiteral("วันที่จ่าย : ") + ThaiDateText(false, heading.payDate)
                       + QString(trailingBlanks, QLatin1Char(' ')));
    printer.SetFont(CfgPrintFont, 16, fsBold, Qt::black);
    printer.WriteCenter(title);
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("ส่วนราชการ  ") + heading.company + QStringLiteral("    ประจำเดือน  ")
                        + ThaiMonthName(heading.payMonth, false) + QStringLiteral("   ")
                        + QString::number(heading.year));
    printer.NewLine();
    if (heading.scopeLine) {
        printer.WriteCenter(scopeText);
        printer.NewLine();
    }
    printer.SetFont(CfgPrintFont, 10, fsBold, Qt::black);
    const float top = printer.GetY();
    printer.DrawLine(1, printer.LeftMargin(), top, printer.RightLimit(), top);
    return top;
}
