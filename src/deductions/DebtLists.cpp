#include "deductions/DebtLists.h"

#include "deductions/ReductionPersons.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PaySettings.h"

#include <QHash>

#include <stdexcept>

namespace {

const QString NotFound = QStringLiteral("ค้นหาข้อมูลไม่พบ");

QString text(const db::Statement &statement, int column)
{
    const std::string_view bytes = statement.textValue(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The name a line keeps of its person, with the marks the officer must see.
QString personName(db::Statement &lookup, const QString &pid, bool &found)
{
    lookup.execute({pid});
    found = lookup.next();
    if (!found)
        return QStringLiteral(": ") + NotFound;
    QString name = text(lookup, 0) + text(lookup, 1);
    if (lookup.integerValue(2) == 1)
        name += QStringLiteral(" [สำรองภาษี]");
    else if (lookup.integerValue(3) == 1)
        name += QStringLiteral(" [งดจ่าย]");
    lookup.close();
    return name;
}

QString lineOf(const QStringList &items)
{
    return items.join(QLatin1Char('|'));
}

} // namespace

QString DebtCitizenId(const QString &cell)
{
    qsizetype from = 0;
    qsizetype to = cell.size();
    while (from < to && cell.at(from).unicode() < 33)
        ++from;
    while (to > from && cell.at(to - 1).unicode() < 33)
        --to;
    QString id;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = cell.at(i);
        if (c != u'-' && c != u' ')
            id += c;
    }
    return id.left(13);
}

std::vector<DebtSheetRow> ReadDebtSheet(TExcel &excel, const DebtSheetLayout &layout)
{
    std::vector<DebtSheetRow> rows;
    for (int r = layout.firstRow; r <= layout.lastRow; ++r)
        rows.push_back({r, excel.CellText(layout.idColumn, r), excel.CellText(layout.accountColumn, r),
                        excel.CellMoney(layout.amountColumn, r)});
    return rows;
}

QStringList DebtProblemHeader()
{
    return {QStringLiteral("5|18|15|15|18|34"),
            QStringLiteral("เลขประชาชน|บรรทัดที่|จำนวนเงิน|เลขบัญชี|ข้อความผิดพลาด")};
}

QStringList StoreDebtRows(db::Connection &connection, const QString &type, const std::vector<DebtSheetRow> &rows,
                          const BatchProgress &progress)
{
    QStringList problems = DebtProblemHeader();
    progress.title(QStringLiteral("อ่านข้อมูลจาก Excel"));
    progress.max(static_cast<int>(rows.size()));
    db::Transaction transaction(connection);
    db::Statement lookup(connection,
                         QStringLiteral("select SUR, NAME, BACKTAX, FSTATUS from TB_SALARY where PID = ? order by ID"));
    db::Statement stored(connection, QStringLiteral("select first 1 ID from TB_SAVING where PID = ? and BID = ?"));
    db::Statement insert(connection,
                         QStringLiteral("insert into TB_SAVING (PID, BID, TID, PNAME, PRICE) values (?, ?, ?, ?, ?)"));
    for (const DebtSheetRow &row : rows) {
        progress.stepIt();
        const QString pid = DebtCitizenId(row.idCell);
        const QString rowText = QString::number(row.row);
        QString name, problem;
        if (!pid.isEmpty()) {
            bool found = false;
            name = personName(lookup, pid, found);
            if (!found)
                problem = NotFound;
        }
        if (row.amount.isZero())
            problem = QStringLiteral("ไม่มียอดแจ้งหนี้");
        else if (row.amount.isNegative())
            problem = QStringLiteral("ยอดแจ้งหนี้ติดลบ");
        stored.execute({pid, row.account});
        if (stored.next()) {
            stored.close();
            problems << lineOf({pid, rowText, FormatFloat(QStringLiteral("###,###,##0.00"), row.amount), row.account,
                                QStringLiteral("นำเข้าไว้ก่อนแล้ว")});
            continue;
        }
        insert.execute({pid, row.account, type, name, row.amount});
        if (!problem.isEmpty())
            problems << lineOf({pid, rowText, QString(), QString(), problem});
        if (pid.isEmpty())
            problems << lineOf({QStringLiteral("-"), rowText, QString(), QString(), QString()});
    }
    transaction.commit();
    return problems;
}

void AllocateDebts(db::Connection &connection, const PaySettings &settings, const BatchProgress &progress)
{
    struct Line
    {
        std::int64_t id;
        QString pid;
        Currency price;
        // What the line holds now; an empty PAY or BALANCE is always written.
        bool stored;
        Currency pay, balance;
    };
    db::Transaction transaction(connection);
    std::vector<Line> lines;
    QHash<QString, Currency> net;
    {
        db::Statement read(connection,
                           QStringLiteral("select ID, PID, PRICE, PAY, BALANCE from TB_SAVING order by PID, BID, ID"));
        read.execute();
        while (read.next()) {
            Line line{read.integerValue(0),
                      text(read, 1),
                      Currency::fromRaw(read.integerValue(2)),
                      !read.isNull(3) && !read.isNull(4),
                      Currency::fromRaw(read.integerValue(3)),
                      Currency::fromRaw(read.integerValue(4))};
            if (!line.pid.isEmpty())
                net.insert(line.pid, Currency());
            lines.push_back(std::move(line));
        }
    }
    progress.title(QStringLiteral("ตรวจสอบยอดแจ้งหนี้"));
    progress.max(static_cast<int>(lines.size()));
    // The first pay record of each listed citizen ID gives the net pay; a
    // citizen ID missing from the pay records keeps no entry.
    QHash<QString, Currency> known;
    ForEachReductionPerson(connection, QStringLiteral("PID, ID"), {}, [&](const ReductionPerson &person) {
        if (net.contains(person.pid) && !known.contains(person.pid))
            known.insert(person.pid, CalculatePerson(person.pay, settings).total3);
    });
    db::Statement update(connection, QStringLiteral("update TB_SAVING set PAY = ?, BALANCE = ? where ID = ?"));
    QString current;
    Currency rest;
    bool found = false;
    for (const Line &line : lines) {
        progress.stepIt();
        if (line.pid.isEmpty())
            continue;
        if (line.pid != current) {
            current = line.pid;
            const auto it = known.constFind(current);
            found = it != known.constEnd();
            rest = found ? *it : Currency();
        }
        if (!found)
            continue;
        Currency deductible;
        if (line.price > Currency()) {
            if (line.price < rest)
                deductible = line.price;
            else if (rest > Currency())
                deductible = rest;
        }
        rest -= deductible;
        // A line written again with the values it holds would still cost a new
        // record version and its page written at commit.
        const Currency balance = line.price - deductible;
        if (!line.stored || line.pay != deductible || line.balance != balance)
            update.execute({deductible, balance, line.id});
    }
    transaction.commit();
}

void PostDebts(db::Connection &connection, int column, const BatchProgress &progress)
{
    if (column < 6 || column > 34)
        throw std::out_of_range("expense column outside 6..34");
    db::Transaction transaction(connection);
    std::vector<std::pair<QString, Currency>> sums;
    {
        db::Statement read(connection, QStringLiteral("select PID, PNAME, PAY from TB_SAVING order by PID, BID, ID"));
        read.execute();
        while (read.next()) {
            const QString pid = text(read, 0);
            if (pid.isEmpty() || text(read, 1).startsWith(QLatin1Char(':')))
                continue;
            if (sums.empty() || sums.back().first != pid)
                sums.emplace_back(pid, Currency());
            sums.back().second += Currency::fromRaw(read.integerValue(2));
        }
    }
    progress.title(QStringLiteral("ส่งข้อมูลเข้ารายจ่าย"));
    progress.max(static_cast<int>(sums.size()));
    // Citizen IDs are not indexed: every pay record's ID is found once.
    QHash<QString, std::vector<std::int64_t>> records;
    {
        db::Statement read(connection, QStringLiteral("select ID, PID from TB_SALARY"));
        read.execute();
        while (read.next())
            records[text(read, 1)].push_back(read.integerValue(0));
    }
    db::Statement update(connection,
                         QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(paycolumns::Pay(column)));
    for (const auto &[pid, sum] : sums) {
        progress.stepIt();
        const auto it = records.constFind(pid);
        if (it == records.constEnd())
            continue;
        for (const std::int64_t id : *it)
            update.execute({sum, id});
    }
    transaction.commit();
}

void ClearDebts(db::Connection &connection)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("DELETE FROM TB_SAVING"));
    connection.execute(QStringLiteral("SET GENERATOR GEN_SAVING_ID TO 0"));
    transaction.commit();
}

