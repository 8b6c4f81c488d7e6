#include "deductions/ConsolidatedImport.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/PersonPay.h"

#include <QHash>
#include <QSet>

#include <cstdint>
#include <stdexcept>

namespace {

struct KnownPerson
{
    std::int64_t id = 0;
    QString name;
    bool reserved = false;   // kept only for tax certification, or pay suspended
};

QString text(const db::Value &value)
{
    return db::valueToString(value);
}

// The engine drops trailing blanks when it compares, so the keys do too.
QString comparable(QString value)
{
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

// The first person (lowest ID) of each citizen ID.
QHash<QString, KnownPerson> personsByPid(db::Connection &connection)
{
    QHash<QString, KnownPerson> persons;
    db::Statement read = connection.query(
        QStringLiteral("select ID, PID, SUR, NAME, BACKTAX, FSTATUS from TB_SALARY where PID is not null order by ID"));
    while (read.next()) {
        const QString pid = comparable(text(read.value(1)));
        if (pid.isEmpty() || persons.contains(pid))
            continue;
        persons.insert(pid, {read.integerValue(0), text(read.value(2)) + text(read.value(3)),
                             read.integerValue(4) == 1 || read.integerValue(5) == 1});
    }
    return persons;
}

// A row counts as read before when its person and account are stored already;
// for an unknown person (0) the citizen ID must match as well, or every
// unknown person after the first with the same account would be lost.
QString readKey(std::int64_t person, const QString &account, const QString &pid)
{
    QString key = QString::number(person) + QChar(0x1f) + comparable(account);
    if (person == 0)
        key += QChar(0x1f) + comparable(pid);
    return key;
}

std::int64_t findOrAddGroup(db::Connection &connection, const QString &fileName, const QString &sheetName)
{
    const db::Value found = connection.scalar(
        QStringLiteral("select min(ID) from TB_GROUPTB where FILENAME = ? and SHEETNAME = ?"), {fileName, sheetName});
    if (!db::isNull(found))
        return db::valueToInteger(found);
    return db::valueToInteger(connection.scalar(
        QStringLiteral("insert into TB_GROUPTB (FILENAME, SHEETNAME) values (?, ?) returning ID"), {fileName, sheetName}));
}

QString line(int row, const QString &pid, const QString &problem)
{
    return QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + problem;
}

} // namespace

QString CleanCitizenId(const QString &text)
{
    QString pid;
    for (const QChar c : text)
        if (c != QLatin1Char('-') && !c.isSpace())
            pid += c;
    return pid;
}

std::vector<ConsolidatedSheetRow> ReadConsolidatedSheet(TExcel &excel, const ConsolidatedReadSettings &settings)
{
    std::vector<ConsolidatedSheetRow> rows;
    for (int r = settings.firstRow; r <= settings.lastRow; ++r) {
        ConsolidatedSheetRow row;
        row.row = r;
        row.pid = CleanCitizenId(excel.CellText(settings.pidColumn, r));
        row.account = excel.CellText(settings.accountColumn, r);
        if (settings.nameColumn > 0)
            row.name = excel.CellText(settings.nameColumn, r);
        row.amount = excel.CellMoney(settings.amountColumn, r);
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList ConsolidatedProblemHeader()
{
    return {QStringLiteral("3|20|20|60"), QStringLiteral("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
}

QStringList ImportConsolidatedRows(db::Connection &connection, const QString &fileName, const QString &sheetName,
                                   int column, const std::vector<ConsolidatedSheetRow> &rows,
                                   const BatchProgress &progress)
{
    if (column < 6 || column > 34)
        throw std::out_of_range("expense column outside 6..34");
    QStringList problems = ConsolidatedProblemHeader();
    db::Transaction transaction(connection);
    const std::int64_t group = findOrAddGroup(connection, fileName, sheetName);
    const QHash<QString, KnownPerson> persons = personsByPid(connection);

    // What is read already, and the column's counted sums, are taken once: the
    // rows table has no index a look-up per sheet row could use.
    QSet<QString> read;
    QHash<std::int64_t, Currency> sums;
    {
        db::Statement s = connection.query(QStringLiteral("select SALID, BID, PID, PAYID, FLAGS, PRICE from TB_SUMARYTB"));
        while (s.next()) {
            const std::int64_t person = s.integerValue(0);
            if (!s.isNull(1))
                read.insert(readKey(person, text(s.value(1)), text(s.value(2))));
            if (person != 0 && s.integerValue(3) == column && s.integerValue(4) == 0)
                sums[person] += db::valueToCurrency(s.value(5));
        }
    }

    progress.max(int(rows.size()));
    db::Statement insert(connection, QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, "
                                                    "PAY, BALANCE, FLAGS) values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
    QSet<std::int64_t> posted;
    for (const ConsolidatedSheetRow &row : rows) {
        const auto found = row.pid.isEmpty() ? persons.end() : persons.find(row.pid);
        const bool known = found != persons.end();
        std::int64_t person = 0;
        QString name;
        int flag = 0;
        if (known) {
            person = found->id;
            name = found->name;
            if (found->reserved) {
                flag = 1;
                problems << line(row.row, row.pid, name + QStringLiteral(" เป็นผู้สำรองภาษีหรืองดเบิก"));
            }
        } else {
            name = row.name.isEmpty() ? QStringLiteral("ไม่พบรายชื่อในแฟ้มข้อมูล") : row.name;
            flag = 1;
            problems << line(row.row, row.pid, QStringLiteral(" ค้นหาในแฟ้มข้อมูลไม่พบ"));
        }
        if (row.amount.isZero())
            problems << line(row.row, row.pid, QStringLiteral("ไม่มีเงินนำเข้า"));
        const QString key = readKey(person, row.account, row.pid);
        if (read.contains(key)) {
            problems << line(row.row, row.pid,
                             QStringLiteral("พบบัญชี \"") + row.account + QStringLiteral("\" อ่านเข้าไว้ก่อนแล้ว ไม่นำเข้า"));
        } else {
            read.insert(key);
            insert.execute({person, group, std::int64_t(column), name, row.pid, row.account, row.amount,
                            known ? Currency() : row.amount, std::int64_t(flag)});
            if (known && flag == 0) {
                sums[person] += row.amount;
                posted.insert(person);
            }
        }
        progress.stepIt();
    }

    db::Statement post(connection, QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(paycolumns::Pay(column)));
    for (const std::int64_t person : posted)
        post.execute({sums.value(person), person});
    transaction.commit();
    return problems;
}
