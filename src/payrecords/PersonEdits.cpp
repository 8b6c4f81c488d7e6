#include "payrecords/PersonEdits.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/db/WriteOrder.h"

#include <algorithm>

Currency FirstHalfSalary(Currency net)
{
    const Currency half = RoundMoney(net.toDouble() / 2);
    return std::max(half, net - half);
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
