/*
 * Carries values between a dataset over TB_SALARY and the pay calculation. DeclarePersonFields has
 * to run before the first SalTblCalcFields, which looks the declared fields up by name. To fill
 * the calculated fields, a row is read into a PersonPay, worked out by CalculatePerson and written
 * back figure by figure. Before a post the same reading goes to PlanBeforePost together with the
 * expense amounts still in the table, and the changes it returns are put into the row.
 * ExpenseAmount and FlaggedIncome read figures of the current row on demand.
 */
#include "payrecords/PersonFields.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "payrecords/CalcFieldDeclare.h"

namespace {

// The calculated fields SalTblCalcFields writes, found once for each layout of
// the dataset.
struct FigureFields
{
    // Each name looked up here must also be declared in DeclarePersonFields; a new calculated
    // field needs both, and a write in SalTblCalcFields.
    explicit FigureFields(db::Dataset &ds)
    {
        auto field = [&ds](const char *name) { return &ds.field(QLatin1String(name)); };
        fullName = field("FullName");
        salary = field("P_SALARY");
        kbk1 = field("P_KBK1");
        kbk2 = field("P_KBK2");
        kbk = field("P_KBK");
        kbkCalc = field("KBKCALC");
        cpk = field("P_CPK");
        cps = field("P_CPS");
        ckny = field("P_CKNY");
        salAdd = field("P_SALADD");
        total1 = field("P_TOTAL1");
        total2 = field("P_TOTAL2");
        total3 = field("P_TOTAL3");
        salAfter = field("P_SALAFTER");
        disSalary = field("DIS_SALARY");
        disPercent = field("DIS_PERCENT");
        disTransfer = field("DIS_TRANFER");
        disText = field("DIS_TEXT");
        for (int k = 1; k <= 5; ++k)
            yearTotal[k] = &ds.field(QStringLiteral("P_TA%1").arg(k));
        taxScript = field("TaxScript");
        flags = field("P_FLAGS");
    }

    db::Field *fullName, *salary, *kbk1, *kbk2, *kbk, *kbkCalc, *cpk, *cps, *ckny, *salAdd;
    db::Field *total1, *total2, *total3, *salAfter, *disSalary, *disPercent, *disTransfer, *disText;
    OneBased<db::Field *, 5> yearTotal{};
    db::Field *taxScript, *flags;
};

void setText(db::Field *field, const QString &value)
{
    // An empty text stays null, as a field nobody set.
    if (!value.isEmpty())
        field->setString(value);
}

// Pairs the columns by number: PAY6, P_106, PAY7, P_107 and so on to P_134, 58 in all.
// ReadStoredExpenses takes them by position, so the two loops must keep the same range and order.
const QString &storedExpensesSql()
{
    static const QString sql = [] {
        QStringList columns;
        for (int n = 6; n <= 34; ++n)
            columns << paycolumns::Pay(n) << paycolumns::Reduced(n);
        return QStringLiteral("select ") + columns.join(QStringLiteral(", "))
               + QStringLiteral(" from TB_SALARY where ID = ?");
    }();
    return sql;
}

// A field that already holds the value is not written again. A null field is written whatever the
// value, so a planned 0 replaces a null.
void setIfDifferent(db::Field &field, const db::Value &value)
{
    if (field.isNull() || field.value() != value)
        field.setValue(value);
}

} // namespace

void DeclarePersonFields(db::Dataset &ds)
{
    using db::FieldType;
    declareCalcField(ds, QStringLiteral("FullName"), FieldType::Text);
    for (const char *name : {"P_SALARY", "P_KBK1", "P_KBK2", "P_KBK"})
        declareCalcField(ds, QLatin1String(name), FieldType::Currency);
    declareCalcField(ds, QStringLiteral("KBKCALC"), FieldType::Text);
    for (const char *name : {"P_CPK", "P_CPS", "P_CKNY", "P_SALADD", "P_TOTAL1", "P_TOTAL2", "P_TOTAL3", "P_SALAFTER",
                             "DIS_SALARY", "DIS_PERCENT", "DIS_TRANFER"})
        declareCalcField(ds, QLatin1String(name), FieldType::Currency);
    declareCalcField(ds, QStringLiteral("DIS_TEXT"), FieldType::Text);
    for (int k = 1; k <= 5; ++k)
        declareCalcField(ds, QStringLiteral("P_TA%1").arg(k), FieldType::Currency);
    declareCalcField(ds, QStringLiteral("TaxScript"), FieldType::Text);
    declareCalcField(ds, QStringLiteral("P_FLAGS"), FieldType::Text);
}

