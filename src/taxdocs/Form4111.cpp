#include "taxdocs/Form4111.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"

namespace {

const std::vector<float> TopColumns{0.5f, 1.2f, 0.75f, 1.9f, 1.9f, 0.5f, 1.4f, 0.6f, 0.7f, 0.65f, 0.6f};
const std::vector<float> RowColumns{0.5f,  1.2f,  0.75f, 0.45f, 0.45f, 0.45f, 0.55f, 0.45f, 0.45f,
                                    0.45f, 0.55f, 0.5f,  0.7f,  0.7f,  0.6f,  0.7f,  0.65f, 0.6f};
constexpr int Columns = 18;

// How many body lines fit below the current line: the rows the page takes
// before HasRoomForLine says no.
int BodyLinesPerPage(TPrintControl &p)
{
    const float top = p.GetY();
    int lines = 0;
    while (HasRoomForLine(p)) {
        ++lines;
        p.SetY(p.GetY() + p.LineHeight());
    }
    p.SetY(top);
    return lines;
}

class Form4111Drawing
{
public:
    Form4111Drawing(TPrintControl &printer, const std::vector<Form4111Entry> &entries, int filter, TDateTime date)
        : p(printer), entries(entries), filter(filter), date(date)
    {
    }

    void draw()
    {
        heading();
        const Form4111Plan plan = PlanForm4111(entries, filter, BodyLinesPerPage(p));
        fitSizes(plan);
        int printed = 0;
        for (const auto &page : plan.pages)
            for (const Form4111Step &s : page)
                printed += s.kind == Form4111Step::Entry;
        ReportProgress progress(QStringLiteral("แบบ 4111"), printed);
        for (std::size_t i = 0; i < plan.pages.size(); ++i) {
            if (i > 0) {
                p.NewPage();
                heading();
            }
            for (const Form4111Step &s : plan.pages[i]) {
                if (s.kind == Form4111Step::Entry)
                    progress.step();
                step(s);
            }
            pageEnd();
        }
        totals(plan);
    }

private:
    void heading()
    {
        p.SetFont(CfgPrintFont, 14, 0);
        p.WriteRight(QStringLiteral("แบบ 4111") + QString(15, QLatin1Char(' ')));
        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteCenter(QStringLiteral("แบบแสดงรายการบัญชีเงินเดือนตกเบิก"));
        p.NewLine();

        p.SetFont(CfgPrintFont, 14, 0);
        const float y = p.GetY();
        p.DrawCheckBox(QStringLiteral("ข้าราชการ"), filter == 1 || filter == 2, 3.5f, y);
        p.DrawCheckBox(QStringLiteral("ลูกจ้าง"), filter == 3 || filter == 4, 5.0f, y);
        p.DrawCheckBox(QStringLiteral("ประจำ"), filter == 3, 6.0f, y);
        p.DrawCheckBox(QStringLiteral("ชั่วคราว"), filter == 4, 7.0f, y);
        p.SetY(y);
        p.NewLine();

        std::uint16_t year = 0, month = 0, day = 0;
        DecodeThaiDate(date, year, month, day);
        p.SetFont(CfgPrintFont, 16, fsBold);
        p.WriteCenter(QStringLiteral("ส่วนราชการ    ") + CfgCompany + QStringLiteral("    จังหวัด   ") + CfgProvince
                      + QStringLiteral("    ประจำเดือน   ") + ThaiMonthName(month, false) + QStringLiteral("    ")
                      + QString::number(year));
        p.NewLine();
        tableHeading();
        p.SetFont(CfgPrintFont, 12, 0);
    }

