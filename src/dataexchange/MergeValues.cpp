/*
 * Gives the merge-field values of a person row, answering codes 18 and 20 from two name maps and
 * passing every other code to MergeFieldValue. The maps are filled once in the constructor, so
 * names changed in the tables later are not seen by the same object. The connection is used only
 * there, while scratch is kept by reference and must outlive the object.
 */
#include "dataexchange/MergeValues.h"

#include "dataexchange/PersonIndex.h"
#include "foundation/MergeFields.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"

namespace {

// Codes compared as the engine compares them, trailing blanks ignored.
QString codeKey(QString text)
{
    // Only trailing blanks go: "01 " matches "01", but " 01" does not.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString subUnitKey(const QString &unit, const QString &subUnit)
{
    // The line break keeps the two codes apart; without it "1" with "23" and "12" with "3" would
    // share a key.
    return codeKey(unit) + u'\n' + codeKey(subUnit);
}

QString textOf(db::Dataset &person, const char *column)
{
    return person.field(QLatin1String(column)).asString();
}

} // namespace

MergeValues::MergeValues(db::Connection &connection, db::Dataset &scratch)
    : m_scratch(scratch)
{
    // The first row of a code stored twice, as a query for one row would give it.
    db::Statement units = connection.query(QStringLiteral("select DCODE, NAME from TB_DISTRICT"));
    while (units.next())
        if (!m_units.contains(codeKey(TextAt(units, 0))))
            m_units.insert(codeKey(TextAt(units, 0)), TextAt(units, 1));
    db::Statement subUnits = connection.query(QStringLiteral("select DCODE, SCODE, NAME from TB_SCHOOL"));
    while (subUnits.next()) {
        const QString key = subUnitKey(TextAt(subUnits, 0), TextAt(subUnits, 1));
        if (!m_subUnits.contains(key))
            m_subUnits.insert(key, TextAt(subUnits, 2));
    }
}

QString MergeValues::value(db::Dataset &person, int code, bool plainMoney) const
{
    // A code that is not in the map gives an empty text.
    if (code == 18)
        return m_units.value(codeKey(textOf(person, "DCODE")));
    if (code == 20)
        return m_subUnits.value(subUnitKey(textOf(person, "DCODE"), textOf(person, "SCODE")));
    return MergeFieldValue(person, m_scratch, code, plainMoney);
}
