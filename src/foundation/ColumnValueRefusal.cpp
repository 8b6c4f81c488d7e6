/*
 * Turns a value a column could not hold into an exception that carries a message the officer can
 * act on. RefuseColumnValue builds the error once to describe it and once more to throw it with
 * the text. In between, ColumnValueRefusalText joins the person found by personOf, the column's
 * caption and the reason from problemText. Finding the person may query the same connection, so a
 * guard keeps a refusal met there from being described in turn.
 */
#include "foundation/ColumnValueRefusal.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/ColumnValueError.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/SheetAmount.h"

namespace {

// The columns are asked one at a time so that their order decides: the first with a value wins.
// The byte array must be a named local, since identityValue is handed a bare pointer into it.
db::Value identityOf(const db::ColumnValueError &error, const QStringList &columns)
{
    for (const QString &column : columns) {
        const QByteArray name = column.toLatin1();
        if (const db::Value value = error.identityValue({name.constData()}); !db::isNull(value))
            return value;
    }
    return {};
}

// The person of TB_SALARY a row belongs to: by the pay row's ID the row keeps
// (its own ID for TB_SALARY, SAL_ID of a record, PID of a memo note), by the
// row's ID through the row as stored, or by the citizen ID.
RefusedPerson personOf(db::Connection &connection, const db::ColumnValueError &error)
{
    const QString table = error.table();
    const QStringList rowIdColumns = PersonRowIdColumns(table);
    const bool payRow = table == QLatin1String("TB_SALARY");
    RefusedPerson person;
    // In a table whose PID holds a pay row's ID, the number must not be shown or looked up as a
    // citizen ID.
    if (!rowIdColumns.contains(QLatin1String("PID")))
        person.pid = RefusalValueText(error.identityValue({"PID", "SALPID", "EXCPID"}));
    person.name = RefusalValueText(error.identityValue({"NAME", "SALNAME"}));
    // The statement itself named the person in full, so no query is needed. For other tables the
    // lookup goes on even with both at hand.
    if ((payRow || table.isEmpty()) && !person.pid.isEmpty() && !person.name.isEmpty())
        return person;
    if (const db::Value salaryId = identityOf(error, rowIdColumns); !db::isNull(salaryId)) {
        if (const RefusedPerson stored = PersonOfRow(connection, QStringLiteral("TB_SALARY"), salaryId); stored.known())
            return stored;
    }
    // The row's own ID is tried only when the statement gave no citizen ID, as it costs a query on
    // the table being written.
    if (const db::Value id = error.identityValue({"ID"}); !db::isNull(id) && !table.isEmpty() && !payRow
        && person.pid.isEmpty()) {
        if (const RefusedPerson stored = PersonOfRow(connection, table, id); stored.known())
            return stored;
    }
    return PersonOfCitizenId(connection, person.pid, payRow ? person.name : QString());
}

// The three numeric kinds are brought to one amount, an integer counting as whole baht. For
// another kind the amount stays at its default, which does no harm for TooLong, as that message
// uses only the length.
QString problemText(const db::ColumnValueError &error)
{
    const db::Value &value = error.value();
    Currency amount;
    if (const auto *i = std::get_if<std::int64_t>(&value))
        amount = Currency::baht(*i);
    else if (const auto *c = std::get_if<Currency>(&value))
        amount = *c;
    else if (const auto *d = std::get_if<double>(&value))
        amount = Currency::fromDouble(*d);
    switch (error.problem()) {
    case db::ColumnValueError::Problem::TooLarge:
        return AmountBeyondText(QStringLiteral("จำนวนเงิน"), amount, error.limit());
    // A made-up INTEGER column lets NumberProblem word the rule: 2.5 is shown as "2.50", followed
    // by the largest whole number and the words for no decimals.
    case db::ColumnValueError::Problem::Fraction: {
        db::ColumnInfo whole;
        whole.typeName = QStringLiteral("INTEGER");
        return QStringLiteral("จำนวน ") + FormatMoneyAs(QStringLiteral("###,###,###,###,##0.00"), amount)
            + QLatin1Char(' ') + NumberProblem(whole);
    }
    case db::ColumnValueError::Problem::TooLong:
        break;
    }
    return TextTooLongProblem(error.length());
}

} // namespace

QString ColumnValueRefusalText(db::Connection &connection, const db::ColumnValueError &error)
{
    return ValueRefusalText(personOf(connection, error), StoredColumnCaption(error.table(), error.column()), 0,
                            problemText(error));
}

void RefuseColumnValue(db::Connection *connection, const db::ColumnValueError::Refusal &refusal, const QString &table,
                       const QString &column, const db::Value &value,
                       std::vector<std::pair<QString, db::Value>> identity)
{
    QString officerText;
    // Reading the person runs statements of its own, which must not describe a
    // refusal of theirs the same way again.
    static thread_local bool describing = false;
    if (!describing && connection && connection->isConnected()) {
        describing = true;
        try {
            // The identity is copied here because the throw below still needs it. If describing
            // fails, the exception is swallowed and the text stays empty, so that the caller meets
            // the refusal itself and not an error from looking up the person.
            officerText = ColumnValueRefusalText(*connection, db::ColumnValueError(refusal, table, column, value, identity));
        } catch (...) {
        }
        describing = false;
    }
    throw db::ColumnValueError(refusal, table, column, value, std::move(identity), officerText);
}
