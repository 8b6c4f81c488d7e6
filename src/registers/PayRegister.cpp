/*
 * Prints the pay register in three parts, each a full pass over the same rows: the incomes with
 * the totals, then expenses 1..17, then expenses 18..34. Each part first sets its columns, then
 * finds the sizes that fit its amounts and accounts, then prints pages of head, rows and totals.
 * Row amounts and part totals are built separately but must keep the same column order, since both
 * are placed from firstTotalColumn.
 */
#include "registers/PayRegister.h"

#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/RegisterDrawing.h"
#include "registers/ReportHelpers.h"

#include <algorithm>

namespace {

constexpr int IncomePart = 1;
constexpr int TotalsSize = 12;

int columnCount(int part)
{
    // Part 1 has number, name, account, 11 incomes and 3 totals, which makes 17; the others have
    // number, name and 17 expenses, which makes 19.
    return part == IncomePart ? 17 : 19;
}

// The first expense column of parts 2 and 3, less one.
int expenseOffset(int part)
{
    return part == 3 ? 17 : 0;
}

// The column of a part's first total: totals i = 1, 2, … stand in columns
// first + i.
int firstTotalColumn(int count)
{
    return count < 19 ? 3 : 2;
}

// The amounts a row shows in a part, in column order from column 4 (part 1)
// or 3 (parts 2 and 3).
std::vector<Currency> rowAmounts(int part, const PayRegisterRow &row)
{
    std::vector<Currency> amounts;
    if (part == IncomePart) {
        for (int n = 1; n <= 11; ++n)
            amounts.push_back(row.income[n]);
        // The 11 incomes fill columns 4..14, so these three land in 15..17 under their headings.
        amounts.insert(amounts.end(), {row.total1, row.total2, row.total3});
        return amounts;
    }
    // In part 3 the offset is 17, so k = 1 takes expense 18 and k = 17 takes expense 34.
    for (int k = 1; k <= 17; ++k)
        amounts.push_back(row.expense[k + expenseOffset(part)]);
    return amounts;
}

class ThreePartRegister : RegisterDrawing
{
public:
    // The progress counts each row three times because every part walks all the rows.
    ThreePartRegister(ReportRun &run, const std::vector<PayRegisterRow> &rows)
        : RegisterDrawing(run, rows, QStringLiteral("สรุปรับ-จ่าย"), static_cast<int>(rows.size()) * 3)
    {
    }

    void print()
    {
        for (int part = 1; part <= 3; ++part) {
            if (part > 1)
                printer.NewPage();
            printPart(part);
        }
    }

private:
    void printPart(int part);
    void setColumns(int part);
    void fitSizes(int part);
    float head(int part, const QString &scopeText);
    void incomeHeading(float top);
    void expenseHeading(int part, float top);
    float unitLine(int part, const PayRegisterRow &row, float top);
    void printRow(int part, int number, const PayRegisterRow &row);
    void totals(int part, const PayRegisterTotals &sums, float top)
    {
        PrintRegisterTotals(printer, RegisterPartTotals(part, sums), columnCount(part), top);
    }

