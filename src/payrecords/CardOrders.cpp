/*
 * Writes one order into the front rows of the salary cards it applies to, and deletes a front row
 * together with its back rows. WriteOrders checks the order, opens the transaction, collects the
 * IDs of the unsettled front rows, updates them one by one, then fills in missing position numbers
 * on the back rows and commits. The helpers open no transaction of their own and rely on the one
 * WriteOrders holds. An exception from one of them leaves before the commit.
 */
#include "payrecords/CardOrders.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/SalaryCardRules.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {

// The IDs are gathered in full before the first update, because settling a row sets FLAGS to 1 and
// so changes what this query selects. Both level bounds are inclusive.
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

// The remark each front row is to keep: the order's, or with append the row's
// own, a blank and the order's, joined here so that a joined remark longer than
// the column is refused naming its person before anything is written (left to
// the engine it stops on its own words, naming nobody).  Blanks past the
// column's length are cut, as the statement guard cuts them.
std::vector<QString> frontRemarks(db::Connection &connection, const CardOrder &order,
                                  const std::vector<std::int64_t> &ids)
{
    // Without append this one text serves each row, and no stored remark is read.
    std::vector<QString> remarks(ids.size(), order.remark);
    if (!order.append)
        return remarks;
    const QString table = QStringLiteral("TB_C1CARD");
    const QString column = QStringLiteral("COMMENT");
    // A length that is not above 0 switches off both the cutting and the refusal below.
    db::ColumnInfo room;
    for (const db::ColumnInfo &c : connection.columns(table))
        if (c.name == column)
            room = c;
    db::Statement read(connection, QStringLiteral("select COMMENT from TB_C1CARD where ID = ?"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        read.execute({ids[i]});
        // Stays empty when the stored remark is null, so the joined text then begins with the
        // blank: "" and "X" give " X".
        QString own;
        if (read.next())
            if (const db::Value v = read.value(0); const auto *text = std::get_if<QString>(&v))
                own = *text;
        // The same statement is executed again for the next ID, so its result is closed first.
        read.close();
        QString joined = own + QLatin1Char(' ') + order.remark;
        // With room for 10, a text measuring 12 that ends in two blanks is cut to 10; one that
        // ends in a letter stops the loop and is refused below.
        while (room.length > 0 && StoredTextLength(joined, room) > room.length && joined.endsWith(QLatin1Char(' ')))
            joined.chop(1);
        if (room.length > 0 && StoredTextLength(joined, room) > room.length)
            throw CardRefusal(ValueRefusalText(PersonOfRow(connection, table, ids[i]), StoredColumnCaption(table, column),
                                               0, TextTooLongProblem(room.length)));
        remarks[i] = joined;
    }
    return remarks;
}

// Works out all the remarks before the first update, so a remark that is too long stops the batch
// with no row changed. The parameters follow the question marks: number, date, the remark if there
// is one, and the ID last.
void settleFronts(db::Connection &connection, const CardOrder &order, const std::vector<std::int64_t> &ids,
                  const BatchProgress &progress)
{
    const bool remark = !order.remark.isEmpty();
    const std::vector<QString> remarks = remark ? frontRemarks(connection, order, ids) : std::vector<QString>{};
    QString sql = QStringLiteral("update TB_C1CARD set ORDSTR = ?, ORDDATE = ?, FLAGS = 1");
    db::Params params{order.number, DateToThaiStr(order.date)};
    if (remark) {
        sql += QStringLiteral(", COMMENT = ?");
        // Holds place 2 for COMMENT; the loop puts each row's remark there.
        params.emplace_back(QString());
    }
    db::Statement update(connection, sql + QStringLiteral(" where ID = ?"));
    progress.title(QStringLiteral("บันทึกคำสั่ง"));
    progress.max(static_cast<int>(ids.size()));
    // Added after the optional remark, so that back() is the ID whether or not there is a remark.
    params.emplace_back(std::int64_t{0});
    for (std::size_t i = 0; i < ids.size(); ++i) {
        progress.stepIt();
        if (remark)
            params[2] = remarks[i];
        params.back() = ids[i];
        update.execute(params);
    }
}

// Back rows written without a position number take the person's.
void completePositionNumbers(db::Connection &connection, const BatchProgress &progress)
{
    // Takes in the whole back table, not just the people this order touched. The rows are read to
    // the end and the statement is gone before the same table is updated.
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
            // Keys go through ComparedText here and in the look-up below; changing one side alone
            // would make matches fail. Rows come in ID order and the first per key is kept, so of
            // rows 5 and 9 with one citizen ID, row 5 gives the number.
            const QString pid = ComparedText(QString::fromUtf8(persons.textValue(0)));
            if (!positionNumbers.contains(pid))
                positionNumbers.insert(pid, QString::fromUtf8(persons.textValue(1)));
        }
    }
    db::Statement update(connection, QStringLiteral("update TB_C2CARD set NOPOSIT = ? where ID = ?"));
    for (const auto &[id, pid] : rows) {
        progress.stepIt();
        // A blank citizen ID names nobody, so it must not pick up the number of a person whose own
        // PID is blank.
        if (TrimBlanks(pid).isEmpty())
            continue;
        // An unknown citizen ID gives an empty text here and is passed over like a person without
        // a number.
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
    // With no front row to settle, the position numbers are not looked at either, and the
    // transaction ends without a commit.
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
    // The back rows go first, while the front row that their R1REC refers to still exists.
    connection.execute(QStringLiteral("delete from TB_C2CARD where R1REC = ?"), {id});
    connection.execute(QStringLiteral("delete from TB_C1CARD where ID = ?"), {id});
    transaction.commit();
}
