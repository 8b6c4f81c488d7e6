/*
 * Turns the rows of an Excel sheet into TB_BACKPAY entries and returns a list of the rows that
 * could not be used. BuildBackPayEntries closes the table on show and calls writeEntries, which
 * reads the persons into a hash by PID, matches each row to one, reads its rates and dates and
 * inserts one entry per piece of the period. Deletion and inserts share one transaction, committed
 * after the last row. A row with an unknown person or an unreadable rate is listed and passed
 * over, while an exception ends the whole run.
 */
#include "dataexchange/BackPayImport.h"

#include "dataexchange/BackPayPeriod.h"
#include "dataexchange/PersonIndex.h"
#include "foundation/Currency.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// What an entry copies from its person.
struct BackPayPerson
{
    std::int64_t id = 0;
    QString pid;
    QString fullName;
    QString position;
    QString postNumber;
    Currency fundRate;
    QString staffType;
};

// The value may arrive as a Currency or as a whole number, which counts as baht: an integer 3
// becomes 3 baht. Anything else, a null included, gives a default Currency.
Currency moneyAt(const db::Statement &s, int index)
{
    const db::Value value = s.value(index);
    if (const auto *amount = std::get_if<Currency>(&value))
        return *amount;
    if (const auto *whole = std::get_if<std::int64_t>(&value))
        return Currency::baht(*whole);
    return Currency();
}

QHash<QString, BackPayPerson> readPersons(db::Connection &connection)
{
    // The extra columns follow the id and the PID, so SUR is index 2 and PTYPE index 7. Adding or
    // moving a column here means renumbering the reads below.
    return PersonsByPidMade<BackPayPerson>(
        connection, QStringLiteral(", SUR, NAME, POSIT, NOPOSIT, SAVRATE, PTYPE"),
        [](const db::Statement &s) {
            BackPayPerson p;
            p.id = s.integerValue(0);
            p.pid = TextAt(s, 1);
            // The back-pay tab shows the title and the name as one text.
            p.fullName = TextAt(s, 2) + TextAt(s, 3);
            p.position = ItemText(TextAt(s, 4));
            p.postNumber = TextAt(s, 5);
            p.fundRate = moneyAt(s, 6);
            // Only the code is kept, because writeEntries compares it with choices.staffType.
            p.staffType = ItemCode(TextAt(s, 7).trimmed());
            return p;
        },
        [](const BackPayPerson &p) { return p.id; });
}

// A column number of 0 or less means the sheet has no such column, and the level stays empty.
QString levelAt(TExcel &sheet, int column, int row)
{
    return column > 0 ? sheet.CellText(column, row) : QString();
}

// A rate cell read as every import reads an amount: a blank cell is 0, a cell
// that is no amount ("abc", "1,23", "1e3") gives nothing and its row is listed.
std::optional<Currency> rateAt(TExcel &sheet, int column, int row, QString &problem)
{
    if (column <= 0)
        return Currency();
    const QString cell = sheet.CellText(column, row);
    const SheetAmount read = ReadSheetAmount(cell);
    if (read.kind != SheetAmount::Kind::NotNumber)
        return read.amount;
    // problem is set only when nothing is returned, so the caller reads it just in that case.
    problem = NotAmountText(column, cell) + QStringLiteral(" ไม่นำเข้า");
    return std::nullopt;
}

