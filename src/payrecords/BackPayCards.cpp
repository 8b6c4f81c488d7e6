/*
 * Carries the back-pay list TB_BACKPAY over into other tables, in two separate batches. One checks
 * all open entries and then writes a front and a back card row for each, matching persons by
 * citizen ID; the other writes the entries' new rates into TB_SALARY, matching by SAL_ID. Each
 * batch runs in a transaction of its own that is committed only after its last write, so leaving
 * earlier must not be mistaken for a finished posting.
 */
#include "payrecords/BackPayCards.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/db/WriteOrder.h"
#include "payrecords/CardRowWriter.h"
#include "payrecords/PersonPay.h"
#include "payrecords/SalaryCardRules.h"

#include <QHash>

#include <vector>

namespace {

// One row of the list held in memory, its dates still in their stored text form.
struct CardEntry
{
    std::int64_t salId = 0;
    QString pid, fullName, posit, noPosit, nPath, stDate, edDate, cOrder, cDate;
    Currency oRate, nRate;
    bool toPost = false;
};

// Returns the entries not to be posted as well, marked by toPost; the caller goes through the list
// three times, to check, to index and to post.
std::vector<CardEntry> readEntries(db::Connection &connection)
{
    db::Statement rows(connection, QStringLiteral("select SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, N_PATH, ST_DATE, "
                                                  "ED_DATE, C_ORDER, C_DATE, O_RATE, N_RATE, FLAGS "
                                                  "from TB_BACKPAY order by SAL_ID asc, ID asc"));
    rows.execute();
    const auto text = [&rows](int c) { return QString::fromUtf8(rows.textValue(c)); };
    std::vector<CardEntry> entries;
    while (rows.next()) {
        CardEntry e;
        e.salId = rows.integerValue(0);
        e.pid = text(1);
        e.fullName = text(2);
        e.posit = text(3);
        e.noPosit = text(4);
        e.nPath = text(5);
        e.stDate = text(6);
        e.edDate = text(7);
        e.cOrder = text(8);
        e.cDate = text(9);
        e.oRate = Currency::fromRaw(rows.integerValue(10));
        e.nRate = Currency::fromRaw(rows.integerValue(11));
        // An entry is open while its FLAGS is 0; one without a citizen ID cannot be matched to a
        // person and is left out.
        e.toPost = rows.integerValue(12) == 0 && !TrimBlanks(e.pid).isEmpty();
        entries.push_back(std::move(e));
    }
    return entries;
}

// The person of a citizen ID as the card rows need it: the first row found.
struct CardPerson
{
    // Stays 0 when no row carries the citizen ID; the posting tests for that.
    std::int64_t id = 0;
    std::int64_t staffType = 0;
    // Only elements 2 to 11 are read from the table; element 1 keeps its default.
    OneBased<Currency, 11> rec;
};

QHash<QString, CardPerson> readPersons(db::Connection &connection)
{
    QString sql = QStringLiteral("select ID, PID, PTYPE");
    for (int c = 2; c <= 11; ++c)
        sql += QStringLiteral(", ") + paycolumns::Rec(c);
    sql += QStringLiteral(" from TB_SALARY where PID is not null order by ID asc");
    db::Statement rows(connection, sql);
    rows.execute();
    QHash<QString, CardPerson> persons;
    while (rows.next()) {
        const QString pid = ComparedText(QString::fromUtf8(rows.textValue(1)));
        // Rows come by ascending ID, so the lowest ID wins among duplicates. The key is the
        // ComparedText form, and a look-up must use the same form.
        if (persons.contains(pid))
            continue;
        CardPerson p;
        p.id = rows.integerValue(0);
        p.staffType = ProgramTextInt(ItemCode(QString::fromUtf8(rows.textValue(2))));
        // ID, PID and PTYPE take result columns 0 to 2, so pay column 2 is at 3 and column 11 at
        // 12, which is 1 + c. A column added to the select before them shifts this.
        for (int c = 2; c <= 11; ++c)
            p.rec[c] = Currency::fromRaw(rows.integerValue(1 + c));
        persons.insert(pid, p);
    }
    return persons;
}

QString periodText(const CardEntry &e)
{
    return ThaiDateText(true, ThaiStrToDate(e.stDate)) + QLatin1Char('-') + ThaiDateText(true, ThaiStrToDate(e.edDate));
}

} // namespace

