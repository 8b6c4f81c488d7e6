#pragma once

#include "foundation/db/DbTypes.h"
#include "registers/ReportScope.h"

#include <QString>

#include <cstdint>

namespace db {
class Dataset;
}

// The person dataset reordered for an export of the direct-pay window and put
// back afterwards: the statement the print window built for its scope, in
// another order, with the same bound values.

// Mode 0 by NAME, 1 by PID, 2 by DCODE, ascending: the scope's statement in that order.
ReportFilter SortedScopeStatement(const ReportScope &scope, int mode);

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
// control updates off, and opens it on the statement given with no client-side sort.
SavedPersonQuery SortPersonQuery(db::Dataset &persons, const ReportFilter &statement);
// Puts back what was saved, opens the dataset on the same person and turns its
// control updates on again.  Does nothing for an inactive save; saved becomes inactive.
void RestorePersonQuery(db::Dataset &persons, SavedPersonQuery &saved);

// Both in one scope: the dataset is put back however the export ends; an
// export that ends well calls restore() itself, so that a failure there is seen.
class PersonOrder
{
public:
    PersonOrder(db::Dataset &persons, const ReportFilter &statement);
    ~PersonOrder();
    void restore();
    PersonOrder(const PersonOrder &) = delete;
    PersonOrder &operator=(const PersonOrder &) = delete;

private:
    db::Dataset &m_persons;
    SavedPersonQuery m_saved;
};
