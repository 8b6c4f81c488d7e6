/*
 * Loads one month of pay history, checks and stores corrected amounts, and exports the month as a
 * workbook. A single index from 0 to 45 ties everything together: it selects the database column,
 * the rule, the caption and the workbook column of an amount. Typed text and amounts about to be
 * saved go through the same historyRule, so both are held to the same limits. For the export,
 * SendHistoryWorkbook guards the dataset's position, HistoryWorkbook builds the sheet in memory,
 * and only then is the file saved.
 */
#include "taxdocs/PayHistoryMonth.h"

#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/PayHistory.h"
#include "payrecords/PersonPay.h"
#include "taxdocs/HistoryWalk.h"

#include <stdexcept>

// Index 0 gives Rec(1) and 11 gives Rec(12); 12 gives Pay(1) and 45 gives Pay(34). Anything
// outside that range throws, so callers must stay below HistoryAmountCount.
const QString &HistoryAmountColumn(int index)
{
    if (index < 0 || index >= HistoryAmountCount)
        throw std::out_of_range("history amount outside 0..45");
    return index < 12 ? paycolumns::Rec(index + 1) : paycolumns::Pay(index - 11);
}

void OpenHistoryMonth(db::Dataset &history, int year, int month, const QString &nameFrom)
{
    history.close();
    QString sql = QStringLiteral("select * from TB_PAYMONTH where AYEAR = ? and AMONTH = ?");
    // The parameters are matched to the question marks by position, so the name is added only
    // together with its condition and after the year and month.
    db::Params params{PayHistoryYearText(year), PayHistoryMonthText(month)};
    if (!nameFrom.isEmpty()) {
        sql += QStringLiteral(" and NAME >= ?");
        params.push_back(nameFrom);
    }
    history.setSql(sql + QStringLiteral(" order by NAME"));
    history.setParams(params);
    history.open();
}

std::optional<Currency> HistoryAmountFromText(const QString &text)
{
    const SheetAmount read = ReadSheetAmount(text);
    if (read.kind == SheetAmount::Kind::NotNumber)
        return std::nullopt;
    return read.amount;
}

namespace {

// An empty problem means the amount is acceptable and must stay empty here; wrapping it in a
// sentence would turn every good amount into a refusal.
QString historyRefusal(int index, const QString &problem, const RefusedPerson &person = {})
{
    if (problem.isEmpty())
        return {};
    return ValueRefusalText(person, HistoryBoxCaption(index), 0, problem);
}

// The rule of history column index: an amount, or for PAY3..PAY5 a count of
// units, read and refused as a count ("2.5" is no count, never 2.50).
AmountRule historyRule(int index)
{
    AmountRule rule;
    if (paycolumns::IsWholeCount(HistoryAmountColumn(index))) {
        rule.whole = true;
        rule.kind = AmountKind::Count;
    }
    return rule;
}

QString amountProblem(int index, Currency amount)
{
    return AmountRuleProblem(amount, historyRule(index));
}

} // namespace

QString HistoryAmountRefusal(int index, Currency amount)
{
    return historyRefusal(index, amountProblem(index, amount));
}

AmountRule HistoryBoxRule(int index)
{
    // Only the edit box lets a blank through; the rule used for saving is left without this
    // setting.
    AmountRule rule = historyRule(index);
    rule.blankAllowed = true;
    return rule;
}

QString HistoryBoxCaption(int index)
{
    return StoredColumnCaption(QStringLiteral("TB_PAYMONTH"), HistoryAmountColumn(index));
}

BoxAmount HistoryTypedAmount(int index, const QString &typed, const RefusedPerson &person)
{
    BoxAmount read = ReadBoxAmount(typed, HistoryBoxRule(index));
    // The bare reason is replaced by the full sentence with person and caption, while the amount
    // read is left as it was.
    read.problem = historyRefusal(index, read.problem, person);
    return read;
}

