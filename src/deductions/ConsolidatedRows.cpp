/*
 * Keeps the consolidated deduction rows of TB_SUMARYTB and the amounts they feed in TB_SALARY in
 * step. Routines that change rows do so first and then sum what is left, inside one transaction,
 * so row and pay amounts are committed together. Bulk work goes through PostAllConsolidatedTotals,
 * and deleting a single row through PostConsolidatedTotal; both fill the pay column from PRICE of
 * rows with FLAGS 0. EditConsolidatedAmount does its own posting and takes the pay column from
 * BALANCE. DeleteConsolidatedRows leaves the pay amounts alone, so its caller has to post them.
 */
#include "deductions/ConsolidatedRows.h"

#include "foundation/ConvertError.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/db/WriteOrder.h"
#include "payrecords/PersonPay.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// The column number goes into an SQL column name, which cannot be a bound parameter, so posting
// checks the range before any statement is built.
void requireExpenseColumn(int column)
{
    if (column < 6 || column > 34)
        throw std::out_of_range("expense column outside 6..34");
}

} // namespace

void PostConsolidatedTotal(db::Connection &connection, std::int64_t personId, int column)
{
    requireExpenseColumn(column);
    db::Transaction transaction(connection);
    // Counted rows of 300 and 200 beside a FLAGS 1 row of 50 post 500. With no counted row the SQL
    // sum is NULL and the column is set to 0, which clears an amount posted earlier.
    const Currency sum = db::valueToCurrency(
        connection.scalar(QStringLiteral("select sum(PRICE) from TB_SUMARYTB where PAYID = ? and SALID = ? and FLAGS = 0"),
                          {std::int64_t(column), personId}));
    connection.execute(QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(paycolumns::Pay(column)),
                       {sum, personId});
    transaction.commit();
}

void PostAllConsolidatedTotals(db::Connection &connection, const std::vector<int> &columns,
                               const BatchProgress &progress)
{
    // Without a column the SET list would be empty and the update would not be valid SQL.
    if (columns.empty())
        return;
    QStringList set;
    for (int column : columns) {
        requireExpenseColumn(column);
        set << paycolumns::Pay(column) + QStringLiteral(" = ?");
    }
    db::Transaction transaction(connection);
    // The sums are read once: the table has no index a per-person query could use.
    std::map<std::pair<std::int64_t, int>, Currency> sums;
    {
        db::Statement read = connection.query(
            QStringLiteral("select SALID, PAYID, sum(PRICE) from TB_SUMARYTB where FLAGS = 0 group by SALID, PAYID"));
        while (read.next())
            sums[{read.integerValue(0), int(read.integerValue(1))}] = db::valueToCurrency(read.value(2));
    }
    // The IDs are gathered before any update is queued, which gives the progress bar its maximum
    // and ends the read of TB_SALARY before that table is written.
    std::vector<std::int64_t> persons;
    {
        db::Statement read = connection.query(QStringLiteral("select ID from TB_SALARY order by ID"));
        while (read.next())
            persons.push_back(read.integerValue(0));
    }
    progress.max(int(persons.size()));
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));
    const QString assignments = set.join(QStringLiteral(", "));
    for (const std::int64_t id : persons) {
        db::Params params;
        // The values follow the same order as the placeholders in the SET list, as both loops walk
        // columns. A person without a counted row gets 0, so an old amount does not survive.
        for (int column : columns) {
            const auto found = sums.find({id, column});
            params.push_back(found == sums.end() ? Currency() : found->second);
        }
        updates.add(id, assignments, std::move(params));
        progress.stepIt();
    }
    // The queued updates must be applied before the commit, so that they belong to the same
    // transaction as the sums they were made from.
    updates.apply();
    transaction.commit();
}

void DeleteConsolidatedRows(db::Connection &connection, int payNo, const QSet<std::int64_t> &keptPersons)
{
    if (payNo <= 5)
        return;
    db::Transaction transaction(connection);
    // The sheets are noted before the delete, because afterwards nothing links this column to
    // them.
    std::vector<std::int64_t> groups;
    {
        db::Statement read = connection.query(
            QStringLiteral("select distinct GID from TB_SUMARYTB where PAYID = ? and GID is not null"),
            {std::int64_t(payNo)});
        while (read.next())
            groups.push_back(read.integerValue(0));
    }
    if (keptPersons.isEmpty()) {
        connection.execute(QStringLiteral("delete from TB_SUMARYTB where PAYID = ?"), {std::int64_t(payNo)});
    } else {
        // The rows a kept person's amount was posted from stay with it.
        std::vector<std::int64_t> rows;
        {
            db::Statement read = connection.query(
                QStringLiteral("select ID, SALID from TB_SUMARYTB where PAYID = ?"), {std::int64_t(payNo)});
            while (read.next())
                if (read.isNull(1) || !keptPersons.contains(read.integerValue(1)))
                    rows.push_back(read.integerValue(0));
        }
        db::Statement remove(connection, QStringLiteral("delete from TB_SUMARYTB where ID = ?"));
        for (const std::int64_t id : rows)
            remove.execute({id});
    }
    // A sheet read into several columns keeps its group while another column
    // still points to it.
    db::Statement drop(connection, QStringLiteral("delete from TB_GROUPTB G where G.ID = ? and not exists "
                                                  "(select 1 from TB_SUMARYTB S where S.GID = G.ID)"));
    // Runs after the rows are gone, so the "not exists" test sees what remains. A sheet read into
    // columns 8 and 9 survives the deletion of column 8 and goes with column 9.
    for (const std::int64_t gid : groups)
        drop.execute({gid});
    transaction.commit();
}