    void tableHeading()
    {
        p.SetFont(CfgPrintFont, 12, fsBold);
        const float half = p.LineHeight() / 2;

        p.SetColumns(TopColumns);
        float top = p.GetY();
        RuleAcross(p, 1, 11);
        WriteColumnsCentered(p, {{1, QStringLiteral("เลขที่")},
                                 {4, QStringLiteral("อัตราเก่า")},
                                 {5, QStringLiteral("อัตราใหม่")},
                                 {6, QStringLiteral("เบิกเพิ่ม")},
                                 {7, QStringLiteral("ระยะเวลาตกเบิก")},
                                 {8, QStringLiteral("จำนวน")}});
        p.NewLine();
        p.DrawColumnLines(1, 11, top, false);
        RuleAcross(p, 4, 5);
        RuleAcross(p, 7, 7);

        p.SetColumns(RowColumns);
        top = p.GetY();
        WriteColumnsCentered(p, {{2, QStringLiteral("ชื่อ - นามสกุล")},
                                 {3, QStringLiteral("ตำแหน่ง")},
                                 {4, QStringLiteral("ระดับ")},
                                 {6, QStringLiteral("จำนวน")},
                                 {8, QStringLiteral("ระดับ")},
                                 {10, QStringLiteral("จำนวน")},
                                 {15, QStringLiteral("เดือน/วัน")},
                                 {16, QStringLiteral("รวมเบิก")},
                                 {18, QStringLiteral("หมายเหตุ")}});
        // The fund's caption has the column's lines of this band and the
        // next, which holds nothing under it.
        if (p.PixelToInchX(p.TextWidth(ExpenseCaptions[2])) <= CellRoom(p, 17))
            p.WriteColumnCenter(17, ExpenseCaptions[2]);
        else
            m_heads.write(p, 17, ExpenseCaptions[2], top, 2);
        p.SetY(top + half);
        WriteColumnsCentered(p, {{5, QStringLiteral("ขั้น")},
                                 {7, QStringLiteral("จำนวนเงิน")},
                                 {9, QStringLiteral("ขั้น")},
                                 {11, QStringLiteral("จำนวนเงิน")},
                                 {13, QStringLiteral("ตั้งแต่")},
                                 {14, QStringLiteral("ถึง")}});
        p.SetY(top);
        p.NewLine();
        p.DrawColumnLines(1, Columns, top, false);

        top = p.GetY();
        WriteColumnsCentered(p, {{1, QStringLiteral("ตำแหน่ง")},
                                 {4, QStringLiteral("ขั้น")},
                                 {6, QStringLiteral("อัตรา")},
                                 {8, QStringLiteral("ขั้น")},
                                 {10, QStringLiteral("อัตรา")},
                                 {12, QStringLiteral("เดือนละ")},
                                 {15, QStringLiteral("ขอเบิก")}});
        p.NewLine();
        blockTop = p.DrawColumnLines(1, Columns, top, true);
        m_openLines.clear();
    }

    // One size for the amounts of the run, so that the columns read evenly.
    void fitSizes(const Form4111Plan &plan)
    {
        p.SetColumns(RowColumns);
        AmountRange amounts;
        for (const auto &page : plan.pages) {
            for (const Form4111Step &s : page) {
                if (s.kind == Form4111Step::Subtotal) {
                    amounts.add(s.price);
                    amounts.add(s.kbk);
                }
                if (s.kind != Form4111Step::Entry)
                    continue;
                const Form4111Entry &e = entries[static_cast<std::size_t>(s.entry)];
                amounts.add(e.pPrice);
                amounts.add(e.kbk);
                amounts.add(e.pAdd);
            }
        }
        amounts.add(plan.price);
        amounts.add(plan.kbk);
        m_amountSize = FittingSize(p, amounts.texts(), CellRoom(p, 12));
    }

    // The block's column rules down to the current line, the rule between
    // the first two columns open on the persons' second name lines, where
    // the citizen ID runs on from the first column into the second.
    float blockRules(bool bottom)
    {
        const float y = p.GetY();
        p.DrawLine(1, p.ColumnLeft(1), blockTop, p.ColumnLeft(1), y);
        float from = blockTop;
        for (const auto &[top, end] : m_openLines) {
            if (top > from)
                p.DrawLine(1, p.ColumnLeft(2), from, p.ColumnLeft(2), top);
            from = std::max(from, end);
        }
        if (y > from)
            p.DrawLine(1, p.ColumnLeft(2), from, p.ColumnLeft(2), y);
        m_openLines.clear();
        p.DrawColumnLines(3, Columns, blockTop, false);
        if (bottom)
            p.DrawLine(1, p.ColumnLeft(1), y, p.ColumnRight(Columns), y);
        return y;
    }

