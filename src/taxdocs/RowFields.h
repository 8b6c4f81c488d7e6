#pragma once

#include "foundation/Currency.h"
#include "foundation/db/Dataset.h"

#include <QString>

// A column of a row by its name, as the documents read them: text or money.
inline QString RowText(const db::Dataset &row, const char *field)
{
    return row.field(QLatin1String(field)).asString();
}

inline Currency RowMoney(const db::Dataset &row, const char *field)
{
    return row.field(QLatin1String(field)).asCurrency();
}
