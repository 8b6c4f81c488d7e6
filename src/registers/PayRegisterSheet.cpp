#include "registers/PayRegisterSheet.h"

#include "registers/RegisterDrawing.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportScope.h"

#include <algorithm>

namespace {

// Four lines a person: income n stands in column (n - 1) / 4 + 2 and expense n
// in column (n - 1) / 4 + 5, both on line (n - 1) % 4 + 1.
constexpr int Lines = 4;
constexpr int BankSize = 10;

int incomeColumn(int n)
{
    return (n - 1) / Lines + 2;
}

int expenseColumn(int n)
{
    return (n - 1) / Lines + 5;
}

bool onLine(int n, int line)
{
    return (n - 1) % Lines + 1 == line;
}

void addAmounts(AmountRange &range, const OneBased<Currency, 11> &income, const OneBased<Currency, 34> &expense,
                std::initializer_list<Currency> totals)
{
    for (const Currency amount : income)
        range.add(amount);
    for (const Currency amount : expense)
        range.add(amount);
    for (const Currency amount : totals)
        range.add(amount);
}

class SingleSheetRegister : RegisterDrawing
{
public:
    SingleSheetRegister(ReportRun &run, const std::vector<PayRegisterRow> &rows)
        : RegisterDrawing(run, rows, QStringLiteral("บัญชีรับ-จ่าย"), static_cast<int>(rows.size()))
    {
    }

    void print();

private:
    float sheetHead(const QString &scopeText);
    void ensureSheetRoom(const QString &scopeText);
    void printPerson(int number, const PayRegisterRow &row);
    void printTotals(const QString &label, const PayRegisterTotals &totals);
    void amounts(int line, const OneBased<Currency, 11> &income, const OneBased<Currency, 34> &expense);
    void fitSizes();
    int printBank(const QString &bank, float top);

