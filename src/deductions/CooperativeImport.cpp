/*
 * Reads a cooperative's deduction sheet and posts its amounts to the TB_COPPER records of one
 * expense column and, when asked, to the persons' pay column. ReadCooperativeSheet turns the cells
 * into rows and notes problems without touching the database. ImportCooperativeRows then works
 * inside one transaction: it zeroes the old amounts, loads persons and existing records into
 * hashes, and inserts or updates row by row. Rows it cannot use are listed and skipped, but an
 * amount beyond the limit stops the whole import.
 */
#include "deductions/CooperativeImport.h"

#include "deductions/CooperativeRecords.h"
#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CitizenIds.h"
#include "payrecords/PersonPay.h"

#include <QHash>

#include <algorithm>

namespace {

struct Person
{
    std::int64_t id = 0;
    // Set when BACKTAX is 1; the import treats such a person like one who is not in the file.
    bool taxOnly = false;
};

// Every person by citizen ID as stored, trailing blanks dropped as the engine
// drops them when it compares; the lowest ID where an ID is stored twice.
QHash<QString, Person> personsByPid(db::Connection &connection)
{
    QHash<QString, Person> persons;
    db::Statement s = connection.query(QStringLiteral("select PID, ID, BACKTAX from TB_SALARY order by ID"));
    while (s.next()) {
        // The sheet's IDs pass through the same CleanCitizenId, so both sides of the lookup have
        // the same form.
        const QString pid = CleanCitizenId(QString::fromUtf8(s.textValue(0)));
        // Keeps the first entry found, which is the lowest ID because the query sorts by ID.
        if (!persons.contains(pid))
            persons.insert(pid, Person{s.integerValue(1), s.integerValue(2) == 1});
    }
    return persons;
}

// The column's records by person: the lowest ID of each.
QHash<std::int64_t, std::int64_t> recordsOfColumn(db::Connection &connection, int column)
{
    QHash<std::int64_t, std::int64_t> records;
    // A record without SAL_ID belongs to no person here and could not be matched, so it is left
    // out.
    db::Statement s = connection.query(
        QStringLiteral("select SAL_ID, ID from TB_COPPER where PAYNO = ? and SAL_ID is not null order by ID"),
        {std::int64_t{column}});
    // If a person has records 5 and 9 in this column, 5 is kept and is the one updated.
    while (s.next())
        if (!records.contains(s.integerValue(0)))
            records.insert(s.integerValue(0), s.integerValue(1));
    return records;
}

QString line(const CooperativeSheetRow &row, const QString &message)
{
    // The three fields match the three-column layout that heads the message list.
    return row.pid + QLatin1Char('|') + QString::number(row.row) + QLatin1Char('|') + message;
}

} // namespace

