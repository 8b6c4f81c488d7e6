#include "taxdocs/TaxMonthCopy.h"

#include "foundation/Currency.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PersonPay.h"

#include <cstdint>
#include <map>

namespace {

struct CopyRow
{
    std::int64_t id = 0;
    QString pid, name;
    bool reserved = false;
    std::vector<Currency> source, target;
};

QString textOf(const db::Statement &row, int index)
{
    const std::string_view text = row.textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<CopyRow> readRows(db::Connection &connection, const std::vector<CopyColumnPair> &pairs)
{
    QStringList columns{QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("NAME"), QStringLiteral("BACKTAX"),
                        QStringLiteral("FSTATUS")};
    for (const CopyColumnPair &p : pairs)
        columns << p.source << p.target;
    db::Statement read(connection, QStringLiteral("select ") + columns.join(QStringLiteral(", "))
                                       + QStringLiteral(" from TB_SALARY order by ID"));
    read.execute();
    std::vector<CopyRow> rows;
    while (read.next()) {
        CopyRow r;
        r.id = read.integerValue(0);
        r.pid = textOf(read, 1);
        r.name = textOf(read, 2);
        r.reserved = read.integerValue(3) == 1 || read.integerValue(4) == 1;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const int at = 5 + 2 * static_cast<int>(i);
            r.source.push_back(Currency::fromRaw(read.integerValue(at)));
            r.target.push_back(Currency::fromRaw(read.integerValue(at + 1)));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

bool CopyLinesIncomplete(const CopyLines &lines)
{
    for (const CopyLine &line : lines)
        if (line.ticked && (line.source < 1 || line.source > 12 || line.target < 1 || line.target > 12))
            return true;
    return false;
}

std::vector<CopyColumnPair> CopyPairs(const CopyLines &lines)
{
    std::vector<CopyColumnPair> pairs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CopyLine &line = lines[i];
        if (!line.ticked || line.source < 1 || line.source > 12 || line.target < 1 || line.target > 12)
            continue;
        pairs.push_back({paycolumns::A(CopyLineKinds[i], line.source), paycolumns::A(CopyLineKinds[i], line.target)});
    }
    return pairs;
}

QStringList CopyMonthAmounts(db::Connection &connection, const std::vector<CopyColumnPair> &pairs,
                             const BatchProgress &progress)
{
    QStringList list{QStringLiteral("3|20|40|40"), QStringLiteral("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด")};
    db::Transaction transaction(connection);
    const std::vector<CopyRow> rows = readRows(connection, pairs);
    progress.max(static_cast<int>(rows.size()));

    // One statement per set of differing columns, prepared when first needed.
    std::map<unsigned, db::Statement> updates;
    for (const CopyRow &row : rows) {
        progress.stepIt();
        if (row.reserved) {
            list << row.pid + QLatin1Char('|') + row.name + QStringLiteral(" |สำรองภาษีหรืองดจ่ายเงิน");
            continue;
        }
        unsigned differing = 0;
        db::Params values;
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (row.target[i] != row.source[i]) {
                differing |= 1u << i;
                values.push_back(row.source[i]);
            }
        if (differing == 0) {
            list << row.pid + QLatin1Char('|') + row.name + QStringLiteral(" |ทำรายการไม่ได้เพราะอาจมียอดเท่ากัน");
            continue;
        }
        auto statement = updates.find(differing);
        if (statement == updates.end()) {
            QStringList set;
            for (std::size_t i = 0; i < pairs.size(); ++i)
                if (differing & (1u << i))
                    set << pairs[i].target + QStringLiteral(" = ?");
            statement = updates
                            .emplace(differing, db::Statement(connection, QStringLiteral("update TB_SALARY set ")
                                                                              + set.join(QStringLiteral(", "))
                                                                              + QStringLiteral(" where ID = ?")))
                            .first;
        }
        values.push_back(row.id);
        statement->second.execute(values);
    }
    transaction.commit();
    return list;
}
