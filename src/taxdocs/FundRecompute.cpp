/*
 * Recalculates one month's fund contributions from the pay records. The batch reads all rows into
 * memory, passes each unreserved one through the per-person calculation, and queues an update only
 * where the result differs from the stored amount. The queue is applied and committed at the end,
 * while the returned list gathers a line for each reserved person and each change. The calculation
 * is handed plain values and no connection, so it can also be used by itself.
 */
#include "taxdocs/FundRecompute.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PersonPay.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

struct FundRow
{
    std::int64_t id = 0;
    QString pid, name, ptype;
    bool reserved = false;
    Currency savRate, salary, combined, fund;
};

QString textOf(const db::Statement &row, int index)
{
    const std::string_view text = row.textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The indexes below depend on the order of the select: after SAVRATE at 6 come A1, A5 and A3 of
// the month, read as salary, combined pay and stored contribution.
std::vector<FundRow> readRows(db::Connection &connection, int month)
{
    db::Statement read(connection, QStringLiteral("select ID, PID, NAME, PTYPE, BACKTAX, FSTATUS, SAVRATE, %1, %2, %3 "
                                                  "from TB_SALARY order by ID")
                                       .arg(paycolumns::A(1, month), paycolumns::A(5, month), paycolumns::A(3, month)));
    read.execute();
    std::vector<FundRow> rows;
    const auto money = [&read](int i) { return Currency::fromRaw(read.integerValue(i)); };
    while (read.next()) {
        FundRow r;
        r.id = read.integerValue(0);
        r.pid = textOf(read, 1);
        r.name = textOf(read, 2);
        r.ptype = textOf(read, 3);
        r.reserved = read.integerValue(4) == 1 || read.integerValue(5) == 1;
        r.savRate = money(6);
        r.salary = money(7);
        r.combined = money(8);
        r.fund = money(9);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The tax documents' lists write amounts with a 0 shown, unlike the reports.
QString amountText(Currency amount)
{
    return FormatFloat(QStringLiteral("###,###,##0.00"), amount);
}

} // namespace

Currency RecomputedContribution(const QString &ptype, Currency savRate, Currency salary, Currency combined,
                                const RecomputeChoice &choice, const PaySettings &settings)
{
    if (savRate.isZero())
        return {};
    const QString type = ItemCode(ptype);
    Currency wage = salary;
    Currency standard;
    bool toBaht = false;
    bool addHalf = false;
    if (type == u"1") {
        standard = settings.kbk;
        toBaht = settings.kbkFlag;
    } else if (type == u"3") {
        standard = settings.ksj;
        toBaht = settings.ksjFlag;
    } else if (type == u"2" || type == u"4") {
        // Temporary employees follow the government employees' rule here
        // whatever System/Employee says: the fund of both is the same.
        if (choice.addCombined)
            wage += combined;
        // The cap comes after the combined pay is added, so it limits the sum: 14,000 plus 3,000
        // under a ceiling of 15,000 counts as 15,000. A ceiling of 0 leaves the wage uncapped.
        if (choice.ceiling > Currency() && wage > choice.ceiling)
            wage = choice.ceiling;
        standard = settings.goven;
        toBaht = settings.goven1Flag;
        addHalf = true;
    } else {
        return FundContribution(false, false, wage, savRate, {});
    }
    // A rate below the standard goes in whole, with no second part. Otherwise it is split: with a
    // standard of 3, a savRate of 5 passes 3 and 2, and a savRate of exactly 3 passes 3 and 0.
    if (savRate < standard)
        return FundContribution(toBaht, addHalf, wage, savRate, {});
    return FundContribution(toBaht, addHalf, wage, standard, savRate - standard);
}

QStringList RecomputeContributions(db::Connection &connection, const RecomputeChoice &choice,
                                   const PaySettings &settings, const BatchProgress &progress, int *changed)
{
    int written = 0;
    // The month chooses the column names put into the SQL text, so it is checked before anything
    // is read or written.
    if (choice.month < 1 || choice.month > 12)
        throw std::out_of_range("month outside 1..12");
    QStringList list{QStringLiteral("3|20|40|40"), QStringLiteral("เลขประชาชน|ชื่อ - นามสกุล|ข้อความผิดพลาด")};
    db::Transaction transaction(connection);
    // Read inside the transaction that later writes, and to the end before the first update is
    // queued.
    const std::vector<FundRow> rows = readRows(connection, choice.month);
    progress.max(static_cast<int>(rows.size()));
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));
    const QString assignment = paycolumns::A(3, choice.month) + QStringLiteral(" = ?");
    for (const FundRow &row : rows) {
        progress.stepIt();
        if (row.reserved) {
            list << row.pid + QLatin1Char('|') + row.name + QStringLiteral("|สำรองไว้รับรองภาษี");
            continue;
        }
        const Currency fund = RecomputedContribution(row.ptype, row.savRate, row.salary, row.combined, choice, settings);
        // An unchanged amount gives neither a message nor an update, so a second run with the same
        // choices and data lists only the reserved persons.
        if (fund == row.fund)
            continue;
        QString text = row.pid + QLatin1Char('|') + row.name + QStringLiteral("|เดิม ") + amountText(row.fund)
                       + QStringLiteral(" เปลี่ยนเป็น ") + amountText(fund) + QStringLiteral("  (เงินเดือน ")
                       + amountText(row.salary);
        if (choice.addCombined && !row.combined.isZero())
            text += QStringLiteral("  เงินจ่ายควบ ") + amountText(row.combined);
        list << text + QLatin1Char(')');
        updates.add(row.id, assignment, {fund});
        ++written;
    }
    updates.apply();
    transaction.commit();
    // Set only after the commit, so an exception leaves the caller's number as it was.
    if (changed)
        *changed = written;
    return list;
}
