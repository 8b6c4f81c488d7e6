#include "dataexchange/StaffImport.h"

#include "dataexchange/PersonIndex.h"
#include "foundation/Currency.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"

#include <QSet>

#include <algorithm>

namespace {

// The stored widths of SUR and NAME: a longer text would end the whole run.
constexpr qsizetype TitleLength = 20;
constexpr qsizetype NameLength = 80;
constexpr qsizetype PidLength = 13;

QString missLine(int row, const QString &pid, const QString &reason)
{
    return QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + reason;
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
    QSet<QString> stored;
    if (skipExisting) {
        const auto persons = PersonsByPid(connection);
        for (auto it = persons.constBegin(); it != persons.constEnd(); ++it)
            stored.insert(it.key());
    }
    db::Statement insert(connection,
                         QStringLiteral("insert into TB_SALARY (DCODE, SCODE, LCODE, PID, ITEMNUM, SUR, "
                                        "NAME, PTYPE) values (?, ?, ?, ?, ?, ?, ?, ?)"));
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
        insert.execute({place.unit, place.subUnit, place.plan, pid, Currency::baht(row + NewStaffItemOffset), title,
                        name, place.staffType});
        // A later row of the same ID finds this record as stored.
        if (skipExisting)
            stored.insert(pid);
    }
    data.RenumberItems(place.unit, place.subUnit, place.plan);
    transaction.commit();
    return lines;
}
