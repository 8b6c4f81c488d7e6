/*
 * Works out salary raises for a whole table of persons and can record them on salary cards.
 * PromotionRun loads the registers once, walks the persons by cursor and hands each to
 * PromotePerson, which touches no table and chooses between the percentage and the step rule. The
 * result sends the person to the error list or into a queue of updates; card rows are written
 * during the walk, the queue after it, and the commit comes last. The functions at the end of the
 * file work directly on the choice and previous-salary columns.
 */
#include "payrecords/Promotion.h"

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

#include <algorithm>
#include <optional>

namespace {

const QString NoStepText = QStringLiteral(" |ไม่สามารถหาขั้นเงินเดือนในบัญชีได้");

QString text(const db::Statement &row, int column)
{
    return QString::fromUtf8(row.textValue(column));
}

// Takes the stored integer as Currency's raw value. UPSALPER is read this way too, so the
// percentage travels as a Currency until byPercent turns it into a double.
Currency money(const db::Statement &row, int column)
{
    return Currency::fromRaw(row.integerValue(column));
}

// The kind is left at its default, Listed. Every reason passed in carries its own "|", because
// PromotionRun joins it straight onto the name and the bar starts the third column of the list.
PromotionResult listed(const QString &reason)
{
    PromotionResult r;
    r.reason = reason;
    return r;
}

PromotionResult promoted(const QString &level, Currency salary)
{
    PromotionResult r;
    r.kind = PromotionResult::Kind::Promoted;
    r.level = level;
    r.salary = salary;
    return r;
}

// The raise of the percentage of the band's mid-point, taken up to the next
// multiple of 10 baht.
PromotionResult byPercent(const PromotionPerson &p, const PromotionRegisters &registers, const QString &level,
                          Currency base)
{
    const QString position = ItemCode(p.posit);
    const auto band = registers.positionBands.constFind(ComparedText(position));
    if (band == registers.positionBands.constEnd())
        return listed(QStringLiteral("|กำหนดตำแหน่งที่ไม่มีในทะเบียน"));
    // The band code is padded to three characters before the lookup, so a code 7 held by the
    // position finds the band 007.
    const QString bandCode = PadLeftZeros(ItemCode(band.value()), 3);
    const auto rows = registers.bands.constFind(ComparedText(bandCode));
    if (rows == registers.bands.constEnd() || rows->empty())
        return listed(QStringLiteral("|s=") + bandCode + QStringLiteral(" record=0 fl=") + position);
    // Only the first band of the code, the one with the lowest ID, is used. Both ends of a range
    // belong to it, and a base that lies in both ranges takes the first mid-point.
    const PathRateBand &b = rows->front();
    Currency middle;
    if (b.r1Start <= base && base <= b.r1End)
        middle = b.r1Middle;
    else if (b.r2Start <= base && base <= b.r2End)
        middle = b.r2Middle;
    else
        return listed(QStringLiteral("| อัตราเงินเดือนไม่อยู่ในขอบเขตของขั้นต่ำและขั้นสูงของค่ากลาง"));
    Currency raise = PercentAmount(middle, p.upSalPer.toDouble());
    // Only the raise is rounded, not the new salary. With a mid-point of 17,080 and 3 percent the
    // raise is 512.40, which becomes (51 + 1) * 10 = 520, so a base of 16,005 ends at 16,525; a
    // raise of exactly 510 stays.
    const std::int64_t ten = Currency::baht(10).raw();
    if (raise.raw() % ten != 0)
        raise = Currency::baht((raise.raw() / ten + 1) * 10);
    return promoted(level, base + raise);
}

// n rows up the step table of the base level; past its top, with rCheck and
// no level moved on from before, on into the higher levels.
PromotionResult bySteps(const PromotionPerson &p, const PromotionRegisters &registers, bool rCheck,
                        const QString &level, Currency base)
{
    QString full = TrimBlanks(p.fullPath);
    const auto own = registers.steps.find(ComparedText(level));
    const std::vector<Currency> none;
    const std::vector<Currency> &rates = own == registers.steps.end() ? none : own->second;
    // Starts at the first step not below the base, so a salary between two steps counts from the
    // upper one: with 10,000, 10,200 and 10,400, a base of 10,100 and code 1 give 10,400. Nothing
    // is available when the level has no steps or the base is above its top.
    const auto first = std::lower_bound(rates.begin(), rates.end(), base);
    const auto available = rates.end() - first;
    if (available == 0)
        return listed(NoStepText);

    const int n = ProgramTextInt(TrimBlanks(p.upSalRat).left(1));
    PromotionResult r;
    // A digit above 4 gives back the current level and salary as a promotion, so the previous
    // columns are still refreshed. Code 5 does not get here, since PromotePerson answers it first.
    if (n > 4) {
        r = promoted(p.path1, p.salary1);
    } else {
        const std::ptrdiff_t steps = std::max(n, 0);
        // The starting step is itself one of the available ones, hence the minus 1. Code 0 makes
        // no step but still lifts a salary between two steps to the upper one.
        const std::ptrdiff_t made = std::min(steps, available - 1);
        if (made == steps) {
            r = promoted(level, *(first + made));
        } else if (rCheck && full.isEmpty()) {
            full = level;
            // The higher levels in the engine's order, each from the base salary up.
            std::ptrdiff_t remaining = steps - made;
            // What is left of the steps is used as an index into each higher level's salaries from
            // the base up. With own steps 10,200 and 10,400, base 10,200 and code 3, one step is
            // made and 2 remain; a next level of 10,200, 10,600 and 10,800 then gives 10,800. A
            // level with too few salaries uses up their number and the search goes on.
            std::optional<PromotionResult> reached;
            const auto higher = registers.steps.upper_bound(ComparedText(level));
            for (auto it = higher; it != registers.steps.end() && !reached; ++it) {
                const auto from = std::lower_bound(it->second.begin(), it->second.end(), base);
                const std::ptrdiff_t count = it->second.end() - from;
                if (remaining < count)
                    reached = promoted(it->first, *(from + remaining));
                else
                    remaining -= count;
            }
            if (!reached)
                return listed(NoStepText);
            r = *reached;
        } else {
            return listed(QStringLiteral(" |เงินเดือนเต็มขั้นไม่สามารถเลื่อนขั้นได้"));
        }
    }
    // After a move to a higher level, full holds the level just left, and a filled FULLPATH bars a
    // second move. Otherwise it is the stored text trimmed, so writing it back brings in no new
    // level.
    if (ComparedText(r.level) != ComparedText(full)) {
        r.setFullPath = true;
        r.fullPath = full;
    }
    return r;
}

QString personsSql()
{
    // readPerson takes these columns by position: ID to UPSALPER are 0 to 14 and the REC columns
    // follow from 15, hence its 13 + c. Change both together.
    QString sql = QStringLiteral("select ID, PID, SUR, NAME, PTYPE, POSIT, NOPOSIT, BACKTAX, PATH1, PATH2, FULLPATH, "
                                 "UPSALRAT, SALARY1, SALARY2, UPSALPER");
    for (int c = 2; c <= 11; ++c)
        sql += QStringLiteral(", ") + paycolumns::Rec(c);
    return sql + QStringLiteral(" from TB_SALARY order by ID asc");
}

// The persons are taken one at a time off the cursor rather than gathered
// first: with 20,000 of them, holding them all cost more than reading them.
void readPerson(const db::Statement &rows, PromotionPerson &p)
{
    // The caller reuses one PromotionPerson for all rows, so every field must be assigned here or
    // it would keep the previous person's value.
    p.id = rows.integerValue(0);
    p.pid = text(rows, 1);
    p.pidNull = rows.isNull(1);
    p.fullName = text(rows, 2) + text(rows, 3);
    p.ptype = text(rows, 4);
    p.posit = text(rows, 5);
    p.noPosit = text(rows, 6);
    p.backTax = rows.integerValue(7);
    p.path1 = text(rows, 8);
    p.path2 = text(rows, 9);
    p.fullPath = text(rows, 10);
    p.upSalRat = text(rows, 11);
    p.salary1 = money(rows, 12);
    p.salary2 = money(rows, 13);
    p.upSalPer = money(rows, 14);
    for (int c = 2; c <= 11; ++c)
        p.rec[c] = money(rows, 13 + c);
}

} // namespace

