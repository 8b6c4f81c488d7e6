#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"
#include "payrecords/PaySettings.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// What the officer chose for a recomputation of the month's contributions.
struct RecomputeChoice
{
    int month = 1;              // 1..12: the columns A1mm, A5mm and A3mm
    bool addCombined = false;   // government and temporary employees: A5mm joins the wage
    Currency ceiling;           // their wage ceiling when above 0
};

// The contribution of a month by the staff type (the code before ".." of
// ptype): types 1 and 3 at the standard rate of KBK or KSJ plus the part of
// savRate above it; types 2 and 4 the same at GOVEN on the salary (plus the
// combined pay when chosen) capped at the ceiling, each part to whole baht half
// up with GOVEN 1 Flag; any other type at savRate on the salary.  SAVRATE 0
// gives 0.  Only the rates and flags of settings are read.
Currency RecomputedContribution(const QString &ptype, Currency savRate, Currency salary, Currency combined,
                                const RecomputeChoice &choice, const PaySettings &settings);

// Recomputes A3mm of every person of TB_SALARY and writes the amounts that
// change, by ID.  Persons reserved for tax certification or with pay suspended
// are listed and left alone; every change is listed with the old and the new
// amount.  One transaction: all changes or, after an error, none.  Returns the
// message list (its two heading lines first); changed, when given, the number
// of persons whose amount was written.
QStringList RecomputeContributions(db::Connection &connection, const RecomputeChoice &choice,
                                   const PaySettings &settings, const BatchProgress &progress = {},
                                   int *changed = nullptr);
