#include "registers/SubUnitSummary.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "payrecords/BatchProgress.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"
#include "registers/SlipColumns.h"
#include "registers/SubUnitNames.h"

namespace {

constexpr int BodySize = 12;

using Figures = std::array<SummaryCell, MaxSubUnitItems>;

Figures &operator+=(Figures &to, const Figures &from)
{
    for (std::size_t k = 0; k < to.size(); ++k)
        to[k] += from[k];
    return to;
}

class SubUnitPages
{
public:
    SubUnitPages(ReportRun &run, const std::vector<SubUnitItem> &items)
        : p(run.printer), items(items), names(run.data)
    {
    }

    void print(const std::vector<SubUnitSums> &sums);

private:
    void body(int style) { p.SetFont(CfgPrintFont, BodySize, style, Qt::black); }
    void heading();
    void newPageWhenFull();
    void figures(const Figures &f);
    void subUnitLine(const QString &dCode, const QString &sCode, const Figures &f);
    void unitTotal(const QString &dCode);
    void itemRule();

    TPrintControl &p;
    const std::vector<SubUnitItem> &items;
    SubUnitNames names;
    float m_top = 0;
    int m_line = 1;
    Figures m_unit{};
    Figures m_grand{};
};

void SubUnitPages::heading()
{
    p.SetFont(CfgPrintFont, 16, fsBold, Qt::black);
    p.WriteCenter(QStringLiteral("บัญชีสรุปรายการจ่ายจำแนกเป็นรายหน่วยย่อย"));
    p.NewLine();
    p.SetFont(CfgPrintFont, 14, fsBold, Qt::black);
    p.WriteCenter(CfgCompany);
    p.NewLine();
    const float top = p.GetY();
    p.SetColumns({0.4f, 2.1f, 1.2f, 1.2f, 1.2f, 1.2f});
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(6), top);
    for (std::size_t k = 0; k < items.size(); ++k)
        WriteColumnFitted(p, static_cast<int>(k) + 3, 1, items[k].heading);
    p.NewLine();
    const float middle = p.DrawColumnLines(1, 6, top, false);
    p.DrawLine(1, p.ColumnLeft(3), middle, p.ColumnRight(6), middle);
    p.SetY(middle - p.LineHeight() / 2);
    p.WriteColumnCenter(1, QStringLiteral("ที่"));
    p.WriteColumnCenter(2, QStringLiteral("หน่วย/หน่วยย่อย"));
    p.SetY(middle);

    p.SetColumns({0.4f, 2.1f, 0.35f, 0.85f, 0.35f, 0.85f, 0.35f, 0.85f, 0.35f, 0.85f});
    for (std::size_t k = 0; k < items.size(); ++k) {
        const int column = 2 * static_cast<int>(k) + 3;
        p.WriteColumnCenter(column, items[k].countsUnits() ? QStringLiteral("ใบ") : QStringLiteral("คน"));
        p.WriteColumnCenter(column + 1, QStringLiteral("จำนวนเงิน"));
    }
    p.NewLine();
    m_top = p.DrawColumnLines(1, 10, middle, true);
    body(0);
}

void SubUnitPages::newPageWhenFull()
{
    if (p.GetY() < p.BottomLimit() - p.TopMargin() - 0.2f)
        return;
    p.DrawColumnLines(1, 10, m_top, true);
    p.NewPage();
    heading();
}

void SubUnitPages::figures(const Figures &f)
{
    for (std::size_t k = 0; k < items.size(); ++k) {
        const int column = 2 * static_cast<int>(k) + 3;
        WriteColumnFitted(p, column, 1, SummaryCount(f[k].count));
        WriteColumnFitted(p, column + 1, 2, ReportMoney(f[k].amount));
    }
}

void SubUnitPages::subUnitLine(const QString &dCode, const QString &sCode, const Figures &f)
{
    body(0);
    p.WriteColumnCenter(1, QString::number(m_line++));
    WriteColumnFitted(p, 2, 0, names.subUnit(dCode, sCode));
    figures(f);
    m_unit += f;
    p.NewLine();
}

void SubUnitPages::itemRule()
{
    p.DrawLine(1, p.ColumnLeft(3), p.GetY(), p.ColumnRight(10), p.GetY());
}

void SubUnitPages::unitTotal(const QString &dCode)
{
    body(fsBold);
    // A unit's name takes a second line of its column rather than a smaller size.
    const int lines = WriteColumnInBox(p, 2, 1, QStringLiteral("รวมหน่วย ") + names.unit(dCode), 2);
    figures(m_unit);
    m_grand += m_unit;
    m_unit = {};
    body(0);
    p.NewLines(lines);
}