// All 46 amounts are checked before any SQL is built, so one bad amount stops the whole row. The
// person is looked up from the row only when there is a refusal to report.
void SaveHistoryAmounts(db::Connection &connection, std::int64_t id, const HistoryAmounts &amounts)
{
    for (int i = 0; i < HistoryAmountCount; ++i)
        if (!HistoryAmountRefusal(i, amounts[static_cast<std::size_t>(i)]).isEmpty())
            throw ConvertError(historyRefusal(i, amountProblem(i, amounts[static_cast<std::size_t>(i)]),
                                              PersonOfRow(connection, QStringLiteral("TB_PAYMONTH"), id)));
    QStringList set;
    db::Params values;
    for (int i = 0; i < HistoryAmountCount; ++i) {
        set << HistoryAmountColumn(i) + QStringLiteral(" = ?");
        values.push_back(amounts[static_cast<std::size_t>(i)]);
    }
    // The id goes last because its question mark stands in the where clause, after the 46
    // assignments.
    values.push_back(id);
    connection.execute(QStringLiteral("update TB_PAYMONTH set ") + set.join(QStringLiteral(", "))
                           + QStringLiteral(" where ID = ?"),
                       values);
}

// The order fixes the sheet's layout: 3 identity columns, 11 incomes, 2 more headings, 34 expenses
// and 2 more make 52. HistoryWorkbook writes its cells by fixed column numbers, so a heading added
// or removed here needs the same shift there.
QStringList HistoryHeadings()
{
    QStringList headings{QStringLiteral("เลขประชาชน"), QStringLiteral("เลขบัญชี"), QStringLiteral("ชื่อ - นามสกุล")};
    for (int n = 1; n <= 11; ++n)
        headings << IncomeColumns[n].Caption;
    headings << QStringLiteral("เงินตกเบิก") << QStringLiteral("รวมรายรับ");
    for (int n = 1; n <= 34; ++n)
        headings << ExpenseCaptions[n];
    headings << QStringLiteral("รวมรายจ่าย") << QStringLiteral("คงเหลือโอน");
    return headings;
}

// Moves the dataset through all its rows and does not put it back; SendHistoryWorkbook takes care
// of that.
workbook::Workbook HistoryWorkbook(db::Dataset &history, const BatchProgress &progress)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    workbook::CellStyle moneyStyle;
    moneyStyle.numberFormat = QStringLiteral("###,###,###,##0.00");
    const std::uint32_t money = book.styleIndex(moneyStyle);

    const auto text = [&sheet](int row, int column, const QString &value) {
        workbook::Cell &c = sheet.cellAt(row, column);
        c.type = workbook::CellType::Text;
        c.text = value;
    };
    const auto number = [&sheet, money](int row, int column, Currency amount) {
        workbook::Cell &c = sheet.cellAt(row, column);
        c.type = workbook::CellType::Number;
        c.number = amount.toDouble();
        c.style = money;
    };

    const QStringList headings = HistoryHeadings();
    for (int c = 0; c < headings.size(); ++c)
        text(0, c, headings[c]);
    sheet.setColumnWidth(0, 15);
    sheet.setColumnWidth(1, 14);
    sheet.setColumnWidth(2, 30);
    for (int c = 3; c < headings.size(); ++c)
        sheet.setColumnWidth(c, 11);

    progress.max(history.recordCount());
    int row = 1;
    for (history.first(); !history.eof(); history.next(), ++row) {
        progress.stepIt();
        const auto field = [&history](const QString &name) -> const db::Field & { return history.field(name); };
        // The identity and account numbers are written as text, which keeps any leading zeros.
        text(row, 0, field(QStringLiteral("PID")).asString());
        text(row, 1, field(QStringLiteral("BID")).asString());
        text(row, 2, field(QStringLiteral("SUR")).asString() + field(QStringLiteral("NAME")).asString());
        for (int i = 0; i < HistoryAmountCount; ++i) {
            const Currency amount = field(HistoryAmountColumn(i)).asCurrency();
            // Incomes fill columns 3..14, expenses 16..49, each total beside its own.
            if (!amount.isZero())
                number(row, i < 12 ? 3 + i : 4 + i, amount);
        }
        number(row, 15, field(QStringLiteral("TOTAL1")).asCurrency());
        number(row, 50, field(QStringLiteral("TOTAL2")).asCurrency());
        number(row, 51, field(QStringLiteral("TOTAL3")).asCurrency());
    }
    return book;
}

void SendHistoryWorkbook(db::Dataset &history, const QString &path, const BatchProgress &progress)
{
    // Must be set up before the walk begins, as its cleanup also runs when building or saving
    // throws. The book is complete before SaveXls is called, so a failed read never reaches the
    // file.
    HistoryWalk walk(history, 1);
    const workbook::Workbook book = HistoryWorkbook(history, progress);
    workbook::SaveXls(book, path);
}
