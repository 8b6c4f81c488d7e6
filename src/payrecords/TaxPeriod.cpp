/*
 * Words the tax year and the months a person was paid in. TaxPeriodText gets the year from TaxYear
 * and hands over to TaxPeriodTextOfYear, which reads the current row of the dataset and moves no
 * cursor.
 */
#include "payrecords/TaxPeriod.h"

#include "foundation/db/Dataset.h"
#include "payrecords/PersonPay.h"

int TaxYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    // The year turns in June: May 2568 still gives 2567, June 2568 gives 2568.
    return month < 6 ? year - 1 : year;
}

QString TaxPeriodText(int mode, const db::Dataset &person, TDateTime today)
{
    return TaxPeriodTextOfYear(mode, person, TaxYear(today));
}

namespace {

// The salary and tax columns of each month, found once for each layout of the
// dataset: the web tax file asks for every person's period.
struct PaidMonthFields
{
    explicit PaidMonthFields(const db::Dataset &ds)
    {
        for (int month = 1; month <= 12; ++month) {
            salary[month] = &ds.field(paycolumns::A(1, month));
            tax[month] = &ds.field(paycolumns::A(2, month));
        }
    }

    OneBased<const db::Field *, 12> salary{}, tax{};
};

} // namespace

QString TaxPeriodTextOfYear(int mode, const db::Dataset &person, int taxYear)
{
    const QString year = QString::number(taxYear);
    // Mode 0 returns before the dataset is touched, so no month column is looked up for it.
    if (mode == 0)
        return year;
    const PaidMonthFields &f = person.handles<PaidMonthFields>();
    int first = 0, last = 0;
    for (int month = 1; month <= 12; ++month) {
        const bool paid = f.salary[month]->asCurrency() > Currency() || f.tax[month]->asCurrency() > Currency();
        if (!paid)
            continue;
        if (first == 0)
            first = month;
        // Unpaid months in between leave no gap: pay in months 1, 3 and 12 reads as 1 to 12.
        last = month;
    }
    QString text = ThaiMonthName(first, true);
    if (last != first)
        text += QLatin1Char('-') + ThaiMonthName(last, true);
    return text + QLatin1Char(' ') + year;
}
