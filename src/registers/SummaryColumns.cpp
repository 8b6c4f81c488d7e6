#include "registers/SummaryColumns.h"

#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"

#include <vector>

void SetSummaryColumns(TPrintControl &printer, int mode)
{
    const float caption = 1.5f;
    const float group = ColumnWidth(printer, 5, caption);
    std::vector<float> widths{caption};
    if (mode == 1) {
        widths.resize(6, group);
    } else {
        const float count = 0.3f * group;
        for (int g = 0; g < 5; ++g) {
            widths.push_back(group - count);
            widths.push_back(count);
        }
    }
    printer.SetColumns(widths);
}

QString StaffTypeColumnName(int type)
{
    static const char *const names[] = {"ข้าราชการ", "พนักงานราชการ", "ลูกจ้างประจำ", "ลูกจ้างชั่วคราว"};
    if (type < 1 || type > 4)
        return QString();
    return QString::fromUtf8(names[type - 1]);
}

int SummaryStaffType(const QString &ptype)
{
    const QString code = TrimBlanks(ItemCode(ptype));
    if (code.isEmpty())
        return 0;
    const int type = ProgramTextInt(code);
    return type >= 1 && type <= 4 ? type : 1;
}

void ReportMissingStaffType(const QString &fullName)
{
    if (printServices().showError)
        printServices().showError(QStringLiteral("โปรดตรวจสอบประเภทข้อมูลของ ") + fullName);
}

QString SummaryCount(std::int64_t count)
{
    return count == 0 ? QString() : QString::number(count);
}

QString SummaryMonthLine(int month, int year)
{
    return CfgCompany + QStringLiteral("    ประจำเดือน  ") + ThaiMonthName(month, false) + QStringLiteral("  ")
           + QString::number(year);
}

float PrintStaffTypeTableHead(TPrintControl &printer)
{
    TPrintControl &p = printer;
    SetSummaryColumns(p, 1);
    const float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(6), top);
    for (int type = 1; type <= 4; ++type)
        p.WriteColumnCenter(type + 1, StaffTypeColumnName(type));
    p.WriteColumnCenter(6, QStringLiteral("รวม"));
    const float lineHeight = p.LineHeight();
    p.SetY(top + lineHeight / 2);
    p.WriteColumnCenter(1, QStringLiteral("รายการ"));
    p.SetY(top + lineHeight);
    // The caption column stays open, so that "รายการ" spans both heading lines.
    const float groups = p.DrawColumnLines(1, 6, top, false);
    p.DrawLine(1, p.ColumnLeft(2), groups, p.ColumnRight(6), groups);

    SetSummaryColumns(p, 2);
    const float pairs = p.GetY();
    for (int group = 0; group < 5; ++group) {
        p.WriteColumnCenter(2 * group + 2, QStringLiteral("จำนวนเงิน"));
        p.WriteColumnCenter(2 * group + 3, QStringLiteral("คน"));
    }
    p.NewLine();
    return p.DrawColumnLines(1, 11, pairs, true);
}

void PrintSummaryPairRow(TPrintControl &printer, const std::array<const SummaryCell *, 4> &cells)
{
    SummaryCell sum;
    for (int type = 1; type <= 4; ++type) {
        const SummaryCell &cell = *cells[static_cast<std::size_t>(type - 1)];
        WriteColumnFitted(printer, 2 * type, 2, ReportMoney(cell.amount));
        WriteColumnFitted(printer, 2 * type + 1, 1, SummaryCount(cell.count));
        sum += cell;
    }
    WriteColumnFitted(printer, 10, 2, ReportMoney(sum.amount));
    WriteColumnFitted(printer, 11, 1, SummaryCount(sum.count));
}

void PrintSummaryTotalRow(TPrintControl &printer, const std::array<Currency, 4> &amounts)
{
    Currency sum;
    for (int type = 1; type <= 4; ++type) {
        WriteColumnFitted(printer, type + 1, 1, ReportMoney(amounts[static_cast<std::size_t>(type - 1)]));
        sum += amounts[static_cast<std::size_t>(type - 1)];
    }
    WriteColumnFitted(printer, 6, 1, ReportMoney(sum));
}

int SummaryCaptionLines(TPrintControl &printer, const QString &caption, int maxLines)
{
    return FitTextInWidth(printer, caption, CellRoom(printer, 1), maxLines).depth;
}

void PrintSummaryCaption(TPrintControl &printer, const QString &caption, int maxLines)
{
    printer.NewLines(std::max(1, WriteColumnInBox(printer, 1, 0, caption, maxLines)));
}

int SummaryLinesLeft(const TPrintControl &printer)
{
    // Where HasRoomForLine stops the rows.
    const float foot = printer.BottomLimit() - printer.TopMargin() - 0.2f;
    return std::max(0, static_cast<int>((foot - printer.GetY()) / printer.LineHeight()));
}