std::vector<CooperativeSheetRow> ReadCooperativeSheet(TExcel &sheet, const CooperativeSheetLayout &layout)
{
    std::vector<CooperativeSheetRow> rows;
    // lastRow is included; a lastRow below firstRow gives an empty result.
    for (int r = layout.firstRow; r <= layout.lastRow; ++r) {
        CooperativeSheetRow row;
        row.row = r;
        row.pid = CleanCitizenId(sheet.CellText(layout.idColumn, r));
        row.member = sheet.CellText(layout.memberColumn, r);
        for (std::size_t k = 0; k < row.amounts.size(); ++k) {
            // A column of 0 or less means the sheet has no such part: its amount stays unset,
            // which the import treats differently from an amount that was read.
            const int column = layout.amountColumns[k];
            if (column <= 0)
                continue;
            const QString cell = sheet.CellText(column, r);
            const SheetAmount read = ReadSheetAmount(cell);
            const QString problem = PayRowAmountProblem(read, r, column, cell);
            // The first problem of the row is kept, so a later cell does not replace the message.
            if (row.problem.isEmpty())
                row.problem = problem;
            row.amounts[k] = read.amount;
        }
        // Rows with a problem are kept too, so the import can list them with their row number.
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList ImportCooperativeRows(db::Connection &connection, const std::vector<CooperativeSheetRow> &rows,
                                  const CooperativeImportOptions &options, const BatchProgress &progress)
{
    RequireCooperativeColumn(options.column);
    const QString pay = paycolumns::Pay(options.column);
    const db::Value column{std::int64_t{options.column}};
    // The first two entries are the column layout and the titles, so the result has two lines even
    // when there is nothing to report.
    QStringList lines{QStringLiteral("3|33|33|34"), QStringLiteral("เลขประชาชน|บรรทัดที่|ข้อความจากโปรแกรม")};

    // Opened before the zeroing, so an exception later in the import also takes the zeroing back.
    db::Transaction transaction(connection);
    // This clears the pay column for the whole of TB_SALARY, so persons absent from the sheet end
    // with 0. Without setExpense the column is not touched.
    if (options.setExpense)
        connection.execute(QStringLiteral("update TB_SALARY set %1 = 0").arg(pay));
    // Limited to this PAYNO; records of other expense columns keep their amounts.
    connection.execute(QStringLiteral("update TB_COPPER set CAPITAL = 0, DEBT = 0, DEPOSIT = 0, TARIFF = 0 "
                                      "where PAYNO = ?"),
                       {column});
    const QHash<QString, Person> persons = personsByPid(connection);
    // Not const, because records inserted during the loop are added to it.
    QHash<std::int64_t, std::int64_t> records = recordsOfColumn(connection, options.column);

    // An amount not above 0 is left out: a new record keeps it empty, an old one
    // the value it has (0 after the zeroing).
    db::Statement insert(connection, QStringLiteral("insert into TB_COPPER (SAL_ID, PID, PAYNO, PAYNAME, COPID, "
                                                    "CAPITAL, DEBT, DEPOSIT, TARIFF) "
                                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID"));
    // An empty parameter makes coalesce keep the stored value, so a part missing from the sheet
    // does not overwrite the column with null.
    db::Statement update(connection,
                         QStringLiteral("update TB_COPPER set PAYNAME = ?, COPID = ?, CAPITAL = coalesce(?, CAPITAL), "
                                        "DEBT = coalesce(?, DEBT), DEPOSIT = coalesce(?, DEPOSIT), "
                                        "TARIFF = coalesce(?, TARIFF) where ID = ?"));
    db::Statement setPay(connection, QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(pay));

    progress.title(QStringLiteral("นำข้อมูลเข้าระบบ"));
    progress.max(static_cast<int>(rows.size()));
    for (const CooperativeSheetRow &row : rows) {
        progress.stepIt();
        const auto person = persons.constFind(row.pid);
        // An unknown citizen ID and a person kept only for tax get the same message. The end test
        // must come first, since the iterator cannot be read there.
        if (person == persons.constEnd() || person->taxOnly) {
            lines << line(row, QStringLiteral("ไม่มีรายชื่อในแฟ้มเงินเดือนหรือสำรองภาษี"));
            continue;
        }
        const auto record = records.constFind(person->id);
        // Without addMissing the import updates existing records only, and the row is reported
        // instead.
        if (record == records.constEnd() && !options.addMissing) {
            lines << line(row, QStringLiteral("ยังไม่มีข้อมูลในระเบียน"));
            continue;
        }
        // Checked after the person and the record, so a row without a match shows that reason and
        // not its cell problem.
        if (!row.problem.isEmpty()) {
            lines << line(row, row.problem);
            continue;
        }
        // Unset parts count as zero for the total and the limit check, while row.amounts still
        // tells unset from zero.
        const auto part = [&row](std::size_t k) { return row.amounts[k].value_or(Currency()); };
        const CooperativeAmounts amounts{part(0), part(1), part(2), part(3)};
        const Currency total = amounts.total();
        // The parts land in DECIMAL(8,2) columns and the total in the pay row:
        // beyond the limit nothing of the sheet is written; a negative part is
        // listed, as every import lists one.
        if (const CooperativeProblem refused = CooperativeAmountsProblem(amounts); !refused.problem.isEmpty()) {
            // A negative part costs only its own row. An amount beyond the limit goes on to the
            // throw, which skips the commit.
            if (refused.amount.isNegative()) {
                lines << line(row, refused.caption + QLatin1Char(' ') + refused.problem);
                continue;
            }
            throw ConvertError(QStringLiteral("บรรทัดที่ %1: ").arg(row.row)
                               + AmountBeyondText(refused.caption + QStringLiteral("ของเลขประชาชน ") + row.pid,
                                                  refused.amount, PayRowAmountLimit())
                               + QStringLiteral(" ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
        }
        // What the total sums is what the record keeps: a part of 0 is left
        // empty in a new record and 0 (after the zeroing) in an old one.
        const auto set = [&row](std::size_t k) {
            const std::optional<Currency> &amount = row.amounts[k];
            // Parts of 500, 0, unset and 20 are bound as 500, null, null and 20, and their total
            // is 520.
            return amount && *amount > Currency() ? db::Value(*amount) : db::Value();
        };
        // With a total of 0 an existing record stays as the zeroing left it, with its old PAYNAME
        // and COPID, and no line is added.
        const bool write = total > Currency();
        if (record == records.constEnd()) {
            lines << line(row, write ? QStringLiteral("เพิ่มใหม่ในระเบียน") : QStringLiteral("ไม่มีเงินนำเข้า"));
            if (write) {
                insert.execute({person->id, row.pid, column, options.columnCaption, row.member, set(0), set(1), set(2),
                                set(3)});
                // Fetches the row produced by "returning ID", which holds the new record's ID.
                insert.next();
                // A second sheet row for the same person now finds this record and updates it
                // instead of inserting another.
                records.insert(person->id, insert.integerValue(0));
                // Ends the open result before the statement is executed again for a later row.
                insert.close();
            }
        } else if (write) {
            update.execute({options.columnCaption, row.member, set(0), set(1), set(2), set(3), *record});
        }
        // The pay column gets the sum of the four parts, and only for a row that was also written
        // to TB_COPPER.
        if (write && options.setExpense)
            setPay.execute({total, person->id});
    }
    // Reached only when no row raised an exception; listed rows do not prevent the commit.
    transaction.commit();
    return lines;
}