PromotionRegisters PromotionRegisters::Read(db::Connection &connection)
{
    PromotionRegisters r;
    db::Statement positions(connection, QStringLiteral("select PCODE, RCODE from TB_POSITION "
                                                       "where PCODE is not null order by ID"));
    positions.execute();
    while (positions.next()) {
        const QString code = ComparedText(text(positions, 0));
        // The first row of a code wins, which is why the query orders by ID.
        if (!r.positionBands.contains(code))
            r.positionBands.insert(code, text(positions, 1));
    }
    db::Statement bands(connection, QStringLiteral("select RCODE, R1START, R1END, R1MIDDLE, R2START, R2END, R2MIDDLE "
                                                   "from TB_PATHRATE where RCODE is not null order by ID"));
    bands.execute();
    while (bands.next())
        r.bands[ComparedText(text(bands, 0))].push_back({money(bands, 1), money(bands, 2), money(bands, 3), money(bands, 4),
                                                money(bands, 5), money(bands, 6)});
    db::Statement steps(connection, QStringLiteral("select PATH1, RATE1 from TB_RATE "
                                                   "where PATH1 is not null and RATE1 is not null"));
    steps.execute();
    while (steps.next())
        r.steps[ComparedText(text(steps, 0))].push_back(money(steps, 1));
    // The query asks for no order, and bySteps needs ascending salaries for its binary searches.
    for (auto &[level, rates] : r.steps)
        std::sort(rates.begin(), rates.end());
    return r;
}

