#include "payrecords/Arrears.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/SalaryCardRules.h"

#include <QHash>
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
        : m_connection(connection)
        , m_options(options)
        , m_a4(monthColumn(4, options.month))
        , m_a3(options.month > 1 ? monthColumn(3, options.month - 1) : QString())
    {
        // Every person read once: the citizen ID has no index, and a query per
        // person would read the whole table each time.
        db::Statement rows(connection, QStringLiteral("select ID, %1, %2, PAY1, FLAGS, SALARY1, SALARY2, PATH1, PATH2, "
                                                      "PID from TB_SALARY where PID is not null order by ID asc")
                                           .arg(m_a4, m_a3.isEmpty() ? QStringLiteral("0") : m_a3));
        rows.execute();
        const auto money = [&rows](int c) { return Currency::fromRaw(rows.integerValue(c)); };
        while (rows.next()) {
            const QString pid = ComparedText(QString::fromUtf8(rows.textValue(9)));
            if (m_persons.contains(pid))
                continue;
            ArrearsPerson p;
            p.id = rows.integerValue(0);
            p.a4 = money(1);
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
        QStringList sets;
        db::Params params;
        const auto set = [&sets, &params](const QString &column, db::Value value) {
            sets << column + QStringLiteral(" = ?");
            params.push_back(std::move(value));
        };
        set(m_a4, p.a4 + p.price);
        if (o.raiseSalary) {
            set(QStringLiteral("PATH1"), p.topLevel);
            set(QStringLiteral("PATH2"), QString());
            set(QStringLiteral("SALARY1"), p.topRate);
            set(QStringLiteral("SALARY2"), Currency());
            if (workingMonth)
                set(monthColumn(1, o.month), p.topRate);
        }
        if (!m_a3.isEmpty() && !(p.a3 + p.fund).isZero())
            set(m_a3, p.a3 + p.fund);
        if (o.deductTax && workingMonth) {
            // A reserve already held this month is the month's normal tax: a
            // second posting must not replace it with the raised one.
            if (p.flags != 1)
                set(QStringLiteral("TAXRESERV"), p.pay1);
            set(QStringLiteral("PAY1"), p.pay1 + tax);
            set(QStringLiteral("FLAGS"), std::int64_t{1});
        }
        if (o.deductTax && !(p.pay1 + tax).isZero())
            set(monthColumn(2, o.month), p.pay1 + tax);
        if (!p.fund.isZero() && o.expenseColumn >= 6 && o.expenseColumn <= 34)
            set(QStringLiteral("PAY%1").arg(o.expenseColumn), p.fund);
        params.push_back(*p.id);
        // Most persons get the same columns: each statement is prepared once.
        const QString sql = QStringLiteral("update TB_SALARY set %1 where ID = ?").arg(sets.join(QStringLiteral(", ")));
        auto it = m_updates.find(sql);
        if (it == m_updates.end())
            it = m_updates.emplace(sql, std::make_unique<db::Statement>(m_connection, sql)).first;
        it->second->execute(params);
        return true;
    }

private:
    db::Connection &m_connection;
    const ArrearsOptions &m_options;
    QString m_a4, m_a3;
    QHash<QString, ArrearsPerson> m_persons;
    std::map<QString, std::unique_ptr<db::Statement>> m_updates;
};

} // namespace

int PostArrears(db::Connection &connection, TConfig &config, const ArrearsOptions &options,
                const BatchProgress &progress)
{
    if (options.month < 1 || options.month > 12 || options.workingMonth < 1 || options.workingMonth > 12)
        throw std::out_of_range("a month outside 1..12");
    db::Transaction transaction(connection);
    if (options.clearFirst)
        connection.execute(QStringLiteral("update TB_SALARY set %1 = 0").arg(monthColumn(4, options.month)));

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
    config.WriteInteger(QStringLiteral("System"), QStringLiteral("Tax Reserv"), options.workingMonth);
    transaction.commit();
    CfgTaxReserv = options.workingMonth;
    return written;
}
