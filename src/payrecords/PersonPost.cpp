#include "payrecords/PersonPost.h"

#include "foundation/ConvertError.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/PayCalculation.h"

PostContext PostContext::FromGlobals(bool taxYearCopyOpen)
{
    PostContext c;
    c.taxYearCopyOpen = taxYearCopyOpen;
    c.scopeDCode = ScopeDCode;
    c.scopeSCode = ScopeSCode;
    c.scopeLCode = ScopeLCode;
    c.nextItemNum = NextItemNum;
    return c;
}

ColumnChanges PlanBeforePost(const PersonPay &row, const StoredExpenses &stored, const PaySettings &s,
                             const PostContext &context)
{
    ColumnChanges changes;
    if (context.taxYearCopyOpen || row.backTax == 1)
        return changes;

    // "99" is the scope of all units, never a unit of its own: a person added
    // while all units show keeps an empty unit rather than one that does not
    // exist, and the sub-unit list, disabled then, is no default either.
    const bool allUnits = context.scopeDCode == u"99";
    if (row.dCode.trimmed().isEmpty() && !allUnits)
        changes.emplace_back(QStringLiteral("DCODE"), context.scopeDCode);
    if (row.sCode.trimmed().isEmpty() && !allUnits)
        changes.emplace_back(QStringLiteral("SCODE"), context.scopeSCode);
    if (row.lCode.trimmed().isEmpty())
        changes.emplace_back(QStringLiteral("LCODE"), context.scopeLCode);
    if (row.itemNum.isZero())
        changes.emplace_back(QStringLiteral("ITEMNUM"), Currency::baht(context.nextItemNum));

    const int mm = s.payMonth;
    using paycolumns::A;
    const Currency contribution = PersonContribution(row, s).total;
    // The month's backup keeps the contribution as PAY2: one beyond what it
    // holds is told now, naming the box it comes from.
    if (row.fStatus != 1 && AmountBeyond(contribution, PayRowAmountLimit()))
        throw ConvertError(PersonAmountRefusal(
            context.pid, row.name, paycolumns::Caption(QStringLiteral("SAVRATE")),
            AmountBeyondText(QStringLiteral("เงินสะสมที่คำนวณได้"), contribution, PayRowAmountLimit())));
    if (row.fStatus == 1) {
        for (int k = 1; k <= 5; ++k)
            changes.emplace_back(A(k, mm), Currency());
    } else {
        changes.emplace_back(A(1, mm), row.salary2.isZero() ? row.salary1 : row.salary2);
        // In the month a tax reserve was posted, the fund amount stays as it stands.
        if (!(mm == s.taxReservMonth && !row.taxReserv.isZero()))
            changes.emplace_back(A(3, mm), contribution);
        changes.emplace_back(A(2, mm), row.pay[1]);
        changes.emplace_back(A(5, mm), FlaggedIncome(row, s));
    }

    // The partner column follows what was typed; it is held to the pay row's
    // rule as the typed one is, since the reduction run and the month's backup
    // carry both on into DECIMAL(8,2) columns.
    const auto follow = [&](const QString &column, Currency amount) {
        AmountRule rule;
        rule.negativeAllowed = !paycolumns::RefusesNegative(column);
        if (const QString problem = AmountRuleProblem(amount, rule); !problem.isEmpty())
            throw ConvertError(PersonAmountRefusal(context.pid, row.name, paycolumns::Caption(column), problem));
        changes.emplace_back(column, amount);
    };
    for (int n = 6; n <= 34; ++n) {
        const Currency requested = row.requested[n];
        if (requested.isZero())
            continue;
        const bool payChanged = row.pay[n] != stored.pay[n];
        const bool reducedChanged = row.reduced[n] != stored.reduced[n];
        if (payChanged && !reducedChanged)
            follow(paycolumns::Reduced(n), requested - row.pay[n]);
        else if (!payChanged && reducedChanged)
            follow(paycolumns::Pay(n), requested - row.reduced[n]);
    }
    return changes;
}
