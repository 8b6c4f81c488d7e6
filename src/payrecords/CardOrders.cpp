#include "payrecords/CardOrders.h"

#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/SalaryCardRules.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {

std::vector<std::int64_t> unsettledFronts(db::Connection &connection, const CardOrder &order)
{
    db::Statement rows(connection, QStringLiteral("select ID from TB_C1CARD where ORDTYPE = ? and PATH1 >= ? "
                                                  "and PATH1 <= ? and FLAGS <> 1 order by ID"));
    rows.execute({std::int64_t{order.staffType}, order.fromLevel, order.toLevel});
    std::vector<std::int64_t> ids;
    while (rows.next())
        ids.push_back(rows.integerValue(0));
    return ids;
}

void settleFronts(db::Connection &connection, const CardOrder &order, const std::vector<std::int64_t> &ids,
                  const BatchProgress &progress)
{
    QString sql = QStringLiteral("update TB_C1CARD set ORDSTR = ?, ORDDATE = ?, FLAGS = 1");
    db::Params params{order.number, DateToThaiStr(order.date)};
    if (!order.remark.isEmpty()) {
        sql += order.append ? QStringLiteral(", COMMENT = coalesce(COMMENT, '') || ' ' || ?")
                            : QStringLiteral(", COMMENT = ?");
        params.emplace_back(order.remark);
    }
    db::Statement update(connection, sql + QStringLiteral(" where ID = ?"));
    progress.title(QStringLiteral("บันทึกคำสั่ง"));
    progress.max(static_cast<int>(ids.size()));
    params.emplace_back(std::int64_t{0});
    for (const std::int64_t id : ids) {
        progress.stepIt();
        params.back() = id;
        update.execute(params);
    }
}

// Back rows written without a position number take the person's.
void completePositionNumbers(db::Connection &connection, const BatchProgress &progress)
{
    std::vector<std::pair<std::int64_t, QString>> rows;
    {
        db::Statement backRows(connection,
                               QStringLiteral("select ID, PID from TB_C2CARD where NOPOSIT = '' order by ID"));
        backRows.execute();
        while (backRows.next())
            rows.emplace_back(backRows.integerValue(0), QString::fromUtf8(backRows.textValue(1)));
    }
    progress.title(QStringLiteral("ตรวจเลขตำแหน่ง"));
    progress.max(static_cast<int>(rows.size()));
    if (rows.empty())
        return;
    // Each citizen ID's first person, read once rather than once per row.
    QHash<QString, QString> positionNumbers;
    {
        db::Statement persons(connection, QStringLiteral("select PID, NOPOSIT from TB_SALARY "
                                                         "where PID is not null order by ID"));
        persons.execute();
        while (persons.next()) {
            const QString pid = ComparedText(QString::fromUtf8(persons.textValue(0)));
            if (!positionNumbers.contains(pid))
                positionNumbers.insert(pid, QString::fromUtf8(persons.textValue(1)));
        }
    }
    db::Statement update(connection, QStringLiteral("update TB_C2CARD set NOPOSIT = ? where ID = ?"));
    for (const auto &[id, pid] : rows) {
        progress.stepIt();
        if (TrimBlanks(pid).isEmpty())
            continue;
        const QString number = positionNumbers.value(ComparedText(pid));
        if (!TrimBlanks(number).isEmpty())
            update.execute({number, id});
    }
}

} // namespace

QString OrderIncompleteText()
{
    return QStringLiteral("กำหนดรายละเอียดที่จำเป็นไม่ครบ ไม่สามารถทำรายการได้");
}

int WriteOrders(db::Connection &connection, const CardOrder &order, const BatchProgress &progress)
{
    if (TrimBlanks(order.number).isEmpty() || order.staffType <= 0)
        throw CardRefusal(OrderIncompleteText(), CardRefusal::Box::Order);
    db::Transaction transaction(connection);
    const std::vector<std::int64_t> ids = unsettledFronts(connection, order);
    if (ids.empty())
        return 0;
    settleFronts(connection, order, ids, progress);
    completePositionNumbers(connection, progress);
    transaction.commit();
    return static_cast<int>(ids.size());
}

void DeleteCardFront(db::Connection &connection, std::int64_t id)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("delete from TB_C2CARD where R1REC = ?"), {id});
    connection.execute(QStringLiteral("delete from TB_C1CARD where ID = ?"), {id});
    transaction.commit();
}
