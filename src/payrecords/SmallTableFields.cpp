/*
 * Fills the calculated fields of several small datasets and checks one amount before a record is
 * posted. Each dataset has a pair of functions: the Declare one adds the calculated fields, and
 * the CalcFields one sets them on the dataset from its stored fields. Declaring has to come first,
 * because the values are set through fields looked up by name. SavTblBeforePost stands apart: it
 * stops a post by throwing.
 */
#include "payrecords/SmallTableFields.h"

#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CalcFieldDeclare.h"
#include "payrecords/PersonPay.h"

namespace {

Currency money(const db::Dataset &ds, const char *name)
{
    return ds.field(QLatin1String(name)).asCurrency();
}

// A date text as Thai date words; an empty text gives empty words.
QString dateWords(const db::Dataset &ds, const char *name, bool shortForm)
{
    return ThaiDateText(shortForm, ThaiStrToDate(ds.field(QLatin1String(name)).asString()));
}

// An empty value leaves the field as it is instead of writing an empty text, so callers need no
// test of their own when there is nothing to show.
void setText(db::Dataset &ds, const char *name, const QString &value)
{
    if (!value.isEmpty())
        ds.field(QLatin1String(name)).setString(value);
}

} // namespace

void DeclareCopTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("BALANCE"), db::FieldType::Currency);
}

void CopTblCalcFields(db::Dataset &ds)
{
    // The balance is a plain sum of the four amounts; none of them is subtracted, DEBT included.
    ds.field(QStringLiteral("BALANCE"))
        .setCurrency(money(ds, "CAPITAL") + money(ds, "DEBT") + money(ds, "DEPOSIT") + money(ds, "TARIFF"));
}

void DeclareInsTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("INAME"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("PayName"), db::FieldType::Text);
}

void InsTblCalcFields(db::Dataset &ds)
{
    // Writers keep PAYNO within the expense columns; a number from elsewhere
    // (an imported or hand-edited row) shows no name rather than failing the grid.
    const std::int64_t column = ds.field(QStringLiteral("PAYNO")).asInteger();
    // The range is tested on the 64-bit value before it is narrowed to int, so a huge number
    // cannot wrap round into a valid index. Captions are counted from 1, which makes 0 a number
    // without a name.
    if (column >= 1 && column <= ExpenseCaptions.size())
        setText(ds, "PayName", ExpenseCaptions[static_cast<int>(column)]);
}

void DeclareRmkTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("XNAME"), db::FieldType::Text);
}

void RmkTblCalcFields(db::Dataset &ds)
{
    setText(ds, "XNAME", dateWords(ds, "XDATE", true));
}

void DeclareSavTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("P_BALANCE"), db::FieldType::Currency);
}

void SavTblCalcFields(db::Dataset &ds)
{
    const Currency price = money(ds, "PRICE");
    const Currency pay = money(ds, "PAY");
    // The remainder is set only when something differs: a price of 500 with 200 paid gives 300,
    // and equal amounts leave the field unset. Paying more than the price gives a negative
    // remainder.
    if (pay != price)
        ds.field(QStringLiteral("P_BALANCE")).setCurrency(price - pay);
}

// Returns the full message for the officer, or an empty text when the amount may be stored. The
// sign is tested first, so a negative amount is reported as negative whatever its size, and zero
// passes that test.
QString DeductibleRefusal(int line, Currency pay)
{
    const QString where = QStringLiteral("บรรทัดที่ %1 ช่อง \"ยอดหักได้\": ").arg(line);
    const QString unsaved = QStringLiteral(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    if (pay.isNegative())
        return where + QStringLiteral("จำนวนเงิน ") + FormatFloat(QStringLiteral("###,###,###,##0.00"), pay)
            + QStringLiteral(" ติดลบ") + unsaved;
    if (AmountBeyond(pay, PayRowAmountLimit()))
        return where + AmountBeyondText(QStringLiteral("จำนวนเงิน"), pay, PayRowAmountLimit()) + unsaved;
    return {};
}

void SavTblBeforePost(db::Dataset &ds)
{
    // The record number becomes the line number in the message. Throwing here, ahead of the post,
    // is what keeps the refused amount from being stored.
    const QString refusal = DeductibleRefusal(ds.recNo(), money(ds, "PAY"));
    if (!refusal.isEmpty())
        throw ConvertError(refusal);
}

void DeclareSumTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("TOTAL"), db::FieldType::Currency);
}

void SumTblCalcFields(db::Dataset &ds)
{
    // What remains of the price after the balance: 1000 with a balance of 400 gives 600.
    ds.field(QStringLiteral("TOTAL")).setCurrency(money(ds, "PRICE") - money(ds, "BALANCE"));
}

void DeclareTaxTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("TYPENAME"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("TAXNAME"), db::FieldType::Text);
}

void TaxTblCalcFields(db::Dataset &ds)
{
    // Only types 1 and 2 have a name; for any other number TYPENAME is not set, and the date words
    // are still filled in.
    const std::int64_t type = ds.field(QStringLiteral("TYPEINP")).asInteger();
    if (type == 1)
        setText(ds, "TYPENAME", QStringLiteral("กบข."));
    else if (type == 2)
        setText(ds, "TYPENAME", QStringLiteral("กสจ."));
    setText(ds, "TAXNAME", dateWords(ds, "TAXDATE", true));
}

void DeclarePayTblFields(db::Dataset &ds)
{
    declareCalcField(ds, QStringLiteral("FULLNAME"), db::FieldType::Text);
    declareCalcField(ds, QStringLiteral("BNAME"), db::FieldType::Text);
    for (const char *name : {"TOTAL1", "TOTAL2", "TOTAL3"})
        declareCalcField(ds, QLatin1String(name), db::FieldType::Currency);
}

void PayTblCalcFields(db::Dataset &ds)
{
    // The second name goes in brackets after the first, as in "A [B]"; the brackets stay even when
    // SUR is empty.
    ds.field(QStringLiteral("FULLNAME"))
        .setString(ds.field(QStringLiteral("NAME")).asString() + QStringLiteral(" [")
                   + ds.field(QStringLiteral("SUR")).asString() + QLatin1Char(']'));
    // This date is written in the long form, unlike XNAME and TAXNAME, which ask for the short
    // one.
    setText(ds, "BNAME", dateWords(ds, "BACKUP", false));
    Currency incomes;
    // The loop bounds are the numbers of income and expense columns added up, 12 and 34; a column
    // beyond them would be missing from the totals without any error. TOTAL3 is the net of the two
    // sums and turns negative when expenses exceed incomes: 20000 against 21500 gives -1500.
    for (int n = 1; n <= 12; ++n)
        incomes += ds.field(paycolumns::Rec(n)).asCurrency();
    Currency expenses;
    for (int n = 1; n <= 34; ++n)
        expenses += ds.field(paycolumns::Pay(n)).asCurrency();
    ds.field(QStringLiteral("TOTAL1")).setCurrency(incomes);
    ds.field(QStringLiteral("TOTAL2")).setCurrency(expenses);
    ds.field(QStringLiteral("TOTAL3")).setCurrency(incomes - expenses);
}
