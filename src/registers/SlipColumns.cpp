/*
 * Finds the fields of a person dataset once and keeps pointers to them, so that reading a row
 * needs no search by name. The getters read through these pointers, so their values belong to the
 * row the dataset stands on at the time of the call. The object owns none of the fields, and must
 * not be used once the dataset has let go of them.
 */
#include "registers/SlipColumns.h"

#include "foundation/db/Dataset.h"
#include "payrecords/PersonPay.h"

namespace {

const db::Field *named(const db::Dataset &persons, const char *name)
{
    return &persons.field(QLatin1String(name));
}

} // namespace

SlipColumns::SlipColumns(const db::Dataset &persons)
    : m_fullName(named(persons, "FullName"))
    , m_pid(named(persons, "PID"))
    , m_bid(named(persons, "BID"))
    , m_userName(named(persons, "USERNAME"))
    , m_password(named(persons, "PASSWORD"))
    , m_dCode(named(persons, "DCODE"))
    , m_sCode(named(persons, "SCODE"))
    , m_backTax(named(persons, "BACKTAX"))
    , m_fStatus(named(persons, "FSTATUS"))
    , m_salary(named(persons, "P_SALARY"))
    , m_backPay(named(persons, "P_SALADD"))
    , m_total1(named(persons, "P_TOTAL1"))
    , m_total2(named(persons, "P_TOTAL2"))
    , m_total3(named(persons, "P_TOTAL3"))
{
    // The arrays are indexed by the column number itself, so the slots below the first number stay
    // null.
    for (int n = 2; n <= 11; ++n)
        m_income[static_cast<std::size_t>(n)] = &persons.field(paycolumns::Rec(n));
    const char *const calculated[] = {"PAY1", "P_KBK", "P_CPK", "P_CPS", "P_CKNY"};
    // k counts from 1 and the name list from 0: expense column 1 takes calculated[0], PAY1.
    for (int k = 1; k <= 5; ++k)
        m_expense[static_cast<std::size_t>(k)] = named(persons, calculated[k - 1]);
    // A column and its withheld part share one index, so expense(6) goes with withheld(6).
    for (int k = 6; k <= 34; ++k) {
        m_expense[static_cast<std::size_t>(k)] = &persons.field(paycolumns::Pay(k));
        m_withheld[static_cast<std::size_t>(k)] = &persons.field(paycolumns::Reduced(k));
    }
}

QString SlipColumns::fullName() const
{
    return m_fullName->asString();
}

QString SlipColumns::pid() const
{
    return m_pid->asString();
}

QString SlipColumns::bid() const
{
    return m_bid->asString();
}

QString SlipColumns::userName() const
{
    return m_userName->asString();
}

QString SlipColumns::password() const
{
    return m_password->asString();
}

QString SlipColumns::dCode() const
{
    return m_dCode->asString();
}

QString SlipColumns::sCode() const
{
    return m_sCode->asString();
}

bool SlipColumns::payable() const
{
    // Only the value 1 excludes a person. When this is false and suspended() is false too, BACKTAX
    // is the reason.
    return m_backTax->asInteger() != 1 && m_fStatus->asInteger() != 1;
}

bool SlipColumns::suspended() const
{
    return m_fStatus->asInteger() == 1;
}

Currency SlipColumns::salary() const
{
    return m_salary->asCurrency();
}

Currency SlipColumns::income(int n) const
{
    // n must be 2 to 11: at() throws above 11, but slots 0 and 1 exist and hold null.
    return m_income.at(static_cast<std::size_t>(n))->asCurrency();
}

Currency SlipColumns::backPay() const
{
    return m_backPay->asCurrency();
}

Currency SlipColumns::totalIncome() const
{
    return m_total1->asCurrency();
}

Currency SlipColumns::expense(int column) const
{
    return m_expense.at(static_cast<std::size_t>(column))->asCurrency();
}

Currency SlipColumns::totalExpense() const
{
    return m_total2->asCurrency();
}

Currency SlipColumns::net() const
{
    return m_total3->asCurrency();
}

Currency SlipColumns::withheld(int column) const
{
    // column must be 6 to 34, since slots 0 to 5 hold null.
    return m_withheld.at(static_cast<std::size_t>(column))->asCurrency();
}
