#include "taxdocs/WithholdingData.h"

#include "foundation/Config.h"
#include "foundation/reading/CountRules.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString Sector = QStringLiteral("Backup");
constexpr int DefaultYearsToKeep = 5;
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

CountRule YearsToKeepRule()
{
    CountRule rule;
    rule.least = 1;
    rule.noun = QStringLiteral("จำนวนปี");
    return rule;
}

StoredYears StoredYearsToKeep(TConfig &config)
{
    StoredYears stored;
    stored.text = config.ReadString(Sector, Item, QString::number(DefaultYearsToKeep));
    const BoxCount read = ReadBoxCount(stored.text, YearsToKeepRule());
    if (read.problem.isEmpty())
        stored.years = static_cast<int>(read.value);
    stored.problem = read.problem;
    return stored;
}

void StoreYearsToKeep(TConfig &config, int years)
{
    config.WriteInteger(Sector, Item, years);
}

std::vector<int> WithholdingYearsBeyond(db::Connection &connection, int taxYear, int yearsToKeep)
{
    const int first = taxYear - (std::max(yearsToKeep, 1) - 1);
    std::vector<int> years;
    for (const auto &row : connection.fetchAll(
             QStringLiteral("select distinct XYEAR from TB_TAXTB where XYEAR < ? order by XYEAR"), {std::int64_t(first)}))
        if (const auto *year = std::get_if<std::int64_t>(&row[0]))
            years.push_back(static_cast<int>(*year));
    return years;
}

QString DeleteOldYearsQuestion(const std::vector<int> &years, int taxYear, int yearsToKeep)
{
    QStringList named;
    for (const int year : years)
        named << QString::number(year);
    const int first = taxYear - (std::max(yearsToKeep, 1) - 1);
    const QString kept =
        first == taxYear ? QString::number(taxYear) : QString::number(first) + QStringLiteral(" - ") + QString::number(taxYear);
    return QStringLiteral("ยืนยันจะลบข้อมูลภาษีของปี %1 ซึ่งเก่ากว่าที่ต้องการเก็บไว้ %2 ปี (ปีภาษี %3) ใช่หรือไม่ ?")
        .arg(named.join(QStringLiteral(", ")), QString::number(yearsToKeep), kept);
}

std::int64_t DeleteWithholdingYears(db::Connection &connection, const std::vector<int> &years)
{
    db::Transaction transaction(connection);
    db::Statement remove(connection, QStringLiteral("delete from TB_TAXTB where XYEAR = ?"));
    std::int64_t gone = 0;
    for (const int year : years) {
        remove.execute({std::int64_t(year)});
        gone += remove.rowsAffected();
    }
    transaction.commit();
    return gone;
}

std::optional<int> WithholdingListYear(const QString &yearText)
{
    if (yearText.size() != 4)
        return std::nullopt;
    const BoxCount read = ReadBuddhistYear(yearText);
    if (!read.problem.isEmpty())
        return std::nullopt;
    return static_cast<int>(read.value);
}

std::optional<WithholdingListStatement> WithholdingList(const QString &yearText, const QString &search,
                                                        WithholdingSearch kind)
{
    const std::optional<int> year = WithholdingListYear(yearText);
    if (!year)
        return std::nullopt;
    return WithholdingList(*year, search, kind);
}

WithholdingListStatement WithholdingList(int year, const QString &search, WithholdingSearch kind)
{
    WithholdingListStatement list;
    list.year = year;
    list.sql = QStringLiteral("select * from TB_TAXTB where XYEAR = ?");
    list.params.emplace_back(std::int64_t(year));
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

std::optional<int> OpenWithholdingList(db::Dataset &list, const QString &yearText, const QString &search,
                                       WithholdingSearch kind)
{
    return OpenWithholdingList(list, WithholdingListYear(yearText), search, kind);
}

std::optional<int> OpenWithholdingList(db::Dataset &list, std::optional<int> year, const QString &search,
                                       WithholdingSearch kind)
{
    list.close();
    if (!year)
        return std::nullopt;
    const WithholdingListStatement statement = WithholdingList(*year, search, kind);
    list.setSql(statement.sql);
    list.setParams(statement.params);
    list.open();
    return statement.year;
}

void DeleteWithholdingYear(db::Connection &connection, int year)
{
    DeleteWithholdingYears(connection, {year});
}
