#include "dataexchange/BulkColumns.h"

#include "deductions/ConsolidatedRows.h"
#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/db/WriteOrder.h"

#include <QStringList>

#include <algorithm>

namespace {

std::vector<int> sortedWithin(std::vector<int> columns, int low, int high)
{
    std::erase_if(columns, [low, high](int n) { return n < low || n > high; });
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

// The columns zeroing clears, in the order ZeroingAssignments writes them.
QStringList zeroedColumns(const std::vector<int> &incomeColumns, const std::vector<int> &expenseColumns)
{
    QStringList columns;
    for (const int n : sortedWithin(incomeColumns, 2, 11))
        columns << QStringLiteral("REC%1").arg(n);
    for (const int k : sortedWithin(expenseColumns, 1, 34)) {
        columns << QStringLiteral("PAY%1").arg(k);
        if (k > 5) {
            const QString part = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            columns << QStringLiteral("T_1") + part << QStringLiteral("P_1") + part;
        }
    }
    return columns;
}

} // namespace

QString ZeroingAssignments(const std::vector<int> &incomeColumns, const std::vector<int> &expenseColumns)
{
    QStringList assignments;
    for (const QString &column : zeroedColumns(incomeColumns, expenseColumns))
        assignments << column + QStringLiteral("=0");
    return assignments.join(QStringLiteral(", "));
}

namespace {

// The persons zeroing changes: an amount of a chosen column that is not 0 (a
// blank one is no money to clear), or a consolidated row of a chosen expense
// column, which goes with it.  The table's own name reaches the rows from the
// subquery.
QString zeroingCondition(const std::vector<int> &incomeColumns, const std::vector<int> &expenseColumns)
{
    QStringList held;
    for (const QString &column : zeroedColumns(incomeColumns, expenseColumns))
        held << column + QStringLiteral(" <> 0");
    QStringList consolidated;
    for (const int k : sortedWithin(expenseColumns, 6, 34))
        consolidated << QString::number(k);
    if (!consolidated.isEmpty())
        held << QStringLiteral("exists (select 1 from TB_SUMARYTB S where S.SALID = TB_SALARY.ID and S.PAYID in (%1))")
                    .arg(consolidated.join(QStringLiteral(", ")));
    return QLatin1Char('(') + held.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

std::int64_t CountZeroingPersons(db::Connection &connection, const std::vector<int> &incomeColumns,
                                 const std::vector<int> &expenseColumns)
{
    if (ZeroingAssignments(incomeColumns, expenseColumns).isEmpty())
        return 0;
    return db::valueToInteger(connection.scalar(QStringLiteral("select count(*) from TB_SALARY where ")
                                                + zeroingCondition(incomeColumns, expenseColumns)));
}

std::int64_t ZeroColumns(db::Connection &connection, const std::vector<int> &incomeColumns,
                         const std::vector<int> &expenseColumns)
{
    const QString list = ZeroingAssignments(incomeColumns, expenseColumns);
    if (list.isEmpty())
        return 0;
    db::Transaction transaction(connection);
    // The persons are found while their consolidated rows are still there.
    const std::int64_t changed = db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), list,
                                                  zeroingCondition(incomeColumns, expenseColumns));
    for (const int k : sortedWithin(expenseColumns, 6, 34))
        DeleteConsolidatedRows(connection, k);
    transaction.commit();
    return changed;
}

namespace {

QString payStatusKeyChecked(bool byPlan, const QString &key)
{
    // An empty key would match every person without a code: on a new office
    // that is everybody, whose pay would then be suspended.
    const QString trimmed = TrimBlanks(key);
    if (trimmed.isEmpty())
        throw ConvertError(byPlan ? QStringLiteral("ยังไม่ได้เลือกแผนงาน") : QStringLiteral("ยังไม่ได้เลือกตำแหน่ง"));
    return trimmed;
}

// The persons the status reaches: the plan's or the position's code is key
// and the person is not kept for tax certification; changing, those of them
// whose status is not status already.
struct PayStatusPersons
{
    int reached = 0;
    std::vector<std::int64_t> changing;
};

PayStatusPersons payStatusPersons(const db::Rows &rows, bool byPlan, const QString &key, int status,
                                  const BatchProgress &progress = {})
{
    PayStatusPersons persons;
    for (const auto &row : rows) {
        const auto text = [&row](int i) {
            const auto *s = std::get_if<QString>(&row[static_cast<std::size_t>(i)]);
            return s ? *s : QString();
        };
        const QString compared = byPlan ? text(1) : ItemCode(text(2));
        const auto *backTax = std::get_if<std::int64_t>(&row[3]);
        const bool reserved = backTax && *backTax != 0;
        if (compared == key && !reserved) {
            ++persons.reached;
            const auto *current = std::get_if<std::int64_t>(&row[4]);
            if (!current || *current != status)
                persons.changing.push_back(std::get<std::int64_t>(row[0]));
        }
        progress.stepIt();
    }
    return persons;
}

db::Rows payStatusRows(db::Connection &connection)
{
    return connection.fetchAll(QStringLiteral("select ID, LCODE, POSIT, BACKTAX, FSTATUS from TB_SALARY"));
}

} // namespace

PayStatusCount CountPayStatusPersons(db::Connection &connection, bool byPlan, const QString &key, int status)
{
    const QString checked = payStatusKeyChecked(byPlan, key);
    const PayStatusPersons persons = payStatusPersons(payStatusRows(connection), byPlan, checked, status);
    return {persons.reached, static_cast<int>(persons.changing.size())};
}

int SetPayStatusFor(db::Connection &connection, bool byPlan, const QString &key, int status,
                    const BatchProgress &progress)
{
    const QString checked = payStatusKeyChecked(byPlan, key);
    db::Transaction transaction(connection);
    const db::Rows rows = payStatusRows(connection);
    progress.title(QStringLiteral("รอสักครู่"));
    progress.max(static_cast<int>(rows.size()));
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));
    const std::vector<std::int64_t> ids = payStatusPersons(rows, byPlan, checked, status, progress).changing;
    for (const std::int64_t id : ids)
        updates.add(id, QStringLiteral("FSTATUS = ?"), {std::int64_t{status}});
    updates.apply();
    transaction.commit();
    return static_cast<int>(ids.size());
}

