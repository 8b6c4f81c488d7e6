#include "deductions/ReductionRun.h"

#include "deductions/ReductionPersons.h"
#include "foundation/Config.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/WriteOrder.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/ReductionOrder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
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

    QStringList execute()
    {
        db::Transaction transaction(m_conn);
        // Each kind of write goes spread over its table once its pass is done.
        db::RowUpdates persons(m_conn, QStringLiteral("TB_SALARY"));
        db::RowUpdates summaryRows(m_conn, QStringLiteral("TB_SUMARYTB"));
        m_persons = &persons;
        m_summaryRows = &summaryRows;
        writeThreshold();
        m_lines << QStringLiteral("5|18|25|10|10|37");
        m_lines << (m_answers.percent ? QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|") + PlainMoneyText(m_answers.threshold)
                                            + QStringLiteral("%|โอนต่ำกว่า|ปรับลด")
                                      : QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|คงเหลือโอน|โอนต่ำกว่า|ปรับลด"));
        readOrder();
        bringRowsIn();
        persons.apply();
        resetResults();
        lowerPersons();
        persons.apply();
        summaryRows.apply();
        flagRows();
        transaction.commit();
        m_persons = nullptr;
        m_summaryRows = nullptr;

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
        db::UpdateSpread(m_conn, QStringLiteral("TB_SUMARYTB"), QStringLiteral("BALANCE = PRICE, PAY = 0, FLAGS = 0"));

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
            m_persons->add(first.salId, paycolumns::Pay(int(first.payId)) + QStringLiteral(" = ?"), {sum},
                           QStringLiteral("coalesce(BACKTAX, 0) <> 1 and coalesce(FSTATUS, 0) = 0"));
        }
        for (std::size_t k = 0; k < m_rows.size(); ++k)
            if (m_rows[k].payId >= FirstColumn && m_rows[k].payId <= LastColumn)
                m_rowsOf[key(m_rows[k].salId, int(m_rows[k].payId))].push_back(k);
    }

    // The last run's results go; the requested amounts become the base again
    // (restoring) or are taken from the expense columns as they stand now.
    void resetResults()
    {
        QStringList set;
        for (int n = FirstColumn; n <= LastColumn; ++n) {
            set << paycolumns::Reduced(n) + QStringLiteral(" = 0");
            if (m_answers.restoreBase)
                set << QStringLiteral("%1 = case when coalesce(%2, 0) <> 0 then %2 else %1 end")
                           .arg(paycolumns::Pay(n), paycolumns::Requested(n));
            else
                set << paycolumns::Requested(n) + QStringLiteral(" = ") + paycolumns::Pay(n);
        }
        if (!m_answers.restoreBase) {
            m_progress.title(QStringLiteral("ปรับปรุงยอดส่งหัก (2/4)"));
            m_progress.max(1);
            m_config.WriteInteger(discount(), QStringLiteral("Month"), m_settings.payMonth);
        }
        db::UpdateSpread(m_conn, QStringLiteral("TB_SALARY"), set.join(QStringLiteral(", ")));
        if (!m_answers.restoreBase)
            m_progress.stepIt();
    }

    void lowerPersons()
    {
        m_progress.title(QStringLiteral("ตรวจสอบปรับลด (3/4)"));
        ForEachReductionPerson(
            m_conn, QStringLiteral("ID"), [this](int count) { m_progress.max(count); },
            [this](const ReductionPerson &person) {
                m_progress.stepIt();
                if (person.payable() && person.disCheck == 0)
                    visit(person);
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
            writePerson(id, pay, changed);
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
            writeRow(row.id, taken, row.price - taken);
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
                    writeRow(m_rows[k].id, m_rows[k].price, Currency());
        }
        if (written != 0)
            writePerson(id, pay, written);
        const Currency first = m_answers.percent ? figures.disPercent : figures.total3;
        const Currency second =
            m_answers.percent ? figures.disTransfer : figures.total3 - m_answers.threshold;
        m_lines << line(person, figures.fullName, shownOrEmpty(first), shownOrEmpty(second),
                        QStringLiteral("ยอดโอนต่ำกว่า ") + m_text + QStringLiteral(" ยกหนี้ออกทั้งหมด"));
    }

    // Rows of nobody known, of a person kept for tax certification or with
    // pay suspended count for nothing.  Every row was counted (FLAGS 0) when
    // the rows were brought in, so only the others are written.
    void flagRows()
    {
        if (m_rows.empty())
            return;
        m_progress.title(QStringLiteral("ตรวจสอบผู้สำรองภาษี (4/4)"));
        m_progress.max(1);
        db::UpdateSpread(m_conn, QStringLiteral("TB_SUMARYTB"), QStringLiteral("FLAGS = 1, BALANCE = 0"),
                         QStringLiteral("not exists (select 1 from TB_SALARY P where P.ID = TB_SUMARYTB.SALID "
                                        "and coalesce(P.BACKTAX, 0) <> 1 and coalesce(P.FSTATUS, 0) <> 1)"));
        m_progress.stepIt();
    }

    // One update of the person: PAYn and P_1nn of the columns given.
    void writePerson(std::int64_t id, const PersonPay &pay, std::uint64_t columns)
    {
        auto it = m_personAssignments.find(columns);
        if (it == m_personAssignments.end()) {
            QStringList set;
            for (int n = FirstColumn; n <= LastColumn; ++n)
                if (columns & bit(n))
                    set << paycolumns::Pay(n) + QStringLiteral(" = ?") << paycolumns::Reduced(n) + QStringLiteral(" = ?");
            it = m_personAssignments.emplace(columns, set.join(QStringLiteral(", "))).first;
        }
        db::Params params;
        for (int n = FirstColumn; n <= LastColumn; ++n)
            if (columns & bit(n)) {
                params.push_back(pay.pay[n]);
                params.push_back(pay.reduced[n]);
            }
        m_persons->add(id, it->second, std::move(params));
    }

    // A consolidated row's share of the lowering.
    void writeRow(std::int64_t rowId, Currency pay, Currency balance)
    {
        m_summaryRows->add(rowId, QStringLiteral("PAY = ?, BALANCE = ?"), {pay, balance});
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
    std::map<std::uint64_t, QString> m_personAssignments;
    db::RowUpdates *m_persons = nullptr;
    db::RowUpdates *m_summaryRows = nullptr;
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
