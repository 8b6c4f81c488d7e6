/*
 * Turns a chosen pay item and search terms into a select over TB_SALARY, and sets one amount in
 * one column for a list of persons. An item text first becomes a column name, and that name drives
 * the statement, the amount rules and the update alike. The select is only built here, with its
 * parameters beside it, for the caller to run. A change goes through the amount rule and the
 * contribution check before its transaction opens, then writes just the persons whose stored value
 * differs. No state is kept between calls; the rest shapes messages and splits bank accounts.
 */
#include "dataexchange/ColumnInquiry.h"

#include "dataexchange/InquiryList.h"
#include "foundation/reading/AmountText.h"
#include "foundation/ConvertError.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/BatchCounts.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/PersonPay.h"

#include <algorithm>
#include <unordered_set>

// Reads the item's first character as its kind and the rest, through ItemCode, as its number. R1
// gives SALARY1, R5 gives REC5, P2 gives SAVRATE and P7 gives PAY7. Text that is too short, has no
// number or lies outside the ranges gives an empty string, which the checking and saving functions
// below take as nothing to do.
QString InquiryColumnOfItem(const QString &item)
{
    const QString text = TrimBlanks(item);
    if (text.size() < 2)
        return QString();
    const QChar kind = text.at(0);
    bool ok = false;
    const int n = ItemCode(text.mid(1)).toInt(&ok);
    if (!ok)
        return QString();
    if (kind == u'R' && n == 1)
        return QStringLiteral("SALARY1");
    if (kind == u'R' && n >= 2 && n <= 11)
        return QStringLiteral("REC%1").arg(n);
    // Must stand before the range test below, which also covers 2 and would answer PAY2.
    if (kind == u'P' && n == 2)
        return QStringLiteral("SAVRATE");
    if (kind == u'P' && n >= 1 && n <= 34)
        return QStringLiteral("PAY%1").arg(n);
    return QString();
}

// The position of a text is the condition number in InquiryQuery, so the order must match the
// operators and the enum in comparisonOf.
const QStringList &InquiryConditionTexts()
{
    static const QStringList texts{QStringLiteral("เท่ากับ"),           QStringLiteral("มากกว่า"),
                                   QStringLiteral("มากกว่าหรือเท่ากับ"), QStringLiteral("น้อยกว่า"),
                                   QStringLiteral("น้อยกว่าหรือเท่ากับ"), QStringLiteral("ไม่เท่ากับ")};
    return texts;
}

// The position of a text is the sort number, so the order must match the sorts array in
// BuildInquiryStatement.
const QStringList &InquirySortTexts()
{
    static const QStringList texts{QStringLiteral("เลขประชาชน"), QStringLiteral("ชื่อ - นามสกุล"),
                                   QStringLiteral("หน่วยย่อย"), QStringLiteral("จำนวนเงิน")};
    return texts;
}

namespace {

// One of three outcomes: sql with its params, a problem with no sql, or all empty when the
// searched value is blank and no condition applies.
struct Comparison
{
    QString sql;
    db::Params params;
    QString problem;
};

// The condition the searched value makes of the column, exactly as typed.
// The column keeps fewer decimals than a typed value may have: a value between
// two of its steps is compared with the step below it, which answers every
// operator the same way; a value beyond any amount answers each by its sign.
Comparison comparisonOf(const InquiryQuery &query)
{
    static const char *const operators[] = {"=", ">", ">=", "<", "<=", "<>"};
    // Names the positions of the operators array above; the two must keep the same order.
    enum { Equal, Above, AtLeast, Below, AtMost, Other };
    const QString column = QStringLiteral("A.") + query.column;
    const QString nobody = QStringLiteral("1 = 0");
    const QString everybody = column + QStringLiteral(" is not null");
    const int decimals = paycolumns::IsWholeCount(query.column) ? 0 : 2;
    const AmountText value = ReadAmountText(query.value, decimals);
    const int op = query.condition;
    switch (value.kind) {
    case AmountText::Kind::Blank: return {};
    case AmountText::Kind::NotNumber: return {{}, {}, NotNumberProblem(TrimBlanks(query.value))};
    case AmountText::Kind::Number:
        return {column + QLatin1Char(' ') + QLatin1String(operators[op]) + QStringLiteral(" ?"), {value.amount}, {}};
    case AmountText::Kind::TooManyDecimals:
        // With two decimals, 100.005 lies between 100.00 and 100.01. No stored amount equals it,
        // "above" becomes > 100.00 and "below" becomes <= 100.00, so 100.00 itself falls on the
        // lower side.
        switch (op) {
        case Equal: return {nobody, {}, {}};
        case Above:
        case AtLeast: return {column + QStringLiteral(" > ?"), {value.amount}, {}};
        case Below:
        case AtMost: return {column + QStringLiteral(" <= ?"), {value.amount}, {}};
        default: return {everybody, {}, {}};
        }
    case AmountText::Kind::TooLarge: {
        // A huge positive value is above every stored amount, so "below" finds everybody; a huge
        // negative one turns that round. Everybody still means "is not null", since a blank column
        // would not satisfy an ordinary comparison either.
        const bool findsAll = op == Other || (value.negative ? op == Above || op == AtLeast : op == Below || op == AtMost);
        return {findsAll ? everybody : nobody, {}, {}};
    }
    }
    return {};
}

} // namespace

