#include "banking/FormSlj6Report.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayIds.h"
#include "banking/DirectPayText.h"
#include "registers/DirectPayReportSupport.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StoredCodeCheck.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

#include <QLocale>

#include <algorithm>

namespace {

constexpr int Regular = 0;
constexpr int Bold = fsBold;
constexpr int FirstItemColumn = 6;

void printHeading(TPrintControl &printer, const DirectPayChoices &choices)
{
    printer.SetFont(CfgPrintFont, 14, Bold);
    printer.WriteCenter(QStringLiteral("แบบแจ้งสรุปข้อมูลหนี้ที่ต้องชำระให้แก่บุคคลที่สาม"));
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("ประจำเดือน  ") + choices.monthText + QStringLiteral("  พ.ศ.  ") + QString::number(choices.year));
    printer.WriteRight(QStringLiteral("แบบ สลจ.6"));
    printer.NewLine();
    printer.WriteCenter(QStringLiteral("กรม  ") + choices.department + QStringLiteral("   กระทรวง  ") + choices.ministry
                        + QStringLiteral("  สังกัด  ") + choices.payingUnit);
    printer.NewLine();
    const float c = printer.RightLimit() / 2;
    const float y = printer.GetY();
    printer.WriteAt(QStringLiteral("สำหรับ"), c - 2.1f, y);
    printer.DrawCheckBox(QStringLiteral("ข้าราชการ"), false, c - 1.5f, y);
    printer.DrawCheckBox(QStringLiteral("ผู้รับบำเหน็จบำนาญ"), false, c, y);
    printer.DrawCheckBox(QStringLiteral("ลูกจ้างประจำ"), false, c + 2.0f, y);
    printer.NewLine();
}

// The three half-line steps of the table heading; the top of the body.
float printTableHeading(TPrintControl &printer, const DirectPayChoices &choices)
{
    const int last = printer.ColumnCount();
    const float top = printer.GetY();
    const float lineHeight = printer.LineHeight();
    printer.DrawLine(1, printer.ColumnLeft(1), top, printer.ColumnRight(last), top);
    // Captions, titles and codes keep to their columns, narrowed by many
    // items: a caption takes a second line of the head, then is set smaller,
    // then cut, rather than run across the rules.
    std::vector<std::pair<int, QString>> captions;
    for (qsizetype i = 0; i < choices.items.size(); ++i)
        captions.emplace_back(FirstItemColumn + static_cast<int>(i), choices.items.at(i).caption.trimmed());
    FittedHeads heads;
    const int band = heads.bandLines(printer, captions);
    for (const auto &[column, caption] : captions) {
        if (band == 1)
            WriteColumnFitted(printer, column, 1, caption);
        else
            heads.write(printer, column, caption, top, band);
    }
    printer.SetY(top + static_cast<float>(band) * lineHeight / 2);
    const char *const titles[] = {"ลำดับที่", "ชื่อ - นามสกุล", "เลขประชาชน", "จังหวัด", "รวมเงิน"};
    for (int c = 0; c < 5; ++c)
        WriteColumnFitted(printer, c + 1, 1, QString::fromUtf8(titles[c]));
    printer.SetY(top + static_cast<float>(band) * lineHeight);
    for (qsizetype i = 0; i < choices.items.size(); ++i)
        WriteColumnFitted(printer, FirstItemColumn + static_cast<int>(i), 1, choices.items.at(i).code);
    printer.NewLine();
    printer.SetFont(CfgPrintFont, 14, Regular);
    return printer.DrawColumnLines(1, last, top, true);
}

void printFoot(TPrintControl &printer, float bodyTop, bool last, const QList<Currency> &totals, TDateTime now)
{
    const int lastColumn = printer.ColumnCount();
    const float footTop = printer.DrawColumnLines(1, lastColumn, bodyTop, true);
    printer.SetFont(CfgPrintFont, 12, Bold);
    printer.WriteColumnCenter(3, last ? QStringLiteral("รวมทั้งสิ้น") : QStringLiteral("ยอดยกไป"));
    Currency sum;
    for (const Currency &total : totals)
        sum += total;
    WriteColumnFitted(printer, 5, 2, ReportAmount(sum));
    // Wide amounts of neighbouring items would run into each other on one line.
    for (int first : {1, 0}) {
        for (qsizetype i = first; i < totals.size(); i += 2)
            WriteColumnFitted(printer, FirstItemColumn + static_cast<int>(i), 2, ReportAmount(totals.at(i)));
        printer.NewLine();
    }
    const float y = printer.GetY();
    printer.DrawLine(1, printer.ColumnLeft(1), footTop, printer.ColumnLeft(1), y);
    printer.DrawLine(1, printer.ColumnLeft(1), y, printer.ColumnLeft(FirstItemColumn), y);
    printer.DrawColumnLines(5, lastColumn, footTop, true);
    printer.SetFont(CfgPrintFont, 12, fsItalic);
    const QDateTime moment = QDateTimeOf(now);
    printer.WriteLeft(QStringLiteral("Date: ") + QLocale().toString(moment.date(), QLocale::ShortFormat));
    printer.WriteRight(QStringLiteral("Time: ") + QLocale().toString(moment.time(), QLocale::LongFormat));
}

} // namespace