// Works in two passes so that a refused period stops the whole batch before the first card row is
// written: all periods are checked first, and the result then carries the refused entries.
// Otherwise each open entry gets its two rows and the list is marked as posted.
BackPayCardResult PostBackPayToCards(db::Connection &connection, const BatchProgress &progress)
{
    BackPayCardResult result;
    db::Transaction transaction(connection);
    const std::vector<CardEntry> entries = readEntries(connection);
    for (const CardEntry &e : entries)
        if (e.toPost && !CardPeriodValid(ThaiStrToDate(e.stDate), ThaiStrToDate(e.edDate)))
            result.refused << e.pid + QLatin1Char('|') + e.fullName + QLatin1Char('|') + periodText(e);
    if (!result.refused.isEmpty()) {
        // Each line has the same three cells, parted by a bar: citizen ID, name, period. The line
        // prepended last ends up first, so the headings must go in before it.
        result.refused.prepend(QStringLiteral("เลขประชาชน|ชื่อ - นามสกุล|ระยะเวลาตกเบิกที่บันทึกลงบัตรไม่ได้"));
        result.refused.prepend(QStringLiteral("3|20|40|40"));
        return result;
    }

    progress.title(QStringLiteral("บันทึกตกเบิกไปบัตรเงินเดือน"));
    // Skipped entries are counted too, since the loop steps the progress before it tests toPost.
    progress.max(static_cast<int>(entries.size()));
    const QHash<QString, CardPerson> persons = readPersons(connection);
    const OneBased<bool, 11> flagged = CardAdditionFlags();
    CardRowWriter cards(connection);
    // The back rows of every fiscal year the list reaches, read once: a
    // look-up per entry would read the whole card table each time.
    for (const CardEntry &e : entries)
        if (e.toPost)
            cards.indexBackRows(FiscalYearOf(ThaiStrToDate(e.stDate)), 1);
    for (const CardEntry &e : entries) {
        progress.stepIt();
        if (!e.toPost)
            continue;
        // A citizen ID with no pay row gives a default person: the entry is still posted, with
        // staff type 0 and no additions set.
        const CardPerson person = persons.value(ComparedText(e.pid));
        const QString period = periodText(e);
        CardFront front;
        front.salId = e.salId;
        front.pid = e.pid;
        front.ordStr = e.cOrder;
        front.ordDate = e.cDate;
        front.ordType = person.staffType;
        front.posit = e.posit;
        front.path1 = e.nPath;
        front.rate1 = e.nRate;
        front.comment = QStringLiteral("เบิก เพิ่ม") + period;
        front.flags = 1;
        if (person.id != 0)
            front.additions = CardAdditionsOf(person.rec, flagged);
        // The front row goes in first because the back row stores its ID in R1REC.
        const std::int64_t frontId = cards.insertFront(front);

        // The months are built from the increase, not from the full new rate: from 20,000 to
        // 21,000 baht the monthly amount is 1,000.
        const TDateTime start = ThaiStrToDate(e.stDate);
        const MonthAmounts months =
            BuildMonthRateColumns(start, ThaiStrToDate(e.edDate), e.nRate - e.oRate, MonthShares::BackPay);
        const ColumnValues insert{{QStringLiteral("SAL_ID"), e.salId},
                                  {QStringLiteral("R1REC"), frontId},
                                  {QStringLiteral("CDDATE"), e.stDate},
                                  {QStringLiteral("TODATE"), e.edDate},
                                  {QStringLiteral("NOPOSIT"), e.noPosit},
                                  {QStringLiteral("CARDTYPE"), QStringLiteral("1")},
                                  {QStringLiteral("COMMENT"), QStringLiteral("ตกเบิก") + period},
                                  {QStringLiteral("FLAGS"), std::int64_t{1}}};
        // Year and the 1 after it are the same as in the indexing loop above; change them in both
        // places, or the look-up no longer fits what was indexed.
        cards.putBack(e.pid, FiscalYearOf(start), 1, insert, months);
        ++result.posted;
    }
    // In the same transaction as the card rows, so that rows and mark are kept together; a second
    // run then finds FLAGS 1 and does not post the entries again.
    db::UpdateSpread(connection, QStringLiteral("TB_BACKPAY"), QStringLiteral("FLAGS = 1"));
    transaction.commit();
    return result;
}

// Returns the number of updates queued, not of persons: someone with two accepted entries counts
// twice.
int WriteNewRates(db::Connection &connection, bool onlyHigher, const BatchProgress &progress)
{
    db::Transaction transaction(connection);
    // The salary each person has as the entries before left it.
    QHash<std::int64_t, Currency> salaries;
    // SALARY2 is the salary in force unless it is 0, then SALARY1 is. Without onlyHigher the map
    // stays empty and is not consulted.
    if (onlyHigher) {
        db::Statement rows(connection, QStringLiteral("select ID, SALARY1, SALARY2 from TB_SALARY"));
        rows.execute();
        while (rows.next()) {
            const Currency salary2 = Currency::fromRaw(rows.integerValue(2));
            salaries.insert(rows.integerValue(0), salary2.isZero() ? Currency::fromRaw(rows.integerValue(1)) : salary2);
        }
    }
    // Rates ascend within a person, so the highest one is queued last.
    db::Statement entries(connection, QStringLiteral("select SAL_ID, N_PATH, N_RATE from TB_BACKPAY "
                                                     "order by SAL_ID asc, N_RATE asc"));
    const auto count = db::valueToInteger(connection.scalar(QStringLiteral("select count(*) from TB_BACKPAY")));
    progress.title(QStringLiteral("ปรับปรุงเงินเดือนจากตกเบิก"));
    progress.max(static_cast<int>(count));
    db::RowUpdates persons(connection, QStringLiteral("TB_SALARY"));
    // SALARY2 and PATH2 are emptied with the same update, because a SALARY2 left standing would
    // still be read as the salary in place of the new SALARY1.
    const QString newRate = QStringLiteral("SALARY1 = ?, SALARY2 = 0, PATH1 = ?, PATH2 = ''");
    entries.execute();
    int updates = 0;
    while (entries.next()) {
        progress.stepIt();
        const std::int64_t id = entries.integerValue(0);
        const Currency rate = Currency::fromRaw(entries.integerValue(2));
        if (onlyHigher) {
            const auto it = salaries.find(id);
            // An unknown person, or a rate equal to or below the salary, is skipped. The kept
            // salary rises with each accepted entry: from 20,000 baht, entries of 21,000, 22,000
            // and 22,000 give two updates, the last being no higher.
            if (it == salaries.end() || rate <= it.value())
                continue;
            it.value() = rate;
        }
        persons.add(id, newRate, {rate, QString::fromUtf8(entries.textValue(1))});
        ++updates;
    }
    // Must come before the commit, so that the collected updates belong to this transaction.
    persons.apply();
    transaction.commit();
    return updates;
}
