#include "dataexchange/BulkColumns.h"

#include "deductions/ConsolidatedRows.h"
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

int SetPayStatusFor(db::Connection &connection, bool byPlan, const QString &key, int status,
                    const BatchProgress &progress)
{
    db::Transaction transaction(connection);
    const db::Rows rows = connection.fetchAll(QStringLiteral("select ID, LCODE, POSIT, BACKTAX from TB_SALARY"));
    progress.title(QStringLiteral("รอสักครู่"));
    progress.max(static_cast<int>(rows.size()));
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));
    int count = 0;
    for (const auto &row : rows) {
        const auto text = [&row](int i) {
            const auto *s = std::get_if<QString>(&row[static_cast<std::size_t>(i)]);
            return s ? *s : QString();
        };
        const QString compared = byPlan ? text(1) : ItemCode(text(2));
        const auto *backTax = std::get_if<std::int64_t>(&row[3]);
        const bool reserved = backTax && *backTax != 0;
        if (compared == key && !reserved) {
            updates.add(std::get<std::int64_t>(row[0]), QStringLiteral("FSTATUS = ?"), {std::int64_t{status}});
            ++count;
        }
        progress.stepIt();
    }
    updates.apply();
    transaction.commit();
    return count;
}

void WritePromotionRemark(db::Connection &connection, const QString &stepEntry, Currency percent)
{
    db::Transaction transaction(connection);
    const QString entry = TrimBlanks(stepEntry);
    const QString assignments = QStringLiteral("UPSALPER = ?, UPSALRAT = ?");
    if (!entry.isEmpty())
        db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), assignments, {}, {}, {Currency(), entry});
    else
        db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), assignments, {}, {}, {percent, QString()});
    transaction.commit();
}