InquiryStatement BuildInquiryStatement(const InquiryQuery &query)
{
    static const char *const sorts[] = {"A.PID", "A.NAME", "SNAME", "MONEY"};
    InquiryStatement out;
    out.sql = QStringLiteral("select A.ID, A.SUR, A.NAME, A.PID, A.BID, A.BANKCODE, A.TELPHONE, A.EMAIL, A.DCODE, "
                             "A.SCODE, A.")
              + query.column
              + QStringLiteral(" as MONEY, B.DCODE as BDCODE, B.SCODE as BSCODE, B.NAME as SNAME "
                               "from TB_SALARY A left outer join TB_SCHOOL B on A.DCODE = B.DCODE and A.SCODE = B.SCODE");
    QString where;
    // A number outside 0 to 5 means no amount condition; the test also keeps the index into the
    // operators array in range.
    if (query.condition >= 0 && query.condition < 6) {
        const Comparison compared = comparisonOf(query);
        // With a problem the amount condition is left out, so the caller has to look at problem
        // before running the statement.
        out.problem = compared.problem;
        if (!compared.sql.isEmpty()) {
            where = compared.sql;
            out.params = compared.params;
        }
    }
    // A lower bound, not a prefix match: the list starts at this name and goes on to the end. Its
    // parameter is added after the amount's because the placeholders are bound in the order they
    // appear.
    if (!query.nameStart.isEmpty()) {
        if (!where.isEmpty())
            where += QStringLiteral(" and ");
        where += QStringLiteral("A.NAME >= ?");
        out.params.emplace_back(query.nameStart);
    }
    if (!where.isEmpty())
        out.sql += QStringLiteral(" where ") + where;
    const int sort = query.sort >= 0 && query.sort < 4 ? query.sort : InquirySortByName;
    out.sql += QStringLiteral(" order by ") + QLatin1String(sorts[sort])
               + (query.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    return out;
}

namespace {

// The one rule behind the typed box, the refusal text and the check before saving, so all three
// judge an amount alike.
AmountRule inquiryRule(const QString &column)
{
    AmountRule rule;
    // Columns that are pay row amounts keep the limit AmountRule starts with.
    if (!paycolumns::IsPayRowAmount(column))
        rule.limit = DeclaredAmountLimit(0, 0);
    rule.negativeAllowed = !paycolumns::RefusesNegative(column);
    rule.whole = paycolumns::IsWholeCount(column);
    rule.kind = column == QLatin1String("SAVRATE") ? AmountKind::Rate
                : rule.whole                       ? AmountKind::Count
                                                   : AmountKind::Amount;
    // A blank box is the amount 0, which the window asks about before saving.
    rule.blankAllowed = true;
    return rule;
}

// An empty problem stays empty, so callers can test the result itself to know whether the amount
// was refused.
QString inquiryRefusal(const QString &column, const QString &problem, const RefusedPerson &person = {})
{
    if (problem.isEmpty())
        return {};
    return ValueRefusalText(person, paycolumns::Caption(column), 0, problem);
}

} // namespace

AmountRule InquiryAmountRule(const QString &column)
{
    return inquiryRule(column);
}

// Looser than the rule for saving: negatives pass for each column and four decimals may be typed,
// because comparisonOf fits a finer value to the column's own steps.
AmountRule InquiryConditionRule(const QString &column)
{
    AmountRule rule;
    rule.limit = DeclaredAmountLimit(0, 0);
    rule.negativeAllowed = true;
    rule.blankAllowed = true;
    rule.decimals = 4;
    rule.whole = paycolumns::IsWholeCount(column);
    rule.kind = rule.whole ? AmountKind::Count : AmountKind::Amount;
    return rule;
}

QString InquiryAmountRefusal(const QString &column, Currency amount)
{
    return inquiryRefusal(column, AmountRuleProblem(amount, inquiryRule(column)));
}

BoxAmount InquiryTypedAmount(const QString &column, const QString &typed, const RefusedPerson &person)
{
    BoxAmount read = ReadBoxAmount(typed, inquiryRule(column));
    read.problem = inquiryRefusal(column, read.problem, person);
    return read;
}

// Throws ConvertError if the amount breaks the column's rule, then has the contributions it would
// lead to checked. Does nothing when there is no column or nobody is listed.
void CheckInquiryAmount(db::Connection &connection, const QString &column, const std::vector<std::int64_t> &ids,
                        Currency amount)
{
    if (column.isEmpty() || ids.empty())
        return;
    // The amount is the same for everybody: the refusal names the first person
    // it was meant for, as the guard would name the first row it stopped at.
    if (const QString problem = AmountRuleProblem(amount, inquiryRule(column)); !problem.isEmpty())
        throw ConvertError(inquiryRefusal(column, problem, PersonOfRow(connection, QStringLiteral("TB_SALARY"), ids.front())));
    // The salary, the rate and the incomes joining them make each person's
    // contribution, which the save and the month's backup hold to the limit.
    RefuseContributionBeyond(connection, ids, column, amount);
}

namespace {

// The persons whose column does not hold amount yet.  A blank amount is no 0.
std::unordered_set<std::int64_t> differingPersons(db::Connection &connection, const QString &column, Currency amount)
{
    // "is distinct from" counts a null as different from any amount; a plain <> would leave those
    // rows out.
    std::unordered_set<std::int64_t> differing;
    for (const auto &row : connection.fetchAll(
             QStringLiteral("select ID from TB_SALARY where %1 is distinct from ?").arg(column), {amount}))
        differing.insert(db::valueToInteger(row[0]));
    return differing;
}

} // namespace

std::int64_t InquiryPersonsToChange(db::Connection &connection, const QString &column,
                                    const std::vector<std::int64_t> &ids, Currency amount)
{
    if (column.isEmpty() || ids.empty())
        return 0;
    const std::unordered_set<std::int64_t> differing = differingPersons(connection, column, amount);
    return std::count_if(ids.begin(), ids.end(), [&differing](std::int64_t id) { return differing.contains(id); });
}

// Returns how many persons were changed. The check comes before the transaction, so a refused
// amount throws before anything is written.
std::int64_t SetInquiryAmount(db::Connection &connection, const QString &column, const std::vector<std::int64_t> &ids,
                              Currency amount, const BatchProgress &progress)
{
    if (column.isEmpty() || ids.empty())
        return 0;
    CheckInquiryAmount(connection, column, ids, amount);
    db::Transaction transaction(connection);
    // The rows that would keep what they hold are neither written nor
    // counted: the officer is told how many changed.
    std::unordered_set<std::int64_t> differing = differingPersons(connection, column, amount);
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));
    const QString assignment = column + QStringLiteral(" = ?");
    std::int64_t changed = 0;
    for (const std::int64_t id : ids) {
        // Erasing while testing means an ID that occurs twice in the list is written and counted
        // once.
        if (differing.erase(id) != 0) {
            updates.add(id, assignment, {amount});
            ++changed;
        }
        // Steps for each listed ID, written or not, so the progress runs to the length of the
        // list.
        progress.stepIt();
    }
    // Has to come before the commit, so that the collected updates belong to the transaction.
    updates.apply();
    transaction.commit();
    return changed;
}

