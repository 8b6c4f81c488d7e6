#include "dataexchange/StaffImport.h"

#include "dataexchange/PersonIndex.h"
#include "foundation/Currency.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The stored widths of SUR and NAME: a longer text would end the whole run.
constexpr qsizetype TitleLength = 20;
constexpr qsizetype NameLength = 80;
constexpr qsizetype PidLength = 13;

QString missLine(int row, const QString &pid, const QString &reason)
{
    return QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + reason;
}

// A person of the place in the order the numbering follows: the number held
// (none first, as the engine orders an ascending column), then the ID.
struct PlaceRow
{
    std::optional<Currency> key;
    std::int64_t id = 0;
    std::optional<Currency> stored; // what ITEMNUM holds now
};

bool numberedBefore(const PlaceRow &a, const PlaceRow &b)
{
    if (a.key != b.key)
        return !a.key || (b.key && *a.key < *b.key);
    return a.id < b.id;
}

std::optional<Currency> numberOf(const db::Value &value)
{
    if (const auto *amount = std::get_if<Currency>(&value))
        return *amount;
    if (const auto *whole = std::get_if<std::int64_t>(&value))
        return Currency::baht(*whole);
    return std::nullopt;
}

std::vector<PlaceRow> placeRows(db::Connection &connection, const StaffPlace &place)
{
    std::vector<PlaceRow> rows;
    db::Statement s = connection.query(QStringLiteral("select ID, ITEMNUM from TB_SALARY "
                                                      "where DCODE = ? and SCODE = ? and LCODE = ?"),
                                       {place.unit, place.subUnit, place.plan});
    while (s.next()) {
        const std::optional<Currency> number = numberOf(s.value(1));
        rows.push_back({number, s.integerValue(0), number});
    }
    std::sort(rows.begin(), rows.end(), numberedBefore);
    return rows;
}

// Numbers the persons of the place 1, 2, … in their order, as RenumberItems
// does, writing only the numbers that change: the new records already carry
// the number they take when the generator gives IDs in order.
void numberPlace(db::Connection &connection, std::vector<PlaceRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), numberedBefore);
    db::Statement update(connection, QStringLiteral("update TB_SALARY set ITEMNUM = ? where ID = ?"));
    std::int64_t number = 0;
    for (const PlaceRow &row : rows)
        if (const Currency wanted = Currency::baht(++number); row.stored != wanted)
            update.execute({wanted, row.id});
}

} // namespace

QString NewStaffId(const QString &cell)
{
    return cell.trimmed().remove(QLatin1Char('-')).left(PidLength);
}

QStringList AddStaffFromSheet(TDatFrm &data, TExcel &sheet, const StaffSheet &layout, const StaffPlace &place,
                              bool skipExisting, const BatchProgress &progress)
{
    QStringList lines{QStringLiteral("3|20|20|60"), QStringLiteral("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
    db::Connection &connection = data.ZConnect;
    db::Transaction transaction(connection);
    // The IDs stored, looked up in the index as it comes (its values unused).
    QHash<QString, std::int64_t> stored;
    if (skipExisting) {
        stored = PersonsByPid(connection);
        stored.reserve(stored.size() + std::max(0, layout.lastRow - layout.firstRow + 1));
    }
    // The place's persons as they stand, so that each new record is stored with
    // its final number instead of being written a second time by the numbering.
    std::vector<PlaceRow> rows = placeRows(connection, place);
    const std::size_t held = rows.size();
    std::size_t ahead = 0; // persons of the place before the next new record
    db::Statement insert(connection,
                         QStringLiteral("insert into TB_SALARY (DCODE, SCODE, LCODE, PID, ITEMNUM, SUR, "
                                        "NAME, PTYPE) values (?, ?, ?, ?, ?, ?, ?, ?) returning ID"));
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        const QString pid = NewStaffId(sheet.CellText(layout.idColumn, row));
        const QString title = sheet.CellText(layout.titleColumn, row).trimmed();
        QString name = sheet.CellText(layout.nameColumn, row).trimmed();
        if (layout.surnameColumn > 0)
            name += QLatin1Char(' ') + sheet.CellText(layout.surnameColumn, row).trimmed();
        if (skipExisting && stored.contains(pid)) {
            lines << missLine(row, pid, QStringLiteral("ในฐานข้อมูลมีเลขนี้อยู่แล้ว"));
            continue;
        }
        if (title.size() > TitleLength || name.size() > NameLength) {
            lines << missLine(row, pid, QStringLiteral("ชื่อยาวเกินขนาดช่อง"));
            continue;
        }
        const Currency key = Currency::baht(row + NewStaffItemOffset);
        // A new ID is above every stored one; where that fails, numberPlace mends the number.
        while (ahead < held && !(rows[ahead].key && key < *rows[ahead].key))
            ++ahead;
        const Currency number = Currency::baht(static_cast<std::int64_t>(ahead + (rows.size() - held) + 1));
        const std::int64_t id = InsertReturningId(
            insert, {place.unit, place.subUnit, place.plan, pid, number, title, name, place.staffType});
        rows.push_back({key, id, number});
        // A later row of the same ID finds this record as stored.
        if (skipExisting)
            stored.insert(pid, id);
    }
    numberPlace(connection, std::move(rows));
    transaction.commit();
    return lines;
}
