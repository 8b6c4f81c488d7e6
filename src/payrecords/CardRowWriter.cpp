/*
 * Inserts front rows and inserts or updates back rows for a batch, reusing prepared statements.
 * putBack asks findBack for the person's row, which answers from memory if indexBackRows was
 * called for that year and kind and otherwise by a query. Depending on the answer it then runs an
 * update or an insert obtained from backStatement. A row it inserts is added to the index, so
 * later calls in the batch find it.
 */
#include "payrecords/CardRowWriter.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <QStringList>

namespace {

// A count of 3 gives "?, ?, ?".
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

// Defined here because the header only forward-declares db::Statement, and destroying the
// unique_ptr map needs the complete type.
CardRowWriter::~CardRowWriter() = default;

// Statements are kept by their SQL text and stay until the writer is destroyed. Each sits behind a
// unique_ptr, so its address holds while the map grows; m_frontInsert and the shape maps depend on
// that.
db::Statement &CardRowWriter::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<db::Statement>(m_connection, sql)).first;
    return *it->second;
}

db::Statement &CardRowWriter::backStatement(std::map<QStringList, db::Statement *> &shapes, const QStringList &columns,
                                           bool update)
{
    // The order of the columns is part of the key: the same columns in another order make another
    // statement. Updates and inserts need separate maps, as one list of columns gives different
    // SQL for each.
    const auto known = shapes.find(columns);
    if (known != shapes.end())
        return *known->second;
    // For columns X and Y the update reads "set X = ?, Y = ? where ID = ?": the join supplies the
    // marks between the columns and the template the last one. Column names become part of the SQL
    // text; only the values are bound.
    const QString sql = update ? QStringLiteral("update TB_C2CARD set %1 = ? where ID = ?")
                                     .arg(columns.join(QStringLiteral(" = ?, ")))
                               : QStringLiteral("insert into TB_C2CARD (%1) values (%2) returning ID")
                                     .arg(columns.join(QStringLiteral(", ")), placeholders(columns.size()));
    db::Statement &made = statement(sql);
    shapes.emplace(columns, &made);
    return made;
}

std::int64_t CardRowWriter::insertFront(const CardFront &front)
{
    if (!m_frontInsert)
        m_frontInsert = &statement(QStringLiteral(
            "insert into TB_C1CARD (SAL_ID, PID, ORDSTR, ORDDATE, ORDTYPE, POSIT, PATH1, RATE1, PATH2, COMMENT, FLAGS, "
            "ADDIT1, ADDIT2, ADDIT3, ADDIT4) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID"));
    db::Statement &insert = *m_frontInsert;
    // These eleven values stand in the order of the column list above, and the four additions that
    // follow make up the fifteen marks.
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
    // Pushes exactly four values in column order, however front.additions is ordered. If a name
    // occurs twice the last amount counts, and a name outside the four is ignored.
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

void CardRowWriter::indexBackRows(int fiscalYear, int kind)
{
    // Reading again is not needed, since putBack keeps an existing index up to date.
    if (m_backRows.contains({fiscalYear, kind}))
        return;
    // The entry is made even if no row is found, so that findBack can answer 0 without a query.
    QHash<QString, std::int64_t> &index = m_backRows[{fiscalYear, kind}];
    db::Statement rows(m_connection, QStringLiteral("select ID, PID from TB_C2CARD where CYEAR = ? and CTYPE = ? "
                                                    "and PID is not null order by ID"));
    rows.execute({FiscalYearText(fiscalYear), std::int64_t{kind}});
    while (rows.next()) {
        const QString key = ComparedText(QString::fromUtf8(rows.textValue(1)));
        // Keeps the lowest ID per person, the same row the single query in findBack picks.
        if (!index.contains(key))
            index.insert(key, rows.integerValue(0));
    }
}

std::int64_t CardRowWriter::findBack(const std::optional<QString> &pid, int fiscalYear, int kind)
{
    if (!pid)
        return 0;
    // An indexed year and kind is answered from memory alone, so a back row inserted by other
    // means than putBack after the indexing is not found.
    if (const auto index = m_backRows.find({fiscalYear, kind}); index != m_backRows.end())
        return index->second.value(ComparedText(*pid), 0);
    db::Statement &find = statement(
        QStringLiteral("select first 1 ID from TB_C2CARD where PID = ? and CYEAR = ? and CTYPE = ? order by ID"));
    find.execute({*pid, FiscalYearText(fiscalYear), std::int64_t{kind}});
    if (!find.next())
        return 0;
    const std::int64_t id = find.integerValue(0);
    // The statement is cached and will be executed again, so its result is closed once the ID has
    // been read.
    find.close();
    return id;
}

std::int64_t CardRowWriter::putBack(const std::optional<QString> &pid, int fiscalYear, int kind,
                                    const ColumnValues &insertColumns, const MonthAmounts &months)
{
    const std::int64_t existing = findBack(pid, fiscalYear, kind);
    m_columns.clear();
    if (existing != 0) {
        // With no months there is no column to set, and the update could not be built.
        // insertColumns is not applied to a row that already exists.
        if (months.empty())
            return existing;
        db::Params params;
        for (const MonthAmount &m : months) {
            m_columns << MonthRateColumn(m.month);
            params.emplace_back(m.amount);
        }
        // The ID comes last, for the "where ID = ?" after the month columns.
        params.emplace_back(existing);
        backStatement(m_backUpdates, m_columns, true).execute(params);
        return existing;
    }

    // From here names and values are appended in step, so the nth value always belongs to the nth
    // column.
    m_columns << QStringLiteral("PID") << QStringLiteral("CYEAR") << QStringLiteral("CTYPE");
    db::Params params{pid ? db::Value(*pid) : db::Value(), FiscalYearText(fiscalYear), std::int64_t{kind}};
    for (const auto &[column, value] : insertColumns) {
        m_columns << column;
        params.push_back(value);
    }
    for (const MonthAmount &m : months) {
        m_columns << MonthRateColumn(m.month);
        params.emplace_back(m.amount);
    }
    db::Statement &insert = backStatement(m_backInserts, m_columns, false);
    insert.execute(params);
    insert.next();
    const std::int64_t id = insert.integerValue(0);
    // A null citizen ID has no key to index, so every call with one inserts a new row.
    if (pid)
        if (const auto index = m_backRows.find({fiscalYear, kind}); index != m_backRows.end())
            index->second.insert(ComparedText(*pid), id);
    return id;
}
