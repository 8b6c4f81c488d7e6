/*
 * Matches trimmed, upper-cased names against a fixed list and pairs each known column with the
 * rule its box reads by; any other name gives nullopt.
 */
#include "foundation/reading/ColumnKinds.h"

#include "foundation/reading/CodeRules.h"

std::optional<BoxDeclaration> StoredColumnKind(const QString &table, const QString &column)
{
    const QString t = table.trimmed().toUpper();
    const QString c = column.trimmed().toUpper();
    const auto code = [](const CodeRule &rule) { return BoxDeclaration{BoxKind::Code, CodeBoxRule(rule), {}}; };
    // Tested before the table name, so a PID column gets the citizen ID rule in every table.
    if (c == QLatin1String("PID"))
        return code(CitizenIdRule());
    if (t == QLatin1String("TB_SALARY")) {
        if (c == QLatin1String("BID"))
            return code(BankAccountRule());
        if (c == QLatin1String("TID"))
            return code(PersonTaxIdRule());
        if (c == QLatin1String("POSTCODE"))
            return code(PostcodeRule());
    }
    if (t == QLatin1String("TB_C2CARD") && c == QLatin1String("CYEAR")) {
        // BlankAllowedRule lets a card's year stay empty.
        BoxDeclaration year{BoxKind::Year, BlankAllowedRule(), {}};
        return year;
    }
    return std::nullopt;
}
