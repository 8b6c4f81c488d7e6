#include "payrecords/Arrears.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/CitizenIds.h"
#include "payrecords/SalaryCardRules.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

QString monthColumn(int family, int month)
{
    return QStringLiteral("A%1").arg(family) + IntToStrZero(month, 2);
}

// One person's entries as they are summed.
struct ArrearsPerson
{
    std::optional<std::int64_t> id; // none: no row carries the citizen ID
    Currency a4, a3, pay1;
    int flags = 0;
    Currency price, fund, topRate;
    QString topLevel;
};

class ArrearsWriter
{
public:
    ArrearsWriter(db::Connection &connection, const ArrearsOptions &options)
        : m_options(options)
        , m_updates(connection, QStringLiteral("TB_SALARY"))
        , m_a4(monthColumn(4, options.month))
        , m_a3(options.month > 1 ? monthColumn(3, options.month - 1) : QString())
        , m_a1(monthColumn(1, options.month))
        , m_a2(monthColumn(2, options.month))
        , m_expense(QStringLiteral("PAY%1").arg(options.expenseColumn))
    {
        // Every person read once: the citizen ID has no index, and a query per
        // person would read the whole table each time.
        db::Statement rows(connection, QStringLiteral("select ID, %1, %2, PAY1, FLAGS, SALARY1, SALARY2, PATH1, PATH2, "
                                                      "PID, BACKTAX, FSTATUS from TB_SALARY where PID is not null")
                                           .arg(m_a4, m_a3.isEmpty() ? QStringLiteral("0") : m_a3));
        rows.execute();
        const auto money = [&rows](int c) { return Currency::fromRaw(rows.integerValue(c)); };
        const auto flag = [&rows](int c) { return rows.isNull(c) ? 0 : static_cast<int>(rows.integerValue(c)); };
        // The back pay of a citizen ID goes to the pay row every import and
        // posting chooses for it.
        QHash<QString, PayRow> chosen;
        while (rows.next()) {
            const QString pid = ComparedText(QString::fromUtf8(rows.textValue(9)));
            PayRow rule;
            rule.id = rows.integerValue(0);
            rule.backTax = flag(10);
            rule.status = flag(11);
            if (!ChooseRow(chosen, pid, rule))
                continue;
            ArrearsPerson p;
            p.id = rows.integerValue(0);
            // A month cleared first starts from 0 (clearZeroed writes it).
            p.a4 = options.clearFirst ? Currency() : money(1);
            p.a3 = m_a3.isEmpty() ? Currency() : money(2);
            p.pay1 = options.deductTax ? money(3) : Currency();
            p.flags = static_cast<int>(rows.integerValue(4));
            const Currency salary2 = money(6);
            p.topRate = salary2.isZero() ? money(5) : salary2;
            const QString path2 = QString::fromUtf8(rows.textValue(8));
            p.topLevel = TrimBlanks(path2).isEmpty() ? QString::fromUtf8(rows.textValue(7)) : path2;
            m_persons.insert(pid, p);
        }
    }

    // The values kept for the person of the first row with this citizen ID; a
    // person with no row has none and is never written.
    ArrearsPerson start(const QString &pid) const { return m_persons.value(ComparedText(pid)); }

    bool write(const ArrearsPerson &p)
    {
        if (!p.id || p.price.isZero())
            return false;
        const ArrearsOptions &o = m_options;
        const bool workingMonth = o.month == o.workingMonth;
        const Currency tax = o.deductTax && o.fixedRate ? PercentAmount(p.price, o.taxRate.toDouble()) : Currency();
        // The columns a person gets, one bit each: most persons get the same
        // ones, so each statement is built and prepared once.
        unsigned columns = 0;
        db::Params params;
        params.reserve(ColumnCount + 1);
        const auto set = [&columns, &params]<typename T>(unsigned column, const T &value) {
            columns |= 1u << column;
            params.emplace_back(std::in_place_type<T>, value);
        };
        set(A4, p.a4 + p.price);
        if (o.raiseSalary) {
            set(Path1, p.topLevel);
            set(Path2, QString());
            set(Salary1, p.topRate);
            set(Salary2, Currency());
            if (workingMonth)
                set(A1, p.topRate);
        }
        if (!m_a3.isEmpty() && !(p.a3 + p.fund).isZero())
            set(A3, p.a3 + p.fund);
        if (o.deductTax && workingMonth) {
            // A reserve already held this month is the month's normal tax: a
            // second posting must not replace it with the raised one.
            if (p.flags != 1)
                set(TaxReserv, p.pay1);
            set(Pay1, p.pay1 + tax);
            set(Flags, std::int64_t{1});
        }
        if (o.deductTax && !(p.pay1 + tax).isZero())
            set(A2, p.pay1 + tax);
        if (!p.fund.isZero() && o.expenseColumn >= 6 && o.expenseColumn <= 34)
            set(Expense, p.fund);
        m_updates.add(*p.id, assignments(columns), std::move(params));
        m_written.insert(*p.id);
        return true;
    }

