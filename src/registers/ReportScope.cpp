/*
 * Turns the choices of the print window into a TB_SALARY statement with bound values, and into the
 * heading that names the chosen unit, sub-unit and plan. Both ask ScopeEnabledState which parts
 * count, so a part that does not filter is not named. The person dataset is shared state:
 * ApplyReportFilter narrows it to a scope, and RestorePersonList puts the whole list back.
 */
#include "registers/ReportScope.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"

#include <QStringList>

ScopeEnabling ScopeEnabledState(const ReportScope &scope)
{
    // Each level rests on the one above: with allUnits set, e.unit is false, and the sub-unit is
    // then off whatever allSubUnits holds.
    ScopeEnabling e;
    e.boxes = scope.selected;
    e.unit = scope.selected && !scope.allUnits;
    e.subUnitBox = e.unit;
    e.subUnit = e.unit && !scope.allSubUnits;
    e.plan = scope.selected && !scope.allPlans;
    return e;
}

bool ScopeSpansSubUnits(const ReportScope &scope)
{
    return !ScopeEnabledState(scope).subUnit;
}

ReportFilter ReportFilterStatement(const ReportScope &scope)
{
    return ReportFilterStatement(scope, QStringLiteral("DCODE Asc, SCODE Asc, LCODE Asc, ITEMNUM Asc"));
}

ReportFilter ReportFilterStatement(const ReportScope &scope, const QString &orderBy)
{
    ReportFilter filter;
    QStringList conditions;
    // Adds a condition and its value together, so that the order of the ? marks matches the order
    // of the parameters.
    const auto add = [&](const char *column, const QString &value) {
        conditions << QLatin1String(column) + QStringLiteral("=?");
        filter.params.emplace_back(value);
    };
    // Tested outside the enabling state, so a staff type narrows the list even when selected is
    // false.
    if (ProgramTextInt(ItemCode(scope.staffType)) != 0)
        add("PTYPE", scope.staffType);
    const ScopeEnabling enabled = ScopeEnabledState(scope);
    if (enabled.unit)
        add("DCODE", ItemCode(scope.unit));
    if (enabled.subUnit)
        add("SCODE", ItemCode(scope.subUnit));
    if (enabled.plan)
        add("LCODE", ItemCode(scope.plan));
    filter.sql = QStringLiteral("select * from TB_SALARY");
    if (!conditions.isEmpty())
        filter.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // orderBy is joined in as text, since a ? cannot stand for a column name; pass fixed column
    // names only.
    filter.sql += QStringLiteral(" order by ") + orderBy;
    return filter;
}

void ApplyReportFilter(db::Dataset &persons, const ReportScope &scope)
{
    const ReportFilter filter = ReportFilterStatement(scope);
    persons.close();
    persons.setSql(filter.sql);
    persons.setParams(filter.params);
    persons.open();
    persons.first();
}

void RestorePersonList(db::Dataset &persons)
{
    persons.close();
    persons.setSql(QStringLiteral("select * from TB_SALARY order by ITEMNUM asc"));
    // This statement has no ? marks, so the values bound for the last scope are cleared.
    persons.setParams({});
    persons.open();
    persons.enableControls();
}

namespace {

QString nameOf(db::Connection &connection, const QString &sql, const db::Params &params)
{
    return db::valueToString(connection.scalar(sql, params));
}

} // namespace

QString ScopeHeaderText(const ReportScope &scope, db::Connection &connection)
{
    QString text;
    const ScopeEnabling enabled = ScopeEnabledState(scope);
    const QString unit = ItemCode(scope.unit);
    if (enabled.unit)
        text += QStringLiteral("หน่วย:   ") + unit + QStringLiteral(" - ")
            + nameOf(connection, QStringLiteral("select NAME from TB_DISTRICT where DCODE=?"), {unit});
    // An enabled sub-unit implies an enabled unit, so the unit's part already stands before this
    // one.
    if (enabled.subUnit) {
        const QString subUnit = ItemCode(scope.subUnit);
        text += QStringLiteral("    หน่วยย่อย:  ") + subUnit + QStringLiteral(" - ")
            + nameOf(connection, QStringLiteral("select NAME from TB_SCHOOL where DCODE=? and SCODE=?"),
                     {unit, subUnit});
    }
    if (enabled.plan) {
        const QString plan = ItemCode(scope.plan);
        text += QStringLiteral("    แผน:  ") + plan + QStringLiteral(" - ")
            + nameOf(connection, QStringLiteral("select NAME from TB_PLAN where LCODE=?"), {plan});
    }
    return text;
}
