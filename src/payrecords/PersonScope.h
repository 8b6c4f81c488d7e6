#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The scope of persons the main window shows: a plan, a unit and a sub-unit, or
// every unit of the plan.

// The unit code, and the first item of the unit list, that stand for all units.
QString AllUnitsCode();
QString AllUnitsItem();

// The items of the unit list: "99..ข้อมูลทุกหน่วยตามแผน" first and then one
// "DCODE..NAME" per unit in code order; no item at all without units.
QStringList DistrictItems(db::Connection &connection);

// The person list of a scope: every column of TB_SALARY ordered by ITEMNUM, with
// a condition per code that limits it.  An empty unit code or "99" takes every
// unit, and with them every sub-unit; an empty sub-unit or plan code takes all.
struct ScopeStatement
{
    QString sql;
    db::Params params;
};
ScopeStatement PersonScopeStatement(const QString &dCode, const QString &sCode, const QString &lCode);

// The same rows for a list that puts them in order itself (the data module's
// person list sorts by unit, sub-unit, plan and ITEMNUM as it reads them): no
// order asked of the engine, which would otherwise sort every wide row of the
// scope through its temporary files before handing over the first one.
ScopeStatement PersonListStatement(const QString &dCode, const QString &sCode, const QString &lCode);
