/*
 * Fills and clears the monthly tax-certificate amounts of TB_SALARY, whose columns are named by
 * family 1..5 and month 1..12. CheckMonthAmounts reads the persons into PersonPay values, works
 * out the paid ones through MonthlyTaxAmounts and writes the rows back by ID. Counting and
 * clearing whole families share one builder, so the question and the clearing select persons by
 * the same condition. Column names are joined into the SQL text while values go in as parameters,
 * which is why month and family are checked before a name is built.
 */
#include "payrecords/MonthlyTax.h"

#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/PayCalculation.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

void requireMonth(int month)
{
    if (month < 1 || month > 12)
        throw std::out_of_range("month outside 1..12");
}

Currency monthlyFund(const PersonPay &p, const PaySettings &s, Currency salary)
{
    // Under CalcAuto SAVRATE is already an amount in baht, so it must leave before it could be
    // taken for a percentage.
    if (s.calcAuto)
        return p.savRate;
    if (p.savRate.isZero())
        return {};
    Currency base = salary;
    // The flagged incomes enlarge the base for staff in the GOVEN fund alone; for the others it
    // stays the paid salary.
    if (s.goven2Flag && PaysGovenFund(p.ptype, s))
        for (int n = 2; n <= 11; ++n)
            if (s.taxReserve[n])
                base += p.rec[n];
    return StaffTypeContribution(p.ptype, p.savRate, base, s);
}

// Built on the first call and reused. readRow takes the columns by position, so a change in this
// order must be made there as well.
const QString &readSql()
{
    static const QString sql = [] {
        QStringList columns{QStringLiteral("ID"),      QStringLiteral("BACKTAX"), QStringLiteral("FSTATUS"),
                            QStringLiteral("SALARY1"), QStringLiteral("SALARY2"), QStringLiteral("SAVRATE"),
                            QStringLiteral("PTYPE"),   QStringLiteral("PAY1")};
        for (int n = 2; n <= 11; ++n)
            columns << paycolumns::Rec(n);
        return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from TB_SALARY");
    }();
    return sql;
}

// The row of the read statement as far as the month's amounts need it.
PersonPay readRow(const db::Statement &row)
{
    // Money arrives as the scaled integer Currency holds, so no floating-point step can alter it.
    const auto money = [&row](int i) { return Currency::fromRaw(row.integerValue(i)); };
    PersonPay p;
    p.id = row.integerValue(0);
    p.backTax = row.integerValue(1);
    p.fStatus = row.integerValue(2);
    p.salary1 = money(3);
    p.salary2 = money(4);
    p.savRate = money(5);
    const std::string_view type = row.textValue(6);
    p.ptype = QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
    p.pay[1] = money(7);
    // REC2 stands at position 8, after the eight fixed columns, and REC11 at 17.
    for (int n = 2; n <= 11; ++n)
        p.rec[n] = money(8 + n - 2);
    return p;
}

} // namespace

MonthlyAmounts MonthlyTaxAmounts(const PersonPay &person, const PaySettings &settings, int month)
{
    MonthlyAmounts a;
    a.month = month;
    a.salary = PaidSalary(person);
    a.tax = person.pay[1];
    a.fund = monthlyFund(person, settings, a.salary);
    // Adds the flagged incomes without the salary: with REC2 1,000 flagged and REC3 500 not, the
    // sum is 1,000.
    for (int n = 2; n <= 10; ++n)
        if (settings.taxReserve[n])
            a.combined += person.rec[n];
    return a;
}

