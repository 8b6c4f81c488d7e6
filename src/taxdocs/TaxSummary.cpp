#include "taxdocs/TaxSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "taxdocs/ReportGuards.h"

const std::array<const char *, 5> TaxSummaryKinds{"เงินเดือน", "ภาษี", "เงินสะสม", "ตกเบิก", "เงินจ่ายควบ"};

namespace {

constexpr int BlockLines = 5;
constexpr int SumColumn = 14;

QString kindLabel(int kind)
{
    return QString::fromUtf8(TaxSummaryKinds[static_cast<std::size_t>(kind - 1)]);
}

class YearPages
{
public:
    YearPages(ReportRun &run, const TaxSummaryYear &year)
        : p(run.printer), year(year)
    {
        std::uint16_t y = 0, m = 0, d = 0;
        DecodeThaiDate(run.today, y, m, d);
        title = QStringLiteral("บัญชีสรุปเงินเดือน ภาษี ") + ExpenseCaptions[2] + QStringLiteral(" เงินจ่ายควบ   พ.ศ.")
                + QString::number(y);
    }

    void draw()
    {
        std::vector<float> widths{2.0f};
        widths.resize(SumColumn, ColumnWidth(p, 13, 2.0f));
        p.SetColumns(widths);
        amountSize = amountsFit();

        const std::size_t count = year.persons.size();
        std::size_t next = 0;
        while (next < count) {
            if (next > 0)
                p.NewPage();
            float top = heading();
            // The first person of a page always goes on it.
            bool first = true;
            while (next < count && (first || HasRoomForLines(p, BlockLines))) {
                top = block(next, year.persons[next], top);
                ++next;
                first = false;
            }
        }
        p.NewPage();
        summary();
    }

private:
    // One size for every amount of the table: the largest at which the widest
    // amount or year sum fits its cell.
    int amountsFit()
    {
        p.SetFont(CfgPrintFont, 14, 0);
        AmountRange range;
        for (const TaxSummaryPerson &person : year.persons)
            for (int k = 1; k <= 5; ++k) {
                for (int m = 1; m <= 12; ++m)
                    range.add(person.amounts.at(k, m));
                range.add(person.amounts.year(k));
            }
        return FittingSize(p, range.texts(), CellRoom(p, 2));
    }

    float heading()
    {
        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteCenter(title);
        p.NewLine();
        const float top = p.GetY();
        RuleAcross(p, 1, SumColumn);
        p.SetFont(CfgPrintFont, 14, fsBold);
        p.WriteColumnCenter(1, QStringLiteral("รายการ"));
        for (int m = 1; m <= 12; ++m)
            headings.write(p, m + 1, 1, ThaiMonthName(m, false));
        p.WriteColumnCenter(SumColumn, QStringLiteral("รวม"));
        p.NewLine();
        p.SetFont(CfgPrintFont, 14, 0);
        return p.DrawColumnLines(1, SumColumn, top, true);
    }

    float block(std::size_t index, const TaxSummaryPerson &person, float top)
    {
        for (int k = 1; k <= 5; ++k) {
            // The name keeps clear of the kind that ends its line.
            const float inset = p.CellInset();
            const float room = CellRoom(p, 1) - p.PixelToInchX(p.TextWidth(kindLabel(k))) - 2 * inset;
            const float y = p.GetY() + p.RowOffset();
            if (k == 1)
                WriteTextInBox(p, QString::number(index + 1) + QStringLiteral(".  ") + person.name.first,
                               p.ColumnLeft(1) + inset, y, room, 0);
            else if (k == 2)
                WriteTextInBox(p, QString(7, QLatin1Char(' ')) + person.name.rest, p.ColumnLeft(1) + inset, y, room, 0);
            p.WriteColumnRight(1, kindLabel(k));
            {
                const SizedText sized(p, amountSize);
                for (int m = 1; m <= 12; ++m)
                    WriteColumnFitted(p, m + 1, 2, ReportMoney(person.amounts.at(k, m)));
                WriteColumnFitted(p, SumColumn, 2, ReportMoney(person.amounts.year(k)));
            }
            p.NewLine();
        }
        return p.DrawColumnLines(1, SumColumn, top, true);
    }

    void summary()
    {
        p.SetFont(CfgPrintFont, 18, fsBold);
        p.WriteCenter(QStringLiteral("สรุปจำนวนเงินรวมทั้งสิ้น"));
        p.NewLine();
        p.SetColumns(std::vector<float>(7, 1.5f));
        const std::vector<int> columns{1, 2, 3, 4, 5, 6, 7};
        p.SetFont(CfgPrintFont, 16, fsBold);
        const float top = p.GetY();
        RuleAcross(p, 1, 7);
        QStringList titles{QStringLiteral("เดือน")};
        for (int k = 1; k <= 5; ++k)
            titles << kindLabel(k);
        titles << QStringLiteral("รวมเงิน");
        p.PrintColumnArray(columns, std::vector<int>(7, 1), titles);
        p.DrawColumnLines(1, 7, top, true);

        p.SetFont(CfgPrintFont, 16, 0);
        std::array<Currency, 5> kindTotals{};
        for (int m = 1; m <= 12; ++m) {
            p.WriteColumnCenter(1, ThaiMonthName(m, false));
            Currency line;
            for (int k = 1; k <= 5; ++k) {
                const Currency amount = year.office.at(k, m);
                WriteColumnFitted(p, k + 1, 2, ReportMoney(amount));
                line += amount;
                kindTotals[static_cast<std::size_t>(k - 1)] += amount;
            }
            WriteColumnFitted(p, 7, 2, ReportMoney(line));
            p.NewLine();
        }
        const float monthsEnd = p.DrawColumnLines(1, 7, top, true);

        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteColumnCenter(1, QStringLiteral("รวม"));
        Currency all;
        for (int k = 1; k <= 5; ++k) {
            WriteColumnFitted(p, k + 1, 2, ReportMoney(kindTotals[static_cast<std::size_t>(k - 1)]));
            all += kindTotals[static_cast<std::size_t>(k - 1)];
        }
        WriteColumnFitted(p, 7, 2, ReportMoney(all));
        p.NewLine();
        p.DrawColumnLines(1, 7, monthsEnd, true);
    }

    TPrintControl &p;
    const TaxSummaryYear &year;
    QString title;
    FittedTexts headings;
    int amountSize = 14;
};

} // namespace

Currency MonthAmounts::year(int kind) const
{
    Currency sum;
    for (int m = 1; m <= 12; ++m)
        sum += at(kind, m);
    return sum;
}

TaxSummaryYear TaxSummaryOf(db::Dataset &persons)
{
    TaxSummaryYear year;
    ReportProgress progress(QStringLiteral("สรุปข้อมูลภาษี"), persons.recordCount());
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    std::array<std::array<const db::Field *, 12>, 5> columns{};
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            columns[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(m - 1)] =
                &persons.field(QStringLiteral("A%1%2").arg(k).arg(m, 2, 10, QLatin1Char('0')));
    year.persons.reserve(static_cast<std::size_t>(persons.recordCount()));
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        TaxSummaryPerson &person = year.persons.emplace_back();
        person.name = SplitAtFirstBlank(fullName.asString());
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m) {
                const Currency amount = columns[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(m - 1)]->asCurrency();
                person.amounts.at(k, m) = amount;
                year.office.at(k, m) += amount;
            }
    }
    return year;
}

void PrintTaxSummary(ReportRun &run)
{
    const DatasetWalk walk(run.data.SalTbl);
    const TaxSummaryYear year = TaxSummaryOf(run.data.SalTbl);
    YearPages(run, year).draw();
}
