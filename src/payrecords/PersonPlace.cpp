/*
 * Moves a person within a list or into another by giving ITEMNUM a value between two whole
 * positions and then renumbering the list. ReorderValue and MoveTargetValue work out that value;
 * MoveCurrentPerson and ReorderCurrentPerson post it and renumber inside one transaction.
 */
#include "payrecords/PersonPlace.h"

#include "foundation/DatUnt.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/SheetAmount.h"

#include <functional>

namespace {

// Half of the raw scale is 0.5, which falls between two neighbouring whole positions.
const Currency HalfStep = Currency::fromRaw(Currency::Scale / 2);

// Runs change in one transaction; after a failure the person list is read
// again, so that it no longer shows a post the database rolled back.
void inOneTransaction(TDatFrm &data, const std::function<void()> &change)
{
    // The transaction lives inside the try block, so it has ended before the handler reads the
    // list again.
    try {
        db::Transaction transaction(data.ZConnect);
        change();
        transaction.commit();
    } catch (...) {
        db::Dataset &persons = data.SalTbl;
        try {
            // An edit left open by a failed post is dropped before the refresh.
            if (persons.isOpen() && persons.isEditing())
                persons.cancel();
            data.RefreshSalTbl();
        } catch (...) {
            // The first error is the one the user needs to see.
        }
        throw;
    }
}

void postItemNum(db::Dataset &persons, Currency itemNum)
{
    persons.field(QStringLiteral("ITEMNUM")).setCurrency(itemNum);
    persons.post();
}

} // namespace

Currency ReorderValue(Currency current, Currency target)
{
    // Moving from 2 to 5 gives 5.5, after the person at 5; moving from 5 to 2 gives 1.5, before
    // the person at 2.
    return current < target ? target + HalfStep : target - HalfStep;
}

Currency MoveTargetValue(Currency position)
{
    return position - HalfStep;
}

AmountRule PositionRule(db::Connection &connection)
{
    AmountRule rule;
    rule.kind = AmountKind::Position;
    rule.limit = StoredAmountLimit(connection, QStringLiteral("TB_SALARY"), QStringLiteral("ITEMNUM")) - HalfStep;
    return rule;
}

void MoveCurrentPerson(TDatFrm &data, const PersonPlace &to, Currency itemNum, const PersonPlace &from)
{
    inOneTransaction(data, [&] {
        db::Dataset &persons = data.SalTbl;
        persons.edit();
        persons.field(QStringLiteral("DCODE")).setString(to.dCode);
        persons.field(QStringLiteral("SCODE")).setString(to.sCode);
        persons.field(QStringLiteral("LCODE")).setString(to.lCode);
        postItemNum(persons, itemNum);
        // Renumbering follows the post, so the new list counts the person and the old one closes
        // the gap.
        data.RenumberItems(to.dCode, to.sCode, to.lCode);
        data.RenumberItems(from.dCode, from.sCode, from.lCode);
    });
}

void ReorderCurrentPerson(TDatFrm &data, Currency itemNum, const PersonPlace &list)
{
    inOneTransaction(data, [&] {
        data.SalTbl.edit();
        postItemNum(data.SalTbl, itemNum);
        data.RenumberItems(list.dCode, list.sCode, list.lCode);
    });
}
