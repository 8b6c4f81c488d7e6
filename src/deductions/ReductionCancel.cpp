/*
 * Puts the expenses in TB_SALARY back to their recorded requested amounts, for everybody or for
 * one person, clears a single column, and sets the mark in DIS_CHECK. The update texts are built
 * from the column names that paycolumns gives for 6 to 34, with restoredPay as the shared
 * restoring term. The run for everybody keeps the requested amounts and skips persons who are not
 * payable; the run for one person clears them and makes no such test.
 */
#include "deductions/ReductionCancel.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PersonPay.h"

#include <QStringList>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// PAYn := T_1nn where a requested amount was recorded; a column never
// recorded keeps what it holds.
QString restoredPay(int n)
{
    // With 800 paid and 1000 requested the column returns to 1000; with 0 or null requested the
    // 800 stays.
    return QStringLiteral("%1 = case when coalesce(%2, 0) <> 0 then %2 else %1 end")
        .arg(paycolumns::Pay(n), paycolumns::Requested(n));
}

} // namespace

int CancelAllReductions(db::Connection &connection, TConfig &config, const BatchProgress &progress)
{
    QStringList set;
    for (int n = 6; n <= 34; ++n)
        set << paycolumns::Reduced(n) + QStringLiteral(" = 0") << restoredPay(n);

    db::Transaction transaction(connection);
    std::vector<std::pair<std::int64_t, bool>> persons;   // ID, payable
    {
        // The reading statement ends with this block, so it is gone before the first update of the
        // same table, and the count is known for the progress.
        db::Statement read(connection, QStringLiteral("select ID, BACKTAX, FSTATUS from TB_SALARY order by ID"));
        read.execute();
        while (read.next())
            persons.emplace_back(read.integerValue(0), read.integerValue(1) != 1 && read.integerValue(2) != 1);
    }
    progress.title(QStringLiteral("รอสักครู่"));
    progress.max(int(persons.size()));
    db::Statement update(connection, QStringLiteral("update TB_SALARY set ") + set.join(QStringLiteral(", "))
                                         + QStringLiteral(" where ID = ?"));
    int written = 0;
    for (const auto &[id, payable] : persons) {
        if (payable) {
            update.execute({id});
            ++written;
        }
        progress.stepIt();
    }
    connection.execute(QStringLiteral("update TB_SUMARYTB set BALANCE = PRICE, PAY = 0"));
    config.WriteInteger(QStringLiteral("Discount"), QStringLiteral("Month"), 0);
    transaction.commit();
    // The value in memory changes only after the commit; if an earlier step throws, it keeps the
    // month it had.
    CfgDiscountMonth = 0;
    return written;
}

void CancelPersonReductions(db::Connection &connection, std::int64_t id)
{
    QStringList set;
    for (int n = 6; n <= 34; ++n)
        set << restoredPay(n);
    // Cleared after the restoring terms that read them, so the result is the same whether the
    // database evaluates the assignments from left to right or from the old row.
    for (int n = 6; n <= 34; ++n)
        set << paycolumns::Requested(n) + QStringLiteral(" = 0") << paycolumns::Reduced(n) + QStringLiteral(" = 0");
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("update TB_SALARY set ") + set.join(QStringLiteral(", "))
                           + QStringLiteral(" where ID = ?"),
                       {id});
    transaction.commit();
}

void CancelColumnReduction(db::Connection &connection, std::int64_t id, int column)
{
    if (column < 6 || column > 34)
        throw std::out_of_range("expense column outside 6..34");
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("update TB_SALARY set %1 = 0, %2 = 0, %3 = 0 where ID = ?")
                           .arg(paycolumns::Pay(column), paycolumns::Requested(column), paycolumns::Reduced(column)),
                       {id});
    transaction.commit();
}

void SetNeverLower(db::Connection &connection, std::int64_t id, bool never)
{
    connection.execute(QStringLiteral("update TB_SALARY set DIS_CHECK = ? where ID = ?"),
                       {std::int64_t(never ? 1 : 0), id});
}

void SetNeverLowerForAll(db::Connection &connection, bool never)
{
    connection.execute(QStringLiteral("update TB_SALARY set DIS_CHECK = ?"), {std::int64_t(never ? 1 : 0)});
}
