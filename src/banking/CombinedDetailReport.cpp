#include "banking/CombinedDetailReport.h"

#include "banking/DirectPayAmounts.h"
#include "registers/DirectPayReportSupport.h"
#include "banking/DirectPaySettings.h"
#include "foundation/DatUnt.h"
#include "foundation/DirectPayChannels.h"
#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

#include <algorithm>

namespace {

constexpr int Regular = 0;
constexpr int Bold = fsBold;
constexpr int FirstAmountColumn = 4;
constexpr int TotalColumn = 11;

std::vector<ChannelSubItem> subItemsOf(const DirectPayChannel &channel)
{
    std::vector<ChannelSubItem> items;
    for (const QString &member : channel.members) {
        const qsizetype dash = member.indexOf(QLatin1Char('-'));
        items.push_back({ChannelMemberColumn(member), dash < 0 ? QString() : member.mid(dash + 1).trimmed()});
    }
    return items;
}

} // namespace

int PartsOf(int subItems)
{
    return std::max(1, (subItems + SubItemsPerPart - 1) / SubItemsPerPart);
}

float CombinedDetailPageHeading(TPrintControl &printer, const CombinedDetailHead &head, double reportDate)
{
    printer.SetFont(CfgPrintFont, 16, Bold);
    printer.WriteCenter(QStringLiteral("รายละเอียดรวมรายจ่ายส่งหักให้กรมบัญชีกลาง  สำหรับ") + head.channelName);
    printer.NewLine();
    printer.WriteCenter(CfgCompany + QStringLiteral("   ") + CfgDepartmentName);
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("ประจำเดือน  ") + MonthAndYear(reportDate));
    if (head.parts > 1) {
        printer.SetFont(CfgPrintFont, 16, Regular);
        printer.WriteRight(QStringLiteral("(ตอน %1/%2)").arg(head.part).arg(head.parts));
    }
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Bold);
    const float top = printer.GetY();
    printer.DrawLine(1, printer.ColumnLeft(1), top, printer.ColumnRight(TotalColumn), top);
    // The office's captions of the items take a second line of the head
    // before they are set smaller; the other titles stand in its middle.
    const std::size_t first = static_cast<std::size_t>((head.part - 1) * SubItemsPerPart);
    std::vector<std::pair<int, QString>> items;
    for (std::size_t j = first; j < head.subItems.size() && j < first + SubItemsPerPart; ++j)
        items.emplace_back(FirstAmountColumn + static_cast<int>(j - first), head.subItems[j].title);
    FittedHeads heads;
    const int band = heads.bandLines(printer, items);
    const float lh = printer.LineHeight();
    printer.SetY(top + static_cast<float>(band - 1) * lh / 2);
    printer.WriteColumnCenter(1, QStringLiteral("ที่"));
    printer.WriteColumnCenter(2, QStringLiteral("ชื่อ - นามสกุล"));
    printer.WriteColumnCenter(3, QStringLiteral("เลขประชาชน"));
    for (const auto &[column, title] : items)
        heads.write(printer, column, title, top, band);
    printer.WriteColumnCenter(TotalColumn, QStringLiteral("รวมเงิน"));
    printer.SetY(top + static_cast<float>(band) * lh);
    printer.DrawColumnLines(1, TotalColumn, top, true);
    printer.SetFont(CfgPrintFont, 14, Regular);
    return top;
}

