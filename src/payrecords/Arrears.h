#pragma once

#include "foundation/Currency.h"
#include "payrecords/BackPay.h"
#include "payrecords/BatchProgress.h"

class TConfig;
namespace db {
class Connection;
}

// What "ส่งเงินตกเบิกเข้าบัญชีรับ-จ่าย" was asked to do.
struct ArrearsOptions
{
    int month = 1;            // the month posted into, 1..12
    bool deductFund = true;   // the fund on the back pay into expenseColumn and last month's fund column
    int expenseColumn = 0;    // 6..34; 0 for none
    bool deductTax = true;    // the tax on the back pay into the month's tax
    bool fixedRate = false;   // that tax at taxRate percent (else none is added)
    Currency taxRate = Currency::baht(10);
    bool raiseSalary = false; // the salary raised to the highest new rate of the entries
    bool clearFirst = false;  // everybody's back pay of the month set to 0 first
    int workingMonth = 1;     // the month the program works in
    KbkRounding rounding;
};

// Posts the back-pay list into the month's pay records, person by person (the
// entries by PID and start date): A4<mm> grows by the person's back pay; the
// options add the fund, the tax with its reserve (the normal tax kept in
// TAXRESERV with FLAGS 1, unless a reserve is already held) and the raised
// salary.  A person is updated in the one pay row its citizen ID chooses
// (ChosenBefore: payable first, then the lowest ID).
// System/Tax Reserv becomes the working month.  One transaction, the setting
// included: all of it or nothing.  Returns the persons written.
int PostArrears(db::Connection &connection, TConfig &config, const ArrearsOptions &options,
                const BatchProgress &progress = {});
