#pragma once

#include "foundation/db/Dataset.h"

#include <QString>

// Declares a calculated field unless the dataset has it already, so that the
// calculation can be plugged in again (a test, a second data module) without
// a duplicate declaration.
inline void declareCalcField(db::Dataset &ds, const QString &name, db::FieldType type)
{
    if (const db::Field *f = ds.findField(name); f && f->isCalculated())
        return;
    ds.addCalcField(name, type, type == db::FieldType::Currency ? 2 : 0);
}
