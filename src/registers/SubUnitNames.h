#pragma once

#include <QHash>
#include <QString>

class TDatFrm;

// Names of units and sub-units for the headings of a report run, each looked
// up once however often the run prints it.
class SubUnitNames
{
public:
    explicit SubUnitNames(TDatFrm &data);

    QString unit(const QString &dCode);
    QString subUnit(const QString &dCode, const QString &sCode);

    // "หน่วย:  " code " - " name "   หน่วยย่อย:  " code " - " name: the scope
    // line of a register's head.
    QString scopeText(const QString &dCode, const QString &sCode);
    // "   หน่วย " code " - " name "    หน่วยย่อย " code " - " name: the line
    // before each sub-unit of a register printed continuously.
    QString unitLine(const QString &dCode, const QString &sCode);

private:
    TDatFrm &m_data;
    QHash<QString, QString> m_units;
    QHash<QString, QString> m_subUnits;
};
