#include "payrecords/PersonFields.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "payrecords/CalcFieldDeclare.h"

namespace {

void setMoney(db::Dataset &ds, const char *name, Currency value)
{
    ds.field(QLatin1String(name)).setCurrency(value);
}

void setText(db::Dataset &ds, const char *name, const QString &value)
{
    // An empty text stays null, as a field nobody set.
    if (!value.isEmpty())
        ds.field(QLatin1String(name)).setString(value);
}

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
    setText(ds, "FullName", f.fullName);
    setMoney(ds, "P_SALARY", f.salary);
    setMoney(ds, "P_KBK1", f.fund.part1);
    setMoney(ds, "P_KBK2", f.fund.part2);
    setMoney(ds, "P_KBK", f.fund.total);
    setText(ds, "KBKCALC", f.kbkCalc);
    setMoney(ds, "P_CPK", f.cpk);
    setMoney(ds, "P_CPS", f.cps);
    setMoney(ds, "P_CKNY", f.ckny);
    setMoney(ds, "P_SALADD", f.salAdd);
    setMoney(ds, "P_TOTAL1", f.total1);
    setMoney(ds, "P_TOTAL2", f.total2);
    setMoney(ds, "P_TOTAL3", f.total3);
    if (f.salAfter)
        setMoney(ds, "P_SALAFTER", *f.salAfter);
    setMoney(ds, "DIS_SALARY", f.disSalary);
    setMoney(ds, "DIS_PERCENT", f.disPercent);
    setMoney(ds, "DIS_TRANFER", f.disTransfer);
    setText(ds, "DIS_TEXT", f.disText);
    for (int k = 1; k <= 5; ++k)
        ds.field(QStringLiteral("P_TA%1").arg(k)).setCurrency(f.yearTotal[k]);
    setText(ds, "TaxScript", f.taxScript);
    setText(ds, "P_FLAGS", f.flags);
}

StoredExpenses ReadStoredExpenses(db::Connection &conn, std::optional<std::int64_t> id)
{
    StoredExpenses stored;
    if (!id)
        return stored;
    const db::Rows rows = conn.fetchAll(storedExpensesSql(), {*id});
    if (rows.empty())
        return stored;
    const auto &row = rows.front();
    auto money = [](const db::Value &v) {
        if (const auto *c = std::get_if<Currency>(&v))
            return *c;
        if (const auto *i = std::get_if<std::int64_t>(&v))
            return Currency::baht(*i);
        if (const auto *d = std::get_if<double>(&v))
            return Currency::fromDouble(*d);
        return Currency();
    };
    std::size_t column = 0;
    for (int n = 6; n <= 34; ++n) {
        stored.pay[n] = money(row.at(column++));
        stored.reduced[n] = money(row.at(column++));
    }
    return stored;
}

void SalTblBeforePost(db::Dataset &ds, const PaySettings &settings, const PostContext &context)
{
    if (context.taxYearCopyOpen)
        return;
    const PersonPay row = ReadPersonPay(ds);
    if (row.backTax == 1)
        return;
    const StoredExpenses stored = ReadStoredExpenses(*ds.connection(), row.id);
    for (const auto &[column, value] : PlanBeforePost(row, stored, settings, context))
        setIfDifferent(ds.field(column), value);
}

Currency ExpenseAmount(const db::Dataset &person, const PaySettings &settings, int column)
{
    // Only the contribution needs the whole row; the other columns are read alone,
    // as registers ask for every column of every person.
    switch (column) {
    case 2: return ExpenseAmount(ReadPersonPay(person), settings, column);
    case 3: return settings.cpk * person.field(paycolumns::Pay(3)).asInteger();
    case 4: return settings.cps * person.field(paycolumns::Pay(4)).asInteger();
    case 5: return settings.ckny * person.field(paycolumns::Pay(5)).asInteger();
    default: break;
    }
    if (column == 1 || (column >= 6 && column <= 34))
        return person.field(paycolumns::Pay(column)).asCurrency();
    return Currency();
}

Currency FlaggedIncome(const db::Dataset &person, const PaySettings &settings)
{
    Currency sum;
    for (int n = 2; n <= 11; ++n)
        if (settings.taxReserve[n])
            sum += person.field(paycolumns::Rec(n)).asCurrency();
    return sum;
}
