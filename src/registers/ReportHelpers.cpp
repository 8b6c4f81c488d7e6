/*
 * Looks up names for report routines and works out column widths, page room and money text for
 * them. Names come from one-value queries with bound codes, so a code never becomes part of the
 * SQL text. The page functions only read the print control's limits and position.
 */
#include "registers/ReportHelpers.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/ValueConvert.h"
#include "printengine/PrintControl.h"

namespace {

QString nameOf(TDatFrm &data, const QString &sql, const db::Params &params)
{
    return db::valueToString(data.ZConnect.scalar(sql, params));
}

} // namespace

QString PositionName(TDatFrm &data)
{
    // A dot marks a POSIT that carries its own name, so that case needs no query.
    const QString posit = data.SalTbl.field(QStringLiteral("POSIT")).asString();
    if (posit.contains(QLatin1Char('.')))
        return ItemText(posit);
    const db::Value name =
        data.ZConnect.scalar(QStringLiteral("select NAME from TB_POSITION where PCODE=?"), {posit});
    if (std::holds_alternative<std::monostate>(name))
        return posit;
    return db::valueToString(name);
}

QString DistrictName(TDatFrm &data, const QString &dCode)
{
    if (dCode.isEmpty())
        return QString();
    return nameOf(data, QStringLiteral("select NAME from TB_DISTRICT where DCODE=?"), {dCode});
}

QString SchoolName(TDatFrm &data, const QString &dCode, const QString &sCode)
{
    if (dCode.isEmpty() || sCode.isEmpty())
        return QString();
    return nameOf(data, QStringLiteral("select NAME from TB_SCHOOL where DCODE=? and SCODE=?"), {dCode, sCode});
}

float ColumnWidth(const TPrintControl &printer, int n, float fixed)
{
    return (printer.RightLimit() - printer.LeftMargin() - fixed) / static_cast<float>(n);
}

std::vector<float> WidthsWithinPage(const TPrintControl &printer, std::vector<float> widths)
{
    float total = 0;
    for (const float w : widths)
        total += w;
    // Widths 4, 4 and 2 in a room of 8 are scaled by 0.8 to 3.2, 3.2 and 1.6; a narrower table is
    // not stretched.
    const float room = printer.RightLimit() - printer.LeftMargin();
    if (total > room && total > 0)
        for (float &w : widths)
            w *= room / total;
    return widths;
}

bool HasRoomForLine(const TPrintControl &printer)
{
    // With bottom limit 11, top margin 0.5 and line height 0.3, a row fits while Y is less than
    // 10.
    return printer.BottomLimit() - printer.TopMargin() - printer.LineHeight() - 0.2f > printer.GetY();
}

QString ReportMoney(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}
