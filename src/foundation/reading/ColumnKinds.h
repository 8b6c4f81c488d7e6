#pragma once

#include "foundation/reading/BoxKind.h"

#include <QString>

#include <optional>

// What a stored text column holds when it is more than free text: the
// citizen IDs (PID of every table), the person's account, tax ID and postcode,
// the salary card's year.  A data box or a grid's cell bound to such a column
// takes its kind from here unless its window declares one of its own, so that
// a number typed into any of them is read one way and stored as read.
std::optional<BoxDeclaration> StoredColumnKind(const QString &table, const QString &column);