namespace {

// A person whose remark is what would be written already is left alone and
// not counted.
const QString PromotionRemarkDiffers = QStringLiteral("(UPSALPER is distinct from ? or UPSALRAT is distinct from ?)");

// A step entry with a percent of 0, or the percent with no entry.
db::Params promotionRemarkValues(const QString &entry, Currency percent)
{
    if (!entry.isEmpty())
        return {Currency(), entry};
    return {percent, QString()};
}

} // namespace

std::int64_t WritePromotionRemark(db::Connection &connection, const QString &stepEntry, Currency percent)
{
    const QString entry = TrimBlanks(stepEntry);
    // Nothing chosen and no percent is no promotion: writing it would wipe
    // every person's remark.
    if (entry.isEmpty() && percent.isZero())
        throw ConvertError(QStringLiteral("ยังไม่ได้ระบุเงื่อนไขการเลื่อนขั้นเงินเดือน"));
    db::Transaction transaction(connection);
    const db::Params values = promotionRemarkValues(entry, percent);
    const std::int64_t changed = db::UpdateSpread(connection, QStringLiteral("TB_SALARY"),
                                                  QStringLiteral("UPSALPER = ?, UPSALRAT = ?"), PromotionRemarkDiffers,
                                                  values, values);
    transaction.commit();
    return changed;
}

std::int64_t CountPromotionRemarkPersons(db::Connection &connection, const QString &stepEntry, Currency percent)
{
    return db::valueToInteger(
        connection.scalar(QStringLiteral("select count(*) from TB_SALARY where ") + PromotionRemarkDiffers,
                          promotionRemarkValues(TrimBlanks(stepEntry), percent)));
}
