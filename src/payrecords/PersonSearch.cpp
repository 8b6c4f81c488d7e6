#include "payrecords/PersonSearch.h"

#include "foundation/reading/AmountText.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/StrUtil.h"

#include <QStringList>

namespace {

QString searchField(int kind)
{
    switch (kind) {
    case SearchByCitizenId:
        return QStringLiteral("s.PID");
    case SearchByBankAccount:
        return QStringLiteral("s.BID");
    default:
        return QStringLiteral("s.NAME");
    }
}

// The text the field is searched for: a citizen ID's digits as its box
// reads them (Thai digits, dashes or blanks between the groups), an
// account's digits in Arabic as its box stores them; a text that is no part
// of an ID is searched as typed, and finds nobody.
QString wantedText(int kind, const QString &text)
{
    const QString trimmed = TrimBlanks(text);
    if (kind == SearchByCitizenId) {
        const TypedValue read = ReadCodeText(trimmed, CitizenIdPartRule());
        return read.taken() ? read.text : trimmed;
    }
    if (kind == SearchByBankAccount)
        return ArabicDigits(trimmed);
    return trimmed;
}

} // namespace

ScopeStatement SearchStatement(int kind, const QString &text, bool anywhere, bool showSubUnits)
{
    const QString field = searchField(kind);
    ScopeStatement s;
    s.sql = QStringLiteral("select s.ID, s.PID, s.BID, s.DCODE, s.SCODE, s.LCODE, s.BACKTAX, s.SUR, s.NAME, ");
    if (showSubUnits)
        s.sql += QStringLiteral("c.DCODE, c.SCODE, c.NAME as SNAME from TB_SALARY s left outer join TB_SCHOOL c "
                                "on s.DCODE = c.DCODE and s.SCODE = c.SCODE");
    else
        s.sql += QStringLiteral("'- ไม่แสดงหน่วยย่อย -' as SNAME from TB_SALARY s");

    QStringList conditions;
    const QString wanted = wantedText(kind, text);
    if (!wanted.isEmpty()) {
        // Typed as long as the text itself: the engine would give the parameter
        // the field's length and refuse a longer text on every key.
        const QString parameter = QStringLiteral("cast(? as varchar(%1))").arg(wanted.size());
        conditions << (anywhere ? QStringLiteral("position(%1 in %2) <> 0") : QStringLiteral("%2 >= %1"))
                          .arg(parameter, field);
        s.params.emplace_back(wanted);
    }
    if (kind == SearchTaxReserved)
        conditions << QStringLiteral("s.BACKTAX = 1");
    if (!conditions.isEmpty())
        s.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    s.sql += QStringLiteral(" order by ") + field + QStringLiteral(" asc");
    return s;
}
