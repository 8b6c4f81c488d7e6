/*
 * Runs a person dataset on another statement for a while and then puts its former state back.
 * SortPersonQuery saves the state and switches, RestorePersonQuery undoes it, and PersonOrder ties
 * the pair to a scope. The active flag lets restore() and the destructor both run with a single
 * undo.
 */
#include "banking/PersonOrder.h"

#include "foundation/db/Dataset.h"

ReportFilter SortedScopeStatement(const ReportScope &scope, int mode)
{
    const char *const columns[] = {"NAME", "PID", "DCODE"};
    // A mode outside 0 to 2, such as -1 or 3, sorts by NAME.
    const int index = mode >= 0 && mode <= 2 ? mode : 0;
    return ReportFilterStatement(scope, QLatin1String(columns[index]) + QStringLiteral(" Asc"));
}

SavedPersonQuery SortPersonQuery(db::Dataset &persons, const ReportFilter &statement)
{
    SavedPersonQuery saved;
    saved.sql = persons.sql();
    saved.params = persons.params();
    saved.sort = persons.sortedFields();
    saved.wasOpen = persons.isOpen();
    if (persons.isOpen() && !persons.isEmpty())
        saved.id = persons.field(QStringLiteral("ID")).asInteger();
    // Marked active before anything changes: RestorePersonQuery in the catch below would otherwise
    // return at once and leave the controls disabled.
    saved.active = true;
    persons.disableControls();
    try {
        persons.close();
        persons.setSql(statement.sql);
        persons.setParams(statement.params);
        persons.setSortedFields(QString());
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
    // Cleared before the work, so a restore() that throws is not tried again by the destructor;
    // Enable turns the controls on even then.
    saved.active = false;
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

PersonOrder::PersonOrder(db::Dataset &persons, const ReportFilter &statement)
    : m_persons(persons)
    , m_saved(SortPersonQuery(persons, statement))
{
}

void PersonOrder::restore()
{
    RestorePersonQuery(m_persons, m_saved);
}

PersonOrder::~PersonOrder()
{
    try {
        RestorePersonQuery(m_persons, m_saved);
    } catch (...) {
        // The export's own error is the one the officer sees; a dataset that
        // cannot be opened again fails again at its next use.
    }
}