    // The sizes of the part's amounts and bank accounts.
    int m_amountSize = BodySize;
    // Found and used in part 1 only, the one part with an account column.
    int m_bidSize = BodySize;
};

void ThreePartRegister::printPart(int part)
{
    // The columns come first: fitSizes reads their room and starts from the body font set there.
    setColumns(part);
    fitSizes(part);
    PayRegisterTotals sums;
    int number = 0;
    SubUnit current = firstSubUnit();
    // Runs on across pages, so a new page continues with the row after the last one printed.
    std::size_t next = 0;
    // An empty scope still shows the part's head and its empty totals.
    do {
        float top = head(part, current.scopeText);
        while (next < rows.size() && HasRoomForLine(printer)) {
            const PayRegisterRow &row = rows[next++];
            progress.step();
            const bool changed = current.differs(row);
            // Sub-units on pages of their own: the finished one gets its totals before sums is
            // cleared, then the page, the head and the numbering start afresh. The row that
            // brought the change is printed below as number 1.
            if (changed && !continuous) {
                totals(part, sums, top);
                sums = PayRegisterTotals();
                current = subUnitOf(row);
                printer.NewPage();
                top = head(part, current.scopeText);
                number = 0;
            } else if (continuous && (changed || number == 0)) {
                // In a continuous register a band separates the sub-units while numbers and sums
                // run on. The test for number 0 gives the first row a band although nothing has
                // changed yet. The rules below start at the Y returned here.
                top = unitLine(part, row, top);
                current = subUnitOf(row);
            }
            printRow(part, ++number, row);
            printer.NewLine();
            sums.add(row);
        }
        // Sums is not cleared at a page break, so the totals at the foot of a page include the
        // earlier pages of the same sub-unit, or of the whole register when it is continuous.
        totals(part, sums, top);
        if (next < rows.size())
            printer.NewPage();
    } while (next < rows.size());
}

void ThreePartRegister::setColumns(int part)
{
    // The row offset of the cells follows the font the columns are set in.
    bodyFont();
    std::vector<float> widths;
    if (part == IncomePart) {
        widths = {0.4f, 1.5f, 0.8f};
        // Columns 4..17 share one width. The 2.7 is the sum of the three fixed widths, 0.4 + 1.5 +
        // 0.8, and has to change with them, as does the 1.9 of the other parts.
        widths.resize(17, ColumnWidth(printer, 14, 2.7f));
    } else {
        widths = {0.4f, 1.5f};
        widths.resize(19, ColumnWidth(printer, 17, 1.9f));
    }
    printer.SetColumns(widths);
}

// One size for all amounts of the part and one for its bank accounts, so
// that the columns read evenly.
void ThreePartRegister::fitSizes(int part)
{
    AmountRange amounts;
    qsizetype longest = 0;
    QStringList accounts;
    for (const PayRegisterRow &row : rows) {
        for (const Currency amount : rowAmounts(part, row))
            amounts.add(amount);
        // Only the account with the most characters is measured; among equally long ones the first
        // is taken.
        if (row.bid.size() > longest) {
            longest = row.bid.size();
            accounts = {row.bid};
        }
    }
    const int first = firstTotalColumn(columnCount(part));
    // The amount columns are equally wide, so the room of the first one, column 4 or 3, holds for
    // all of them.
    m_amountSize = FittingSize(printer, amounts.texts(), CellRoom(printer, first + 1));
    if (part == IncomePart)
        m_bidSize = FittingSize(printer, accounts, CellRoom(printer, 3));
}

float ThreePartRegister::head(int part, const QString &scopeText)
{
    const float top = PrintRegisterPageHead(printer, heading, 17, scopeText);
    if (part == IncomePart)
        incomeHeading(top);
    else
        expenseHeading(part, top);
    // The headings leave their own font set, and the rows are measured and written in the body
    // font.
    bodyFont();
    return printer.GetY();
}

// The group title over the captions of its columns, the captions on one line
// or, where one needs it, two; the other headings standing in the middle of
// the head, in cells of its whole depth.
void ThreePartRegister::incomeHeading(float top)
{
    TPrintControl &p = printer;
    const float lh = p.LineHeight();
    std::vector<std::pair<int, QString>> captionHeads;
    for (int n = 1; n <= 11; ++n)
        captionHeads.emplace_back(n + 3, IncomeColumns[n].Caption);
    // Measured in the heading's font before anything is placed, because the depth of the whole
    // head depends on it.
    const int band = heads.bandLines(p, captionHeads);
    p.WriteColumnCenter(8, QStringLiteral("รายการรับ"));
    p.NewLine();
    // Rules are drawn beside the group title but not through columns 4..14, where the title may
    // run over its neighbours.
    p.DrawColumnLines(1, 3, top, false);
    p.DrawColumnLines(15, 17, top, false);
    p.DrawLine(1, p.ColumnLeft(4), top + lh, p.ColumnRight(14), top + lh);
    // The head is band + 1 lines deep, so a one-line caption stands band / 2 lines down: with two
    // caption lines of 0.2 inches it starts 0.2 below the top of a head 0.6 deep.
    p.SetY(top + static_cast<float>(band) * lh / 2);
    captions.write(p, 1, 1, QStringLiteral("ที่"));
    captions.write(p, 2, 1, QStringLiteral("ชื่อ - นามสกุล"));
    captions.write(p, 3, 1, QStringLiteral("บัญชีธนาคาร"));
    captions.write(p, 15, 1, QStringLiteral("รวมรับ"));
    captions.write(p, 16, 1, QStringLiteral("รวมจ่าย"));
    captions.write(p, 17, 1, QStringLiteral("ยอดโอน"));
    for (const auto &[column, caption] : captionHeads)
        heads.write(p, column, caption, top + lh, band);
    // Y is set to the bottom of the head first, as the column rules are drawn down to it.
    p.SetY(top + static_cast<float>(band + 1) * lh);
    p.DrawColumnLines(1, 17, top + lh, true);
}

void ThreePartRegister::expenseHeading(int part, float top)
{
    TPrintControl &p = printer;
    const float lh = p.LineHeight();
    std::vector<std::pair<int, QString>> captionHeads;
    // Expense k stands in column k + 2; in part 3 column 3 is headed by caption 18.
    for (int k = 1; k <= 17; ++k)
        captionHeads.emplace_back(k + 2, ExpenseCaptions[k + expenseOffset(part)]);
    const int band = heads.bandLines(p, captionHeads);
    // The expense parts are counted by themselves, so part 2 prints as 1 and part 3 as 2.
    p.WriteColumnCenter(11, QStringLiteral("รายการจ่าย  (ส่วนที่ ") + QString::number(part - 1) + QStringLiteral(")"));
    // Y is still at top here, so the rules beside the group title are drawn with explicit ends
    // rather than down to the current Y.
    for (int c = 1; c <= 3; ++c)
        p.DrawLine(1, p.ColumnLeft(c), top, p.ColumnLeft(c), top + lh);
    p.DrawLine(1, p.ColumnRight(19), top, p.ColumnRight(19), top + lh);
    p.DrawLine(1, p.ColumnLeft(3), top + lh, p.ColumnRight(19), top + lh);
    p.SetY(top + static_cast<float>(band) * lh / 2);
    captions.write(p, 1, 1, QStringLiteral("ที่"));
    captions.write(p, 2, 1, QStringLiteral("ชื่อ - นามสกุล"));
    for (const auto &[column, caption] : captionHeads)
        heads.write(p, column, caption, top + lh, band);
    p.SetY(top + static_cast<float>(band + 1) * lh);
    p.DrawColumnLines(1, 19, top + lh, true);
}

// The unit and sub-unit band spans the table, fitted to its width, and the
// rules of the rows below start under it.
float ThreePartRegister::unitLine(int part, const PayRegisterRow &row, float top)
{
    // Bold is set before the band is fitted, since the fitting measures with the current font.
    printer.SetFont(CfgPrintFont, BodySize, fsBold, Qt::black);
    const float under = WriteTableBand(printer, 1, columnCount(part), top, names.unitLine(row.dCode, row.sCode), 2);
    bodyFont();
    return under;
}

void ThreePartRegister::printRow(int part, int number, const PayRegisterRow &row)
{
    TPrintControl &p = printer;
    WriteColumnFitted(p, 2, 0, row.fullName);
    if (part == IncomePart) {
        p.WriteColumnCenter(1, QString::number(number) + QLatin1Char('.'));
        {
            // The inner block ends this size before the amounts begin; otherwise their baseline
            // would be worked out from the account's font instead of the row's.
            const SizedText sized(p, m_bidSize);
            WriteColumnFitted(p, 3, 1, row.bid);
        }
    } else {
        p.WriteColumnCenter(1, QString::number(number));
    }
    const SizedText sized(p, m_amountSize);
    // Column 4 in part 1 and column 3 in the others, the same columns that the totals start in.
    const int first = firstTotalColumn(columnCount(part)) + 1;
    const std::vector<Currency> amounts = rowAmounts(part, row);
    for (std::size_t i = 0; i < amounts.size(); ++i)
        p.WriteColumnRight(first + static_cast<int>(i), ReportMoney(amounts[i]));
}

} // namespace

