/*
 * Reads deduction rows from a workbook sheet and books them to the persons they name.
 * ReadConsolidatedSheet turns cells into rows without touching the database, and
 * ImportConsolidatedRows stores them in TB_SUMARYTB under a group for the file and sheet. Rows of
 * payable persons are also summed, and each sum is written to the person's expense column in
 * TB_SALARY. Doubtful rows are skipped or flagged and listed for the officer, while values too
 * large or too long stop the whole import by an exception before the commit.
 */
#include "deductions/ConsolidatedImport.h"

#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CitizenIds.h"
#include "payrecords/PersonPay.h"

#include <QHash>
#include <QSet>

#include <cstdint>
#include <stdexcept>

namespace {

QString text(const db::Value &value)
{
    return db::valueToString(value);
}

// The engine drops trailing blanks when it compares, so the keys do too.
QString comparable(QString value)
{
    // Only blanks at the end are cut. Leading blanks and other white space still make two accounts
    // different.
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

// A row counts as read before when its person and account are stored already;
// for an unknown person (0) the citizen ID must match as well, or every
// unknown person after the first with the same account would be lost.
QString readKey(std::int64_t person, const QString &account, const QString &pid)
{
    // The separator keeps the parts apart: without it person 1 with account 23 and person 12 with
    // account 3 would both give 123.
    QString key = QString::number(person) + QChar(0x1f) + comparable(account);
    if (person == 0)
        key += QChar(0x1f) + comparable(pid);
    return key;
}

// Reading the same file and sheet again returns the group made the first time. The min gives one
// row even when nothing matches, with a null that leads to the insert, and picks the lowest ID if
// there are several.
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
    // The three parts match the three captions in ConsolidatedProblemHeader, so a change to one
    // needs the other.
    return QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + problem;
}

// A value the rows table cannot hold would make the engine refuse the whole
// sheet in its own words; the officer is told the cell instead, and nothing is
// written.
void refuseWhatCannotBeStored(db::Connection &connection, const std::vector<ConsolidatedSheetRow> &rows)
{
    const QString table = QStringLiteral("TB_SUMARYTB");
    const Currency limit = PayRowAmountLimit();
    const int accountLength = StoredTextLength(connection, table, QStringLiteral("BID"));
    const int nameLength = StoredTextLength(connection, table, QStringLiteral("NAME"));
    for (const ConsolidatedSheetRow &row : rows) {
        // All rows are checked here, also those the import would later skip, so one oversized cell
        // stops the run even on a row with an unusable citizen ID.
        if (AmountBeyond(row.amount, limit))
            throw ConvertError(AmountTooLargeRefusal(row.row, row.amountColumn, row.amount, limit));
        // A length of 0 or less switches the check off, here and for the name.
        if (accountLength > 0 && CharacterCount(row.account) > accountLength)
            throw ConvertError(TextTooLongRefusal(row.row, row.accountColumn, QStringLiteral("เลขบัญชี"), accountLength));
        if (nameLength > 0 && row.nameColumn > 0 && CharacterCount(row.name) > nameLength)
            throw ConvertError(TextTooLongRefusal(row.row, row.nameColumn, QStringLiteral("ชื่อ"), nameLength));
    }
}

} // namespace