QStringList DebtColumnItems()
{
    QStringList items;
    for (int n = 6; n <= 34; ++n)
        items << QString::number(n) + QStringLiteral(". ") + ExpenseCaptions[n];
    return items;
}

int DebtColumnOfItem(const QString &item)
{
    const qsizetype point = item.indexOf(QLatin1Char('.'));
    if (point <= 0)
        return 0;
    bool ok = false;
    const int column = item.left(point).trimmed().toInt(&ok);
    return ok ? column : 0;
}

std::vector<DebtLine> ReadDebtLines(db::Connection &connection, DebtOrder order)
{
    const QString orderBy = order == DebtOrder::TypeAccount ? QStringLiteral("TID, BID, ID")
        : order == DebtOrder::TypeEntry                     ? QStringLiteral("TID, ID")
                                                            : QStringLiteral("PID, TID, ID");
    db::Statement read(connection,
                       QStringLiteral("select ID, PID, PNAME, BID, TID, PRICE, PAY from TB_SAVING order by ") + orderBy);
    read.execute();
    std::vector<DebtLine> lines;
    while (read.next())
        lines.push_back({read.integerValue(0), text(read, 1), text(read, 2), text(read, 3), text(read, 4),
                         Currency::fromRaw(read.integerValue(5)), Currency::fromRaw(read.integerValue(6))});
    return lines;
}