    // One size for the persons' amounts and one for the accounts, so that the
    // columns read evenly.  Banks' names differ too much for one size: each is
    // set at the bank size, or on two lines (printBank).
    int m_amountSize = BodySize;
    int m_bidSize = BodySize;
};

void SingleSheetRegister::print()
{
    bodyFont();
    std::vector<float> widths{1.5f};
    widths.resize(14, ColumnWidth(printer, 13, 1.5f));
    printer.SetColumns(widths);
    fitSizes();

    PayRegisterTotals subUnit, grand;
    int number = 0;
    SubUnit current = firstSubUnit();
    float top = printer.GetY();
    std::size_t next = 0;
    while (next < rows.size()) {
        top = sheetHead(current.scopeText);
        while (next < rows.size() && HasRoomForLine(printer)) {
            const PayRegisterRow &row = rows[next++];
            progress.step();
            if (current.differs(row) && !continuous) {
                ensureSheetRoom(current.scopeText);
                printTotals(QStringLiteral("รวม "), subUnit);
                subUnit = PayRegisterTotals();
                current = subUnitOf(row);
                number = 0;
                printer.NewPage();
                top = sheetHead(current.scopeText);
            }
            printPerson(++number, row);
            subUnit.add(row);
            grand.add(row);
            top = printer.DrawColumnLines(1, 14, top, true);
        }
        if (next < rows.size())
            printer.NewPage();
    }
    if (!continuous && ScopeSpansSubUnits(run.scope)) {
        // The last sub-unit's block needs the same room as every other one.
        ensureSheetRoom(current.scopeText);
        printTotals(QStringLiteral("รวม "), subUnit);
        printer.NewPage();
        sheetHead(current.scopeText);
    }
    ensureSheetRoom(current.scopeText);
    printTotals(QStringLiteral("รวมทั้งสิ้น "), grand);
}

void SingleSheetRegister::fitSizes()
{
    QStringList accounts;
    // Account numbers share one digit width: the longest few are measured.
    const auto keepLongest = [](QStringList &longest, const QString &text) {
        if (longest.isEmpty() || text.size() > longest.front().size())
            longest = {text};
        else if (text.size() == longest.front().size() && longest.size() < 8 && !longest.contains(text))
            longest.append(text);
    };
    AmountRange amounts;
    for (const PayRegisterRow &row : rows) {
        addAmounts(amounts, row.income, row.expense, {row.total1, row.total2, row.total3});
        keepLongest(accounts, row.bid);
    }
    TPrintControl &p = printer;
    m_amountSize = FittingSize(p, amounts.texts(), CellRoom(p, 2));
    m_bidSize = FittingSize(p, accounts, CellRoom(p, 14));
    bodyFont();
}

float SingleSheetRegister::sheetHead(const QString &scopeText)
{
    TPrintControl &p = printer;
    const float top = PrintRegisterPageHead(p, heading, 20, scopeText);
    // Each line of the head holds a caption in every column: its lines are
    // two deep when a caption needs a second line.
    std::vector<std::vector<std::pair<int, QString>>> lines(Lines);
    for (int line = 1; line <= Lines; ++line) {
        std::vector<std::pair<int, QString>> &cells = lines[static_cast<std::size_t>(line - 1)];
        for (int n = 1; n <= 11; ++n)
            if (onLine(n, line))
                cells.emplace_back(incomeColumn(n), IncomeColumns[n].Caption);
        for (int n = 1; n <= 34; ++n)
            if (onLine(n, line))
                cells.emplace_back(expenseColumn(n), ExpenseCaptions[n]);
        if (line == 2)
            cells.emplace_back(14, QStringLiteral("บัญชีธนาคาร"));
        if (line == 4) {
            cells.emplace_back(4, QStringLiteral("รวมรับ"));
            cells.emplace_back(13, QStringLiteral("รวมจ่าย"));
            cells.emplace_back(14, QStringLiteral("โอนเข้าบัญชี"));
        }
    }
    int band = 1;
    for (const auto &cells : lines)
        band = std::max(band, heads.bandLines(p, cells));
    const float lh = p.LineHeight();
    for (int line = 1; line <= Lines; ++line) {
        static const char *const person[] = {"เลขประชาชน", "ชื่อ", "นามสกุล", ""};
        const float lineTop = top + static_cast<float>((line - 1) * band) * lh;
        p.SetY(lineTop + static_cast<float>(band - 1) * lh / 2);
        p.WriteColumnCenter(1, QString::fromUtf8(person[line - 1]));
        for (const auto &[column, caption] : lines[static_cast<std::size_t>(line - 1)])
            heads.write(p, column, caption, lineTop, band);
    }
    p.SetY(top + static_cast<float>(Lines * band) * lh);
    bodyFont();
    return p.DrawColumnLines(1, 14, top, true);
}

// A new page with its head when a block of four lines would not fit.
void SingleSheetRegister::ensureSheetRoom(const QString &scopeText)
{
    TPrintControl &p = printer;
    const float lh = p.LineHeight();
    if (p.GetY() + Lines * lh > p.BottomLimit() - p.TopMargin() - lh + 0.6f) {
        p.NewPage();
        sheetHead(scopeText);
    }
}

void SingleSheetRegister::amounts(int line, const OneBased<Currency, 11> &income,
                                  const OneBased<Currency, 34> &expense)
{
    for (int n = 1; n <= 11; ++n)
        if (onLine(n, line))
            printer.WriteColumnRight(incomeColumn(n), ReportMoney(income[n]));
    for (int n = 1; n <= 34; ++n)
        if (onLine(n, line))
            printer.WriteColumnRight(expenseColumn(n), ReportMoney(expense[n]));
}

void SingleSheetRegister::printPerson(int number, const PayRegisterRow &row)
{
    TPrintControl &p = printer;
    const float top = p.GetY();
    const float lh = p.LineHeight();
    // The name is split at its first blank: the title and first name beside
    // the number, the surname under them.
    const qsizetype blank = row.fullName.indexOf(QLatin1Char(' '));
    const QString firstPart = blank < 0 ? QString() : row.fullName.left(blank);
    const QString rest = blank < 0 ? row.fullName : row.fullName.mid(blank + 1);
    WriteColumnFitted(p, 1, 1, row.pid);
    p.SetY(top + lh);
    WriteColumnFitted(p, 1, 0, QString::number(number) + QStringLiteral(".  ") + firstPart);
    p.SetY(top + 2 * lh);
    WriteColumnFitted(p, 1, 1, rest);
    if (continuous) {
        p.SetY(top + 3 * lh);
        WriteColumnFitted(p, 1, 2, names.subUnit(row.dCode, row.sCode));
    }
    p.SetY(top);
    // A bank's name too long for its line takes the account's line as well,
    // and the account goes under it to the line the column leaves free.
    const int bankLines = printBank(row.bankText, top);
    p.SetY(top + static_cast<float>(bankLines) * lh);
    {
        const SizedText account(p, m_bidSize);
        WriteColumnFitted(p, 14, 1, row.bid);
    }
    // The amounts of all four lines in one size.
    p.SetY(top);
    {
        const SizedText sized(p, m_amountSize);
        for (int line = 1; line <= Lines; ++line) {
            p.SetY(sized.lineY(top + static_cast<float>(line - 1) * lh));
            amounts(line, row.income, row.expense);
        }
        p.WriteColumnRight(4, ReportMoney(row.total1));
        p.WriteColumnRight(13, ReportMoney(row.total2));
        p.WriteColumnRight(14, ReportMoney(row.total3));
    }
    p.SetY(top + Lines * lh);
}

int SingleSheetRegister::printBank(const QString &bank, float top)
{
    TPrintControl &p = printer;
    if (bank.isEmpty())
        return 1;
    const float room = CellRoom(p, 14);
    {
        const SizedText sized(p, BankSize);
        if (p.PixelToInchX(p.TextWidth(bank)) <= room) {
            p.WriteColumnLeft(14, bank);
            return 1;
        }
    }
    // Two lines of the body hold two lines of the bank's size, three of the
    // smallest: the largest size at which the name is whole.
    const TPrintFont body = p.Font();
    const float depth = 2 * p.LineHeight();
    TextFitting fitting;
    for (int size = BankSize; size >= MinFittedSize; --size) {
        p.SetFont(body.Name, size, body.Style, body.Color);
        const int lines = std::max(1, static_cast<int>(depth / p.LineHeight() + 0.01f));
        fitting = FitTextInWidth(p, bank, room, lines);
        if (!fitting.cut && fitting.size == size)
            break;
    }
    p.SetFont(body.Name, fitting.size, body.Style, body.Color);
    DrawFitting(p, fitting, p.ColumnLeft(14) + p.CellInset(), top + p.RowOffset(), room, 0);
    p.SetFont(body.Name, body.Size, body.Style, body.Color);
    return 2;
}

void SingleSheetRegister::printTotals(const QString &label, const PayRegisterTotals &totals)
{
    TPrintControl &p = printer;
    const float top = p.GetY();
    const float lh = p.LineHeight();
    AmountRange range;
    addAmounts(range, totals.income, totals.expense, {totals.total1, totals.total2, totals.total3});
    const int size = FittingSize(p, range.texts(), CellRoom(p, 2));
    p.WriteColumnCenter(1, label);
    {
        const SizedText sized(p, size);
        for (int line = 1; line <= Lines; ++line) {
            p.SetY(sized.lineY(top + static_cast<float>(line - 1) * lh));
            amounts(line, totals.income, totals.expense);
            if (line == 3)
                p.WriteColumnRight(14, ReportMoney(totals.total3));
        }
        p.WriteColumnRight(4, ReportMoney(totals.total1));
        p.WriteColumnRight(13, ReportMoney(totals.total2));
    }
    p.SetY(top + Lines * lh);
    p.DrawColumnLines(1, 14, top, true);
}

} // namespace

void PrintPayRegisterSheet(ReportRun &run, const std::vector<PayRegisterRow> &rows)
{
    SingleSheetRegister(run, rows).print();
}
