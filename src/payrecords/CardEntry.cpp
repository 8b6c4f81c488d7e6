/*
 * Saves what the entry dialog gathered, either as changes to one front row or as a new front row
 * with month amounts on a back row, and reads a front row back for display. For a new entry the
 * checks and the month amounts come before the transaction opens. Inside it the front row is
 * inserted first, as the back row refers to its ID, and the optional tax step comes last, as it
 * reads the months from the stored back row.
 */
#include "payrecords/CardEntry.h"

#include "foundation/reading/AmountText.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/CardRowWriter.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PersonPay.h"
#include "payrecords/SalaryCardRules.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

// A number as the officer types it, read as every box reads an amount.
bool isNumber(const QString &text)
{
    return ReadAmountText(text).number();
}

// The window has read the boxes already; text that is no amount counts as none.
Currency amountOf(const QString &text)
{
    const AmountText read = ReadAmountText(text);
    return read.number() ? read.amount : Currency();
}

// Touches the front row alone: the months on the back row, the tax amounts and the additionEnabled
// switches play no part in a change. It is a single update, with no transaction opened here.
void changeFrontRow(db::Connection &connection, const CardEntry &entry)
{
    QString sql = QStringLiteral("update TB_C1CARD set ORDDATE = ?, PATH1 = ?, RATE1 = ?, POSIT = ?, ORDSTR = ?, "
                                 "COMMENT = ?, PATH2 = ?");
    db::Params params{DateToThaiStr(entry.orderDate), entry.level,  amountOf(entry.rateText), entry.position,
                      entry.orderNumber,              entry.remark, entry.fullLevel};
    // An empty box leaves its addition as it was.
    for (int n = 1; n <= 4; ++n) {
        const QString &box = entry.additionTexts.at(static_cast<std::size_t>(n - 1));
        if (TrimBlanks(box).isEmpty())
            continue;
        // Column and parameter are added as a pair to keep placeholders and values in step. A
        // typed 0 does overwrite the addition, unlike a blank box.
        sql += QStringLiteral(", ADDIT%1 = ?").arg(n);
        params.emplace_back(amountOf(box));
    }
    sql += QStringLiteral(" where ID = ?");
    // Must be the last parameter, because the where clause ends the statement.
    params.emplace_back(entry.editId);
    connection.execute(sql, params);
}

struct StoredPerson
{
    std::optional<QString> pid;
    QString ptype;
    Currency savRate;
};

// Called inside the transaction of SaveCardEntry before its first write, so a missing person stops
// the entry with nothing stored.
StoredPerson readPerson(db::Connection &connection, std::int64_t id)
{
    db::Statement row(connection, QStringLiteral("select PID, PTYPE, SAVRATE from TB_SALARY where ID = ?"));
    row.execute({id});
    if (!row.next())
        throw std::runtime_error("the person of the card entry is not stored");
    StoredPerson p;
    if (!row.isNull(0))
        p.pid = QString::fromUtf8(row.textValue(0));
    p.ptype = QString::fromUtf8(row.textValue(1));
    p.savRate = Currency::fromRaw(row.integerValue(2));
    row.close();
    return p;
}

