#include "dataexchange/BulkColumns.h"

#include "deductions/ConsolidatedRows.h"
#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/WriteOrder.h"

#include <algorithm>

namespace {

std::vector<int> sortedWithin(std::vector<int> columns, int low, int high)
{
    std::erase_if(columns, [low, high](int n) { return n < low || n > high; });
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

} // namespace

QString ZeroingAssignments(const std::vector<int> &incomeColumns, const std::vector<int> &expenseColumns)
{
    QString list;
    for (const int n : sortedWithin(incomeColumns, 2, 11))
        list = AppendComma(list, QStringLiteral("REC%1=0").arg(n));
    for (const int k : sortedWithin(expenseColumns, 1, 34)) {
        list = AppendComma(list, QStringLiteral("PAY%1=0").arg(k));
        if (k > 5)
            list = AppendComma(list, QStringLiteral("T_1%1=0, P_1%1=0").arg(k, 2, 10, QLatin1Char('0')));
    }
    return list;
}

void ZeroColumns(db::Connection &connection, const std::vector<int> &incomeColumns,
                 const std::vector<int> &expenseColumns)
{
    const QString list = ZeroingAssignments(incomeColumns, expenseColumns);
    if (list.isEmpty())
        return;
    db::Transaction transaction(connection);
    for (const int k : sortedWithin(expenseColumns, 6, 34))
        DeleteConsolidatedRows(connection, k);
    db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), list);
    transaction.commit();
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

// The IDs of the persons the status reaches: the plan's or the position's
// code is key and the person is not kept for tax certification.
std::vector<std::int64_t> payStatusPersons(const db::Rows &rows, bool byPlan, const QString &key,
                                           const BatchProgress &progress = {})
{
    std::vector<std::int64_t> ids;
    for (const auto &row : rows) {
        const auto text = [&row](int i) {
            const auto *s = std::get_if<QString>(&row[static_cast<std::size_t>(i)]);
            return s ? *s : QString();
        };
        const QString compared = byPlan ? text(1) : ItemCode(text(2));
        const auto *backTax = std::get_if<std::int64_t>(&row[3]);
        const bool reserved = backTax && *backTax != 0;
        if (compared == key && !reserved)
            ids.push_back(std::get<std::int64_t>(row[0]));
        progress.stepIt();
    }
    return ids;
}

db::Rows payStatusRows(db::Connection &connection)
{
    return connection.fetchAll(QStringLiteral("select ID, LCODE, POSIT, BACKTAX from TB_SALARY"));
}

} // namespace

int CountPayStatusPersons(db::Connection &connection, bool byPlan, const QString &key)
{
    const QString checked = payStatusKeyChecked(byPlan, key);
    return static_cast<int>(payStatusPersons(payStatusRows(connection), byPlan, checked).size());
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
    const std::vector<std::int64_t> ids = payStatusPersons(rows, byPlan, checked, progress);
    for (const std::int64_t id : ids)
        updates.add(id, QStringLiteral("FSTATUS = ?"), {std::int64_t{status}});
    updates.apply();
    transaction.commit();
    return static_cast<int>(ids.size());
}

std::int64_t WritePromotionRemark(db::Connection &connection, const QString &stepEntry, Currency percent)
{
    const QString entry = TrimBlanks(stepEntry);
    // Nothing chosen and no percent is no promotion: writing it would wipe
    // every person's remark.
    if (entry.isEmpty() && percent.isZero())
        throw ConvertError(QStringLiteral("ยังไม่ได้ระบุเงื่อนไขการเลื่อนขั้นเงินเดือน"));
    db::Transaction transaction(connection);
    const QString assignments = QStringLiteral("UPSALPER = ?, UPSALRAT = ?");
    const std::int64_t changed =
        !entry.isEmpty()
            ? db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), assignments, {}, {}, {Currency(), entry})
            : db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), assignments, {}, {}, {percent, QString()});
    transaction.commit();
    return changed;
}
