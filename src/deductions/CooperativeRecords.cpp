/*
 * Checks, finds and writes a person's cooperative record for one expense column in TB_COPPER. A
 * save passes the column check and the amount check first, then writes the record and, when asked,
 * the person's pay column inside one transaction. The amount check returns a description of the
 * problem, and the refusing function turns it into a ConvertError, so a caller can test the
 * amounts without catching anything.
 */
#include "deductions/CooperativeRecords.h"

#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/PersonPay.h"

#include <stdexcept>

void RequireCooperativeColumn(int column)
{
    if (column < FirstCooperativeColumn || column > LastCooperativeColumn)
        throw std::out_of_range("expense column outside 6..34");
}

QString CooperativeColumnLine(int column)
{
    return QString::number(column) + QStringLiteral("..") + ExpenseCaptions[column];
}

QStringList CooperativeColumnLines()
{
    QStringList lines;
    for (int n = FirstCooperativeColumn; n <= LastCooperativeColumn; ++n)
        lines << CooperativeColumnLine(n);
    return lines;
}

const std::array<QString, 4> &CooperativeAmountCaptions()
{
    static const std::array<QString, 4> captions{QStringLiteral("ทุนเรือนหุ้น"), QStringLiteral("หนี้รายเดือน"),
                                                 QStringLiteral("เงินฝากรายเดือน"), QStringLiteral("ค่าธรรมเนียม")};
    return captions;
}

// The parts are tried in caption order and the first refused one is returned: with capital 100,
// debt -5 and deposit -1 the answer names the debt. The total is tested only once each part has
// passed.
CooperativeProblem CooperativeAmountsProblem(const CooperativeAmounts &a)
{
    // The order must match CooperativeAmountCaptions, because k indexes both arrays.
    const std::array<Currency, 4> parts{a.capital, a.debt, a.deposit, a.tariff};
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (QString problem = AmountRuleProblem(parts[k], AmountRule{}); !problem.isEmpty())
            return {CooperativeAmountCaptions()[k], problem, parts[k]};
    if (AmountBeyond(a.total(), PayRowAmountLimit()))
        return {QStringLiteral("ยอดรวม"), AmountBeyondText(QStringLiteral("ยอดรวม"), a.total(), PayRowAmountLimit()),
                a.total()};
    return {};
}

void RefuseCooperativeAmounts(const CooperativeEntry &entry)
{
    if (const CooperativeProblem refused = CooperativeAmountsProblem(entry.amounts); !refused.problem.isEmpty())
        throw ConvertError(PersonAmountRefusal(entry.pid, entry.name, refused.caption, refused.problem));
}

std::optional<std::int64_t> FindCooperativeRecord(db::Connection &connection, std::int64_t salId, int column)
{
    // min(ID) over no rows still yields one row holding null, so the null test is what tells that
    // there is no record.
    const db::Value id = connection.scalar(
        QStringLiteral("select min(ID) from TB_COPPER where SAL_ID = ? and PAYNO = ?"), {salId, std::int64_t{column}});
    if (db::isNull(id))
        return std::nullopt;
    return db::valueToInteger(id);
}

std::optional<std::int64_t> SaveCooperativeRecord(db::Connection &connection, std::int64_t recordId,
                                                  const CooperativeEntry &entry)
{
    RequireCooperativeColumn(entry.column);
    const CooperativeAmounts &a = entry.amounts;
    // Both checks stand before the transaction, so a refusal leaves nothing to roll back.
    RefuseCooperativeAmounts(entry);
    db::Transaction transaction(connection);
    std::int64_t id = recordId;
    // An insert gets its new ID back from the same statement. An update that touches no row means
    // the record is gone, and the function leaves before the commit and before the pay column is
    // written.
    if (recordId == -1) {
        id = db::valueToInteger(connection.scalar(
            QStringLiteral("insert into TB_COPPER (SAL_ID, PID, PAYNO, PAYNAME, COPID, CAPITAL, DEBT, DEPOSIT, TARIFF) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID"),
            {entry.salId, entry.pid, std::int64_t{entry.column}, entry.columnCaption, entry.memberNumber, a.capital,
             a.debt, a.deposit, a.tariff}));
    } else if (connection.execute(QStringLiteral("update TB_COPPER set PAYNAME = ?, COPID = ?, CAPITAL = ?, DEBT = ?, "
                                                 "DEPOSIT = ?, TARIFF = ? where ID = ?"),
                                  {entry.columnCaption, entry.memberNumber, a.capital, a.debt, a.deposit, a.tariff,
                                   recordId})
               == 0) {
        return std::nullopt;
    }
    // A column name cannot be a bound parameter, so it is put into the text; the total is taken
    // from the same amounts the record has just received.
    if (entry.setExpense)
        connection.execute(QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(paycolumns::Pay(entry.column)),
                           {a.total(), entry.salId});
    transaction.commit();
    return id;
}