// Adds the back row's months to the person's tax-certificate amounts: the
// salary (A1) of a promotion or the back pay (A4), and the contribution on
// what was added (A3).
void addToTaxAmounts(db::Connection &connection, std::int64_t personId, const StoredPerson &person,
                     std::int64_t backRow, int first, int last, int family)
{
    QStringList rates;
    // Listing the months in order puts month m at result column m - 1, which the reading loop
    // relies on.
    for (int m = 1; m <= 12; ++m)
        rates << MonthRateColumn(m);
    db::Statement row(connection,
                      QStringLiteral("select %1 from TB_C2CARD where ID = ?").arg(rates.join(QStringLiteral(", "))));
    row.execute({backRow});
    if (!row.next())
        return;
    // Thirteen slots let the month number serve as the index; slot 0 stays unused.
    std::array<Currency, 13> amount{};
    for (int m = 1; m <= 12; ++m)
        amount.at(static_cast<std::size_t>(m)) = Currency::fromRaw(row.integerValue(m - 1));
    row.close();

    const PaySettings settings = PaySettings::FromGlobals(1);
    QStringList sets;
    db::Params params;
    const auto add = [&sets, &params](const QString &column, Currency value) {
        // Without coalesce a null column would stay null, since null plus an amount is null in
        // SQL. Both %1 marks take the same column name.
        sets << QStringLiteral("%1 = coalesce(%1, 0) + ?").arg(column);
        params.emplace_back(value);
    };
    for (int m = first; m <= last; ++m) {
        const Currency added = amount.at(static_cast<std::size_t>(m));
        if (added.isZero())
            continue;
        add(paycolumns::A(family, m), added);
        // Without a personal rate no contribution is added, but the salary or back pay above still
        // is.
        if (person.savRate.isZero())
            continue;
        const Currency contribution = CardContribution(person.ptype, person.savRate, added, settings);
        if (!contribution.isZero())
            add(paycolumns::A(3, m), contribution);
    }
    // With no amount to add, the update would have an empty set list, which is not valid SQL.
    if (sets.isEmpty())
        return;
    params.emplace_back(personId);
    connection.execute(
        QStringLiteral("update TB_SALARY set %1 where ID = ?").arg(sets.join(QStringLiteral(", "))), params);
}

} // namespace

QString MissingExtraAmountText()
{
    return QStringLiteral("ยังไม่ได้ใส่จำนวนเงินเบิกเพิ่มเดือนละเท่าใด");
}

QString RateNotNumberText()
{
    return QStringLiteral("อัตราเงินเดือนไม่ถูกต้อง");
}

Currency CardContribution(const QString &ptype, Currency savRate, Currency amount, const PaySettings &s)
{
    return StaffTypeContribution(ptype, savRate, amount, s);
}

