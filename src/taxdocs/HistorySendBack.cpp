/*
 * Copies rows of pay history back into the pay records. ReadHistoryRow lifts the dataset's current
 * row into a plain struct, and SendHistoryRow turns that struct into one update whose column list
 * depends on the kind. SendHistoryMonth joins the two for each row within a single transaction.
 */
#include "taxdocs/HistorySendBack.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PersonPay.h"
#include "taxdocs/HistoryWalk.h"

#include <QStringList>

#include <stdexcept>

HistoryRow ReadHistoryRow(const db::Dataset &history)
{
    HistoryRow row;
    row.pid = history.field(QStringLiteral("PID")).asString();
    for (int n = 1; n <= 12; ++n)
        row.rec[n] = history.field(paycolumns::Rec(n)).asCurrency();
    for (int n = 1; n <= 34; ++n)
        row.pay[n] = history.field(paycolumns::Pay(n)).asCurrency();
    return row;
}

std::int64_t SendHistoryRow(db::Connection &connection, const HistoryRow &row, SendBackKind kind, int month,
                            const OneBased<bool, 11> &taxReserve)
{
    if (month < 1 || month > 12)
        throw std::out_of_range("month outside 1..12");
    // The trimmed copy only decides whether there is an ID at all, so one made of blanks counts as
    // missing.
    const QString pid = row.pid.trimmed();
    if (pid.isEmpty())
        return 0;
    // The two lists grow together, one placeholder for each amount; the ID must be added last,
    // because its placeholder stands at the end of the statement.
    QStringList set;
    db::Params values;
    const auto assign = [&set, &values](const QString &column, Currency amount) {
        set << column + QStringLiteral(" = ?");
        values.push_back(amount);
    };
    if (kind == SendBackKind::MonthlyTax) {
        Currency combined;
        // With flags on 2 and 5, REC2 of 1,000 and REC5 of 500 give an A5 of 1,500. Flag 1 is not
        // looked at, as REC1 goes to A1. Without flags A5 is overwritten with 0.
        for (int n = 2; n <= 11; ++n)
            if (taxReserve[n])
                combined += row.rec[n];
        assign(paycolumns::A(1, month), row.rec[1]);
        assign(paycolumns::A(2, month), row.pay[1]);
        assign(paycolumns::A(3, month), row.pay[2]);
        assign(paycolumns::A(4, month), row.rec[12]);
        assign(paycolumns::A(5, month), combined);
    } else {
        assign(paycolumns::A(4, month), row.rec[12]);
        for (int n = 2; n <= 11; ++n)
            assign(paycolumns::Rec(n), row.rec[n]);
        assign(paycolumns::Pay(1), row.pay[1]);
        for (int n = 6; n <= 34; ++n)
            assign(paycolumns::Pay(n), row.pay[n]);
    }
    // The citizen ID as the history stored it, blanks and all: the pay
    // records it came from hold the same text.
    values.push_back(row.pid);
    return connection.execute(QStringLiteral("update TB_SALARY set ") + set.join(QStringLiteral(", "))
                                  + QStringLiteral(" where PID = ?"),
                              values);
}

void SendHistoryMonth(db::Connection &connection, db::Dataset &history, SendBackKind kind, int month,
                      const OneBased<bool, 11> &taxReserve, const BatchProgress &progress)
{
    // The row number is taken before first() moves the dataset. Being declared ahead of the
    // transaction, the walk is destroyed after it, so the dataset is put back once the transaction
    // has ended.
    HistoryWalk walk(history, history.recNo());
    db::Transaction transaction(connection);
    progress.max(history.recordCount());
    for (history.first(); !history.eof(); history.next()) {
        progress.stepIt();
        SendHistoryRow(connection, ReadHistoryRow(history), kind, month, taxReserve);
    }
    transaction.commit();
}

OneBased<bool, 11> TaxReserveFlags()
{
    OneBased<bool, 11> flags;
    for (int n = 1; n <= 11; ++n)
        flags[n] = IncomeColumns[n].TaxReserve;
    return flags;
}