void SalTblCalcFields(db::Dataset &ds, const PaySettings &settings)
{
    const PersonFigures f = CalculatePerson(ReadPersonPay(ds), settings);
    const FigureFields &out = ds.handles<FigureFields>();
    setText(out.fullName, f.fullName);
    out.salary->setCurrency(f.salary);
    out.kbk1->setCurrency(f.fund.part1);
    out.kbk2->setCurrency(f.fund.part2);
    out.kbk->setCurrency(f.fund.total);
    setText(out.kbkCalc, f.kbkCalc);
    out.cpk->setCurrency(f.cpk);
    out.cps->setCurrency(f.cps);
    out.ckny->setCurrency(f.ckny);
    out.salAdd->setCurrency(f.salAdd);
    out.total1->setCurrency(f.total1);
    out.total2->setCurrency(f.total2);
    out.total3->setCurrency(f.total3);
    // Without a salAfter figure the field is not written at all, whereas the other amounts are
    // written even when they are 0.
    if (f.salAfter)
        out.salAfter->setCurrency(*f.salAfter);
    out.disSalary->setCurrency(f.disSalary);
    out.disPercent->setCurrency(f.disPercent);
    out.disTransfer->setCurrency(f.disTransfer);
    setText(out.disText, f.disText);
    for (int k = 1; k <= 5; ++k)
        out.yearTotal[k]->setCurrency(f.yearTotal[k]);
    setText(out.taxScript, f.taxScript);
    setText(out.flags, f.flags);
}

StoredExpenses ReadStoredExpenses(db::Connection &conn, std::optional<std::int64_t> id)
{
    StoredExpenses stored;
    // A row not yet stored has no ID, so its earlier amounts all count as 0.
    if (!id)
        return stored;
    const db::Rows rows = conn.fetchAll(storedExpensesSql(), {*id});
    if (rows.empty())
        return stored;
    const auto &row = rows.front();
    // The value may arrive as a Currency, a whole number or a floating one. A whole number counts
    // as baht, so 250 becomes 250.00; null or text gives 0.
    auto money = [](const db::Value &v) {
        if (const auto *c = std::get_if<Currency>(&v))
            return *c;
        if (const auto *i = std::get_if<std::int64_t>(&v))
            return Currency::baht(*i);
        if (const auto *d = std::get_if<double>(&v))
            return Currency::fromDouble(*d);
        return Currency();
    };
    // Runs through the pairs of the select: n = 6 takes positions 0 and 1, n = 34 takes 56 and 57.
    std::size_t column = 0;
    for (int n = 6; n <= 34; ++n) {
        stored.pay[n] = money(row.at(column++));
        stored.reduced[n] = money(row.at(column++));
    }
    return stored;
}

void SalTblBeforePost(db::Dataset &ds, const PaySettings &settings, const PostContext &context)
{
    // While the tax year copy is open the row is posted just as it was typed, with no planned
    // changes.
    if (context.taxYearCopyOpen)
        return;
    const PersonPay row = ReadPersonPay(ds);
    if (row.backTax == 1)
        return;
    // The dataset row already holds the edited amounts, so the earlier ones have to come from the
    // table, before the post overwrites them.
    const StoredExpenses stored = ReadStoredExpenses(*ds.connection(), row.id);
    PostContext person = context;
    // The caller's context is shared and constant; the copy takes the PID of the row being posted.
    person.pid = ds.field(QStringLiteral("PID")).asString();
    for (const auto &[column, value] : PlanBeforePost(row, stored, settings, person))
        setIfDifferent(ds.field(column), value);
}

Currency ExpenseAmount(const db::Dataset &person, const PaySettings &settings, int column)
{
    // Only the contribution needs the whole row; the other columns are read alone,
    // as registers ask for every column of every person.
    const PersonPayFields &f = person.handles<PersonPayFields>();
    switch (column) {
    case 2: return ExpenseAmount(ReadPersonPay(f), settings, column);
    // PAY3, PAY4 and PAY5 hold counts, not money: a count of 3 at a setting of 100 baht deducts
    // 300.
    case 3: return settings.cpk * f.pay[3]->asInteger();
    case 4: return settings.cps * f.pay[4]->asInteger();
    case 5: return settings.ckny * f.pay[5]->asInteger();
    default: break;
    }
    // These columns hold the amount itself. Column 0, and a number outside 0..34, falls through to
    // 0.
    if (column == 1 || (column >= 6 && column <= 34))
        return f.pay[column]->asCurrency();
    return Currency();
}

Currency FlaggedIncome(const db::Dataset &person, const PaySettings &settings)
{
    const PersonPayFields &f = person.handles<PersonPayFields>();
    Currency sum;
    // With the flags set for 2 and 5 only, REC2 of 1,000 and REC5 of 500 give 1,500, whatever the
    // other incomes hold.
    for (int n = 2; n <= 11; ++n)
        if (settings.taxReserve[n])
            sum += f.rec[n]->asCurrency();
    return sum;
}
