#pragma once

#include <QHash>
#include <QString>

namespace db {
class Connection;
class Dataset;
}

// Merge-field values of the current row of any dataset over TB_SALARY, with
// the unit and sub-unit names read once for a run instead of once per person.
class MergeValues
{
public:
    // scratch is the query MergeFieldValue may use; it is never used here, as
    // the only codes that read through it (18, 20) are answered from the names.
    MergeValues(db::Connection &connection, db::Dataset &scratch);

    QString value(db::Dataset &person, int code, bool plainMoney = false) const;

private:
    db::Dataset &m_scratch;
    QHash<QString, QString> m_units;    // DCODE → NAME
    QHash<QString, QString> m_subUnits; // DCODE + "\n" + SCODE → NAME
};
