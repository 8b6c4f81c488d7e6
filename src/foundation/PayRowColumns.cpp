/*
 * Decides by name whether a column holds one of a pay row's amounts and, for TB_SALARY, which
 * limit the amount must keep.
 */
#include "foundation/PayRowColumns.h"

#include "foundation/workbook/SheetAmount.h"

namespace {

// The number after a prefix, or -1 when the rest is not a plain number.
int numberAfter(const QString &column, QLatin1String prefix)
{
    if (!column.startsWith(prefix) || column.size() == prefix.size() || column.size() > prefix.size() + 2)
        return -1;
    bool ok = false;
    const int n = column.mid(prefix.size()).toInt(&ok);
    // A leading zero is refused, so PAY5 gives 5 but PAY05 gives -1.
    return ok && column.at(prefix.size()) != u'0' ? n : -1;
}

} // namespace

bool IsPayRowAmountColumn(const QString &name)
{
    const QString c = name.trimmed().toUpper();
    if (c == QLatin1String("SALARY1") || c == QLatin1String("SALARY2"))
        return true;
    if (const int n = numberAfter(c, QLatin1String("PAY")); n >= 1 && n <= 34)
        return true;
    if (const int n = numberAfter(c, QLatin1String("REC")); n >= 2 && n <= 12)
        return true;
    for (QLatin1String prefix : {QLatin1String("T_1"), QLatin1String("P_1")}) {
        // The 1 belongs to the prefix: T_106 leaves "06", which gives 6 and passes, while T_105
        // gives 5 and falls below the range.
        if (c.size() != 5 || !c.startsWith(prefix))
            continue;
        bool ok = false;
        const int n = c.mid(3).toInt(&ok);
        if (ok && n >= 6 && n <= 34)
            return true;
    }
    return false;
}

std::optional<Currency> PayRowLimitOf(const QString &table, const QString &column)
{
    // The table name must match exactly, while the column may differ in case and outer blanks.
    if (table == QLatin1String("TB_SALARY") && IsPayRowAmountColumn(column))
        return PayRowAmountLimit();
    return std::nullopt;
}
