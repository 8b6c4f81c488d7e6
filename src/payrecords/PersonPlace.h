#pragma once

#include "foundation/Currency.h"
#include "foundation/workbook/SheetAmount.h"

#include <QString>

class TDatFrm;
namespace db {
class Connection;
}

// A person's place: the unit, sub-unit and plan whose list holds the person.
// ITEMNUM orders that list; a person moved there gets a number half a step
// before or after the target, and renumbering the list 1, 2, 3 … then puts the
// person exactly at the target.
struct PersonPlace
{
    QString dCode, sCode, lCode;
};

// The number of a person moved within the list from current to target: after
// the person now at target when moving down, before that person otherwise.
Currency ReorderValue(Currency current, Currency target);
// The number of a person moved into another list at the position the move
// window read (PositionRule): half a step before the person there.
Currency MoveTargetValue(Currency position);

// What a typed position keeps to: no negative (the list starts at 1), and no
// more than ITEMNUM holds less the half step the move adds.
AmountRule PositionRule(db::Connection &connection);

// Moves the current person of the data module's person list to the list of
// `to` with the given number, then renumbers that list and the list of
// `from`; one transaction: all of it or, after an error, nothing, and the
// person list then shows what the database holds.
void MoveCurrentPerson(TDatFrm &data, const PersonPlace &to, Currency itemNum, const PersonPlace &from);
// Gives the current person the number and renumbers the person's list, in one
// transaction.
void ReorderCurrentPerson(TDatFrm &data, Currency itemNum, const PersonPlace &list);
