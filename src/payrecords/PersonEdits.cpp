#include "payrecords/PersonEdits.h"

#include "foundation/ConvertError.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/db/WriteOrder.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonPay.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <unordered_set>

Currency FirstHalfSalary(Currency net)
{
    const Currency half = RoundMoney(net.toDouble() / 2);
    return std::max(half, net - half);
}

void SetFirstHalfSalary(db::Connection &connection, const db::Dataset &person, Currency value)
{
    // Half of a net pay below 0 is below 0 as well: the net it halves tells the
    // officer why, so only what the column cannot carry is refused.
    AmountRule rule;
    rule.negativeAllowed = true;
    const QString column = paycolumns::Rec(11);
    if (const QString problem = AmountRuleProblem(value, rule); !problem.isEmpty())
        throw ConvertError(PersonAmountRefusal(person.field(QStringLiteral("PID")).asString(),
                                               person.field(QStringLiteral("NAME")).asString(),
                                               paycolumns::Caption(column), problem));
    connection.execute(QStringLiteral("update TB_SALARY set REC11 = ? where ID = ?"),
                       {value, person.field(QStringLiteral("ID")).asInteger()});
}

namespace {

// The first person the condition selects whose contribution, once column holds
// value, the month's backup could not keep in PAY2 (beyond PayRowAmountLimit),
// refused as the main window refuses it before a save: naming the person and
// the column's box.
// A condition no person passes whose contribution, once column holds value,
// stays within PayRowAmountLimit, so that only the few who might not are read
// and computed.  A contribution is its base times the rate in percent, rounded
// (or, under CalcAuto, the rate itself, or the lowest contribution of the
// settings); its base is never more than the salaries and every income
// together.  Empty when the lowest contribution itself is beyond the limit:
// then every person must be computed.
QString contributionBound(const QString &column, Currency value, const PaySettings &settings, db::Params &params)
{
    if (AmountBeyond(settings.govenLow, PayRowAmountLimit()))
        return {};
    const auto term = [&](const QString &name) {
        if (name == column) {
            params.emplace_back(value);
            return QStringLiteral("abs(cast(? as double precision))");
        }
        return QStringLiteral("abs(coalesce(cast(%1 as double precision), 0))").arg(name);
    };
    QStringList base{term(QStringLiteral("SALARY1")), term(QStringLiteral("SALARY2"))};
    for (int n = 2; n <= 11; ++n)
        base << term(QStringLiteral("REC%1").arg(n));
    const QString rate = term(QStringLiteral("SAVRATE"));
    // The rate's term is bound twice when it is the value written.
    const QString rateAgain = term(QStringLiteral("SAVRATE"));
    // Below the limit by a margin: rounding to the satang or the baht, and
    // the double's own rounding, can only add a little.
    const QString limit = QString::fromStdString((PayRowAmountLimit() - Currency::baht(100)).toString(2));
    return QStringLiteral("((%1) * %2 / 100 > %3 or %4 > %3)").arg(base.join(QStringLiteral(" + ")), rate, limit, rateAgain);
}

void refuseContributions(db::Connection &connection, const QString &condition, const db::Params &params,
                         const QString &column, Currency value, ContributionRead read = ContributionRead::Bounded,
                         const QString &caption = {})
{
    const PaySettings settings = PaySettings::FromGlobals(1);
    const QString name = column.trimmed().toUpper();
    db::Params all = params;
    const QString bound = read == ContributionRead::Bounded ? contributionBound(name, value, settings, all) : QString();
    db::Dataset persons(&connection);
    persons.setSql(QStringLiteral("select PID as CITIZENID, ") + PersonPaySelectList()
                   + QStringLiteral(" from TB_SALARY where (") + condition + QLatin1Char(')')
                   + (bound.isEmpty() ? QString() : QStringLiteral(" and ") + bound) + QStringLiteral(" order by ID"));
    persons.setParams(all);
    persons.setReadOnly(true);
    persons.open();
    const PersonPayFields fields(persons);
    const db::Field &pid = persons.field(QStringLiteral("CITIZENID"));
    const int rec = name.startsWith(QLatin1String("REC")) ? name.mid(3).toInt() : 0;
    for (persons.first(); !persons.eof(); persons.next()) {
        PersonPay person = ReadPersonPay(fields);
        // Neither the save nor the backup counts a contribution for these.
        if (person.backTax == 1 || person.fStatus == 1)
            continue;
        if (name == QLatin1String("SAVRATE"))
            person.savRate = value;
        else if (name == QLatin1String("SALARY1"))
            person.salary1 = value;
        else if (rec >= 2 && rec <= 11)
            person.rec[rec] = value;
        const Currency contribution = PersonContribution(person, settings).total;
        if (AmountBeyond(contribution, PayRowAmountLimit()))
            throw ConvertError(PersonAmountRefusal(
                pid.asString(), person.name, caption.isEmpty() ? paycolumns::Caption(name) : caption,
                AmountBeyondText(QStringLiteral("เงินสะสมที่คำนวณได้"), contribution, PayRowAmountLimit())));
    }
}

} // namespace

