/*
 * Takes creditors' debt lines from a sheet to the pay records by way of TB_SAVING. Sheet rows are
 * first read into memory, then checked and inserted; allocation fills PAY and BALANCE from each
 * person's net pay, and posting sums the stored PAY into one expense column. Posting calculates no
 * allocation of its own, so allocation has to run before it. The stages share only the table,
 * where a name beginning with ":" marks a line whose person was not found. The remaining functions
 * clear the lines, list them for output and translate the column choice.
 */
#include "deductions/DebtLists.h"

#include "deductions/ReductionPersons.h"
#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CitizenIds.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PaySettings.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace {

const QString NotFound = QStringLiteral("ค้นหาข้อมูลไม่พบ");

// fromUtf8 copies the bytes, so the result stays valid after the statement moves to its next row.
QString text(const db::Statement &statement, int column)
{
    const std::string_view bytes = statement.textValue(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The name a line keeps of its person, with the marks the officer must see.
// The mark always shows: a name too long for the column with it is cut
// between whole letters before the mark, and cut says so.
QString personName(const PayRow &row, int length, bool &cut)
{
    const QString name = row.title + row.name;
    // Only one mark is given: backTax is tested first and wins when status is 1 as well.
    const QString mark = row.backTax == 1 ? QStringLiteral(" [สำรองภาษี]")
        : row.status == 1                 ? QStringLiteral(" [งดจ่าย]")
                                          : QString();
    // A length of 0 or less means no limit. With a length of 30 and a mark counting 10 characters,
    // a longer name keeps at most 20 characters and the mark stays whole.
    cut = length > 0 && CharacterCount(name + mark) > length;
    if (!cut)
        return name + mark;
    return LeftCharacters(name, length - CharacterCount(mark)) + mark;
}

QString nameCutText(int length)
{
    return QStringLiteral("ชื่อ-นามสกุลยาวเกิน %1 ตัวอักษร (รวมเครื่องหมายสถานะ) เก็บชื่อไว้เพียงบางส่วน").arg(length);
}

// The engine drops trailing blanks when it compares, so the keys do too.
QString comparable(QString value)
{
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

// The separator keeps the boundary between the two parts: "12" with "3" and "1" with "23" would
// otherwise give the same key.
QString storedKey(const QString &pid, const QString &account)
{
    return comparable(pid) + QChar(0x1f) + comparable(account);
}

// The items must follow the captions of DebtProblemHeader: citizen ID, sheet row, amount, account,
// message. A cell with nothing to say is passed as an empty string so that the later ones keep
// their place.
QString lineOf(const QStringList &items)
{
    return items.join(QLatin1Char('|'));
}

} // namespace

std::vector<DebtSheetRow> ReadDebtSheet(TExcel &excel, const DebtSheetLayout &layout)
{
    std::vector<DebtSheetRow> rows;
    for (int r = layout.firstRow; r <= layout.lastRow; ++r) {
        const QString amountCell = excel.CellText(layout.amountColumn, r);
        const SheetAmount amount = ReadSheetAmount(amountCell);
        DebtSheetRow row{r, excel.CellText(layout.idColumn, r), excel.CellText(layout.accountColumn, r),
                         amount.amount};
        // The columns travel with the row because StoreDebtRows does not get the layout, yet names
        // the cell in its messages.
        row.idColumn = layout.idColumn;
        row.amountColumn = layout.amountColumn;
        row.accountColumn = layout.accountColumn;
        // amountText is filled only here; StoreDebtRows takes a non-empty text as the sign that
        // the row must not be imported, which tells it apart from a real amount of 0.
        if (amount.kind == SheetAmount::Kind::NotNumber)
            row.amountText = amountCell;
        // A row with nothing in any of the three cells is a gap in the list, not a debt.
        if (CleanCitizenId(row.idCell).isEmpty() && TrimBlanks(row.account).isEmpty() && amountCell.isEmpty())
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList DebtProblemHeader()
{
    return {QStringLiteral("5|18|15|15|18|34"),
            QStringLiteral("เลขประชาชน|บรรทัดที่|จำนวนเงิน|เลขบัญชี|ข้อความผิดพลาด")};
}

// Works in two passes over the rows. The first only looks for what refuses the whole sheet; the
// second stores each row or lists why it was left out, and may store a row and list it too.
QStringList StoreDebtRows(db::Connection &connection, const QString &type, const std::vector<DebtSheetRow> &rows,
                          const BatchProgress &progress)
{
    QStringList problems = DebtProblemHeader();
    // Nothing is written while one amount is beyond what a pay row takes: the
    // officer is told the cell, not the engine's refusal.
    const Currency limit = PayRowAmountLimit();
    const QString table = QStringLiteral("TB_SAVING");
    // A length of 0 or less switches the matching check off, here and for the name and type below.
    const int accountLength = StoredTextLength(connection, table, QStringLiteral("BID"));
    const int nameLength = StoredTextLength(connection, table, QStringLiteral("PNAME"));
    // The type box holds no more than the column; a type handed over longer is
    // cut between whole letters, and the officer told.
    const int typeLength = StoredTextLength(connection, table, QStringLiteral("TID"));
    QString storedType = type;
    if (typeLength > 0 && CharacterCount(type) > typeLength) {
        storedType = LeftCharacters(type, typeLength);
        // The first four cells stay empty because this message concerns the whole sheet and not
        // one row.
        problems << lineOf({QString(), QString(), QString(), QString(),
                            QStringLiteral("ชื่อรายการ \"%1\" ยาวเกิน %2 ตัวอักษร เก็บไว้เป็น \"%3\"")
                                .arg(type)
                                .arg(typeLength)
                                .arg(storedType)});
    }
    // This pass ends before the transaction opens, so even a fault in the last row is found while
    // nothing has been written.
    for (const DebtSheetRow &row : rows) {
        if (AmountBeyond(row.amount, limit))
            throw ConvertError(AmountTooLargeRefusal(row.row, row.amountColumn, row.amount, limit));
        if (accountLength > 0 && CharacterCount(row.account) > accountLength)
            throw ConvertError(TextTooLongRefusal(row.row, row.accountColumn, QStringLiteral("เลขบัญชี"), accountLength));
    }
    progress.title(QStringLiteral("อ่านข้อมูลจาก Excel"));
    progress.max(static_cast<int>(rows.size()));
    db::Transaction transaction(connection);
    // The persons and the lines stored already are read once: neither table has
    // an index on the citizen ID, and a look-up per sheet row reads each whole.
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection);
    // Holds the keys already in the table and gains each key stored below, so a repeat within the
    // same sheet is caught as well as one from an earlier import.
    QSet<QString> stored;
    {
        db::Statement read = connection.query(QStringLiteral("select PID, BID from TB_SAVING"));
        while (read.next())
            stored.insert(storedKey(text(read, 0), text(read, 1)));
    }
    QSet<QString> toldShared;
    db::Statement insert(connection,
                         QStringLiteral("insert into TB_SAVING (PID, BID, TID, PNAME, PRICE) values (?, ?, ?, ?, ?)"));
    for (const DebtSheetRow &row : rows) {
        progress.stepIt();
        const QString pid = CleanCitizenId(row.idCell);
        const QString rowText = QString::number(row.row);
        // The rows skipped here and in the next test never enter their key into stored, so they do
        // not block a later good row with the same ID and account.
        if (CitizenIdTooLong(pid)) {
            problems << lineOf({pid, rowText, FormatFloat(QStringLiteral("###,###,##0.00"), row.amount), row.account,
                                CitizenIdTooLongText(row.idColumn) + QStringLiteral(" ไม่นำเข้า")});
            continue;
        }
        if (!row.amountText.isEmpty()) {
            problems << lineOf({pid, rowText, QString(), row.account,
                                NotAmountText(row.amountColumn, row.amountText) + QStringLiteral(" ไม่นำเข้า")});
            continue;
        }
        QString name, problem;
        bool nameCut = false;
        // An empty ID is no reason to skip: the line is stored with an empty name and listed
        // further down with "-" in place of the ID.
        if (!pid.isEmpty()) {
            if (const PayRow *person = persons.chosen(pid)) {
                name = personName(*person, nameLength, nameCut);
            } else {
                // PostDebts recognises such a line by the leading ":", so the prefix must stay the
                // same in both places.
                name = QStringLiteral(": ") + NotFound;
                problem = NotFound;
            }
        }
        // An amount problem replaces the not-found text, so an unknown person with amount 0 is
        // listed for the missing amount only. The row is still stored, and its name still shows
        // that the person was not found.
        if (row.amount.isZero())
            problem = QStringLiteral("ไม่มียอดแจ้งหนี้");
        else if (row.amount.isNegative())
            problem = QStringLiteral("ยอดแจ้งหนี้ติดลบ");
        // The amount is not part of the key: a second row with the same ID and account is listed
        // as already imported even when its amount differs.
        const QString key = storedKey(pid, row.account);
        if (stored.contains(key)) {
            problems << lineOf({pid, rowText, FormatFloat(QStringLiteral("###,###,##0.00"), row.amount), row.account,
                                QStringLiteral("นำเข้าไว้ก่อนแล้ว")});
            continue;
        }
        stored.insert(key);
        insert.execute({pid, row.account, storedType, name, row.amount});
        // From here on the row is stored and the messages are only notices; one row can add
        // several of them.
        if (nameCut)
            problems << lineOf({pid, rowText, QString(), QString(), nameCutText(nameLength)});
        if (!problem.isEmpty())
            problems << lineOf({pid, rowText, QString(), QString(), problem});
        if (pid.isEmpty())
            problems << lineOf({QStringLiteral("-"), rowText, QString(), QString(), QString()});
        // rows gives a null pointer for an ID without pay rows. toldShared keeps the notice to one
        // per citizen ID, however many debts the sheet lists for it.
        if (const std::vector<PayRow> *holders = persons.rows(pid);
            holders && holders->size() > 1 && !toldShared.contains(pid)) {
            toldShared.insert(pid);
            problems << lineOf({pid, rowText, QString(), QString(), SharedCitizenIdText(pid, *holders)});
        }
    }
    transaction.commit();
    return problems;
}

// Reads all lines, works out the net pay of the persons they name, then walks the lines with a
// running rest. With a net pay of 1000 and debts of 600, 300 and 200 the PAY values are 600, 300
// and 100, and the BALANCE values 0, 0 and 100.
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
    {
        // The order is part of the calculation: the rest starts anew when the PID changes, so a
        // person's lines must be adjacent, and the account decides which debt is served first.
        db::Statement read(connection,
                           QStringLiteral("select ID, PID, PRICE, PAY, BALANCE from TB_SAVING order by PID, BID, ID"));
        read.execute();
        while (read.next())
            lines.push_back({read.integerValue(0), text(read, 1), Currency::fromRaw(read.integerValue(2)),
                             !read.isNull(3) && !read.isNull(4), Currency::fromRaw(read.integerValue(3)),
                             Currency::fromRaw(read.integerValue(4))});
    }
    progress.title(QStringLiteral("ตรวจสอบยอดแจ้งหนี้"));
    progress.max(static_cast<int>(lines.size()));
    // The pay row a listed citizen ID's debts are deducted from (the one rule)
    // gives the net pay; a citizen ID missing from the pay records keeps no entry.
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection);
    // Maps the ID of the chosen pay row to the PID as the line spells it, so that known can later
    // be searched with the line's own PID.
    QHash<std::int64_t, QString> chosen;
    for (const Line &line : lines)
        if (const PayRow *row = line.pid.isEmpty() ? nullptr : persons.chosen(CleanCitizenId(line.pid)))
            chosen.insert(row->id, line.pid);
    QHash<QString, Currency> known;
    // Persons whose pay row was not chosen are passed over, so the pay calculation runs only for
    // those who have debts.
    ForEachReductionPerson(connection, QStringLiteral("ID"), {}, [&](const ReductionPerson &person) {
        const auto it = person.pay.id ? chosen.constFind(*person.pay.id) : chosen.constEnd();
        if (it != chosen.constEnd())
            known.insert(*it, CalculatePerson(person.pay, settings).total3);
    });
    db::Statement update(connection, QStringLiteral("update TB_SAVING set PAY = ?, BALANCE = ? where ID = ?"));
    QString current;
    Currency rest;
    bool found = false;
    for (const Line &line : lines) {
        progress.stepIt();
        if (line.pid.isEmpty())
            continue;
        // current starts empty and lines without a PID are skipped above, so the first line that
        // gets here always looks up its person.
        if (line.pid != current) {
            current = line.pid;
            const auto it = known.constFind(current);
            found = it != known.constEnd();
            rest = found ? *it : Currency();
        }
        if (!found)
            continue;
        Currency deductible;
        // When the net pay is 0 or negative neither branch applies and the debt gets 0. A debt
        // equal to the rest takes the second branch and uses it up exactly.
        if (line.price > Currency()) {
            if (line.price < rest)
                deductible = line.price;
            else if (rest > Currency())
                deductible = rest;
        }
        // deductible is never more than a positive rest, so this subtraction cannot take the rest
        // below 0.
        rest -= deductible;
        // A line written again with the values it holds would still cost a new
        // record version and its page written at commit.
        const Currency balance = line.price - deductible;
        // A debt of -50 gets PAY 0 and keeps -50 as its BALANCE.
        if (!line.stored || line.pay != deductible || line.balance != balance)
            update.execute({deductible, balance, line.id});
    }
    transaction.commit();
}

// Sums PAY per citizen ID, checks every sum that has a pay row to go to, and only then writes. Two
// lines with PAY 100 and 50 under one ID put 150 into a single pay row.
QStringList PostDebts(db::Connection &connection, int column, const BatchProgress &progress)
{
    // The number becomes part of a column name in the update below, so it is checked before
    // anything else.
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
            // Comparing with the last entry is enough to group the lines only because the query
            // sorts by PID.
            if (sums.empty() || sums.back().first != pid)
                sums.emplace_back(pid, Currency());
            sums.back().second += Currency::fromRaw(read.integerValue(2));
        }
    }
    progress.title(QStringLiteral("ส่งข้อมูลเข้ารายจ่าย"));
    progress.max(static_cast<int>(sums.size()));
    // One debt is deducted once: each sum goes into the one pay row the rule
    // chooses, and an ID two rows share is told to the officer.
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection);
    // A sum the pay row cannot carry stops the posting before anything is written.
    const Currency limit = PayRowAmountLimit();
    // The whole list is tested before the first update. A sum whose ID has no pay row is not
    // tested, as the loop below does not post it.
    for (const auto &[pid, sum] : sums)
        if (persons.rows(CleanCitizenId(pid)) && AmountBeyond(sum, limit))
            throw ConvertError(QStringLiteral("เลขประชาชน %1: ").arg(pid)
                               + AmountBeyondText(QStringLiteral("ยอดหักได้รวม"), sum, limit)
                               + QStringLiteral(" ไม่ได้ส่งข้อมูลเข้ารายจ่าย กรุณาแก้ไขช่อง \"ยอดหักได้\" แล้วส่งใหม่"));
    QStringList messages = DebtProblemHeader();
    db::Statement update(connection,
                         QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(paycolumns::Pay(column)));
    for (const auto &[pid, sum] : sums) {
        progress.stepIt();
        const std::vector<PayRow> *rows = persons.rows(CleanCitizenId(pid));
        if (!rows)
            continue;
        // The sum replaces the column's value and is not added to it, so posting the same lines
        // twice does not double the deduction.
        update.execute({sum, rows->front().id});
        if (rows->size() > 1)
            messages << lineOf({pid, QString(), FormatFloat(QStringLiteral("###,###,##0.00"), sum), QString(),
                                SharedCitizenIdText(CleanCitizenId(pid), *rows)});
    }
    transaction.commit();
    return messages;
}