void PrintCombinedDeductionDetail(ReportRun &run)
{
    TPrintControl &printer = run.printer;
    db::Dataset &persons = run.data.SalTbl;
    const QList<DirectPayChannel> channels = DirectPaySettings::Read(run.data.Config()).channels;
    if (channels.isEmpty())
        return;
    const KeptPersonList kept(persons, std::nullopt);
    printer.SetColumns(WidthsWithinPage(printer, {0.4f, 1.9f, 1.2f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
    RunProgress progress(QStringLiteral("กำลังสร้างแบบพิมพ์"),
                         persons.recordCount() * static_cast<int>(channels.size()));
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    const db::Field &dcode = persons.field(QStringLiteral("DCODE"));
    const db::Field &scode = persons.field(QStringLiteral("SCODE"));
    const float pageEnd = printer.BottomLimit() - printer.TopMargin() - 0.1f;
    bool firstPage = true;
    for (qsizetype k = 0; k < channels.size(); ++k) {
        CombinedDetailHead head{channels.at(k).name, subItemsOf(channels.at(k)), 1, 1};
        const int m = static_cast<int>(head.subItems.size());
        head.parts = PartsOf(m);
        QList<int> columns;
        for (const ChannelSubItem &item : head.subItems)
            columns << item.column;
        const DirectPayAmounts amounts(persons, run.data.Config(), columns);
        std::vector<Currency> subTotals(static_cast<std::size_t>(m));
        for (head.part = 1; head.part <= head.parts; ++head.part) {
            const int first = (head.part - 1) * SubItemsPerPart;
            const int last = std::min(head.part * SubItemsPerPart, m);
            if (!firstPage)
                printer.NewPage();
            firstPage = false;
            Currency partTotal;
            int number = 0;
            QString lastUnit, lastSubUnit;
            bool anyUnit = false;
            persons.first();
            while (true) {
                float top = CombinedDetailPageHeading(printer, head, run.reportDate);
                bool moved = false;
                while (!persons.eof() && (printer.GetY() < pageEnd || !moved)) {
                    moved = true;
                    progress.step();
                    std::vector<Currency> row(static_cast<std::size_t>(m));
                    Currency whole;
                    for (int j = 0; j < m; ++j)
                        whole += row[static_cast<std::size_t>(j)] = amounts.amount(j);
                    if (TDatFrm::IsPayable(persons) && whole > Currency()) {
                        const QString d = dcode.asString(), s = scode.asString();
                        if (!anyUnit || d != lastUnit || s != lastSubUnit) {
                            anyUnit = true;
                            lastUnit = d;
                            lastSubUnit = s;
                            printer.SetFont(CfgPrintFont, 14, Bold);
                            // The unit's line spans the table between rules of its own.
                            top = WriteTableBand(printer, 1, TotalColumn, top,
                                                 QStringLiteral("หน่วย ") + DistrictName(run.data, d)
                                                     + QStringLiteral("  หน่วยย่อย ") + SchoolName(run.data, d, s),
                                                 2);
                            printer.SetFont(CfgPrintFont, 14, Regular);
                        }
                        printer.WriteColumnCenter(1, QString::number(++number) + QLatin1Char('.'));
                        WriteColumnFitted(printer, 2, 0, fullName.asString());
                        WriteColumnFitted(printer, 3, 1, pid.asString());
                        Currency lineTotal;
                        for (int j = 0; j < last; ++j)
                            lineTotal += row[static_cast<std::size_t>(j)];
                        for (int j = first; j < last; ++j) {
                            const Currency amount = row[static_cast<std::size_t>(j)];
                            WriteColumnFitted(printer, FirstAmountColumn + j - first, 2, ReportAmount(amount));
                            subTotals[static_cast<std::size_t>(j)] += amount;
                        }
                        WriteColumnFitted(printer, TotalColumn, 2, ReportAmount(lineTotal));
                        partTotal += lineTotal;
                        printer.NewLine();
                    }
                    persons.next();
                }
                const float bodyBottom = printer.DrawColumnLines(1, TotalColumn, top, true);
                printer.SetFont(CfgPrintFont, 14, Bold);
                printer.WriteColumnCenter(3, persons.eof() ? QStringLiteral("รวมเป็นเงิน") : QStringLiteral("ยอดยกไป"));
                for (int j = first; j < last; ++j)
                    WriteColumnFitted(printer, FirstAmountColumn + j - first, 2,
                                      ReportAmount(subTotals[static_cast<std::size_t>(j)]));
                WriteColumnFitted(printer, TotalColumn, 2, ReportAmount(partTotal));
                printer.NewLine();
                printer.SetFont(CfgPrintFont, 14, Regular);
                printer.DrawColumnLines(FirstAmountColumn, TotalColumn, bodyBottom, true);
                if (persons.eof())
                    break;
                printer.NewPage();
            }
        }
    }
}
