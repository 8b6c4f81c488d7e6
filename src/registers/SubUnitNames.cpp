#include "registers/SubUnitNames.h"

#include "registers/ReportHelpers.h"

SubUnitNames::SubUnitNames(TDatFrm &data)
    : m_data(data)
{
}

QString SubUnitNames::unit(const QString &dCode)
{
    auto it = m_units.constFind(dCode);
    if (it == m_units.constEnd())
        it = m_units.insert(dCode, DistrictName(m_data, dCode));
    return it.value();
}

QString SubUnitNames::subUnit(const QString &dCode, const QString &sCode)
{
    // Codes hold no control characters, so one joins the two without ambiguity.
    const QString key = dCode + QChar(1) + sCode;
    auto it = m_subUnits.constFind(key);
    if (it == m_subUnits.constEnd())
        it = m_subUnits.insert(key, SchoolName(m_data, dCode, sCode));
    return it.value();
}

QString SubUnitNames::scopeText(const QString &dCode, const QString &sCode)
{
    return QStringLiteral("หน่วย:  ") + dCode + QStringLiteral(" - ") + unit(dCode) + QStringLiteral("   ")
           + QStringLiteral("หน่วยย่อย:  ") + sCode + QStringLiteral(" - ") + subUnit(dCode, sCode);
}

QString SubUnitNames::unitLine(const QString &dCode, const QString &sCode)
{
    return QStringLiteral("   หน่วย ") + dCode + QStringLiteral(" - ") + unit(dCode) + QStringLiteral("    หน่วยย่อย ")
           + sCode + QStringLiteral(" - ") + subUnit(dCode, sCode);
}