    void step(const Form4111Step &s)
    {
        switch (s.kind) {
        case Form4111Step::PersonHead:
            personHead(entries[static_cast<std::size_t>(s.entry)]);
            break;
        case Form4111Step::Entry:
            entry(entries[static_cast<std::size_t>(s.entry)]);
            break;
        case Form4111Step::BlankLine:
            p.NewLine();
            break;
        case Form4111Step::Subtotal:
            subtotal(s);
            break;
        }
    }

    void personHead(const Form4111Entry &e)
    {
        const NameParts name = SplitAtFirstBlank(e.fullName);
        const float y = p.GetY();
        WriteColumnFitted(p, 1, 1, e.noPosit);
        WriteColumnFitted(p, 2, 0, name.first);
        // The position has the person's two name lines.
        WriteColumnInBox(p, 3, 0, e.posit, 2);
        p.NewLine();
        // The citizen ID whole from the first column on, the rest of the name
        // after it at the right of the second.
        const float second = p.GetY();
        p.WriteColumnLeft(1, e.pid);
        const float idEnd = p.GetX() + p.CellInset();
        const float right = p.ColumnRight(2) - p.CellInset();
        WriteTextInBox(p, name.rest, idEnd, second + p.RowOffset(), right - idEnd, 1);
        m_openLines.emplace_back(second, second + p.LineHeight());
        p.SetY(y);
    }

    void entry(const Form4111Entry &e)
    {
        WriteColumnFitted(p, 4, 1, e.oPath);
        WriteColumnFitted(p, 6, 1, QStringLiteral("1"));
        WriteColumnFitted(p, 8, 1, e.nPath);
        WriteColumnFitted(p, 10, 1, QStringLiteral("1"));
        // Rates are mostly whole baht: one with satang is set smaller alone.
        for (const auto &[column, rate] : {std::pair{5, e.oRate}, {7, e.oRate}, {9, e.nRate}, {11, e.nRate}})
            WriteColumnFitted(p, column, 1, Form4111Rate(rate));
        WriteColumnFitted(p, 13, 1, e.stName);
        WriteColumnFitted(p, 14, 1, e.edName);
        WriteColumnFitted(p, 15, 1, e.pTime);
        {
            const SizedText sized(p, m_amountSize);
            WriteColumnFitted(p, 12, 1, ReportMoney(e.pAdd));
            WriteColumnFitted(p, 16, 2, ReportMoney(e.pPrice));
            WriteColumnFitted(p, 17, 2, ReportMoney(e.kbk));
        }
        p.SetFont(CfgPrintFont, 10, 0);
        WriteColumnFitted(p, 18, 0, e.cOrder);
        p.SetFont(CfgPrintFont, 12, 0);
        p.NewLine();
    }

    // A label ending at the right of column 15 that runs back over the
    // columns before it, kept inside the table.
    void labelTo15(const QString &label)
    {
        const float left = p.ColumnLeft(1) + p.CellInset();
        const float right = p.ColumnRight(15) - p.CellInset();
        WriteTextInBox(p, label, left, p.GetY() + p.RowOffset(), right - left, 1);
    }

    void subtotal(const Form4111Step &s)
    {
        RuleAcross(p, 16, 17);
        labelTo15(QStringLiteral("รวมเบิกของ ") + s.name);
        {
            const SizedText sized(p, m_amountSize);
            WriteColumnFitted(p, 16, 2, ReportMoney(s.price));
            WriteColumnFitted(p, 17, 2, ReportMoney(s.kbk));
        }
        p.NewLine();
        RuleAcross(p, 16, 17);
        const float y = p.GetY() + 0.015f;
        p.DrawLine(1, p.ColumnLeft(16), y, p.ColumnRight(17), y);
        blockTop = blockRules(false);
    }

    void pageEnd() { blockTop = blockRules(true); }