bool ContributionMadeFrom(const QString &column)
{
    const QString name = column.trimmed().toUpper();
    if (name == QLatin1String("SAVRATE") || name == QLatin1String("SALARY1"))
        return true;
    const int rec = name.startsWith(QLatin1String("REC")) ? name.mid(3).toInt() : 0;
    return rec >= 2 && rec <= 11;
}

void RefuseContributionBeyond(db::Connection &connection, const std::vector<std::int64_t> &ids, const QString &column,
                              Currency value, ContributionRead read)
{
    if (!ContributionMadeFrom(column))
        return;
    // The persons the bound cannot clear, in one scan of the table: usually
    // nobody, so that the 20,000 persons of an office are not each read and
    // computed again.
    std::optional<std::unordered_set<std::int64_t>> candidates;
    if (read == ContributionRead::Bounded) {
        db::Params params;
        const QString bound =
            contributionBound(column.trimmed().toUpper(), value, PaySettings::FromGlobals(1), params);
        if (!bound.isEmpty()) {
            candidates.emplace();
            for (const auto &row : connection.fetchAll(QStringLiteral("select ID from TB_SALARY where ") + bound, params))
                candidates->insert(db::valueToInteger(row[0]));
        }
    }
    // In slices, so that a list of thousands stays within what one statement
    // takes; each slice names its first person by ID, so a slice keeps the
    // same persons whichever way they are read.
    constexpr std::size_t Slice = 500;
    for (std::size_t from = 0; from < ids.size(); from += Slice) {
        QStringList marks;
        db::Params params;
        for (std::size_t i = from; i < std::min(ids.size(), from + Slice); ++i) {
            if (candidates && !candidates->contains(ids[i]))
                continue;
            marks << QStringLiteral("?");
            params.emplace_back(ids[i]);
        }
        if (marks.isEmpty())
            continue;
        refuseContributions(connection, QStringLiteral("ID in (%1)").arg(marks.join(QStringLiteral(", "))), params,
                            column, value, ContributionRead::Whole);
    }
}

void RefuseFundRateBeyond(db::Connection &connection, const std::vector<std::int64_t> &ids, Currency rate)
{
    RefuseContributionBeyond(connection, ids, QStringLiteral("SAVRATE"), rate);
}

int PersonCount(db::Connection &connection)
{
    return static_cast<int>(db::valueToInteger(connection.scalar(QStringLiteral("select count(*) from TB_SALARY"))));
}

namespace {

struct FundRateChange
{
    QString condition;
    db::Params params;
};

// The members the rate for everybody reaches: a row already at the rate is
// left alone, since rewriting it would cost a page write for nothing.
FundRateChange fundRateChange(int category, Currency rate)
{
    FundRateChange change{QStringLiteral("SAVRATE > 0 and SAVRATE <> ?"), {rate}};
    if (category >= 1 && category <= 4) {
        change.condition += QStringLiteral(" and PTYPE starting with ?");
        change.params.emplace_back(QString::number(category));
    }
    return change;
}

} // namespace

void RefuseFundRateForAll(db::Connection &connection, int category, Currency rate, const QString &caption)
{
    const QString shown = caption.isEmpty() ? paycolumns::Caption(QStringLiteral("SAVRATE")) : caption;
    // The rate itself is held as the main window's box holds it, and the
    // contribution it makes as the save holds it.
    AmountRule rule;
    rule.kind = AmountKind::Rate;
    rule.zeroAllowed = false; // members only: a rate of 0 could never be put back
    if (const QString problem = AmountRuleProblem(rate, rule); !problem.isEmpty())
        throw ConvertError(ValueRefusalText({}, shown, 0, problem));
    const FundRateChange change = fundRateChange(category, rate);
    refuseContributions(connection, change.condition, change.params, QStringLiteral("SAVRATE"), rate,
                        ContributionRead::Bounded, shown);
}

std::int64_t SetFundRateForAll(db::Connection &connection, int category, Currency rate)
{
    RefuseFundRateForAll(connection, category, rate);
    const FundRateChange change = fundRateChange(category, rate);
    return db::UpdateSpread(connection, QStringLiteral("TB_SALARY"), QStringLiteral("SAVRATE = ?"), change.condition,
                            change.params, {rate});
}

std::vector<std::int64_t> ListedPersonIds(db::Dataset &persons)
{
    std::vector<std::int64_t> ids;
    if (!persons.isOpen())
        return ids;
    const int idField = persons.field(QStringLiteral("ID")).index();
    const int rows = persons.recordCount();
    ids.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        ids.push_back(db::valueToInteger(persons.valueAt(row, idField)));
    return ids;
}

void DeletePersons(TDatFrm &data, const std::vector<std::int64_t> &ids)
{
    data.DeletePersonsCascade(ids);
}
