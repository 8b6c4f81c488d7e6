#pragma once

// Rows and settings for the pay calculation tests.

#include "foundation/Currency.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonPay.h"

#include <QString>

#include <string_view>

namespace paytest {

inline Currency money(std::string_view text)
{
    return *Currency::fromProgramText(text);
}

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A person of the given staff type, salary and fund rate, everything else empty.
inline PersonPay person(const char *type, std::string_view salary1, std::string_view savRate)
{
    PersonPay p;
    p.ptype = u(type);
    p.salary1 = money(salary1);
    p.savRate = money(savRate);
    return p;
}

// The worked example of a civil servant: contribution 5 % on 25,000, two
// incomes, tax, three counted deductions, two deductions and back pay in month 5.
inline PersonPay civilServant()
{
    PersonPay p = person("1..ข้าราชการ", "25000", "5");
    p.sur = u("นาย");
    p.name = u("สมชาย ใจดี");
    p.rec[2] = money("1500");
    p.rec[3] = money("2000");
    p.pay[1] = money("350");
    p.pay3 = 1;
    p.pay4 = 2;
    p.pay5 = 1;
    p.pay[6] = money("1200");
    p.pay[7] = money("800");
    p.A(4, 5) = money("1000");
    return p;
}

// Default settings with the counted amounts 100, 50 and 20 and income column 2
// flagged, working month 5.
inline PaySettings exampleSettings()
{
    PaySettings s;
    s.payMonth = 5;
    s.cpk = money("100");
    s.cps = money("50");
    s.ckny = money("20");
    s.taxReserve[2] = true;
    return s;
}

} // namespace paytest
