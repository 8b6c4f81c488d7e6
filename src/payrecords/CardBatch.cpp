/*
 * Gives each person whose salary differs from the old one a front row and a back row on the salary
 * card. All persons are read into memory first, then written one by one in the same transaction.
 * The values common to everybody are worked out once before the loop. For each person the front
 * row has to come first, because the back row stores its ID in R1REC.
 */
#include "payrecords/CardBatch.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/CardRowWriter.h"
#include "payrecords/PersonPay.h"
#include "payrecords/SalaryCardRules.h"

#include <optional>
#include <vector>

namespace {

struct ChangedPerson
{
    std::int64_t id = 0;
    // Keeps a null citizen ID apart from an empty one for putBack; the front row gets an empty
    // text for both.
    std::optional<QString> pid;
    QString ptype, posit, path1, path2, fullPath;
    Currency salary1, salary2, oldSalary1, oldSalary2;
    // Only slots 2 to 11 are filled, matching the numbers of the columns read.
    OneBased<Currency, 11> rec;
};

std::vector<ChangedPerson> readPersons(db::Connection &connection)
{
    QString sql = QStringLiteral("select ID, PID, PTYPE, POSIT, PATH1, PATH2, FULLPATH, SALARY1, SALARY2, "
                                 "OSALARY1, OSALARY2");
    for (int c = 2; c <= 11; ++c)
        sql += QStringLiteral(", ") + paycolumns::Rec(c);
    sql += QStringLiteral(" from TB_SALARY order by ID asc");
    db::Statement rows(connection, sql);
    rows.execute();
    const auto text = [&rows](int column) { return QString::fromUtf8(rows.textValue(column)); };
    const auto money = [&rows](int column) { return Currency::fromRaw(rows.integerValue(column)); };
    std::vector<ChangedPerson> persons;
    while (rows.next()) {
        ChangedPerson p;
        p.id = rows.integerValue(0);
        if (!rows.isNull(1))
            p.pid = text(1);
        p.ptype = text(2);
        p.posit = text(3);
        p.path1 = text(4);
        p.path2 = text(5);
        p.fullPath = text(6);
        p.salary1 = money(7);
        p.salary2 = money(8);
        p.oldSalary1 = money(9);
        p.oldSalary2 = money(10);
        // Eleven fixed columns (0 to 10) come first, so number 2 sits at column 11 and number 11
        // at column 20. A new fixed column changes the offset.
        for (int c = 2; c <= 11; ++c)
            p.rec[c] = money(9 + c);
        persons.push_back(std::move(p));
    }
    return persons;
}

} // namespace

int AddCardEntriesForAll(db::Connection &connection, const CardConditions &conditions, const BatchProgress &progress)
{
    const bool backPay = conditions.kind == 0;
    // Only back pay has a period to check; for a promotion the end date is not used at all.
    // Checking before the transaction means a refusal has nothing to undo.
    if (backPay && !CardPeriodValid(conditions.start, conditions.end))
        throw CardRefusal(PeriodRefusedText(), CardRefusal::Box::Period);
    const int startMonth = SplitThaiDate(conditions.start).month;
    const int fiscalYear = FiscalYearOf(conditions.start);
    // The card's own numbering is one higher: back pay is 1 and promotion 2.
    const int kind = conditions.kind + 1;

    db::Transaction transaction(connection);
    const std::vector<ChangedPerson> persons = readPersons(connection);
    progress.title(QStringLiteral("บันทึกลงบัตร"));
    progress.max(static_cast<int>(persons.size()));
    CardRowWriter cards(connection);
    // Runs once before the loop, with the same year and kind that each putBack below passes.
    cards.indexBackRows(fiscalYear, kind);
    const OneBased<bool, 11> flagged = CardAdditionFlags();
    const QString startText = DateToThaiStr(conditions.start);
    const QString orderDate = DateToThaiStr(conditions.orderDate);
    ColumnValues fields{{QStringLiteral("CDDATE"), startText},
                        {QStringLiteral("CARDTYPE"), QString::number(kind)},
                        {QStringLiteral("COMMENT"), conditions.remark}};
    if (backPay)
        fields.emplace_back(QStringLiteral("TODATE"), DateToThaiStr(conditions.end));

    int written = 0;
    for (const ChangedPerson &p : persons) {
        progress.stepIt();
        const bool claimBasis = p.salary2 > Currency();
        // SALARY2 counts only while above 0, so clearing it does not make a change on its own.
        if (p.salary1 == p.oldSalary1 && !(claimBasis && p.salary2 != p.oldSalary2))
            continue;
        CardFront front;
        front.salId = p.id;
        front.pid = p.pid.value_or(QString());
        front.ordStr = TrimBlanks(conditions.orderNumber);
        front.ordDate = orderDate;
        front.ordType = ProgramTextInt(ItemCode(p.ptype));
        front.posit = ItemText(p.posit);
        // A claim-basis person with a blank PATH2 falls back to PATH1, though the rate is still
        // SALARY2.
        front.path1 = claimBasis && !TrimBlanks(p.path2).isEmpty() ? p.path2 : p.path1;
        front.rate1 = claimBasis ? p.salary2 : p.salary1;
        front.path2 = p.fullPath;
        front.comment = conditions.remark;
        front.additions = CardAdditionsOf(p.rec, flagged);
        // The same for both kinds, unlike SaveCardEntry, which stores its kind plus one.
        front.flags = 1;
        const std::int64_t frontId = cards.insertFront(front);

        MonthAmounts months;
        if (backPay) {
            // The monthly amount is a difference within one basis: SALARY2 going from 15,000 to
            // 16,000 gives 1,000, while the front row shows 16,000.
            const Currency difference = claimBasis ? p.salary2 - p.oldSalary2 : p.salary1 - p.oldSalary1;
            months = BuildMonthRateColumns(conditions.start, conditions.end, difference);
        } else {
            months = {{startMonth, front.rate1}};
        }
        ColumnValues insert{{QStringLiteral("SAL_ID"), p.id}, {QStringLiteral("R1REC"), frontId}};
        insert.insert(insert.end(), fields.begin(), fields.end());
        cards.putBack(p.pid, fiscalYear, kind, insert, months);
        ++written;
    }
    transaction.commit();
    return written;
}
