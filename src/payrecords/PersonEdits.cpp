#include "payrecords/PersonEdits.h"

#include "foundation/ConvertError.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/db/WriteOrder.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/PersonPay.h"

#include <algorithm>

Currency FirstHalfSalary(Currency net)
{
    const Currency half = RoundMoney(net.toDouble() / 2);
    return std::max(half, net - half);
}

void SetFirstHalfSalary(db::Connection &connection, const db::Dataset &person, Currency value)
{
    // Half of a net pay below 0 is below 0 as well: the net it halves tells the
    // officer why, so only what the column cannot carry is refused.
    AmountRule rule;
    rule.negativeAllowed = true;
    const QString column = paycolumns::Rec(11);
    if (const QString problem = AmountRuleProblem(value, rule); !problem.isEmpty())
        throw ConvertError(PersonAmountRefusal(person.field(QStringLiteral("PID")).asString(),
                                               person.field(QStringLiteral("NAME")).asString(),
                                               paycolumns::Caption(column), problem));
    connection.execute(QStringLiteral("update TB_SALARY set REC11 = ? where ID = ?"),
                       {value, person.field(QStringLiteral("ID")).asInteger()});
}

std::int64_t SetFundRateForAll(db::Connection &connection, int category, Currency rate)
{
    // A row already at the rate is left alone: rewriting it would cost a page
    // write for nothing.
    QString condition = QStringLiteral("SAVRATE > 0 and SAVRATE <> ?");
    db::Params params{rate};
    if (category >= 1 && category <= 4) {
        condition += QStringLiteral(" and PTYPE starting with ?");
        params.emplace_back(QString::number(category));
    }
    return db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), QStringLiteral("SAVRATE = ?"), condition, params,
                            {rate});
}

std::vector<std::int64_t> ListedPersonIds(db::Dataset &persons)
{
    std::vector<std::int64_t> ids;
    if (!persons.isOpen())
        return ids;
    const int idField = persons.field(QStringLiteral("ID")).index();
    const int rows = persons.recordCount();
    ids.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        ids.push_back(db::valueToInteger(persons.valueAt(row, idField)));
    return ids;
}

void DeletePersons(TDatFrm &data, const std::vector<std::int64_t> &ids)
{
    data.DeletePersonsCascade(ids);
}
