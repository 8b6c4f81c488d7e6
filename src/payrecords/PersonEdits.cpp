#include "payrecords/PersonEdits.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"

#include <algorithm>

Currency FirstHalfSalary(Currency net)
{
    const Currency half = RoundMoney(net.toDouble() / 2);
    return std::max(half, net - half);
}

std::int64_t SetFundRateForAll(db::Connection &connection, int category, Currency rate)
{
    QString sql = QStringLiteral("update TB_SALARY set SAVRATE = ? where SAVRATE > 0");
    db::Params params{rate};
    if (category >= 1 && category <= 4) {
        sql += QStringLiteral(" and PTYPE starting with ?");
        params.emplace_back(QString::number(category));
    }
    return connection.execute(sql, params);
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
