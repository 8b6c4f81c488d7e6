#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>

// Conversions between the value kinds, as fields and settings read them. Text is read
// exactly (no double in between) and never through the process locale; a text that is
// not a number raises DbError(Conversion); empty text and null read as 0.
namespace db {

// Plain text: integers in decimal, amounts with the given decimals ("1234.50"), doubles
// in their shortest exact form; null gives "".
QString valueToString(const Value &v, int decimals = 4);
std::int64_t valueToInteger(const Value &v);   // amounts and doubles rounded half away from zero
Currency valueToCurrency(const Value &v);
double valueToFloat(const Value &v);

// The value as a column of the given type holds it: amounts rounded half away from
// zero to the column's decimals, empty text into a number column becomes null.
Value convertValue(const Value &v, FieldType type, int decimals);

// A number, or a text read as one, that is not whole ("1234.56", 0.5).
bool hasFraction(const Value &v);

} // namespace db
