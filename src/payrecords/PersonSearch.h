#pragma once

#include "payrecords/PersonScope.h"

#include <QString>

// The person search over every person of the database, by one of four kinds
// (the search window's choice, in its order).
enum SearchKind : int {
    SearchByName = 0,
    SearchByCitizenId = 1,
    SearchByBankAccount = 2,
    // By name, among the persons reserved for tax certification (BACKTAX = 1).
    SearchTaxReserved = 3,
};

// The query of the search: the person's ID, PID, BID, codes, BACKTAX, SUR and
// NAME, and SNAME, the sub-unit's name when showSubUnits is set (else a text
// saying it is not shown); ordered by the kind's field.  A text that is not
// blank (trimmed, bound; a citizen ID's or an account's read to the digits
// the column stores) keeps the rows whose field contains it when anywhere
// is set, else the rows from it onwards in the field's order.
ScopeStatement SearchStatement(int kind, const QString &text, bool anywhere, bool showSubUnits);
