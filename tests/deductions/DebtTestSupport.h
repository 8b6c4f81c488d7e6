#pragma once

// Debt lines of TB_SAVING beside persons on a real database file.

#include "ReductionTestSupport.h"

#include "deductions/DebtLists.h"

namespace debttest {

using reductiontest::u;

class DebtTest : public reductiontest::ReductionTest
{
protected:
    // A stored line; pay "" leaves PAY empty.
    std::int64_t line(const char *pid, const char *account, const char *price, const char *pay = "",
                      const char *type = "ธนาคาร", const char *name = "")
    {
        reductiontest::Columns columns{{"PID", u(pid)},         {"BID", u(account)}, {"TID", u(type)},
                                       {"PNAME", u(name)},       {"PRICE", reductiontest::money(price)}};
        if (*pay)
            columns.push_back({"PAY", reductiontest::money(pay)});
        return insert("TB_SAVING", columns);
    }

    // PAY/BALANCE of a line.
    QString split(std::int64_t id) { return amounts("TB_SAVING", id, {u("PAY"), u("BALANCE")}); }
};

} // namespace debttest
