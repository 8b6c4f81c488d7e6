/*
 * Builds a one-line address by joining the filled columns of a person row, each behind its label.
 * A table of label and column pairs sets the printing order, and the postcode comes last with a
 * label the caller may choose.
 */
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

namespace {

// The labels carry the spacing the Revenue Department's forms are used to.
const std::array<std::pair<QString, QString>, 10> &addressParts()
{
    // Each label carries its own separating blanks, since the parts are joined with nothing
    // between them.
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
    return parts;
}

// The address columns, found once for each layout of the dataset: the files
// and forms over every person ask for each one's address.
struct AddressFields
{
    // parts[i] must match addressParts()[i], because the label is later picked by the same index.
    explicit AddressFields(const db::Dataset &ds) : postcode(&ds.field(QStringLiteral("POSTCODE")))
    {
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts[i] = &ds.field(addressParts()[i].second);
    }

    std::array<const db::Field *, 10> parts{};
    const db::Field *postcode;
};

} // namespace

QString PersonAddress(const db::Dataset &person, const QString &postcodeLabel)
{
    const AddressFields &f = person.handles<AddressFields>();
    QString line;
    for (std::size_t i = 0; i < f.parts.size(); ++i)
        line += PrefixIfFilled(addressParts()[i].first, f.parts[i]->asString());
    line += PrefixIfFilled(postcodeLabel, f.postcode->asString());
    // The office address replaces the line only when all eleven columns add nothing; a postcode
    // alone is enough to keep the person's own line.
    return line.isEmpty() ? CfgAddress : line;
}
