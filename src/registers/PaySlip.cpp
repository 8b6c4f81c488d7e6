#include "registers/PaySlip.h"

#include "foundation/Globals.h"
#include "foundation/ThaiDate.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/ReportHelpers.h"
#include "registers/SignatureBlock.h"
#include "registers/SignerSettings.h"

#include <algorithm>

namespace {

// The print control's tables hold at most this many columns.
constexpr int MaxTableColumns = 50;
constexpr int FirstLayoutColumns = 8;
constexpr int BodyRows = 12;
constexpr int BodySize = 14;

void setFont(TPrintControl &p, int size, int style)
{
    p.SetFont(CfgPrintFont, size, style, Qt::black);
}

// The room a caption an office commonly types ("ค่าตอบแทนรายเดือน",
// "สหกรณ์ออมทรัพย์ครู") needs at the body's size, and the room an amount of
// six digits needs.
constexpr float CaptionRoom = 1.13f;
constexpr float AmountRoom = 0.68f;

// count columns in pairs of a caption and its amount across the page: a
// caption takes the room it commonly needs where the amounts beside it keep
// theirs, and never less than an equal share.
void pairColumns(TPrintControl &p, int count)
{
    const float equal = ColumnWidth(p, count, 0);
    const float caption = std::max(equal, std::min(CaptionRoom, 2 * equal - AmountRoom));
    std::vector<float> widths;
    for (int c = 0; c < count; ++c)
        widths.push_back(c % 2 == 0 ? caption : 2 * equal - caption);
    p.SetColumns(widths);
}

} // namespace

bool CompactSlipLayout::fits() const
{
    return columns <= MaxTableColumns;
}

CompactSlipLayout CompactSlipLayoutOf(const OneBased<IncomeColumn, 11> &incomes,
                                      const OneBased<QString, 34> &expenses)
{
    CompactSlipLayout layout;
    for (const IncomeColumn &income : incomes)
        if (!income.Caption.isEmpty())
            ++layout.incomes;
    for (const QString &expense : expenses)
        if (!expense.isEmpty())
            ++layout.expenses;
    layout.rows = layout.incomes + 1;
    if (layout.rows >= layout.expenses) {
        layout.columns = 4;
    } else {
        const int pairs = (layout.expenses + layout.rows - 1) / layout.rows;
        layout.columns = 2 * (pairs + 1);
    }
    layout.expenseHeading = std::max(3, layout.columns / 2 - 2);
    return layout;
}

SlipLayouts::SlipLayouts(TPrintControl &printer, const QImage *logo, const SignerSettings *signer)
    : p(printer)
    , m_logo(logo)
    , m_signer(signer)
    , m_compact(CompactSlipLayoutOf(IncomeColumns, ExpenseCaptions))
{
}

void SlipLayouts::printTitle(const SlipTitle &title)
{
    if (m_logo)
        p.DrawImage(*m_logo, 0.5f, p.GetY(), 0.5f, 0.5f);
    setFont(p, 18, fsBold);
    p.WriteCenter(QStringLiteral("บัญชีแสดงรายละเอียดรายการรับ - จ่ายเงินรายเดือน"));
    p.NewLine();
    const QString number = title.number != 0 ? QLatin1Char('#') + QString::number(title.number) : QString();
    setFont(p, BodySize, 0);
    // The office's line keeps clear of the slip's number at its right, on
    // both sides so that it stays centred.
    const float reserve = number.isEmpty() ? 0 : p.PixelToInchX(p.TextWidth(number)) + 2 * p.CellInset();
    setFont(p, 16, fsBold);
    const QString office = CfgCompany + QStringLiteral("  ประจำเดือน  ") + ThaiMonthName(title.month, false)
                           + QStringLiteral("  ") + QString::number(title.year);
    const float room = p.RightLimit() - p.LeftMargin() - 2 * reserve;
    if (p.PixelToInchX(p.TextWidth(office)) <= room)
        p.WriteCenter(office);
    else
        p.TextInWidth(office, p.LeftMargin() + reserve, p.GetY(), room, 2, false);
    setFont(p, BodySize, 0);
    if (!number.isEmpty())
        p.WriteRight(number);
    p.NewLine();
}