QString InquiryNothingListedText()
{
    return NothingChangedText(InquiryListEmptyText());
}

QString InquiryAmountHeldText(const QString &itemText, Currency amount)
{
    return QStringLiteral("ทุกคนในรายการมี \"") + itemText + QStringLiteral("\" ") + FormatMoney(amount)
           + QStringLiteral(" อยู่แล้ว");
}

QString InquiryChangedText(const QString &itemText, Currency amount, std::int64_t changed)
{
    const QString item = QLatin1Char('"') + itemText + QLatin1Char('"');
    return PersonsChangedText(QStringLiteral("ปรับปรุงข้อมูล ") + item + QStringLiteral(" ของทุกคนในรายการเสร็จแล้ว"), changed,
                              InquiryAmountHeldText(itemText, amount));
}

// Strips dashes and blanks from both texts, then settles the bank code. A given code is cut to
// three characters and the account left whole. Without one, "123-4-56789-0" becomes ten characters
// and gets 006, while "0041234567890" splits into 004 and 1234567890. Only the length is tested,
// not whether the characters are digits; two empty texts give two empty fields.
KtbAccount KtbHandOverAccount(const QString &bankCode, const QString &account)
{
    const auto plain = [](const QString &text) {
        QString out;
        for (const QChar c : text)
            if (c != u'-' && !c.isSpace())
                out += c;
        return out;
    };
    KtbAccount out{plain(bankCode), plain(account)};
    if (!out.bankCode.isEmpty()) {
        out.bankCode = out.bankCode.left(3);
    } else if (out.account.size() == 10) {
        out.bankCode = QStringLiteral("006");
    } else {
        out.bankCode = out.account.left(3);
        out.account = out.account.mid(3);
    }
    return out;
}

QString InquiryTotalText(Currency sum, int rows)
{
    return FormatMoney(sum) + QStringLiteral(" (") + QString::number(rows) + QLatin1Char(')');
}
