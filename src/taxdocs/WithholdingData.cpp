#include "taxdocs/WithholdingData.h"

#include "foundation/Config.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <algorithm>

namespace {

const QString Sector = QStringLiteral("Backup");
const QString Item = QStringLiteral("TaxGov");

// The text compared is bound as a text of its own length, not of the
// column's: a search longer than a PUBID would otherwise not fit its parameter.
const QString SearchParam = QStringLiteral("cast(? as varchar(%1))").arg(MaxWithholdingSearch);

} // namespace

int WithholdingTaxYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return month <= 2 ? year - 1 : year;
}

int StoredYearsToKeep(TConfig &config)
{
    return config.ReadInteger(Sector, Item, 5);
}

void StoreYearsToKeep(TConfig &config, int years)
{
    config.WriteInteger(Sector, Item, years);
}

std::int64_t PurgeOldWithholdingYears(db::Connection &connection, int taxYear, int yearsToKeep)
{
    const int first = taxYear - (std::max(yearsToKeep, 1) - 1);
    db::Transaction transaction(connection);
    db::Statement purge(connection, QStringLiteral("delete from TB_TAXTB where XYEAR < ?"));
    purge.execute({std::int64_t(first)});
    const std::int64_t gone = purge.rowsAffected();
    transaction.commit();
    return gone;
}

std::optional<WithholdingListStatement> WithholdingList(const QString &yearText, const QString &search,
                                                        WithholdingSearch kind)
{
    if (yearText.size() != 4)
        return std::nullopt;
    WithholdingListStatement list;
    list.sql = QStringLiteral("select * from TB_TAXTB where XYEAR = ?");
    list.params.emplace_back(std::int64_t(ProgramTextInt(yearText)));
    if (!search.isEmpty()) {
        list.sql += kind == WithholdingSearch::ById ? QStringLiteral(" and PUBID >= ") + SearchParam
                                                    : QStringLiteral(" and position(") + SearchParam
                                                          + QStringLiteral(" in PUBNAME) > 0");
        list.params.emplace_back(search.left(MaxWithholdingSearch));
    }
    list.sql += kind == WithholdingSearch::ById ? QStringLiteral(" order by ITEMNO asc, PUBID asc")
                                                : QStringLiteral(" order by ITEMNO asc, PUBNAME asc");
    return list;
}

bool OpenWithholdingList(db::Dataset &list, const QString &yearText, const QString &search, WithholdingSearch kind)
{
    list.close();
    const std::optional<WithholdingListStatement> statement = WithholdingList(yearText, search, kind);
    if (!statement)
        return false;
    list.setSql(statement->sql);
    list.setParams(statement->params);
    list.open();
    return true;
}

void DeleteWithholdingYear(db::Connection &connection, int year)
{
    db::Transaction transaction(connection);
    db::Statement remove(connection, QStringLiteral("delete from TB_TAXTB where XYEAR = ?"));
    remove.execute({std::int64_t(year)});
    transaction.commit();
}
