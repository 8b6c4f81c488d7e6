#include "payrecords/CardRowWriter.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <QStringList>

namespace {

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace

QString FiscalYearText(int fiscalYear)
{
    return QString::number(fiscalYear);
}

CardRowWriter::CardRowWriter(db::Connection &connection)
    : m_connection(connection)
{
}

CardRowWriter::~CardRowWriter() = default;

db::Statement &CardRowWriter::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<db::Statement>(m_connection, sql)).first;
    return *it->second;
}

std::int64_t CardRowWriter::insertFront(const CardFront &front)
{
    db::Statement &insert = statement(QStringLiteral(
        "insert into TB_C1CARD (SAL_ID, PID, ORDSTR, ORDDATE, ORDTYPE, POSIT, PATH1, RATE1, PATH2, COMMENT, FLAGS, "
        "ADDIT1, ADDIT2, ADDIT3, ADDIT4) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID"));
    db::Params params{front.salId,
                      front.pid,
                      front.ordStr ? db::Value(*front.ordStr) : db::Value(),
                      front.ordDate ? db::Value(*front.ordDate) : db::Value(),
                      front.ordType,
                      front.posit,
                      front.path1,
                      front.rate1,
                      front.path2,
                      front.comment,
                      std::int64_t{front.flags}};
    static const QString additions[4] = {QStringLiteral("ADDIT1"), QStringLiteral("ADDIT2"), QStringLiteral("ADDIT3"),
                                         QStringLiteral("ADDIT4")};
    for (const QString &name : additions) {
        db::Value amount;
        for (const auto &[column, value] : front.additions)
            if (column == name)
                amount = value;
        params.push_back(amount);
    }
    insert.execute(params);
    insert.next();
    return insert.integerValue(0);
}

QString CardRowWriter::backKey(int fiscalYear, int kind, const QString &pid)
{
    return QString::number(fiscalYear) + QLatin1Char('|') + QString::number(kind) + QLatin1Char('|') + ComparedText(pid);
}

void CardRowWriter::indexBackRows(int fiscalYear, int kind)
{
    if (m_indexed.contains({fiscalYear, kind}))
        return;
    db::Statement rows(m_connection, QStringLiteral("select ID, PID from TB_C2CARD where CYEAR = ? and CTYPE = ? "
                                                    "and PID is not null order by ID"));
    rows.execute({FiscalYearText(fiscalYear), std::int64_t{kind}});
    while (rows.next()) {
        const QString key = backKey(fiscalYear, kind, QString::fromUtf8(rows.textValue(1)));
        if (!m_backRows.contains(key))
            m_backRows.insert(key, rows.integerValue(0));
    }
    m_indexed.insert({fiscalYear, kind});
}

std::int64_t CardRowWriter::findBack(const std::optional<QString> &pid, int fiscalYear, int kind)
{
    if (!pid)
        return 0;
    if (m_indexed.contains({fiscalYear, kind}))
        return m_backRows.value(backKey(fiscalYear, kind, *pid), 0);
    db::Statement &find = statement(
        QStringLiteral("select first 1 ID from TB_C2CARD where PID = ? and CYEAR = ? and CTYPE = ? order by ID"));
    find.execute({*pid, FiscalYearText(fiscalYear), std::int64_t{kind}});
    if (!find.next())
        return 0;
    const std::int64_t id = find.integerValue(0);
    find.close();
    return id;
}

std::int64_t CardRowWriter::putBack(const std::optional<QString> &pid, int fiscalYear, int kind,
                                    const ColumnValues &insertColumns, const MonthAmounts &months)
{
    const std::int64_t existing = findBack(pid, fiscalYear, kind);
    if (existing != 0) {
        if (months.empty())
            return existing;
        QStringList sets;
        db::Params params;
        for (const MonthAmount &m : months) {
            sets << MonthRateColumn(m.month) + QStringLiteral(" = ?");
            params.emplace_back(m.amount);
        }
        params.emplace_back(existing);
        statement(QStringLiteral("update TB_C2CARD set %1 where ID = ?").arg(sets.join(QStringLiteral(", "))))
            .execute(params);
        return existing;
    }

    QStringList columns{QStringLiteral("PID"), QStringLiteral("CYEAR"), QStringLiteral("CTYPE")};
    db::Params params{pid ? db::Value(*pid) : db::Value(), FiscalYearText(fiscalYear), std::int64_t{kind}};
    for (const auto &[column, value] : insertColumns) {
        columns << column;
        params.push_back(value);
    }
    for (const MonthAmount &m : months) {
        columns << MonthRateColumn(m.month);
        params.emplace_back(m.amount);
    }
    db::Statement &insert = statement(QStringLiteral("insert into TB_C2CARD (%1) values (%2) returning ID")
                                          .arg(columns.join(QStringLiteral(", ")), placeholders(columns.size())));
    insert.execute(params);
    insert.next();
    const std::int64_t id = insert.integerValue(0);
    if (pid && m_indexed.contains({fiscalYear, kind}))
        m_backRows.insert(backKey(fiscalYear, kind, *pid), id);
    return id;
}