std::vector<int> ConsolidatedColumns(db::Connection &connection)
{
    std::vector<int> columns;
    // The range is the one requireExpenseColumn accepts, so the result can be handed to
    // PostAllConsolidatedTotals without being refused.
    db::Statement read = connection.query(QStringLiteral(
        "select distinct PAYID from TB_SUMARYTB where PAYID between 6 and 34 order by PAYID"));
    while (read.next())
        columns.push_back(int(read.integerValue(0)));
    return columns;
}

std::vector<int> DeleteConsolidatedColumns(db::Connection &connection, const std::vector<int> &columns,
                                           const BatchProgress &progress)
{
    db::Transaction transaction(connection);
    // Read before anything is deleted. A requested column without rows is skipped and not posted,
    // so an amount entered for it by other means is not overwritten with 0.
    const std::vector<int> present = ConsolidatedColumns(connection);
    std::vector<int> deleted;
    for (int column : columns) {
        if (std::find(present.begin(), present.end(), column) == present.end())
            continue;
        DeleteConsolidatedRows(connection, column);
        deleted.push_back(column);
    }
    // Posting waits until all the columns are deleted, so the people are gone through once and not
    // once per column.
    PostAllConsolidatedTotals(connection, deleted, progress);
    transaction.commit();
    return deleted;
}

void EditConsolidatedAmount(db::Connection &connection, std::int64_t rowId, ConsolidatedAmount field,
                            Currency amount)
{
    // The amount and the sums it makes go into the person's pay row.
    const Currency limit = PayRowAmountLimit();
    if (amount.isNegative() || AmountBeyond(amount, limit))
        throw ConvertError(amount.isNegative() ? QStringLiteral("จำนวนเงินติดลบ ไม่สามารถบันทึกได้")
                                               : AmountBeyondText(QStringLiteral("จำนวนเงิน"), amount, limit)
                                                     + QStringLiteral(" ไม่สามารถบันทึกได้"));
    db::Transaction transaction(connection);
    const db::Rows row = connection.fetchAll(QStringLiteral("select SALID, PAYID from TB_SUMARYTB where ID = ?"), {rowId});
    if (row.empty())
        throw std::runtime_error("the consolidated row no longer exists");
    const std::int64_t person = db::valueToInteger(row[0][0]);
    const int column = int(db::valueToInteger(row[0][1]));
    connection.execute(QStringLiteral("update TB_SUMARYTB set %1 = ? where ID = ?")
                           .arg(field == ConsolidatedAmount::Price ? QStringLiteral("PRICE") : QStringLiteral("BALANCE")),
                       {amount, rowId});
    // A row with SALID 0 has no pay row to update, and a column outside 6..34 has none of these
    // fields, so then just the row itself is changed.
    if (person != 0 && column >= 6 && column <= 34) {
        // The sums are read after the update and so include the new amount. They take the person's
        // rows whatever their FLAGS, unlike the posting routines.
        const db::Rows sums = connection.fetchAll(
            QStringLiteral("select sum(PRICE), sum(BALANCE) from TB_SUMARYTB where SALID = ? and PAYID = ?"),
            {person, std::int64_t(column)});
        const Currency price = db::valueToCurrency(sums[0][0]);
        const Currency balance = db::valueToCurrency(sums[0][1]);
        // Throwing here leaves the transaction uncommitted, which also takes back the row update
        // made above.
        if (AmountBeyond(price, limit))
            throw ConvertError(AmountBeyondText(QStringLiteral("ยอดส่งหักรวมของรายจ่ายช่องนี้"), price, limit)
                               + QStringLiteral(" ไม่สามารถบันทึกได้"));
        // Sums of 1,000 in PRICE and 800 in BALANCE store 1,000 requested, 200 taken off and 800
        // deducted.
        connection.execute(QStringLiteral("update TB_SALARY set %1 = ?, %2 = ?, %3 = ? where ID = ?")
                               .arg(paycolumns::Requested(column), paycolumns::Reduced(column), paycolumns::Pay(column)),
                           {price, price - balance, balance, person});
    }
    transaction.commit();
}

void DeleteConsolidatedRow(db::Connection &connection, std::int64_t rowId)
{
    db::Transaction transaction(connection);
    // Person and column are read while the row still exists, as the posting needs them after the
    // delete. A row already gone is no error: nothing is changed.
    const db::Rows row = connection.fetchAll(QStringLiteral("select SALID, PAYID from TB_SUMARYTB where ID = ?"), {rowId});
    if (!row.empty()) {
        connection.execute(QStringLiteral("delete from TB_SUMARYTB where ID = ?"), {rowId});
        const std::int64_t person = db::valueToInteger(row[0][0]);
        const int column = int(db::valueToInteger(row[0][1]));
        if (person != 0 && column >= 6 && column <= 34)
            PostConsolidatedTotal(connection, person, column);
    }
    transaction.commit();
}

std::vector<int> ResetConsolidatedSplit(db::Connection &connection, const BatchProgress &progress)
{
    db::Transaction transaction(connection);
    // With BALANCE equal to PRICE nothing is outstanding on a row. The posting below sums PRICE,
    // so each pay column then agrees with the BALANCE of its counted rows too.
    db::UpdateSpread(connection, QStringLiteral("TB_SUMARYTB"), QStringLiteral("BALANCE = PRICE, PAY = 0"));
    const std::vector<int> columns = ConsolidatedColumns(connection);
    PostAllConsolidatedTotals(connection, columns, progress);
    transaction.commit();
    return columns;
}
