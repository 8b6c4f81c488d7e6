#pragma once

#include "foundation/db/DbTypes.h"
#include "registers/ReportScope.h"

#include <QString>

#include <cstdint>

class TDatFrm;

namespace db {
class Dataset;
}

// The persons of the print window's scope in the order an export needs: the
// statement the print window built for its scope, in another order, with the
// same bound values.

// Mode 0 by NAME, 1 by PID, 2 by DCODE, ascending: the scope's statement in that order.
ReportFilter SortedScopeStatement(const ReportScope &scope, int mode);

// The file exports walk the scope in a query of their own (persons, closed
// and empty), opened here on that statement with the person list's calculated
// fields: the person list is neither reopened nor moved, whatever becomes of
// the export.
void OpenScopePersons(TDatFrm &dm, db::Dataset &persons, const ReportScope &scope, int mode);
// The same on a statement of the caller's; ReportFilterStatement(scope) keeps
// the print window's order (unit, sub-unit, plan, list number).
void OpenScopePersons(TDatFrm &dm, db::Dataset &persons, const ReportFilter &statement);

// The person dataset itself reordered and put back afterwards, for routines
// that must walk SalTbl.

// What SortPersonQuery took away: statement, bound values, client-side sort
// and the current person.
struct SavedPersonQuery
{
    QString sql;
    db::Params params;
    QString sort;
    std::int64_t id = -1;
    bool wasOpen = false;
    bool active = false;
};

// Saves the dataset's statement, values, sort and current person, turns its
// control updates off and closes it with no client-side sort.
SavedPersonQuery SavePersonQuery(db::Dataset &persons);
// SavePersonQuery, then the dataset opened on the statement given.
SavedPersonQuery SortPersonQuery(db::Dataset &persons, const ReportFilter &statement);
// Puts back what was saved, opens the dataset on the same person and turns its
// control updates on again.  Does nothing for an inactive save; saved becomes inactive.
void RestorePersonQuery(db::Dataset &persons, SavedPersonQuery &saved);