void ClearDebts(db::Connection &connection)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("DELETE FROM TB_SAVING"));
    // The count restarts only after the lines are deleted; with lines left, it could give out IDs
    // they still hold.
    connection.execute(QStringLiteral("SET GENERATOR GEN_SAVING_ID TO 0"));
    transaction.commit();
}

// The number and the "." after it are what DebtColumnOfItem reads back, so the two functions must
// change together.
QStringList DebtColumnItems()
{
    QStringList items;
    for (int n = 6; n <= 34; ++n)
        items << QString::number(n) + QStringLiteral(". ") + ExpenseCaptions[n];
    return items;
}

// "12. caption" gives 12, while a text without a point, with the point first or with no number
// before it gives 0. The range is not tested here: "99. x" gives 99, which PostDebts refuses.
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
    // Each order ends with ID, so lines equal in the other columns still come out in a fixed
    // sequence.
    const QString orderBy = order == DebtOrder::TypeAccount ? QStringLiteral("TID, BID, ID")
        : order == DebtOrder::TypeEntry                     ? QStringLiteral("TID, ID")
                                                            : QStringLiteral("PID, TID, ID");
    db::Statement read(connection,
                       QStringLiteral("select ID, PID, PNAME, BID, TID, PRICE, PAY from TB_SAVING order by ") + orderBy);
    read.execute();
    std::vector<DebtLine> lines;
    // The cells are taken by position, so the select list and the members of DebtLine must keep
    // the same order.
    while (read.next())
        lines.push_back({read.integerValue(0), text(read, 1), text(read, 2), text(read, 3), text(read, 4),
                         Currency::fromRaw(read.integerValue(5)), Currency::fromRaw(read.integerValue(6))});
    return lines;
}