std::int64_t SaveCardEntry(db::Connection &connection, const CardEntry &entry)
{
    // A change leaves here, so the checks on extra amount, period and rate below concern new
    // entries only.
    if (entry.editId != -1) {
        changeFrontRow(connection, entry);
        return entry.editId;
    }

    const bool backPay = entry.kind == 0;
    const Currency rate = amountOf(entry.rateText);
    const Currency extra = amountOf(entry.extraText);
    // Text that is no amount reads as 0 and is refused here as well as an empty box.
    if (backPay && extra.isZero())
        throw CardRefusal(MissingExtraAmountText(), CardRefusal::Box::ExtraAmount);
    if (backPay && !CardPeriodValid(entry.start, entry.end))
        throw CardRefusal(PeriodRefusedText(), CardRefusal::Box::Period);
    const ThaiDay start = SplitThaiDate(entry.start);
    const bool fromMidMonth = !backPay && start.day > 1;
    // amountOf would turn unreadable text into 0 and the following month would be stored at that
    // rate, so the text itself is tested.
    if (fromMidMonth && !isNumber(entry.rateText))
        throw CardRefusal(RateNotNumberText(), CardRefusal::Box::Rate);

    // The months, worked out before anything is written.
    MonthAmounts months;
    // Back pay covers its whole period, and a promotion from mid-month covers the rest of that
    // month: a start on 16 May gives 16 to 31 May. A promotion from the 1st needs just its start
    // month at the rate.
    if (backPay || fromMidMonth) {
        const TDateTime periodEnd =
            backPay ? entry.end
                    : EncodeDateBE(static_cast<std::uint16_t>(start.year), static_cast<std::uint16_t>(start.month),
                                   static_cast<std::uint16_t>(DaysInMonthOf(entry.start)));
        // For a promotion an extra amount, if typed, replaces the rate in the part month; back pay
        // always has one by now.
        months = BuildMonthRateColumns(entry.start, periodEnd, extra.isZero() ? rate : extra);
    } else {
        months = {{start.month, rate}};
    }
    // The month after a part month gets the full rate: a start on 16 May adds month 6. Months are
    // calendar numbers, so December is followed by 1, not 13.
    if (fromMidMonth)
        months.push_back({start.month == 12 ? 1 : start.month + 1, rate});

    db::Transaction transaction(connection);
    const StoredPerson person = readPerson(connection, entry.personId);
    CardRowWriter cards(connection);
    CardFront front;
    front.salId = entry.personId;
    front.pid = person.pid.value_or(QString());
    front.ordStr = entry.orderNumber;
    front.ordDate = DateToThaiStr(entry.orderDate);
    front.ordType = ProgramTextInt(ItemCode(person.ptype));
    front.posit = entry.position;
    front.path1 = entry.level;
    // The front row of back pay shows the raised rate while the months are built from the extra
    // alone: 15,000 with 1,000 extra gives 16,000 here.
    front.rate1 = backPay ? rate + extra : rate;
    front.path2 = entry.fullLevel;
    front.comment = entry.remark;
    front.flags = entry.kind + 1;
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // An enabled box left blank is stored as 0 on a new entry, whereas a change would leave
        // that addition alone.
        if (entry.additionEnabled.at(i))
            front.additions.emplace_back(QStringLiteral("ADDIT%1").arg(n), amountOf(entry.additionTexts.at(i)));
    }
    const std::int64_t frontId = cards.insertFront(front);

    const int kind = entry.kind + 1;
    ColumnValues fields{{QStringLiteral("SAL_ID"), entry.personId},
                        {QStringLiteral("R1REC"), frontId},
                        {QStringLiteral("CDDATE"), DateToThaiStr(entry.start)},
                        {QStringLiteral("CARDTYPE"), QString::number(kind)},
                        {QStringLiteral("COMMENT"), entry.remark}};
    if (backPay)
        fields.emplace_back(QStringLiteral("TODATE"), DateToThaiStr(entry.end));
    const std::int64_t backRow = cards.putBack(person.pid, FiscalYearOf(entry.start), kind, fields, months);

    if (entry.addToTax) {
        // A promotion looks at the start month and the one after it, where a mid-month start has
        // put the full rate. The cap keeps a December start at 12, the last slot of the amounts
        // array.
        const int last = backPay ? SplitThaiDate(entry.end).month : std::min(start.month + 1, 12);
        addToTaxAmounts(connection, entry.personId, person, backRow, start.month, last, backPay ? 4 : 1);
    }
    // Comes after the tax step, so card rows and tax amounts are kept or dropped together.
    transaction.commit();
    return frontId;
}

std::optional<CardFrontRow> ReadCardFront(db::Connection &connection, std::int64_t id)
{
    db::Statement row(connection, QStringLiteral("select ORDDATE, PATH1, PATH2, POSIT, ORDSTR, COMMENT, RATE1, "
                                                 "ADDIT1, ADDIT2, ADDIT3, ADDIT4, FLAGS from TB_C1CARD where ID = ?"));
    row.execute({id});
    if (!row.next())
        return std::nullopt;
    const auto text = [&row](int column) { return QString::fromUtf8(row.textValue(column)); };
    CardFrontRow front;
    front.orderDate = text(0);
    front.level = text(1);
    front.fullLevel = text(2);
    front.position = text(3);
    front.orderNumber = text(4);
    front.remark = text(5);
    front.rate = Currency::fromRaw(row.integerValue(6));
    // ADDIT1 to ADDIT4 are columns 7 to 10 of the select, so n counts from 0 here, unlike in the
    // saving loops.
    for (int n = 0; n < 4; ++n)
        front.additions.at(static_cast<std::size_t>(n)) = Currency::fromRaw(row.integerValue(7 + n));
    front.flags = row.integerValue(11);
    row.close();
    return front;
}
