/*
 * Reads TB_SALARY through one read-only dataset and hands each row to a callback as a
 * ReductionPerson. The pay columns go through PersonPayFields and ReadPersonPay, the two remaining
 * ones through ExtraFields; count is called once, after opening and before the first visit.
 */
#include "deductions/ReductionPersons.h"

#include "foundation/db/Dataset.h"

namespace {

// The two columns beyond the pay calculation's, found by name once per layout.
struct ExtraFields
{
    explicit ExtraFields(const db::Dataset &ds)
        : pid(&ds.field(QStringLiteral("PID")))
        , disCheck(&ds.field(QStringLiteral("DIS_CHECK")))
    {
    }
    const db::Field *pid;
    const db::Field *disCheck;
};

} // namespace

void ForEachReductionPerson(db::Connection &connection, const QString &orderBy, const std::function<void(int)> &count,
                            const std::function<void(const ReductionPerson &)> &visit)
{
    db::Dataset persons(&connection);
    persons.setReadOnly(true);
    persons.setSql(QStringLiteral("select ") + PersonPaySelectList() + QStringLiteral(", PID, DIS_CHECK from TB_SALARY order by ")
                   + orderBy);
    persons.open();
    if (count)
        count(persons.recordCount());
    // One object is refilled for every row, so the reference given to visit holds that person only
    // during the call; a visitor that needs it later must copy it.
    ReductionPerson person;
    for (persons.first(); !persons.eof(); persons.next()) {
        const PersonPayFields &fields = persons.handles<PersonPayFields>();
        const ExtraFields &extra = persons.handles<ExtraFields>();
        person.pay = ReadPersonPay(fields);
        person.pid = extra.pid->asString();
        person.disCheck = extra.disCheck->asInteger();
        visit(person);
    }
}