QStringList writeEntries(db::Connection &connection, TExcel &sheet, const BackPaySheet &layout,
                         const BackPayChoices &choices, const BatchProgress &progress)
{
    QStringList lines = BackPayMissHead();
    // Opened before the deletion, so the old entries go only if the new ones are committed with
    // them.
    db::Transaction transaction(connection);
    if (choices.deleteFirst)
        connection.execute(QStringLiteral("delete from TB_BACKPAY"));
    const QHash<QString, BackPayPerson> persons = readPersons(connection);
    db::Statement insert(connection,
                         QStringLiteral("insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, O_PATH, O_RATE, "
                                        "N_PATH, N_RATE, ST_DATE, ED_DATE, C_ORDER, C_DATE, KBKRATE, FLAGS) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    const QString orderDate = DateToThaiStr(choices.orderDate);
    // The pieces of a sheet share a few dates: each written as text once.
    QHash<QDate, QString> dateTexts;
    const auto dateText = [&dateTexts](const QDate &date) {
        auto found = dateTexts.constFind(date);
        if (found == dateTexts.constEnd())
            found = dateTexts.insert(date, DateToThaiStr(DateTimeOf(date)));
        // Returned as a copy, so a later insert that rearranges the hash cannot disturb a text
        // already handed out.
        return *found;
    };

    // Both ends count: rows 5 to 9 make 5 steps. A last row before the first gives 0, and the loop
    // does not run.
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    // Points into persons, which is const and outlives the loop, so the pointer stays valid from
    // row to row.
    const BackPayPerson *held = nullptr;
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        const QString pid = sheet.CellText(layout.idColumn, row).trimmed().remove(QLatin1Char('-'));
        // Rows of one person usually follow each other: the person found stays held.
        if (!held || held->pid != pid) {
            const auto found = persons.constFind(pid);
            // A PID not found leaves held null, so a following row with the same PID is looked up
            // again and gets its own line.
            held = found == persons.constEnd() ? nullptr : &found.value();
            if (!held)
                lines << QString::number(row) + QLatin1Char('|') + pid + QStringLiteral("|ค้นหาไม่พบ");
        }
        // The choice "0" takes every staff type. A person of another type is passed over without a
        // line in the list.
        if (!held || (choices.staffType != QLatin1String("0") && choices.staffType != held->staffType))
            continue;
        const QString oldLevel = levelAt(sheet, layout.oldLevelColumn, row);
        const QString newLevel = levelAt(sheet, layout.newLevelColumn, row);
        QString problem;
        const std::optional<Currency> oldRate = rateAt(sheet, layout.oldRateColumn, row, problem);
        // The new rate is read only after a good old one, so problem names the first bad cell. A
        // value in newRate therefore also proves that oldRate holds one, which the insert relies
        // on.
        const std::optional<Currency> newRate = oldRate ? rateAt(sheet, layout.newRateColumn, row, problem) : std::nullopt;
        if (!newRate) {
            lines << QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + problem;
            continue;
        }
        const QDate first = QDateOf(sheet.CellDate(layout.startColumn, row));
        const QDate last = QDateOf(sheet.CellDate(layout.endColumn, row));
        const Currency fund = choices.withFund ? held->fundRate : Currency();
        // A period cut into three pieces gives three entries that differ only in ST_DATE and
        // ED_DATE. The values must keep the order of the column list above; FLAGS is the literal 0
        // there.
        for (const BackPayPiece &piece : CutBackPayPeriod(first, last, choices.cutAtApril, choices.cutAtOctober))
            insert.execute({held->id, held->pid, held->fullName, held->position, held->postNumber, oldLevel, *oldRate,
                            newLevel, *newRate, dateText(piece.first), dateText(piece.last), choices.orderNumber,
                            orderDate, fund});
    }
    transaction.commit();
    return lines;
}

} // namespace

QStringList BackPayMissHead()
{
    // The titles stand in the order in which writeEntries joins its fields: row, PID, problem.
    // These two lines open every result, so a list of exactly two means that no row was refused.
    return {QStringLiteral("3|20|20|60"), QStringLiteral("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
}

QStringList BuildBackPayEntries(TDatFrm &data, TExcel &sheet, const BackPaySheet &layout, const BackPayChoices &choices,
                                const BatchProgress &progress)
{
    // BacTbl shows the entries: closed while they are written and opened again however the run ends, so that
    // the tab never shows half a run.
    data.BacTbl.close();
    QStringList lines;
    try {
        lines = writeEntries(data.ZConnect, sheet, layout, choices, progress);
    } catch (...) {
        data.BacTbl.open();
        // The same exception goes on to the caller, who then gets no list of refused rows.
        throw;
    }
    data.BacTbl.open();
    return lines;
}