void SubUnitPages::print(const std::vector<SubUnitSums> &sums)
{
    heading();
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const SubUnitSums &current = sums[i];
        const bool newUnit = i == 0 || current.dCode != sums[i - 1].dCode;
        if (i > 0) {
            newPageWhenFull();
            const SubUnitSums &previous = sums[i - 1];
            subUnitLine(previous.dCode, previous.sCode, previous.items);
            if (newUnit) {
                itemRule();
                unitTotal(previous.dCode);
                itemRule();
            }
        }
        if (newUnit) {
            newPageWhenFull();
            body(fsBold);
            const int lines = WriteColumnInBox(p, 2, 0, names.unit(current.dCode), 2);
            body(0);
            p.NewLines(std::max(1, lines));
        }
    }
    // The last sub-unit, or one empty line when nobody of the scope is paid.
    const SubUnitSums last = sums.empty() ? SubUnitSums{} : sums.back();
    subUnitLine(last.dCode, last.sCode, last.items);
    const float y = p.GetY();
    for (const int column : {1, 2, 3})
        p.DrawLine(1, p.ColumnLeft(column), m_top, p.ColumnLeft(column), y);
    itemRule();
    unitTotal(last.dCode);
    for (const int column : {1, 2, 3, 4})
        p.DrawLine(1, p.ColumnLeft(column), m_top, p.ColumnLeft(column), p.GetY());
    m_top = p.DrawColumnLines(3, 10, m_top, true);
    body(fsBold);
    WriteColumnFitted(p, 2, 2, QStringLiteral("รวมทั้งสิ้น"));
    figures(m_grand);
    body(0);
    p.NewLine();
    p.DrawColumnLines(1, 10, m_top, true);
}

// An item's amount of the current person, and the heads it counts.
class ItemValues
{
public:
    ItemValues(const db::Dataset &persons, const SlipColumns &columns)
        : columns(columns)
        , units{&persons.field(QStringLiteral("PAY3")), &persons.field(QStringLiteral("PAY4")),
                &persons.field(QStringLiteral("PAY5"))}
    {
    }

    void add(const SubUnitItem &item, SummaryCell &cell) const
    {
        if (item.number < 1 || item.number > (item.income ? 11 : 34))
            return;
        const Currency amount = item.income ? (item.number == 1 ? columns.salary() : columns.income(item.number))
                                            : columns.expense(item.number);
        if (amount.isZero())
            return;
        cell.amount += amount;
        cell.count += item.countsUnits() ? units[item.number - 3]->asInteger() : 1;
    }

private:
    const SlipColumns &columns;
    const db::Field *units[3];
};

} // namespace

SubUnitItem SubUnitItemOf(const QString &line)
{
    SubUnitItem item;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    item.heading = blank < 0 ? line : line.left(blank);
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0 || colon + 1 >= line.size())
        return item;
    item.income = line.at(colon + 1) == QLatin1Char('@');
    item.number = ProgramTextInt(line.mid(colon + 2));
    return item;
}

std::vector<SubUnitSums> SubUnitSummaryOf(db::Dataset &persons, const std::vector<SubUnitItem> &items,
                                          const BatchProgress &progress)
{
    std::vector<SubUnitSums> sums;
    const SlipColumns columns(persons);
    const ItemValues values(persons, columns);
    progress.max(persons.recordCount());
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.stepIt();
        if (!columns.payable())
            continue;
        const QString dCode = columns.dCode();
        const QString sCode = columns.sCode();
        if (sums.empty() || sums.back().dCode != dCode || sums.back().sCode != sCode)
            sums.push_back(SubUnitSums{dCode, sCode, {}});
        for (std::size_t k = 0; k < items.size() && k < MaxSubUnitItems; ++k)
            values.add(items[k], sums.back().items[k]);
    }
    return sums;
}

void PrintSubUnitSummary(ReportRun &run)
{
    std::vector<SubUnitItem> items;
    for (const QString &line : run.items)
        if (items.size() < MaxSubUnitItems)
            items.push_back(SubUnitItemOf(line));
    ReportProgress progress(QStringLiteral("พิมพ์สรุป"), run.data.SalTbl.recordCount());
    const std::vector<SubUnitSums> sums = SubUnitSummaryOf(run.data.SalTbl, items, progress.batch());
    SubUnitPages(run, items).print(sums);
}