void SlipLayouts::printInformation(const SlipData &slip)
{
    // The lines stand inside the slip's frame, a cell's padding from its
    // sides; the text at the left keeps clear of the one in the middle (or,
    // without it, of the one at the right), the name at the cost of its size.
    const float inset = p.CellInset();
    const float gap = 2 * inset;
    const float left = p.LeftMargin() + inset;
    const float right = p.RightLimit() - inset;
    const auto width = [&](const QString &text) { return p.PixelToInchX(p.TextWidthThai(text)); };
    const auto line = [&](const QString &label, const QString &value, const QString &middle, const QString &end) {
        const float y = p.GetY();
        const float endLeft = right - width(end);
        const float room = middle.isEmpty() ? (end.isEmpty() ? right : endLeft)
                                            : (p.LeftMargin() + p.RightLimit()) / 2 - width(middle) / 2;
        WriteLabelledInBox(p, label, value, left, y, room - gap - left);
        if (!middle.isEmpty())
            p.WriteCenter(middle);
        if (!end.isEmpty())
            p.WriteAt(end, endLeft, y);
        p.NewLine();
    };
    line(QStringLiteral("ชื่อ - นามสกุล :    "), slip.name, CfgPublicID ? QStringLiteral("PID :   ") + slip.pid : QString(),
         CfgBankID ? QStringLiteral("BID :    ") + slip.bid : QString());
    line(QStringLiteral("หน่วย-หน่วยย่อย-แผน :    "), slip.place, QStringLiteral("วันที่จ่าย :    ") + slip.payDate,
         QStringLiteral("ยอดโอนเข้าบัญชี :    ") + ReportMoney(slip.net) + QStringLiteral(" บาท"));
}

void SlipLayouts::rule(int first, int last, float y)
{
    p.DrawLine(1, p.ColumnLeft(first), y, p.ColumnRight(last), y);
}

void SlipLayouts::verticals(const std::vector<int> &leftEdges, int rightEdge, float top, float bottom)
{
    for (const int column : leftEdges)
        p.DrawLine(1, p.ColumnLeft(column), top, p.ColumnLeft(column), bottom);
    p.DrawLine(1, p.ColumnRight(rightEdge), top, p.ColumnRight(rightEdge), bottom);
}

void SlipLayouts::caption(int column, const QString &text)
{
    m_texts.write(p, column, 0, text);
}

void SlipLayouts::amount(int column, Currency value)
{
    WriteColumnFitted(p, column, 2, ReportMoney(value));
}

void SlipLayouts::PrintPaySlip(const SlipData &slip, const SlipTitle &title, bool showWithheld)
{
    pairColumns(p, FirstLayoutColumns);
    printTitle(title);
    const float y0 = p.GetY();
    rule(1, 8, y0);
    printInformation(slip);
    verticals({1}, 8, y0, p.GetY());
    rule(1, 8, p.GetY());

    const float y1 = p.GetY();
    setFont(p, BodySize, fsBold);
    p.WriteColumnCenter(1, QStringLiteral("รายการรับ"));
    amount(2, slip.totalIncome);
    p.WriteColumnLeft(4, QStringLiteral("รายการจ่าย"));
    amount(8, slip.totalExpense);
    setFont(p, BodySize, 0);
    p.NewLine();
    verticals({1}, 2, y1, p.GetY());
    verticals({}, 8, y1, p.GetY());
    rule(1, 8, p.GetY());

    const float y2 = p.GetY();
    for (int row = 1; row <= BodyRows; ++row) {
        if (row <= 11) {
            caption(1, IncomeColumns[row].Caption);
            amount(2, slip.income[row]);
        } else {
            caption(1, QStringLiteral("ตกเบิก"));
            amount(2, slip.backPay);
        }
        for (int group = 1; group <= 3; ++group) {
            const int k = (group - 1) * BodyRows + row;
            if (k > 34)
                continue;
            caption(2 * group + 1, ExpenseCaptions[k]);
            amount(2 * group + 2, slip.expense[k]);
        }
        p.NewLine();
    }
    verticals({1, 3, 5, 7}, 8, y2, p.GetY());
    rule(1, 8, p.GetY());

    if (showWithheld)
        printWithheld(slip);
    if (m_signer)
        printSigner(7, 8);
}