    // Clearing the month first sets its back pay of every row to 0: the rows
    // the posting does not write get their 0 in an update of their own, so
    // that no row is written twice.
    void clearZeroed(db::Connection &connection)
    {
        const QString zero = m_a4 + QStringLiteral(" = 0");
        db::Statement rows(connection, QStringLiteral("select ID from TB_SALARY"));
        rows.execute();
        std::vector<std::int64_t> ids;
        while (rows.next())
            if (const std::int64_t id = rows.integerValue(0); !m_written.contains(id))
                ids.push_back(id);
        const db::Params none;
        for (const std::int64_t id : ids)
            m_updates.add(id, zero, none);
    }

    // The persons' rows written, spread over the table.
    void finish(db::Connection &connection)
    {
        if (m_options.clearFirst)
            clearZeroed(connection);
        m_updates.apply();
    }

private:
    // The columns of an update, in the order their values are set.
    enum UpdateColumn : unsigned { A4, Path1, Path2, Salary1, Salary2, A1, A3, TaxReserv, Pay1, Flags, A2, Expense, ColumnCount };

    const QString &assignments(unsigned columns)
    {
        auto it = m_assignments.find(columns);
        if (it == m_assignments.end()) {
            const QString names[ColumnCount] = {m_a4,
                                                QStringLiteral("PATH1"),
                                                QStringLiteral("PATH2"),
                                                QStringLiteral("SALARY1"),
                                                QStringLiteral("SALARY2"),
                                                m_a1,
                                                m_a3,
                                                QStringLiteral("TAXRESERV"),
                                                QStringLiteral("PAY1"),
                                                QStringLiteral("FLAGS"),
                                                m_a2,
                                                m_expense};
            QStringList sets;
            for (unsigned c = 0; c < ColumnCount; ++c)
                if (columns & (1u << c))
                    sets << names[c] + QStringLiteral(" = ?");
            it = m_assignments.emplace(columns, sets.join(QStringLiteral(", "))).first;
        }
        return it->second;
    }

    const ArrearsOptions &m_options;
    db::RowUpdates m_updates;
    QString m_a4, m_a3, m_a1, m_a2, m_expense;
    QHash<QString, ArrearsPerson> m_persons;
    QSet<std::int64_t> m_written;
    std::map<unsigned, QString> m_assignments;
};

} // namespace

int PostArrears(db::Connection &connection, TConfig &config, const ArrearsOptions &options,
                const BatchProgress &progress)
{
    if (options.month < 1 || options.month > 12 || options.workingMonth < 1 || options.workingMonth > 12)
        throw std::out_of_range("a month outside 1..12");
    db::Transaction transaction(connection);

    const auto count = db::valueToInteger(connection.scalar(QStringLiteral("select count(*) from TB_BACKPAY")));
    progress.title(QStringLiteral("ส่งตกเบิกเข้าบัญชีรับ-จ่าย"));
    progress.max(static_cast<int>(count));
    db::Statement entries(connection, QStringLiteral("select PID, O_RATE, N_RATE, N_PATH, ST_DATE, ED_DATE, KBKRATE, "
                                                     "COMMENT from TB_BACKPAY order by PID asc, ST_DATE asc"));
    entries.execute();
    ArrearsWriter writer(connection, options);
    std::optional<QString> pid;
    ArrearsPerson person;
    int written = 0;
    while (entries.next()) {
        progress.stepIt();
        const QString entryPid = QString::fromUtf8(entries.textValue(0));
        if (TrimBlanks(entryPid).isEmpty())
            continue;
        if (!pid || *pid != entryPid) {
            if (pid && writer.write(person))
                ++written;
            pid = entryPid;
            person = writer.start(entryPid);
        }
        const Currency nRate = Currency::fromRaw(entries.integerValue(2));
        const Currency price = BackPayForPeriod(nRate - Currency::fromRaw(entries.integerValue(1)),
                                                ThaiStrToDate(QString::fromUtf8(entries.textValue(4))),
                                                ThaiStrToDate(QString::fromUtf8(entries.textValue(5))))
                                   .amount;
        person.price += price;
        if (options.deductFund)
            person.fund += BackPayKbk(price, Currency::fromRaw(entries.integerValue(6)),
                                      QString::fromUtf8(entries.textValue(7)), options.rounding);
        if (nRate > person.topRate) {
            person.topRate = nRate;
            person.topLevel = QString::fromUtf8(entries.textValue(3));
        }
    }
    if (pid && writer.write(person))
        ++written;
    writer.finish(connection);
    config.WriteInteger(QStringLiteral("System"), QStringLiteral("Tax Reserv"), options.workingMonth);
    transaction.commit();
    CfgTaxReserv = options.workingMonth;
    return written;
}
