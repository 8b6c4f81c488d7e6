/*
 * Turns the person list into plain register rows and sums them. The field lookups are made once,
 * before the walk; since they refer to the dataset's own fields, each step of the walk changes
 * what they read. A person is tested for payability first and only then copied into a new row, so
 * the rows hold no gaps. The totals work on finished rows and never go back to the dataset.
 */
#include "registers/PayRegisterRows.h"

#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PersonPay.h"

namespace {

// The fields a register reads, found once for the whole walk: a register
// reads some sixty of them from every person.
class RegisterFields
{
public:
    explicit RegisterFields(db::Dataset &persons)
        : m_persons(persons)
    {
        for (int n = 2; n <= 11; ++n)
            m_income[static_cast<std::size_t>(n)] = &find(paycolumns::Rec(n));
        m_expense[1] = &find(paycolumns::Pay(1));
        // The fund contribution and the three count-times-amount deductions as
        // the pay calculation works them out for the row.
        const char *const calculated[] = {"P_KBK", "P_CPK", "P_CPS", "P_CKNY"};
        // Expense n takes entry n - 2: expense 2 reads P_KBK and expense 5 reads P_CKNY.
        for (int n = 2; n <= 5; ++n)
            m_expense[static_cast<std::size_t>(n)] = &find(QLatin1String(calculated[n - 2]));
        for (int n = 6; n <= 34; ++n)
            m_expense[static_cast<std::size_t>(n)] = &find(paycolumns::Pay(n));
    }

    // Either flag equal to 1 is enough to leave the person out.
    bool payable() const { return backTax.asInteger() != 1 && fStatus.asInteger() != 1; }

    // Copies the record the dataset stands on, so the caller must have it on a person, not past
    // the end.
    void read(PayRegisterRow &row) const
    {
        row.fullName = fullName.asString();
        row.pid = RemoveChar(pid.asString(), QLatin1Char('-'));
        row.bid = RemoveChar(bid.asString(), QLatin1Char('-'));
        row.bankText = RegisterBankText(bankCode.asString());
        row.dCode = dCode.asString();
        row.sCode = sCode.asString();
        row.income[1] = salary.asCurrency();
        for (int n = 2; n <= 11; ++n)
            row.income[n] = m_income[static_cast<std::size_t>(n)]->asCurrency();
        row.salAdd = salAdd.asCurrency();
        row.total1 = total1.asCurrency();
        row.total2 = total2.asCurrency();
        row.total3 = total3.asCurrency();
        for (int n = 1; n <= 34; ++n)
            row.expense[n] = m_expense[static_cast<std::size_t>(n)]->asCurrency();
    }

private:
    const db::Field &find(const QString &name) { return m_persons.field(name); }

    // Must stay declared before the fields below: their initializers call find(), which already
    // uses this reference.
    db::Dataset &m_persons;
    const db::Field &backTax = find(QStringLiteral("BACKTAX"));
    const db::Field &fStatus = find(QStringLiteral("FSTATUS"));
    const db::Field &fullName = find(QStringLiteral("FullName"));
    const db::Field &pid = find(QStringLiteral("PID"));
    const db::Field &bid = find(QStringLiteral("BID"));
    const db::Field &bankCode = find(QStringLiteral("BANKCODE"));
    const db::Field &dCode = find(QStringLiteral("DCODE"));
    const db::Field &sCode = find(QStringLiteral("SCODE"));
    const db::Field &salary = find(QStringLiteral("P_SALARY"));
    const db::Field &salAdd = find(QStringLiteral("P_SALADD"));
    const db::Field &total1 = find(QStringLiteral("P_TOTAL1"));
    const db::Field &total2 = find(QStringLiteral("P_TOTAL2"));
    const db::Field &total3 = find(QStringLiteral("P_TOTAL3"));
    // Indexed by column number, so slot 0 stays null in both arrays; here slot 1 does too, as
    // income 1 is read through salary.
    std::array<const db::Field *, 12> m_income{};
    std::array<const db::Field *, 35> m_expense{};
};

} // namespace

std::vector<PayRegisterRow> PayRegisterRows(db::Dataset &persons)
{
    std::vector<PayRegisterRow> rows;
    // An upper bound, since persons who are not payable add no row.
    rows.reserve(static_cast<std::size_t>(persons.recordCount()));
    const RegisterFields fields(persons);
    // The walk moves the caller's dataset and leaves it at its end.
    for (persons.first(); !persons.eof(); persons.next()) {
        if (fields.payable())
            fields.read(rows.emplace_back());
    }
    return rows;
}

QString RegisterBankText(const QString &bankCode)
{
    const QString text = TrimBlanks(bankCode);
    // A match at position 0 counts as found; only a negative result means there is none.
    const qsizetype at = text.indexOf(QStringLiteral("ธ."));
    if (at < 0)
        return text;
    return text.mid(at);
}

void PayRegisterTotals::add(const PayRegisterRow &row)
{
    for (int n = 1; n <= 11; ++n)
        income[n] += row.income[n];
    // With 500 in income 11 and 200 back pay the sum grows by 700, while the row itself still
    // shows 500.
    income[11] += row.salAdd;
    for (int n = 1; n <= 34; ++n)
        expense[n] += row.expense[n];
    // Summed from the rows' own totals, not worked out again from the columns above.
    total1 += row.total1;
    total2 += row.total2;
    total3 += row.total3;
}
