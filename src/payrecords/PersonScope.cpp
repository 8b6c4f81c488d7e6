/*
 * Builds the unit list and the TB_SALARY queries for the scope chosen from it.
 * PersonScopeStatement only adds an ordering to what PersonListStatement returns, so a condition
 * changed there reaches both queries. Each condition is appended together with its bound value,
 * which keeps the parameters in the order of the question marks.
 */
#include "payrecords/PersonScope.h"

#include "foundation/db/Connection.h"
#include "foundation/db/ValueConvert.h"

QString AllUnitsCode()
{
    return QStringLiteral("99");
}

QString AllUnitsItem()
{
    return QStringLiteral("99..ข้อมูลทุกหน่วยตามแผน");
}

QStringList DistrictItems(db::Connection &connection)
{
    QStringList items;
    const db::Rows rows =
        connection.fetchAll(QStringLiteral("select DCODE, NAME from TB_DISTRICT order by DCODE asc"));
    if (rows.empty())
        return items;
    items << AllUnitsItem();
    for (const auto &row : rows)
        items << db::valueToString(row.at(0)) + QStringLiteral("..") + db::valueToString(row.at(1));
    return items;
}

ScopeStatement PersonListStatement(const QString &dCode, const QString &sCode, const QString &lCode)
{
    const bool allUnits = dCode.isEmpty() || dCode == AllUnitsCode();
    QStringList conditions;
    ScopeStatement s;
    if (!allUnits) {
        conditions << QStringLiteral("DCODE = ?");
        s.params.emplace_back(dCode);
    }
    if (!sCode.isEmpty() && dCode != AllUnitsCode()) {
        conditions << QStringLiteral("SCODE = ?");
        s.params.emplace_back(sCode);
    }
    // The plan limits the rows even when all units show: "99", "01", "2" leaves the single
    // condition LCODE = ? with "2" bound.
    if (!lCode.isEmpty()) {
        conditions << QStringLiteral("LCODE = ?");
        s.params.emplace_back(lCode);
    }
    s.sql = QStringLiteral("select * from TB_SALARY");
    if (!conditions.isEmpty())
        s.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return s;
}

ScopeStatement PersonScopeStatement(const QString &dCode, const QString &sCode, const QString &lCode)
{
    ScopeStatement s = PersonListStatement(dCode, sCode, lCode);
    s.sql += QStringLiteral(" order by ITEMNUM asc");
    return s;
}
