/*
 * Fills the calculated fields of the two salary-card lists from the stored columns of the row the
 * dataset stands on. Each list has a pair of functions: one declares the fields, the other sets
 * them row by row, so the declaring has to come first. Both lists turn stored date texts into
 * words through one shared helper.
 */
#include "payrecords/CardFields.h"

#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "payrecords/CalcFieldDeclare.h"

namespace {

// A stored date text as a date; an empty text is the date 0.
TDateTime storedDate(const db::Dataset &ds, const char *name)
{
    return ThaiStrToDate(ds.field(QLatin1String(name)).asString());
}

void setDateWords(db::Dataset &ds, const char *field, const char *dateField, bool shortForm)
{
    // When there are no words the field is not set at all.
    const QString words = ThaiDateText(shortForm, storedDate(ds, dateField));
    if (!words.isEmpty())
        ds.field(QLatin1String(field)).setString(words);
}

} // namespace

void DeclareC1cTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("ORDNAME"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("Total"), db::FieldType::Currency);
}

void C1cTblCalcFields(db::Dataset &ds)
{
    setDateWords(ds, "ORDNAME", "ORDDATE", true);
    // RATE1 10,000 with ADDIT1 500 and ADDIT3 200 gives a Total of 10,700.
    Currency total = ds.field(QStringLiteral("RATE1")).asCurrency();
    for (int n = 1; n <= 4; ++n)
        total += ds.field(QStringLiteral("ADDIT%1").arg(n)).asCurrency();
    ds.field(QStringLiteral("Total")).setCurrency(total);
}

void DeclareC2cTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("CDNAME"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("TONAME"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("CDYear"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("Month"), db::FieldType::Integer);
}

void C2cTblCalcFields(db::Dataset &ds)
{
    setDateWords(ds, "CDNAME", "CDDATE", false);
    setDateWords(ds, "TONAME", "TODATE", false);
    std::uint16_t year = 0, month = 0, day = 0;
    // One decode serves both fields; the day is taken only because the call returns it.
    DecodeThaiDate(storedDate(ds, "CDDATE"), year, month, day);
    ds.field(QStringLiteral("CDYear")).setString(QString::number(year));
    ds.field(QStringLiteral("Month")).setInteger(month);
}