// Both end rows are included, and a last row before the first gives an empty result. Each row
// carries its column numbers along, so that later messages can name the cell.
std::vector<ConsolidatedSheetRow> ReadConsolidatedSheet(TExcel &excel, const ConsolidatedReadSettings &settings)
{
    if (settings.amountColumn == settings.pidColumn)
        throw ConvertError(AmountOnIdColumnRefusal(QStringLiteral("เงินส่งหัก"), settings.amountColumn));
    std::vector<ConsolidatedSheetRow> rows;
    for (int r = settings.firstRow; r <= settings.lastRow; ++r) {
        ConsolidatedSheetRow row;
        row.row = r;
        row.pidColumn = settings.pidColumn;
        row.accountColumn = settings.accountColumn;
        row.amountColumn = settings.amountColumn;
        row.nameColumn = settings.nameColumn;
        row.pid = CleanCitizenId(excel.CellText(settings.pidColumn, r));
        row.account = excel.CellText(settings.accountColumn, r);
        if (settings.nameColumn > 0)
            row.name = excel.CellText(settings.nameColumn, r);
        const QString amount = excel.CellText(settings.amountColumn, r);
        // A row is passed over only when all its cells are blank. One with just a name or an
        // amount is kept and shows up in the import's problem list.
        if (row.pid.isEmpty() && TrimBlanks(row.account).isEmpty() && TrimBlanks(row.name).isEmpty()
            && TrimBlanks(amount).isEmpty())
            continue;
        const SheetAmount read = ReadSheetAmount(amount);
        row.amount = read.amount;
        // A filled amountText is the mark of an unreadable amount. The import tests this text and
        // not the amount, so it must stay empty for readable cells.
        if (read.kind == SheetAmount::Kind::NotNumber)
            row.amountText = amount;
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList ConsolidatedProblemHeader()
{
    // These two lines are present even when nothing went wrong, so a result of two lines means no
    // problems.
    return {QStringLiteral("3|20|20|60"), QStringLiteral("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
}

QStringList ImportConsolidatedRows(db::Connection &connection, const QString &fileName, const QString &sheetName,
                                   int column, const std::vector<ConsolidatedSheetRow> &rows,
                                   const BatchProgress &progress)
{
    // The number becomes a column name inside the SQL text further down, where it cannot be bound
    // as a parameter, so it is checked before anything else.
    if (column < 6 || column > 34)
        throw std::out_of_range("expense column outside 6..34");
    QStringList problems = ConsolidatedProblemHeader();
    const Currency limit = PayRowAmountLimit();
    // Runs ahead of the transaction, so a refusal here comes before even the group is added.
    refuseWhatCannotBeStored(connection, rows);
    db::Transaction transaction(connection);
    const std::int64_t group = findOrAddGroup(connection, fileName, sheetName);
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection);

    // What is read already, and the column's counted sums, are taken once: the
    // rows table has no index a look-up per sheet row could use.
    QSet<QString> read;
    QHash<std::int64_t, Currency> sums;
    {
        db::Statement s = connection.query(QStringLiteral("select SALID, BID, PID, PAYID, FLAGS, PRICE from TB_SUMARYTB"));
        while (s.next()) {
            const std::int64_t person = s.integerValue(0);
            // The key holds neither group nor column, so a pair stored from another file or for
            // another expense counts as read too.
            if (!s.isNull(1))
                read.insert(readKey(person, text(s.value(1)), text(s.value(2))));
            // Only rows that count towards this column enter the sum: a known person, the same
            // expense and flag 0. The new rows are added on top of these.
            if (person != 0 && s.integerValue(3) == column && s.integerValue(4) == 0)
                sums[person] += db::valueToCurrency(s.value(5));
        }
    }

    progress.max(int(rows.size()));
    db::Statement insert(connection, QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, "
                                                    "PAY, BALANCE, FLAGS) values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
    QSet<std::int64_t> posted;
    QSet<QString> toldShared;
    for (const ConsolidatedSheetRow &row : rows) {
        progress.stepIt();
        if (CitizenIdTooLong(row.pid)) {
            problems << line(row.row, row.pid, CitizenIdTooLongText(row.pidColumn) + QStringLiteral(" ไม่นำเข้า"));
            continue;
        }
        // An unreadable amount is tested before the sign and zero checks, because the amount of
        // such a row means nothing.
        if (!row.amountText.isEmpty()) {
            problems << line(row.row, row.pid, NotAmountText(row.amountColumn, row.amountText) + QStringLiteral(" ไม่นำเข้า"));
            continue;
        }
        if (row.amount.isNegative()) {
            problems << line(row.row, row.pid, NegativeAmountText(row.amountColumn) + QStringLiteral(" ไม่นำเข้า"));
            continue;
        }
        const PayRow *found = persons.chosen(row.pid);
        const bool known = found != nullptr;
        std::int64_t person = 0;
        QString name;
        int flag = 0;
        if (known) {
            person = found->id;
            name = found->title + found->name;
            // Several persons can hold one citizen ID. The row still goes to the chosen one, and
            // the warning appears once per ID however many rows carry it.
            if (const std::vector<PayRow> *holders = persons.rows(row.pid);
                holders->size() > 1 && !toldShared.contains(row.pid)) {
                toldShared.insert(row.pid);
                problems << line(row.row, row.pid, SharedCitizenIdText(row.pid, *holders));
            }
            // The row of a person who is not payable is stored with flag 1, which keeps it out of
            // the sum and out of TB_SALARY.
            if (!found->payable()) {
                flag = 1;
                problems << line(row.row, row.pid, name + QStringLiteral(" เป็นผู้สำรองภาษีหรืองดเบิก"));
            }
        } else {
            // An unknown person is stored under ID 0 with the sheet's name or a fixed text, also
            // with flag 1.
            name = row.name.isEmpty() ? QStringLiteral("ไม่พบรายชื่อในแฟ้มข้อมูล") : row.name;
            flag = 1;
            problems << line(row.row, row.pid, QStringLiteral(" ค้นหาในแฟ้มข้อมูลไม่พบ"));
        }
        // A zero amount is only reported; the row goes on and is stored like the others.
        if (row.amount.isZero())
            problems << line(row.row, row.pid, QStringLiteral("ไม่มีเงินนำเข้า"));
        const QString key = readKey(person, row.account, row.pid);
        if (read.contains(key)) {
            problems << line(row.row, row.pid,
                             QStringLiteral("พบบัญชี \"") + row.account + QStringLiteral("\" อ่านเข้าไว้ก่อนแล้ว ไม่นำเข้า"));
        } else {
            // Entered at once, so a second row in the same sheet with the same person and account
            // is turned away as well.
            read.insert(key);
            insert.execute({person, group, std::int64_t(column), name, row.pid, row.account, row.amount,
                            known ? Currency() : row.amount, std::int64_t(flag)});
            if (known && flag == 0) {
                // The person's column takes the sum of the rows: it is held to
                // the same limit as each row.
                Currency &sum = sums[person];
                // With 500 stored earlier and new rows of 200 and 300, the sum grows to 700 and
                // then 1000. The limit is tested after each step, so the message names the row
                // that went over.
                sum += row.amount;
                if (AmountBeyond(sum, limit))
                    throw ConvertError(TotalTooLargeRefusal(row.row, row.amountColumn,
                                                            QStringLiteral("ของเลขประชาชน ") + row.pid, sum, limit));
                posted.insert(person);
            }
        }
    }

    db::RowUpdates post(connection, QStringLiteral("TB_SALARY"));
    const QString assignment = paycolumns::Pay(column) + QStringLiteral(" = ?");
    // The whole sum replaces the column's value and is not added to it, so the earlier rows must
    // be part of it. Persons without a newly stored row are left alone.
    for (const std::int64_t person : posted)
        post.add(person, assignment, {sums.value(person)});
    post.apply();
    // The stored rows and the salary columns are committed together, so the sums cannot be saved
    // without the rows they come from.
    transaction.commit();
    return problems;
}
