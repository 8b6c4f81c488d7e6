/*
 * Draws a one-page cover sheet by writing text at fixed inch positions and moving down line by
 * line through the printer's own vertical position. The count, the total, the method and the names
 * are printed as the text they arrive in; the two dates are formatted here by DayMonthYearText,
 * which the detail report's head uses too.
 */
#include "banking/KtbControlReport.h"

#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"

#include <algorithm>

namespace {

// "* " repeated until the line is as wide as the page less 1.5 in.
QString starLine(const TPrintControl &printer)
{
    // The width is measured in the font in force, so the font must be set before this is called.
    // The test stands before each append: the line ends at the first length that reaches the
    // width, and is empty when the width is zero or less.
    const float width = printer.RightLimit() - 1.5f;
    QString line;
    while (printer.PixelToInchX(printer.TextWidth(line)) < width)
        line += QStringLiteral("* ");
    return line;
}

} // namespace

QString DayMonthYearText(TDateTime date)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(date, year, month, day);
    return QString::number(day) + QLatin1Char('/') + QString::number(month) + QLatin1Char('/') + QString::number(year);
}

void PrintKtbControlReport(TPrintControl &printer, const KtbControlSheet &sheet)
{
    printer.SetFont(CfgPrintFont, 16, 0);
    printer.SetY(2.0f);
    const QString stars = starLine(printer);
    // Reads the vertical position at each call, so calls with no NewLine between them share a
    // line: a label at 1.5 in, its value at 4.3 in, its unit at 5.5 in.
    const auto at = [&printer](const QString &text, float x) { printer.WriteAt(text, x, printer.GetY()); };

    printer.WriteCenter(QStringLiteral("* * * CONTROL REPORT FOR TRANSFER * * *"));
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("= = = = = = = = = = = = = = = = = = = = = = = = = = = ="));
    printer.NewLines(2);
    at(sheet.method + QStringLiteral(" PREPOST"), 1.5f);
    at(QStringLiteral("PAID DATE ") + DayMonthYearText(sheet.paidDate), 5.5f);
    printer.NewLine();
    printer.WriteCenter(stars);
    printer.NewLine();
    // The office's name and the sender keep to the paper: the name may take
    // the line kept free below it.
    const float room = printer.RightLimit() - 1.5f;
    const int nameLines = WriteLabelledInBox(printer, QStringLiteral("COMPANY NAME : "), sheet.company, 1.5f,
                                             printer.GetY(), room, 2);
    // Names of one line and of two both advance two lines, so the rows below start at the same
    // height.
    printer.NewLines(std::max(2, nameLines));
    at(QStringLiteral("TOTAL TRANSFER RECORD :"), 1.5f);
    at(sheet.countShown, 4.3f);
    at(QStringLiteral("RECORDS"), 5.5f);
    printer.NewLine();
    at(QStringLiteral("TOTAL CREDIT AMOUNT :"), 1.5f);
    at(sheet.totalShown, 4.3f);
    // The bank's sheet has always read so.
    at(QStringLiteral("BATH"), 5.5f);
    printer.NewLines(2);
    printer.WriteCenter(stars);
    printer.NewLines(2);
    at(QStringLiteral("SEND KRUNG THAI BANK PUBLIC COMPANY LIMITED."), 1.5f);
    printer.NewLine();
    at(QStringLiteral("BRANCH - .........................."), 1.5f);
    printer.NewLines(2);
    at(QStringLiteral("NO. DISKETTE : 1"), 1.5f);
    printer.NewLines(2);
    WriteLabelledInBox(printer, QStringLiteral("MAKE BY : "), sheet.sender, 2.0f, printer.GetY(),
                       printer.RightLimit() - 2.0f);
    printer.NewLine();
    at(QStringLiteral("Tel. No.: "), 2.0f);
    at(QStringLiteral("SEND DATE : ") + DayMonthYearText(sheet.sendDate), 5.0f);
}
