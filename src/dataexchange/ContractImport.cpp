/*
 * Writes contract numbers into TB_INSURE, either one typed contract through two datasets or a
 * whole sheet through prepared statements. The sheet run loads the persons by PID and the column's
 * existing contracts into two hashes, then takes the rows in order: person, number, amount, update
 * or insert, pay column. A row that fails a check adds a line to the message list and the run goes
 * on. The commit comes after the last row.
 */
#include "dataexchange/ContractImport.h"

#include "dataexchange/PersonIndex.h"
#include "foundation/Globals.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"

#include <QHash>

#include <algorithm>

// Indexes ExpenseCaptions with no range check, so column must be a valid index, as
// FirstContractColumn to LastContractColumn are meant to be.
QString ContractColumnLine(int column)
{
    return QString::number(column) + QStringLiteral("..") + ExpenseCaptions[column];
}

QStringList ContractColumnLines()
{
    QStringList lines;
    for (int n = FirstContractColumn; n <= LastContractColumn; ++n)
        lines << ContractColumnLine(n);
    return lines;
}

bool SaveTypedContract(db::Dataset &contracts, const db::Dataset &persons, std::int64_t id,
                       const QString &contractNumber, int column)
{
    if (id == -1)
        contracts.append();
    else if (contracts.locate(QStringLiteral("ID"), db::Value(id)))
        contracts.edit();
    else
        return false;
    // Appended or found, the row is filled the same way. PID and SAL_ID come from the row persons
    // stands on, so the caller must not move that dataset before the save.
    contracts.field(QStringLiteral("INSURENO")).setValue(contractNumber);
    contracts.field(QStringLiteral("PID")).setValue(persons.field(QStringLiteral("PID")).value());
    contracts.field(QStringLiteral("SAL_ID")).setValue(persons.field(QStringLiteral("ID")).value());
    contracts.field(QStringLiteral("PAYNO")).setInteger(column);
    contracts.post();
    return true;
}


QStringList ImportContracts(db::Connection &connection, TExcel &sheet, const ContractSheet &layout, int column,
                            bool zeroFirst, const BatchProgress &progress)
{
    // A column name cannot be bound as a parameter, so it is joined into the SQL; built from an
    // int, it is PAY and a number, such as PAY6.
    const QString pay = QStringLiteral("PAY") + QString::number(column);
    QStringList lines{QStringLiteral("3|20|40|40"), QStringLiteral("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
    db::Transaction transaction(connection);
    if (zeroFirst)
        connection.execute(QStringLiteral("update TB_SALARY set ") + pay + QStringLiteral(" = 0"));

    const QHash<QString, std::int64_t> persons = PersonsByPid(connection);
    QHash<std::int64_t, std::int64_t> contracts; // SAL_ID → TB_INSURE ID of this column
    {
        // Ordered by ID and inserted only when absent, so the lowest ID wins: for a person with
        // contracts 12 and 40 in this column, 12 is updated and 40 stays as it is.
        db::Statement s = connection.query(
            QStringLiteral("select SAL_ID, ID from TB_INSURE where PAYNO = ? and SAL_ID is not null order by ID"),
            {std::int64_t{column}});
        while (s.next())
            if (!contracts.contains(s.integerValue(0)))
                contracts.insert(s.integerValue(0), s.integerValue(1));
    }
    db::Statement update(connection, QStringLiteral("update TB_INSURE set INSURENO = ?, PRICE = ? where ID = ?"));
    db::Statement insert(connection, QStringLiteral("insert into TB_INSURE (SAL_ID, PID, PAYNO, INSURENO, PRICE) "
                                                    "values (?, ?, ?, ?, ?) returning ID"));
    db::Statement setPay(connection, QStringLiteral("update TB_SALARY set ") + pay + QStringLiteral(" = ? where ID = ?"));

    // Both end rows count: 2 to 10 gives 9 steps, and a last row before the first gives 0 and no
    // loop.
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        const QString pid = sheet.CellText(layout.idColumn, row).trimmed();
        const auto person = persons.constFind(pid);
        if (person == persons.constEnd()) {
            lines << QString::number(row) + QLatin1Char('|') + pid + QStringLiteral("| ค้นหาข้อมูลไม่พบ");
            continue;
        }
        // A row with no contract number is passed over without a message, its amount unread; after
        // zeroFirst that person's column stays 0.
        const QString number = sheet.CellText(layout.contractColumn, row).trimmed();
        if (number.isEmpty())
            continue;
        // The column would refuse it and end the whole run.
        if (number.size() > ContractNumberLength) {
            lines << QString::number(row) + QLatin1Char('|') + pid + QStringLiteral("| เลขสัญญายาวเกิน 20 ตัวอักษร");
            continue;
        }
        // The amount goes into the pay row: held as every import holds one.
        const QString cell = sheet.CellText(layout.amountColumn, row);
        const SheetAmount read = ReadSheetAmount(cell);
        if (const QString problem = PayRowAmountProblem(read, row, layout.amountColumn, cell); !problem.isEmpty()) {
            lines << QString::number(row) + QLatin1Char('|') + pid + QStringLiteral("| ") + problem;
            continue;
        }
        const std::int64_t salId = *person;
        const Currency amount = read.amount;
        const auto existing = contracts.constFind(salId);
        if (existing != contracts.constEnd()) {
            update.execute({number, amount, *existing});
        } else {
            // Remembering the new ID lets a later row for the same person update this contract
            // instead of inserting a second one.
            contracts.insert(salId, InsertReturningId(insert, {salId, pid, std::int64_t{column}, number, amount}));
        }
        // A zero amount is kept as the contract's PRICE but leaves the pay column as it stands.
        if (!amount.isZero())
            setPay.execute({amount, salId});
    }
    transaction.commit();
    return lines;
}
