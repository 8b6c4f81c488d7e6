#include "payrecords/TaxPeriod.h"

#include "foundation/db/Dataset.h"
#include "payrecords/PersonPay.h"

int TaxYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return month < 6 ? year - 1 : year;
}

QString TaxPeriodText(int mode, const db::Dataset &person, TDateTime today)
{
    return TaxPeriodTextOfYear(mode, person, TaxYear(today));
}

QString TaxPeriodTextOfYear(int mode, const db::Dataset &person, int taxYear)
{
    const QString year = QString::number(taxYear);
    if (mode == 0)
        return year;
    int first = 0, last = 0;
    for (int month = 1; month <= 12; ++month) {
        const bool paid = person.field(paycolumns::A(1, month)).asCurrency() > Currency()
                          || person.field(paycolumns::A(2, month)).asCurrency() > Currency();
        if (!paid)
            continue;
        if (first == 0)
            first = month;
        last = month;
    }
    QString text = ThaiMonthName(first, true);
    if (last != first)
        text += QLatin1Char('-') + ThaiMonthName(last, true);
    return text + QLatin1Char(' ') + year;
}
