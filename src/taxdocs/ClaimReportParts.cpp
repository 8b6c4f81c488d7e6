/*
 * Shared helpers for testing page room, splitting names, formatting amounts and drawing across
 * table columns. They keep no state of their own: the drawing ones take position and column edges
 * from the printer passed in.
 */
#include "taxdocs/ClaimReportParts.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "printengine/PrintControl.h"
#include "registers/ReportScope.h"

#include <algorithm>

QString StaffTypeCode(const ReportScope &scope)
{
    return ItemCode(scope.staffType);
}

bool HasRoomForLines(const TPrintControl &printer, int lines)
{
    // The first line sits at the current Y, so three lines of height 0.25 from Y 5.0 put the last
    // at 5.5. A count of 0 or less is tested as one line.
    const float lastLine = printer.GetY() + static_cast<float>(std::max(lines - 1, 0)) * printer.LineHeight();
    return printer.BottomLimit() - printer.TopMargin() - printer.LineHeight() - 0.2f > lastLine;
}

NameParts SplitAtFirstBlank(const QString &name)
{
    // A leading blank counts too: " A B" gives an empty first part and "A B" as the rest.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {QString(), name.trimmed()};
    return {name.left(blank).trimmed(), name.mid(blank + 1).trimmed()};
}

QString WholeAmount(Currency amount)
{
    return FormatFloat(QStringLiteral("###,###,##0"), amount);
}

QString ClaimCountText(int count)
{
    return FormatFloat(QStringLiteral("###,##0"), Currency::baht(count));
}

QString ShortestDecimal(Currency amount)
{
    std::string text = amount.toString();
    // The decimal point stops the stripping: "10.00" becomes "10." and then "10".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return QString::fromStdString(text);
}

void WriteColumnsCenter(TPrintControl &printer, int first, int last, const QString &text)
{
    const int left = printer.InchToPixelX(printer.ColumnLeft(first));
    const int right = printer.InchToPixelX(printer.ColumnRight(last));
    // Centred in pixels: edges 100 and 500 with a text 120 wide start it at 240.
    const float x = printer.PixelToInchX((left + right) / 2 - printer.TextWidthThai(text) / 2);
    const float y = printer.GetY();
    printer.TextOut(text, x, y + printer.RowOffset());
    // Y is put back so that further cells can go on the same row.
    printer.SetY(y);
}

void RuleAcross(TPrintControl &printer, int first, int last)
{
    printer.DrawLine(1, printer.ColumnLeft(first), printer.GetY(), printer.ColumnRight(last), printer.GetY());
}

void WriteColumnsCentered(TPrintControl &printer, std::initializer_list<std::pair<int, QString>> cells)
{
    for (const auto &[column, text] : cells)
        printer.WriteColumnCenter(column, text);
}