int CheckMonthAmounts(db::Connection &connection, int month, bool clearBackPay, const PaySettings &settings,
                      const BatchProgress &progress)
{
    requireMonth(month);
    using paycolumns::A;
    db::Transaction transaction(connection);

    // All rows are read and the reading statement is closed by its block before the first update
    // of the same table.
    std::vector<PersonPay> rows;
    {
        db::Statement read(connection, readSql());
        read.execute();
        while (read.next())
            rows.push_back(readRow(read));
    }
    progress.max(static_cast<int>(rows.size()));

    QString paidSql = QStringLiteral("update TB_SALARY set %1 = ?, %2 = ?, %3 = ?, %4 = ?")
                          .arg(A(1, month), A(2, month), A(3, month), A(5, month));
    // The null is written into the text without a question mark, so the same five parameters fit
    // the statement with and without it.
    if (clearBackPay)
        paidSql += QStringLiteral(", %1 = null").arg(A(4, month));
    paidSql += QStringLiteral(" where ID = ?");
    db::Statement paid(connection, paidSql);
    // A4 is set to 0 here whatever clearBackPay says; the flag matters for paid persons only.
    db::Statement zeroed(connection, QStringLiteral("update TB_SALARY set %1 = 0, %2 = 0, %3 = 0, %4 = 0, %5 = 0 "
                                                    "where ID = ?")
                                         .arg(A(1, month), A(2, month), A(3, month), A(4, month), A(5, month)));
    for (const PersonPay &p : rows) {
        progress.stepIt();
        // Only the two states the program sets are known; any other pay status is
        // no proof that the person was paid.
        if (p.backTax != 1 && p.fStatus == 0) {
            const MonthlyAmounts a = MonthlyTaxAmounts(p, settings, month);
            paid.execute({a.salary, a.tax, a.fund, a.combined, *p.id});
        } else {
            zeroed.execute({*p.id});
        }
    }
    transaction.commit();
    return static_cast<int>(rows.size());
}

namespace {

// "A301 = 0, …" for every month of the families, and the condition that finds
// the persons with money in any of them (a blank amount is none to clear).
struct FamilyClearing
{
    QString assignments;
    QString held;
};

// Family 1 alone gives twelve assignments and twelve conditions joined with "or"; an empty list
// gives two empty texts. One amount in any month selects the person, and then every month of the
// families is set, blank ones included.
FamilyClearing familyClearing(const std::vector<int> &families)
{
    QStringList assignments;
    QStringList held;
    for (int kind : families) {
        if (kind < 1 || kind > 5)
            throw std::out_of_range("amount family outside 1..5");
        for (int m = 1; m <= 12; ++m) {
            assignments << paycolumns::A(kind, m) + QStringLiteral(" = 0");
            held << paycolumns::A(kind, m) + QStringLiteral(" <> 0");
        }
    }
    return {assignments.join(QStringLiteral(", ")), held.join(QStringLiteral(" or "))};
}

} // namespace

std::int64_t CountAmountFamilyPersons(db::Connection &connection, const std::vector<int> &families)
{
    const FamilyClearing clearing = familyClearing(families);
    // Without a family the SQL would end in a bare "where".
    if (clearing.held.isEmpty())
        return 0;
    return db::valueToInteger(
        connection.scalar(QStringLiteral("select count(*) from TB_SALARY where ") + clearing.held));
}

std::int64_t ClearAmountFamilies(db::Connection &connection, const std::vector<int> &families)
{
    const FamilyClearing clearing = familyClearing(families);
    if (clearing.assignments.isEmpty())
        return 0;
    // The condition limits the update to persons holding money, which makes the row count the
    // number of persons changed.
    return connection.execute(QStringLiteral("update TB_SALARY set ") + clearing.assignments
                              + QStringLiteral(" where ") + clearing.held);
}

std::int64_t ReserveForTax(db::Connection &connection, std::int64_t id, int fromMonth)
{
    requireMonth(fromMonth);
    // BACKTAX 1 also steers CheckMonthAmounts: from now on it writes zeros for this person in
    // whichever month it is run, even one before fromMonth.
    QStringList assignments{QStringLiteral("SALARY1 = 0"), QStringLiteral("SALARY2 = 0"), QStringLiteral("PATH1 = ''"),
                            QStringLiteral("PATH2 = ''"), QStringLiteral("BACKTAX = 1")};
    for (int n = 2; n <= 10; ++n)
        assignments << paycolumns::Rec(n) + QStringLiteral(" = 0");
    assignments << paycolumns::Pay(1) + QStringLiteral(" = 0");
    // Number 2 is passed over: ExpenseAmount works that expense out through PersonContribution
    // instead of reading a pay column.
    for (int n = 3; n <= 34; ++n)
        assignments << paycolumns::Pay(n) + QStringLiteral(" = 0");
    // From month 10, for example, months 10, 11 and 12 with five families each add 15 assignments.
    for (int m = fromMonth; m <= 12; ++m)
        for (int kind = 1; kind <= 5; ++kind)
            assignments << paycolumns::A(kind, m) + QStringLiteral(" = 0");
    return connection.execute(QStringLiteral("update TB_SALARY set ") + assignments.join(QStringLiteral(", "))
                                  + QStringLiteral(" where ID = ?"),
                              {id});
}