    void totals(const Form4111Plan &plan)
    {
        labelTo15(QStringLiteral("รวมเบิก ") + QString::number(plan.persons) + QStringLiteral(" ราย เป็นเงิน  "));
        {
            const SizedText sized(p, m_amountSize);
            WriteColumnFitted(p, 16, 2, ReportMoney(plan.price));
            WriteColumnFitted(p, 17, 2, ReportMoney(plan.kbk));
        }
        p.NewLine();
        p.DrawColumnLines(16, 17, blockTop, true);
        p.WriteColumnRight(9, QStringLiteral("ลงชื่อ"));
        p.NewLine();
        p.WriteColumnLeft(10, QStringLiteral("("));
        p.WriteColumnLeft(13, QStringLiteral(")"));
    }

    TPrintControl &p;
    const std::vector<Form4111Entry> &entries;
    const int filter;
    const TDateTime date;
    float blockTop = 0;
    int m_amountSize = 12;
    FittedHeads m_heads;
    // The persons' second name lines of the current block, top and bottom.
    std::vector<std::pair<float, float>> m_openLines;
};

} // namespace

QString Form4111Rate(Currency rate)
{
    if (rate.raw() % Currency::Scale == 0)
        return FormatFloat(QStringLiteral("###,##0"), rate);
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), rate);
}

Form4111Plan PlanForm4111(const std::vector<Form4111Entry> &entries, int filter, int linesPerPage)
{
    linesPerPage = std::max(linesPerPage, 1);
    Form4111Plan plan;
    plan.pages.emplace_back();
    int used = 0;
    // The person being written: its first entry, entries so far and totals.
    int first = -1, count = 0;
    Currency price, kbk;
    const auto add = [&](Form4111Step s, int lines) {
        plan.pages.back().push_back(std::move(s));
        used += lines;
    };
    const auto close = [&] {
        if (count == 1 && !price.isNegative())
            add({Form4111Step::BlankLine, first, {}, {}, {}}, 1);
        else if (count > 1 && price > Currency())
            add({Form4111Step::Subtotal, first, entries[static_cast<std::size_t>(first)].fullName, price, kbk}, 2);
    };

    const QString code = QString::number(filter);
    std::vector<int> chosen;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (filter == 0 || entries[i].comment.trimmed() == code)
            chosen.push_back(static_cast<int>(i));

    for (std::size_t k = 0; k < chosen.size();) {
        if (used >= linesPerPage) {
            // The person's second name line stays free when its one entry ends the page.
            if (count == 1)
                add({Form4111Step::BlankLine, first, {}, {}, {}}, 1);
            plan.pages.emplace_back();
            used = 0;
            continue;
        }
        const int i = chosen[k];
        const Form4111Entry &e = entries[static_cast<std::size_t>(i)];
        if (first < 0 || e.pid != entries[static_cast<std::size_t>(first)].pid) {
            close();
            first = i;
            count = 0;
            price = kbk = Currency();
            ++plan.persons;
            add({Form4111Step::PersonHead, i, {}, {}, {}}, 0);
        }
        ++count;
        add({Form4111Step::Entry, i, {}, {}, {}}, 1);
        price += e.pPrice;
        kbk += e.kbk;
        plan.price += e.pPrice;
        plan.kbk += e.kbk;
        ++k;
    }
    close();
    return plan;
}

BackPayListRun::BackPayListRun(db::Dataset &list, Form4111Order order)
    : m_list(list), m_sorted(order == Form4111Order::ByCitizenId)
{
    m_list.disableControls();
    try {
        if (m_sorted)
            m_list.setSortedFields(QStringLiteral("PID asc, ST_DATE asc"));
    } catch (...) {
        m_list.enableControls();
        throw;
    }
}

BackPayListRun::~BackPayListRun()
{
    // Creation order is the list's own: the back-pay tab shows it so.
    try {
        if (m_sorted)
            m_list.setSortedFields(QStringLiteral("ID asc"));
    } catch (...) {
    }
    m_list.enableControls();
}

void PrintForm4111(ReportRun &run, Form4111Order order)
{
    const BackPayListRun held(run.data.BacTbl, order);
    const std::vector<Form4111Entry> entries = Form4111EntriesOf(run.data.BacTbl);
    Form4111Drawing(run.printer, entries, run.reportOption, run.reportDate).draw();
}
