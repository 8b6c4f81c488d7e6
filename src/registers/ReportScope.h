#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>

namespace db {
class Connection;
class Dataset;
}

// The scope the print window's controls describe: everybody ("ทั้งหมด") or the
// chosen unit, sub-unit and plan ("เฉพาะที่เลือก"), each with its "all" box,
// and a staff type in both cases.  Combo texts are as shown: a code, two dots
// and a name ("01..โรงเรียนบ้านหนองบัว", "2..พนักงานราชการ").
struct ReportScope
{
    bool selected = false; // RadioButton2 "เฉพาะที่เลือก"
    QString unit;          // DCombo
    bool allUnits = false; // DCheck "ทุกหน่วย"
    QString subUnit;       // SCombo
    bool allSubUnits = false; // SCheck "ทุกหน่วยย่อย"
    QString plan;          // LCombo
    bool allPlans = false; // LCheck "ทุกแผน"
    QString staffType = QStringLiteral("0..ทั้งหมดทุกประเภท"); // TCombo
};

// Which scope controls are enabled.  A combo is enabled only while its "all"
// box is clear, and the sub-unit combo only under an enabled unit combo, so
// the filter (which follows the enabled combos) and the heading (which follows
// the boxes) always name the same persons.
struct ScopeEnabling
{
    bool unit = false;      // DCombo
    bool subUnit = false;   // SCombo and SCheck's own enabling of it
    bool plan = false;      // LCombo
    bool boxes = false;     // DCheck, LCheck and the labels: under "เฉพาะที่เลือก"
    bool subUnitBox = false; // SCheck: under an enabled unit combo
};
ScopeEnabling ScopeEnabledState(const ReportScope &scope);

// True when the persons of the scope can belong to more than one sub-unit.
bool ScopeSpansSubUnits(const ReportScope &scope);

// The statement that narrows the person list to the scope, with its bound values.
struct ReportFilter
{
    QString sql;
    db::Params params;
};
// "select * from TB_SALARY" + " where " + the conditions joined by " and "
// (PTYPE when the staff type's code is not 0, then DCODE, SCODE and LCODE of
// the enabled combos under "เฉพาะที่เลือก") + " order by DCODE Asc, SCODE Asc,
// LCODE Asc, ITEMNUM Asc".  PTYPE is compared with the whole combo text,
// which is how the column holds it.
ReportFilter ReportFilterStatement(const ReportScope &scope);
// The same persons in another order: orderBy follows " order by " ("PID Asc").
ReportFilter ReportFilterStatement(const ReportScope &scope, const QString &orderBy);

// TPrnFrm.BuildReportFilter: the person dataset reopened on the scope's
// statement, on its first row.
void ApplyReportFilter(db::Dataset &persons, const ReportScope &scope);
// What closing the print window does to the person dataset: every person in
// ITEMNUM order, its controls enabled again.
void RestorePersonList(db::Dataset &persons);

// The heading of the scope for reports: empty under "ทั้งหมด"; otherwise
// "หน่วย:   " code " - " name, "    หน่วยย่อย:  " code " - " name and
// "    แผน:  " code " - " name for each part whose "all" box is clear (the
// sub-unit also needs the unit's).  A code without a row gives an empty name.
QString ScopeHeaderText(const ReportScope &scope, db::Connection &connection);
