#include "payrecords/PersonAddress.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"

#include <array>
#include <utility>

QString PersonAddress(const db::Dataset &person)
{
    return PersonAddress(person, QStringLiteral("  รหัสไปรษณีย์  "));
}

QString PersonAddress(const db::Dataset &person, const QString &postcodeLabel)
{
    // The labels carry the spacing the Revenue Department's forms are used to.
    static const std::array<std::pair<QString, QString>, 10> parts{{
        {QStringLiteral("หมู่บ้าน  "), QStringLiteral("MOOHOME")},
        {QStringLiteral("  ห้องที่  "), QStringLiteral("ROOMNUM")},
        {QStringLiteral("  ชั้น  "), QStringLiteral("CLASSNUM")},
        {QStringLiteral("  บ้านเลขที่  "), QStringLiteral("HOMENUM")},
        {QStringLiteral("  หมู่  "), QStringLiteral("MOO")},
        {QStringLiteral("   ซ."), QStringLiteral("SOI")},
        {QStringLiteral("   ถ."), QStringLiteral("ROAD")},
        {QStringLiteral("  ต."), QStringLiteral("TUMBOL")},
        {QStringLiteral("   อ."), QStringLiteral("AMPHER")},
        {QStringLiteral("   จ."), QStringLiteral("PROVINCE")},
    }};
    QString line;
    for (const auto &[label, column] : parts)
        line += PrefixIfFilled(label, person.field(column).asString());
    line += PrefixIfFilled(postcodeLabel, person.field(QStringLiteral("POSTCODE")).asString());
    return line.isEmpty() ? CfgAddress : line;
}