PromotionResult PromotePerson(const PromotionPerson &p, const PromotionRegisters &registers, bool rCheck)
{
    // The order of the tests decides between competing choices: code 5 wins over a percentage, and
    // a percentage over any other code.
    const QString code = TrimBlanks(p.upSalRat).left(1);
    if (code == u"5") {
        PromotionResult r;
        r.kind = PromotionResult::Kind::OldOnly;
        return r;
    }
    // A positive SALARY2 makes PATH2 and SALARY2 the starting point instead of PATH1 and SALARY1.
    const bool claimBasis = p.salary2 > Currency();
    const QString level = claimBasis ? p.path2 : p.path1;
    const Currency base = claimBasis ? p.salary2 : p.salary1;
    if (!p.upSalPer.isZero())
        return byPercent(p, registers, level, base);
    if (!code.isEmpty())
        return bySteps(p, registers, rCheck, level, base);
    return listed(QStringLiteral(" |ไม่ระบุวิธีการเลื่อนขั้น"));
}

QStringList PromotionRun(db::Connection &connection, const PromotionOptions &options, const BatchProgress &progress)
{
    QStringList errors{QStringLiteral("3|20|40|40"), QStringLiteral("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด")};
    db::Transaction transaction(connection);
    const PromotionRegisters registers = PromotionRegisters::Read(connection);
    progress.title(QStringLiteral("เลื่อนขั้นเงินเดือน"));
    const auto count = db::valueToInteger(connection.scalar(QStringLiteral("select count(*) from TB_SALARY")));
    progress.max(static_cast<int>(count));

    // Right-hand sides see the row as it was before the update, so the previous columns get the
    // old values even when PATH1 and SALARY1 change in the same statement.
    const QString keepOld = QStringLiteral("OPATH1 = PATH1, OPATH2 = PATH2, OSALARY1 = SALARY1, OSALARY2 = SALARY2");
    const QString newSalary = keepOld + QStringLiteral(", PATH1 = ?, SALARY1 = ?");
    const QString newSalaryAndFull = newSalary + QStringLiteral(", FULLPATH = ?");
    // The persons' rows are written after the card rows, spread over the
    // table; the card rows take nothing from them.
    db::RowUpdates persons(connection, QStringLiteral("TB_SALARY"));

    CardRowWriter cards(connection);
    const OneBased<bool, 11> flagged = CardAdditionFlags();
    QString cardDate;
    if (options.cards) {
        cards.indexBackRows(options.budgetYear, 2);
        cardDate = DateToThaiStr(EncodeDateBE(static_cast<std::uint16_t>(options.budgetYear),
                                              static_cast<std::uint16_t>(options.month), 1));
    }

    db::Statement rows(connection, personsSql());
    rows.execute();
    PromotionPerson p;
    while (rows.next()) {
        readPerson(rows, p);
        // Steps before the skip below, because the count given to max includes the persons
        // skipped.
        progress.stepIt();
        if (p.backTax == 1)
            continue;
        const PromotionResult r = PromotePerson(p, registers, options.rCheck);
        if (r.kind == PromotionResult::Kind::Listed) {
            errors << p.pid + QLatin1Char('|') + p.fullName + r.reason;
            continue;
        }
        // These start as read and take over the new values, since p itself is not updated and the
        // card needs the result.
        QString path1 = p.path1;
        Currency salary1 = p.salary1;
        QString fullPath = p.fullPath;
        if (r.kind == PromotionResult::Kind::OldOnly) {
            persons.add(p.id, keepOld, {});
        } else if (r.setFullPath) {
            persons.add(p.id, newSalaryAndFull, {r.level, r.salary, r.fullPath});
            fullPath = r.fullPath;
        } else {
            persons.add(p.id, newSalary, {r.level, r.salary});
        }
        if (r.kind == PromotionResult::Kind::Promoted) {
            path1 = r.level;
            salary1 = r.salary;
        }
        if (!options.cards)
            continue;

        const Currency cardSalary = p.salary2.isZero() ? salary1 : p.salary2;
        CardFront front;
        front.salId = p.id;
        front.pid = p.pid;
        front.ordType = ProgramTextInt(ItemCode(p.ptype));
        front.posit = ItemText(p.posit);
        front.path1 = TrimBlanks(p.path2).isEmpty() ? path1 : p.path2;
        front.rate1 = cardSalary;
        front.path2 = fullPath;
        front.flags = 0;
        front.additions = CardAdditionsOf(p.rec, flagged);
        front.comment = ItemText(p.upSalRat);
        // The front row goes in first because the back row stores its ID in R1REC.
        const std::int64_t frontId = cards.insertFront(front);
        cards.putBack(p.pidNull ? std::nullopt : std::optional<QString>(p.pid), options.budgetYear, 2,
                      {{QStringLiteral("SAL_ID"), p.id},
                       {QStringLiteral("R1REC"), frontId},
                       {QStringLiteral("CDDATE"), cardDate},
                       {QStringLiteral("TODATE"), cardDate},
                       {QStringLiteral("NOPOSIT"), p.noPosit},
                       {QStringLiteral("CARDTYPE"), QStringLiteral("2")},
                       {QStringLiteral("FLAGS"), std::int64_t{0}}},
                      {{options.month, cardSalary}});
    }
    persons.apply();
    transaction.commit();
    return errors;
}

namespace {

// A person with a promotion chosen: a code or a percent.  One without either
// (blank or 0) has nothing to clear and is left as he is.
const QString HasPromotionChoice = QStringLiteral("(UPSALRAT <> '' or UPSALPER <> 0)");

} // namespace

std::int64_t CountPromotionChoices(db::Connection &connection)
{
    return db::valueToInteger(
        connection.scalar(QStringLiteral("select count(*) from TB_SALARY where ") + HasPromotionChoice));
}

std::int64_t ClearPromotionChoices(db::Connection &connection)
{
    // Uses the same condition as CountPromotionChoices, and a cleared row no longer meets it, so a
    // second call changes nothing.
    return db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), QStringLiteral("UPSALRAT = '', UPSALPER = 0"),
                            HasPromotionChoice);
}

void CopyCurrentToOld(db::Connection &connection)
{
    // Has no condition, so persons with BACKTAX 1 are included, unlike in PromotionRun.
    db::UpdateSpread(connection, QStringLiteral("TB_SALARY"),
                     QStringLiteral("OPATH1 = PATH1, OSALARY1 = SALARY1, OPATH2 = PATH2, OSALARY2 = SALARY2"));
}