std::vector<float> FormSlj6Columns(const TPrintControl &printer, qsizetype items)
{
    const float w = std::min(1.0f, (printer.RightLimit() - 3.0f - printer.LeftMargin()) / float(items + 2));
    std::vector<float> widths{0.4f, 1.6f, 1.0f, w, w};
    widths.insert(widths.end(), static_cast<std::size_t>(items), w);
    return widths;
}

QString FormSlj6Refusal(TDatFrm &data, const DirectPayChoices &choices)
{
    // The form states the year read; one that is none prints no form.
    if (QString refusal = DirectPayChoicesRefusal(choices, QStringLiteral("พิมพ์")); !refusal.isEmpty())
        return refusal;
    // The form totals the file "สลจ.6", which is refused for the same persons.
    return UnreadCodesPrintRefusal(DirectPayUnreadIds(data, choices.scope), QStringLiteral("แบบ สลจ.6"));
}

void PrintFormSlj6(ReportRun &run, const DirectPayChoices &choices, ReportPrompts &prompts)
{
    const int order = AskReportOrder(prompts);
    TPrintControl &printer = run.printer;
    // The scope in a query of its own: the person list stays as it is shown,
    // not read again twice to be reordered and put back.
    db::Dataset persons(&run.data.ZConnect);
    OpenScopePersons(run.data, persons, choices.scope, order);
    printer.SetColumns(FormSlj6Columns(printer, choices.items.size()));
    QList<int> numbers;
    for (const LoanItemEntry &item : choices.items)
        numbers << item.number;
    const DirectPayAmounts amounts(persons, run.data.Config(), numbers);
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    QList<Currency> totals(choices.items.size());
    RunProgress progress(QStringLiteral("แบบ สลจ.6"), persons.recordCount());
    int line = 0;
    persons.first();
    while (true) {
        printHeading(printer, choices);
        const float bodyTop = printTableHeading(printer, choices);
        // The foot's totals and date stay on the page under the last row:
        // measured as they are drawn, they are as deep on every page.
        const float footDepth =
            printer.BlockBottom([&] { printFoot(printer, bodyTop, false, totals, run.today); }) - printer.GetY();
        const auto roomForRow = [&] {
            return printer.GetY() < printer.BottomLimit() - printer.TopMargin()
                   && printer.FitsAboveFoot(printer.GetY() + printer.LineHeight() + footDepth);
        };
        // At least one person a page, so that a heading taller than the paper
        // cannot start page after page.
        bool moved = false;
        while (!persons.eof() && (roomForRow() || !moved)) {
            moved = true;
            progress.step();
            const TypedValue id = FileCitizenId(pid.asString());
            if (TDatFrm::IsPayable(persons)) {
                printer.WriteColumnCenter(1, QString::number(++line) + QLatin1Char('.'));
                WriteColumnFitted(printer, 2, 0, fullName.asString());
                WriteColumnFitted(printer, 3, 1, PrintedCitizenId(id, pid.asString()));
                WriteColumnFitted(printer, 4, 1, choices.province);
                Currency personTotal;
                for (qsizetype i = 0; i < choices.items.size(); ++i) {
                    const Currency amount = amounts.amount(i);
                    WriteColumnFitted(printer, FirstItemColumn + static_cast<int>(i), 2, ReportAmount(amount));
                    totals[i] += amount;
                    personTotal += amount;
                }
                WriteColumnFitted(printer, 5, 2, ReportAmount(personTotal));
                printer.NewLine();
            }
            persons.next();
        }
        printFoot(printer, bodyTop, persons.eof(), totals, run.today);
        if (persons.eof())
            break;
        printer.NewPage();
    }
}
