/*
 * Opens person datasets on a scope's statement in a chosen order, or swaps a dataset's statement
 * for another and back. The swap keeps the old state in a SavedPersonQuery, which the caller must
 * hand to RestorePersonQuery when done. Control updates stay disabled between the two.
 */
#include "registers/PersonOrder.h"

#include "foundation/DatUnt.h"
#include "foundation/db/Dataset.h"

ReportFilter SortedScopeStatement(const ReportScope &scope, int mode)
{
    const char *const columns[] = {"NAME", "PID", "DCODE"};
    // A mode outside 0..2 falls back to NAME, so the array is not read past its ends.
    const int index = mode >= 0 && mode <= 2 ? mode : 0;
    return ReportFilterStatement(scope, QLatin1String(columns[index]) + QStringLiteral(" Asc"));
}

void OpenScopePersons(TDatFrm &dm, db::Dataset &persons, const ReportScope &scope, int mode)
{
    OpenScopePersons(dm, persons, SortedScopeStatement(scope, mode));
}

void OpenScopePersons(TDatFrm &dm, db::Dataset &persons, const ReportFilter &statement)
{
    dm.PreparePersonQuery(persons);
    persons.setSql(statement.sql);
    persons.setParams(statement.params);
    persons.open();
}

SavedPersonQuery SavePersonQuery(db::Dataset &persons)
{
    SavedPersonQuery saved;
    saved.sql = persons.sql();
    saved.params = persons.params();
    saved.sort = persons.sortedFields();
    saved.wasOpen = persons.isOpen();
    if (persons.isOpen() && !persons.isEmpty())
        saved.id = persons.field(QStringLiteral("ID")).asInteger();
    // Set before anything below can throw: the restore in the catch block returns at once for an
    // inactive save.
    saved.active = true;
    persons.disableControls();
    try {
        persons.close();
        persons.setSortedFields(QString());
    } catch (...) {
        RestorePersonQuery(persons, saved);
        throw;
    }
    return saved;
}

SavedPersonQuery SortPersonQuery(db::Dataset &persons, const ReportFilter &statement)
{
    SavedPersonQuery saved = SavePersonQuery(persons);
    try {
        persons.setSql(statement.sql);
        persons.setParams(statement.params);
        persons.open();
    } catch (...) {
        RestorePersonQuery(persons, saved);
        throw;
    }
    return saved;
}

void RestorePersonQuery(db::Dataset &persons, SavedPersonQuery &saved)
{
    if (!saved.active)
        return;
    // Cleared first, so that a second call with the same save does not enable the controls twice.
    saved.active = false;
    // The destructor enables the controls on each way out, the early return and exceptions
    // included.
    struct Enable
    {
        db::Dataset &persons;
        ~Enable() { persons.enableControls(); }
    } enable{persons};
    persons.close();
    persons.setSql(saved.sql);
    persons.setParams(saved.params);
    persons.setSortedFields(saved.sort);
    if (!saved.wasOpen)
        return;
    persons.open();
    if (saved.id >= 0)
        persons.locate(QStringLiteral("ID"), saved.id);
}
