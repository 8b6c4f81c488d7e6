#include "foundation/CountRules.h"

#include <algorithm>

CountRule SheetRowRule()
{
    CountRule rule;
    rule.least = 1;
    rule.most = 1048576;
    rule.noun = QStringLiteral("แถว");
    return rule;
}

CountRule BuddhistYearRule()
{
    CountRule rule;
    rule.least = 2400;
    rule.most = 2999;
    rule.noun = QStringLiteral("ปี");
    rule.grouped = false;
    return rule;
}

CountRule DayOfMonthRule()
{
    CountRule rule;
    rule.least = 1;
    rule.most = 31;
    rule.noun = QStringLiteral("วันที่");
    return rule;
}

CountRule PageRule(int pages)
{
    CountRule rule;
    rule.least = 1;
    rule.most = std::max(1, pages);
    rule.noun = QStringLiteral("หน้า");
    return rule;
}
