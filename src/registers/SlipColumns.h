#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <array>

namespace db {
class Dataset;
class Field;
}

// The fields of a person dataset over TB_SALARY (with the pay calculation on
// it) that the slip files read, found once before a walk so that each row
// reads them by position: the income and expense columns in the order the
// slips list them, the totals and the withheld parts of expense columns 6..34.
class SlipColumns
{
public:
    explicit SlipColumns(const db::Dataset &persons);

    QString fullName() const;
    QString pid() const;
    QString bid() const;
    QString userName() const;
    QString password() const;
    QString dCode() const;
    QString sCode() const;
    // Neither reserved for tax certification (BACKTAX 1) nor suspended (FSTATUS 1).
    bool payable() const;
    bool suspended() const;

    Currency salary() const;              // P_SALARY
    Currency income(int n) const;         // REC2..REC11
    Currency backPay() const;             // P_SALADD
    Currency totalIncome() const;         // P_TOTAL1
    // Expense column 1..34: PAY1, P_KBK, P_CPK, P_CPS, P_CKNY, PAY6..PAY34.
    Currency expense(int column) const;
    Currency totalExpense() const;        // P_TOTAL2
    Currency net() const;                 // P_TOTAL3
    // The part of expense column 6..34 held back from this month (P_1nn).
    Currency withheld(int column) const;

private:
    const db::Field *m_fullName, *m_pid, *m_bid, *m_userName, *m_password, *m_dCode, *m_sCode;
    const db::Field *m_backTax, *m_fStatus;
    const db::Field *m_salary, *m_backPay, *m_total1, *m_total2, *m_total3;
    std::array<const db::Field *, 12> m_income{};   // [2..11]
    std::array<const db::Field *, 35> m_expense{};  // [1..34]
    std::array<const db::Field *, 35> m_withheld{}; // [6..34]
};