void PrintPayRegister(ReportRun &run, const std::vector<PayRegisterRow> &rows)
{
    ThreePartRegister(run, rows).print();
}

std::array<Currency, 17> RegisterPartTotals(int part, const PayRegisterTotals &totals)
{
    // Part 1 fills 14 places; the last three keep their initial value and are not printed, as its
    // columns end at 17.
    std::array<Currency, 17> t{};
    if (part == IncomePart) {
        for (int n = 1; n <= 11; ++n)
            t[static_cast<std::size_t>(n - 1)] = totals.income[n];
        t[11] = totals.total1;
        t[12] = totals.total2;
        t[13] = totals.total3;
        return t;
    }
    for (int k = 1; k <= 17; ++k)
        t[static_cast<std::size_t>(k - 1)] = totals.expense[k + expenseOffset(part)];
    return t;
}

void PrintRegisterTotals(TPrintControl &printer, const std::array<Currency, 17> &totals, int count, float top)
{
    printer.SetFont(CfgPrintFont, TotalsSize, 0, Qt::black);
    printer.DrawColumnLines(1, count, top, true);
    // Taken after the rows' rules are closed; both lines of totals are placed from it.
    const float y1 = printer.GetY();
    const float lh = printer.LineHeight();
    printer.WriteColumnCenter(2, QStringLiteral("รวม"));
    // Odd and even totals on lines of their own, so that no two stand side by side.
    const int first = firstTotalColumn(count);
    AmountRange range;
    for (const Currency total : totals)
        range.add(total);
    const int size = FittingSize(printer, range.texts(), CellRoom(printer, first + 1));
    // With 17 columns i ends at 14, with 19 at 17, so the column count decides how many totals are
    // shown.
    for (int i = 1; first + i <= count && i <= static_cast<int>(totals.size()); ++i) {
        // Total 1 stands on the first line, total 2 one line lower, total 3 on the first again. Y
        // is set before SizedText, which shifts from it and puts it back at the end of each pass.
        printer.SetY(i % 2 == 1 ? y1 : y1 + lh);
        const SizedText sized(printer, size);
        printer.WriteColumnRight(first + i, ReportMoney(totals[static_cast<std::size_t>(i - 1)]));
    }
    printer.SetY(y1 + 2 * lh);
    // The rules start at column 2 and leave the number column open beside the totals.
    printer.DrawColumnLines(2, count, y1, true);
}
