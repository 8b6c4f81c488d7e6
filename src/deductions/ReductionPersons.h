#pragma once

#include "payrecords/PersonPay.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
}

// A person of TB_SALARY as the reduction and the negative net-pay check read
// it: the columns of the pay calculation, the citizen ID and the never-lower
// mark.
struct ReductionPerson
{
    PersonPay pay;
    QString pid;
    std::int64_t disCheck = 0;

    // Neither kept only for tax certification nor with pay suspended.
    bool payable() const { return pay.backTax != 1 && pay.fStatus != 1; }
};

// Reads every person of TB_SALARY in the order of orderBy (an ORDER BY list of
// the program's own), tells count the number of persons, then visits each.
// The rows are all read before the first visit, so a visit may update its person.
void ForEachReductionPerson(db::Connection &connection, const QString &orderBy, const std::function<void(int)> &count,
                            const std::function<void(const ReductionPerson &)> &visit);