void SlipLayouts::printWithheld(const SlipData &slip)
{
    p.NewLine();
    setFont(p, BodySize, fsBold);
    const float x = p.ColumnLeft(1);
    p.WriteAt(QStringLiteral("งดหักเนื่องจากไม่เป็นไปตามหลักเกณฑ์ที่กำหนดไว้ในระเบียบกระทรวงศึกษาธิการ "
                             "ว่าด้วยการหักเงินเดือนเงินบำเหน็จบำนาญข้าราชการ"),
              x, p.GetY());
    p.NewLine();
    p.WriteAt(QStringLiteral("เพื่อชำระหนี้เงินกู้ให้แก่สวัสดิการภายในส่วนราชการและสหกรณ์ พ.ศ.2551  .-"), x, p.GetY());
    p.NewLine();
    setFont(p, BodySize, 0);
    // Columns 7 and 8 stay free for the signer's block.
    const int limit = m_signer ? 6 : 8;
    int column = 1;
    for (int k = 6; k <= 34; ++k) {
        if (slip.withheld[k].isZero())
            continue;
        caption(column, ExpenseCaptions[k]);
        amount(column + 1, slip.withheld[k]);
        column += 2;
        if (column > limit) {
            column = 1;
            p.NewLine();
        }
    }
}

void SlipLayouts::printSigner(int blockColumn, int lastColumn)
{
    const float left = p.ColumnLeft(blockColumn);
    const float right = p.ColumnRight(lastColumn);
    // Under the table nothing stands left of the block: a position too long
    // even for the block and the half inch before it (an acting one ends in
    // "รักษาราชการแทน") takes the room of three columns more before it is set
    // smaller, since the first slip of a page has no lines to spare above the
    // cut mark.  The texts that fit stand where they always did.
    float reach = left - 0.5f;
    QStringList texts = m_signer->positions;
    if (!texts.isEmpty())
        texts.front() = QStringLiteral("ตำแหน่ง  ") + texts.front();
    texts << QStringLiteral("วันที่   ") + m_signer->date;
    for (const QString &text : texts)
        if (p.PixelToInchX(p.TextWidth(text)) > right - reach)
            reach = p.ColumnLeft(std::max(1, blockColumn - 3));
    PrintSignatureBlock(p, *m_signer, {reach, left + 0.2f, right}, false, m_foot);
}

void SlipLayouts::PrintPaySlipCompact(const SlipData &slip, const SlipTitle &title)
{
    const CompactSlipLayout &layout = m_compact;
    if (!layout.fits()) {
        PrintPaySlip(slip, title, false);
        return;
    }
    const int n = layout.columns;
    pairColumns(p, n);
    printTitle(title);
    const float y0 = p.GetY();
    rule(1, n, y0);
    printInformation(slip);
    verticals({1}, n, y0, p.GetY());
    rule(1, n, p.GetY());

    const float y1 = p.GetY();
    setFont(p, BodySize, fsBold);
    p.WriteColumnCenter(1, QStringLiteral("รายการรับ"));
    amount(2, slip.totalIncome);
    p.WriteColumnCenter(layout.expenseHeading, QStringLiteral("รายการจ่าย"));
    amount(n, slip.totalExpense);
    setFont(p, BodySize, 0);
    p.NewLine();
    rule(1, n, p.GetY());
    verticals({1, 3}, n, y1, p.GetY());

    const float top = p.GetY();
    // The captioned incomes, each beside its own amount.
    for (int i = 1; i <= 11; ++i) {
        if (IncomeColumns[i].Caption.isEmpty())
            continue;
        caption(1, IncomeColumns[i].Caption);
        amount(2, slip.income[i]);
        p.NewLine();
    }
    caption(1, QStringLiteral("เงินตกเบิก"));
    amount(2, slip.backPay);
    p.NewLine();
    const float bottom = p.GetY();

    // The captioned expenses fill pairs of columns from the top, the table's
    // rows to a pair; the rows are counted, so that rounding in the line
    // positions never lets a pair run past the table's foot.
    p.SetY(top);
    int column = 3;
    int rows = 0;
    for (int k = 1; k <= 34; ++k) {
        if (ExpenseCaptions[k].isEmpty())
            continue;
        caption(column, ExpenseCaptions[k]);
        amount(column + 1, slip.expense[k]);
        p.NewLine();
        if (++rows == layout.rows) {
            rows = 0;
            column += 2;
            p.SetY(top);
        }
    }
    p.SetY(bottom);

    if (m_signer) {
        // The block starts just above the table's foot and leaves the position
        // where the next slip may start where it was.
        p.SetY(bottom - p.LineHeight() / 2 - 0.05f);
        printSigner(n - 1, n);
        p.SetY(bottom);
    }
    std::vector<int> pairs;
    for (int left = 1; left <= 2 * (n / 2) - 1; left += 2)
        pairs.push_back(left);
    verticals(pairs, n, top, bottom);
    rule(1, n, bottom);
}
