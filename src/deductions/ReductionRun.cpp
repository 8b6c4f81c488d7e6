#include "deductions/ReductionRun.h"

#include "deductions/ReductionPersons.h"
#include "foundation/Config.h"
#include "foundation/ConvertError.h"
#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/db/WriteOrder.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/ReductionOrder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int FirstColumn = 6;
constexpr int LastColumn = 34;

const QString &discount()
{
    static const QString s = QStringLiteral("Discount");
    return s;
}

// The result list's amounts: "6,000.00", "-20.50".
QString shown(Currency amount)
{
    return FormatFloat(QStringLiteral("###,###,##0.00"), amount);
}

// The dropped person's amounts: empty for 0, "(500.00)" below 0.
QString shownOrEmpty(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

// The need raised to the next whole unit (in satang) above it, unless it is a
// whole number of units already; worked on whole satang, so that no binary
// fraction decides whether 120.00 is a multiple of ten.
Currency raisedTo(Currency need, std::int64_t unitSatang)
{
    const std::int64_t satang = need.rounded(2).raw() / 100;
    const std::int64_t raised = satang % unitSatang == 0 ? satang : (satang / unitSatang + 1) * unitSatang;
    return Currency::fromRaw(raised * 100);
}

std::uint64_t bit(int column)
{
    return std::uint64_t(1) << column;
}

// A consolidated deduction row as the run reads it once.
struct SummaryRow
{
    std::int64_t id = 0;
    std::int64_t salId = 0;
    std::int64_t payId = 0;
    Currency price;
};

// Every expense amount the run copies into the requested column T_1nn (a
// DECIMAL(8,2)) held to the pay row's limit before anything is written: the
// column as it stands, or the sum of its consolidated rows for a person they
// are brought into.  An amount beyond it names the person and the column;
// left to the engine it would stop the run on its overflow naming nobody.
void refuseAmountsBeyondLimit(db::Connection &connection)
{
    const Currency limit = PayRowAmountLimit();
    const auto refuse = [&](const QString &pid, const QString &name, int column, Currency amount) {
        throw ConvertError(ValueRefusalText({pid, name}, paycolumns::Caption(paycolumns::Pay(column)), 0,
                                            AmountBeyondText(QStringLiteral("จำนวนเงิน"), amount, limit),
                                            QStringLiteral("ตรวจสอบปรับลด")));
    };
    QStringList columns, beyond;
    for (int n = FirstColumn; n <= LastColumn; ++n) {
        columns << paycolumns::Pay(n);
        beyond << QStringLiteral("abs(%1) > ?").arg(paycolumns::Pay(n));
    }
    const QString person = QStringLiteral("select ID, PID, SUR, NAME, coalesce(BACKTAX, 0), coalesce(FSTATUS, 0), ")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(" from TB_SALARY");
    // The sums the consolidated rows bring in; only those beyond the limit are read.
    std::map<std::pair<std::int64_t, int>, Currency> sums;
    {
        db::Statement read(connection, QStringLiteral("select SALID, PAYID, sum(PRICE) from TB_SUMARYTB "
                                                      "where PAYID between %1 and %2 group by SALID, PAYID "
                                                      "having abs(sum(PRICE)) > ?")
                                           .arg(FirstColumn)
                                           .arg(LastColumn));
        read.execute({limit});
        while (read.next())
            sums[{read.integerValue(0), int(read.integerValue(1))}] = db::valueToCurrency(read.value(2));
    }
    for (const auto &[key, sum] : sums) {
        db::Statement read(connection, person + QStringLiteral(" where ID = ?"));
        read.execute({key.first});
        if (read.next() && read.integerValue(4) != 1 && read.integerValue(5) == 0)
            refuse(db::valueToString(read.value(1)), db::valueToString(read.value(2)) + db::valueToString(read.value(3)),
                   key.second, sum);
    }
    db::Params params(columns.size(), db::Value{limit});
    db::Statement read(connection, person + QStringLiteral(" where ") + beyond.join(QStringLiteral(" or ")) +
                                       QStringLiteral(" order by ID"));
    read.execute(params);
    while (read.next()) {
        const bool broughtIn = read.integerValue(4) != 1 && read.integerValue(5) == 0;
        for (int n = FirstColumn; n <= LastColumn; ++n) {
            const Currency amount = db::valueToCurrency(read.value(6 + n - FirstColumn));
            if (!AmountBeyond(amount, limit))
                continue;
            // A column its consolidated rows are brought into takes their sum instead.
            if (broughtIn) {
                const db::Value brought = connection.scalar(
                    QStringLiteral("select sum(PRICE) from TB_SUMARYTB where SALID = ? and PAYID = ?"),
                    {read.integerValue(0), std::int64_t(n)});
                if (!db::isNull(brought) && !db::valueToCurrency(brought).isZero())
                    continue;
            }
            refuse(db::valueToString(read.value(1)), db::valueToString(read.value(2)) + db::valueToString(read.value(3)),
                   n, amount);
        }
    }
}

// The amounts the consolidated rows bring into a person's columns.
struct BroughtIn
{
    std::uint64_t columns = 0;
    OneBased<Currency, 34> sums;
};

// What the lowering or dropping wrote into a person's columns.
struct Lowered
{
    std::uint64_t columns = 0;
    OneBased<Currency, 34> pay, reduced;
};

// What the lowering or dropping wrote into a consolidated row.
struct RowWrite
{
    bool written = false;
    Currency pay, balance;
};

class Run
{
public:
    Run(db::Connection &connection, TConfig &config, const ReductionAnswers &answers, const PaySettings &settings,
        const BatchProgress &progress)
        : m_conn(connection)
        , m_config(config)
        , m_answers(answers)
        , m_settings(settings)
        , m_progress(progress)
        , m_text(ReductionThresholdText(answers.percent, answers.threshold))
    {
        // The person's DIS_PERCENT follows the rate of this run, stored or not.
        if (answers.percent)
            m_settings.discountRate = answers.threshold;
    }

    // The run's steps work on what was read before anything is written:
    // every person and every consolidated row gets one update, with what the
    // steps one after another would have left in it, sent spread over its
    // table.  Written step by step, each row of TB_SALARY was written two or
    // three times, in as many passes over the table.
    QStringList execute()
    {
        if (!m_answers.restoreBase)
            refuseAmountsBeyondLimit(m_conn);
        db::Transaction transaction(m_conn);
        db::RowUpdates persons(m_conn, QStringLiteral("TB_SALARY"));
        m_persons = &persons;
        writeThreshold();
        m_lines << QStringLiteral("5|18|25|10|10|37");
        m_lines << (m_answers.percent ? QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|") + PlainMoneyText(m_answers.threshold)
                                            + QStringLiteral("%|โอนต่ำกว่า|ปรับลด")
                                      : QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|คงเหลือโอน|โอนต่ำกว่า|ปรับลด"));
        readOrder();
        bringRowsIn();
        resetResults();
        lowerPersons();
        persons.apply();
        flagRows();
        transaction.commit();
        m_persons = nullptr;

        if (m_answers.percent) {
            CfgDisPoint = m_answers.floor;
            CfgDiscountRate = m_answers.threshold;
            CfgDiscountCheck = 1;
        } else {
            CfgDiscountCheck = 2;
            CfgDiscountMoney = m_answers.threshold;
        }
        if (!m_answers.restoreBase)
            CfgDiscountMonth = m_settings.payMonth;
        return m_lines;
    }

private:
    void writeThreshold()
    {
        if (m_answers.percent) {
            m_config.WriteInteger(discount(), QStringLiteral("Check"), 1);
            m_config.WriteCurrency(discount(), QStringLiteral("Rate"), m_answers.threshold);
            m_config.WriteCurrency(discount(), QStringLiteral("DisPoint"), m_answers.floor);
        } else {
            m_config.WriteInteger(discount(), QStringLiteral("Check"), 2);
            m_config.WriteCurrency(discount(), QStringLiteral("Money"), m_answers.threshold);
        }
    }

    void readOrder()
    {
        for (const ReductionOrderItem &item : ReductionOrderItems(m_config)) {
            m_order.push_back(item.column);
            m_full.push_back(item.checked);
        }
    }

    // Each (column, person) of the consolidated rows puts the sum of its
    // requests into the person's expense column, unless the person is kept
    // for tax certification or has pay suspended; every row starts whole.
    void bringRowsIn()
    {
        db::Statement read(m_conn, QStringLiteral("select ID, SALID, PAYID, PRICE from TB_SUMARYTB "
                                                  "order by PAYID, SALID, ID"));
        read.execute();
        while (read.next())
            m_rows.push_back({read.integerValue(0), read.integerValue(1), read.integerValue(2),
                              Currency::fromRaw(read.integerValue(3))});
        if (m_rows.empty())
            return;
        m_progress.title(QStringLiteral("คำนวณรายจ่ายจากรวมรายจ่าย (1/4)"));
        m_progress.max(int(m_rows.size()));
        std::size_t i = 0;
        while (i < m_rows.size()) {
            const SummaryRow &first = m_rows[i];
            Currency sum;
            for (; i < m_rows.size() && m_rows[i].payId == first.payId && m_rows[i].salId == first.salId; ++i) {
                sum += m_rows[i].price;
                m_progress.stepIt();
            }
            if (sum.isZero() || first.payId < FirstColumn || first.payId > LastColumn)
                continue;
            BroughtIn &in = m_broughtIn[first.salId];
            in.columns |= bit(int(first.payId));
            in.sums[int(first.payId)] = sum;
        }
        for (std::size_t k = 0; k < m_rows.size(); ++k)
            if (m_rows[k].payId >= FirstColumn && m_rows[k].payId <= LastColumn)
                m_rowsOf[key(m_rows[k].salId, int(m_rows[k].payId))].push_back(k);
        m_rowWrites.assign(m_rows.size(), {});
    }

    // The last run's results go; the requested amounts become the base again
    // (restoring) or are taken from the expense columns as they stand now.
    // Done on each person as it is read (afterReset) and in its update.
    void resetResults()
    {
        if (m_answers.restoreBase)
            return;
        m_progress.title(QStringLiteral("ปรับปรุงยอดส่งหัก (2/4)"));
        m_progress.max(1);
        m_config.WriteInteger(discount(), QStringLiteral("Month"), m_settings.payMonth);
        m_progress.stepIt();
    }

    // What the consolidated rows bring into one person's columns.
    const BroughtIn *broughtInto(const ReductionPerson &person) const
    {
        // The rows reach only a person neither kept for tax certification nor
        // with pay suspended in any way (FSTATUS 0).
        if (person.pay.backTax == 1 || person.pay.fStatus != 0)
            return nullptr;
        const auto found = m_broughtIn.find(*person.pay.id);
        return found == m_broughtIn.end() ? nullptr : &found->second;
    }

    // The person as the rows brought in and the reset leave it, as it would
    // be read back from its row (an empty amount reads as 0).
    ReductionPerson afterReset(const ReductionPerson &read, const BroughtIn *in) const
    {
        ReductionPerson person = read;
        PersonPay &p = person.pay;
        for (int n = FirstColumn; n <= LastColumn; ++n) {
            if (in && (in->columns & bit(n)))
                p.pay[n] = in->sums[n];
            p.reduced[n] = Currency();
            if (!m_answers.restoreBase)
                p.requested[n] = p.pay[n];
            else if (!p.requested[n].isZero())
                p.pay[n] = p.requested[n];
        }
        return person;
    }

    void lowerPersons()
    {
        m_progress.title(QStringLiteral("ตรวจสอบปรับลด (3/4)"));
        ForEachReductionPerson(
            m_conn, QStringLiteral("ID"), [this](int count) { m_progress.max(count); },
            [this](const ReductionPerson &read) {
                m_progress.stepIt();
                const BroughtIn *in = broughtInto(read);
                const ReductionPerson person = afterReset(read, in);
                m_lowered = {};
                if (person.payable()) {
                    m_payable.insert(*person.pay.id);
                    if (person.disCheck == 0)
                        visit(person);
                }
                writePerson(*person.pay.id, in);
            });
    }

    void visit(const ReductionPerson &person)
    {
        const PersonFigures figures = CalculatePerson(person.pay, m_settings);
        const bool below = m_answers.percent
                               ? figures.disTransfer.isNegative() || figures.total3 < m_answers.floor
                               : figures.total3 < m_answers.threshold;
        if (!below)
            return;
        if (m_answers.drop) {
            drop(person, figures);
            return;
        }
        Currency need;
        if (m_answers.percent) {
            need = -figures.disTransfer;
            if (m_answers.floor > Currency() && figures.disPercent < m_answers.floor) {
                need = m_answers.floor - figures.total3;
                if (need < Currency::baht(1))
                    need = Currency();
            }
        } else {
            need = m_answers.threshold - figures.total3;
            if (m_answers.raise)
                need = raisedTo(need, 100);
        }
        if (need <= Currency())
            return;
        lower(person, figures, need);
    }

    void lower(const ReductionPerson &person, const PersonFigures &figures, const Currency startNeed)
    {
        PersonPay pay = person.pay;
        const std::int64_t id = *pay.id;
        Currency need = startNeed;
        std::uint64_t changed = 0;
        QStringList items;
        QStringList excess;
        for (std::size_t i = 0; i < m_order.size() && need > Currency(); ++i) {
            const int c = m_order[i];
            const Currency req = pay.requested[c];
            if (req <= Currency())
                continue;
            Currency lowered;
            if (need >= req) {
                lowered = req;
                need -= req;
            } else if (m_full[i]) {
                lowered = req;
                need = Currency();
            } else {
                if (m_answers.percent && m_answers.raise)
                    need = std::min(raisedTo(need, 1000), req);
                lowered = need;
                need = Currency();
            }
            pay.pay[c] = req - lowered;
            pay.reduced[c] = lowered;
            changed |= bit(c);
            items << ExpenseCaptions[c] + QLatin1Char('=') + PlainMoneyText(lowered);
            const Currency left = spread(id, c, lowered);
            if (left > Currency())
                excess << line(person, figures.fullName, QString(), QString(),
                               ExpenseCaptions[c] + QStringLiteral(" ปรับลดเกินยอดรวมจ่าย ") + PlainMoneyText(left));
        }
        if (changed != 0)
            keepLowered(pay, changed);
        if (m_answers.percent && changed == 0)
            return;
        const Currency first = m_answers.percent ? figures.disPercent : figures.total3;
        m_lines << line(person, figures.fullName, shown(first), shown(startNeed), items.join(QLatin1Char(',')));
        m_lines << excess;
    }

    // The lowered amount of column c taken off the person's consolidated rows
    // of that column, in the order asked; returns what the rows could not hold
    // (0 for a column without rows).
    Currency spread(std::int64_t id, int c, Currency lowered)
    {
        const auto found = m_rowsOf.find(key(id, c));
        if (found == m_rowsOf.end())
            return Currency();
        std::vector<std::size_t> rows = found->second;
        std::stable_sort(rows.begin(), rows.end(), [this](std::size_t a, std::size_t b) {
            const SummaryRow &x = m_rows[a];
            const SummaryRow &y = m_rows[b];
            if (x.price != y.price)
                return m_answers.largestFirst ? x.price > y.price : x.price < y.price;
            return x.id < y.id;
        });
        Currency r = lowered;
        for (std::size_t k : rows) {
            if (r <= Currency())
                break;
            const SummaryRow &row = m_rows[k];
            const Currency taken = r > row.price ? row.price : r;
            writeRow(k, taken, row.price - taken);
            r -= taken;
        }
        return r;
    }

    void drop(const ReductionPerson &person, const PersonFigures &figures)
    {
        PersonPay pay = person.pay;
        const std::int64_t id = *pay.id;
        std::uint64_t written = 0;
        for (int n = FirstColumn; n <= LastColumn; ++n) {
            const bool kept = m_answers.neverDrop[n];
            if (!m_answers.dropToZero) {
                pay.pay[n] = kept ? pay.requested[n] : Currency();
                pay.reduced[n] = kept ? Currency() : pay.requested[n];
                written |= bit(n);
            } else if (!kept) {
                pay.pay[n] = Currency();
                pay.reduced[n] = Currency();
                written |= bit(n);
            }
            // Kept rows stand whole since the rows were brought in.
            if (kept)
                continue;
            const auto found = m_rowsOf.find(key(id, n));
            if (found != m_rowsOf.end())
                for (std::size_t k : found->second)
                    writeRow(k, m_rows[k].price, Currency());
        }
        if (written != 0)
            keepLowered(pay, written);
        const Currency first = m_answers.percent ? figures.disPercent : figures.total3;
        const Currency second =
            m_answers.percent ? figures.disTransfer : figures.total3 - m_answers.threshold;
        m_lines << line(person, figures.fullName, shownOrEmpty(first), shownOrEmpty(second),
                        QStringLiteral("ยอดโอนต่ำกว่า ") + m_text + QStringLiteral(" ยกหนี้ออกทั้งหมด"));
    }

    // Every row starts whole (FLAGS 0, the balance its amount) and keeps its
    // share of a lowering; rows of nobody known, of a person kept for tax
    // certification or with pay suspended count for nothing (FLAGS 1, no
    // balance).  One update a row.
    void flagRows()
    {
        if (m_rows.empty())
            return;
        m_progress.title(QStringLiteral("ตรวจสอบผู้สำรองภาษี (4/4)"));
        m_progress.max(1);
        db::RowUpdates rows(m_conn, QStringLiteral("TB_SUMARYTB"));
        for (std::size_t k = 0; k < m_rows.size(); ++k) {
            const RowWrite &w = m_rowWrites[k];
            const bool counts = m_payable.contains(m_rows[k].salId);
            if (!w.written)
                rows.add(m_rows[k].id,
                         counts ? QStringLiteral("BALANCE = PRICE, PAY = 0, FLAGS = 0")
                                : QStringLiteral("BALANCE = 0, PAY = 0, FLAGS = 1"),
                         {});
            else
                rows.add(m_rows[k].id, QStringLiteral("PAY = ?, BALANCE = ?, FLAGS = ?"),
                         {w.pay, counts ? w.balance : Currency(), std::int64_t{counts ? 0 : 1}});
        }
        rows.apply();
        m_progress.stepIt();
    }

    // The lowered or dropped amounts of a person's columns.
    void keepLowered(const PersonPay &pay, std::uint64_t columns)
    {
        m_lowered.columns |= columns;
        for (int n = FirstColumn; n <= LastColumn; ++n)
            if (columns & bit(n)) {
                m_lowered.pay[n] = pay.pay[n];
                m_lowered.reduced[n] = pay.reduced[n];
            }
    }

    // The person's one update: the reset of every column 6..34 with the rows
    // brought in, and the amounts lowered.  Its expressions read the row as
    // it was before the run, as the reset's own statement did.
    void writePerson(std::int64_t id, const BroughtIn *in)
    {
        const std::uint64_t broughtIn = in ? in->columns : 0;
        const std::pair<std::uint64_t, std::uint64_t> kind{broughtIn, m_lowered.columns};
        auto it = m_personAssignments.find(kind);
        if (it == m_personAssignments.end()) {
            QStringList set;
            for (int n = FirstColumn; n <= LastColumn; ++n) {
                const QString &pay = paycolumns::Pay(n);
                const QString &requested = paycolumns::Requested(n);
                const bool brought = broughtIn & bit(n);
                if (m_lowered.columns & bit(n)) {
                    set << pay + QStringLiteral(" = ?") << paycolumns::Reduced(n) + QStringLiteral(" = ?");
                    if (!m_answers.restoreBase)
                        set << requested + (brought ? QStringLiteral(" = ?") : QStringLiteral(" = ") + pay);
                    continue;
                }
                set << paycolumns::Reduced(n) + QStringLiteral(" = 0");
                if (m_answers.restoreBase)
                    set << QStringLiteral("%1 = case when coalesce(%2, 0) <> 0 then %2 else %3 end")
                               .arg(pay, requested, brought ? QStringLiteral("?") : pay);
                else if (brought)
                    set << pay + QStringLiteral(" = ?") << requested + QStringLiteral(" = ?");
                else
                    set << requested + QStringLiteral(" = ") + pay;
            }
            it = m_personAssignments.emplace(kind, set.join(QStringLiteral(", "))).first;
        }
        db::Params params;
        for (int n = FirstColumn; n <= LastColumn; ++n) {
            const bool brought = broughtIn & bit(n);
            if (m_lowered.columns & bit(n)) {
                params.push_back(m_lowered.pay[n]);
                params.push_back(m_lowered.reduced[n]);
                if (!m_answers.restoreBase && brought)
                    params.push_back(in->sums[n]);
            } else if (brought) {
                params.push_back(in->sums[n]);
                if (!m_answers.restoreBase)
                    params.push_back(in->sums[n]);
            }
        }
        m_persons->add(id, it->second, std::move(params));
    }

    // A consolidated row's share of the lowering.
    void writeRow(std::size_t row, Currency pay, Currency balance)
    {
        m_rowWrites[row] = {true, pay, balance};
    }

    static QString line(const ReductionPerson &person, const QString &name, const QString &first,
                        const QString &second, const QString &last)
    {
        return QStringList{person.pid, name, first, second, last}.join(QLatin1Char('|'));
    }

    static std::int64_t key(std::int64_t salId, int column) { return salId * 64 + column; }

    db::Connection &m_conn;
    TConfig &m_config;
    const ReductionAnswers &m_answers;
    PaySettings m_settings;
    const BatchProgress &m_progress;
    const QString m_text;
    QStringList m_lines;
    std::vector<int> m_order;    // column at place 6 + i
    std::vector<bool> m_full;    // place 6 + i lowered in full
    std::vector<SummaryRow> m_rows;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_rowsOf;
    std::unordered_map<std::int64_t, BroughtIn> m_broughtIn;
    Lowered m_lowered;                   // of the person being visited
    std::vector<RowWrite> m_rowWrites;   // by the row's place in m_rows
    std::unordered_set<std::int64_t> m_payable;
    std::map<std::pair<std::uint64_t, std::uint64_t>, QString> m_personAssignments;
    db::RowUpdates *m_persons = nullptr;
};

} // namespace

QString ReductionThresholdText(bool percent, Currency threshold)
{
    if (percent)
        return PlainMoneyText(threshold) + QLatin1Char('%');
    return FormatFloat(QStringLiteral("###,###,###,##0.00"), threshold) + QStringLiteral(" บาท");
}

QStringList RunReduction(db::Connection &connection, TConfig &config, const ReductionAnswers &answers,
                         const PaySettings &settings, const BatchProgress &progress)
{
    Run run(connection, config, answers, settings, progress);
    return run.execute();
}
