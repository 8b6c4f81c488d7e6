/*
 * Builds the comma-separated income base of a scope and saves it. MakeDataTxt runs the command: it
 * checks the citizen IDs, asks its questions, opens the persons and hands them to BuildDataTxt.
 * That walk sums the months through MonthColumns, fills a DataTxtPerson and lets DataTxtLine turn
 * it into a line. A refusal found on the way travels back in DataTxtFile, and nothing is written
 * unless it is empty.
 */
#include "banking/DataTxt.h"

#include "banking/DirectPayIds.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayText.h"
#include "registers/PersonOrder.h"
#include "foundation/DatUnt.h"
#include "foundation/FieldText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/WorkbookFile.h"

#include <array>
#include <vector>

namespace {

// Looks at the stored text, before DataTxtLine turns control characters into blanks: a comma would
// shift the fields after it and a line break would split the record.
bool holdsSeparator(const QString &text)
{
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The tax-certificate columns of months 1..m, found once for the walk.
class MonthColumns
{
public:
    MonthColumns(db::Dataset &persons, int month)
    {
        // For month 3, kind 1 gives A101, A102 and A103. The pointers lead into persons, which
        // must outlive this object, and sum reads through them whatever row is current.
        for (int m = 1; m <= month; ++m)
            for (int kind = 1; kind <= 5; ++kind)
                m_fields[static_cast<std::size_t>(kind)].push_back(
                    &persons.field(QStringLiteral("A") + QString::number(kind) + IntToStrZero(m, 2)));
    }

    Currency sum(int kind) const
    {
        Currency total;
        for (const db::Field *f : m_fields[static_cast<std::size_t>(kind)])
            total += f->asCurrency();
        return total;
    }

private:
    // Indexed by the kind itself, 1 to 5; element 0 stays empty.
    std::array<std::vector<const db::Field *>, 6> m_fields;
};

} // namespace

QString DataTxtLine(const QString &year, int month, const DataTxtPerson &person)
{
    const NameParts name = SplitName(FieldText(person.name));
    // Hyphens leave the PID before it is padded, or they would count towards the 13 places. Month
    // 3 becomes 03, and a zero sum becomes 000.
    const QStringList fields{PadLeftZeros(year, 4),
                             IntToStrZero(month, 2),
                             PadLeftZeros(RemoveChar(person.pid, QLatin1Char('-')), 13),
                             FieldText(person.title).trimmed(),
                             name.first,
                             name.last,
                             SatangText(person.income),
                             SatangText(person.tax),
                             SatangText(person.fund),
                             SatangText(Currency()),
                             SatangText(Currency())};
    return fields.join(QLatin1Char(','));
}

QString DataTxtCommaText(const QString &fullName)
{
    return QStringLiteral("ชื่อของ \"") + fullName
        + QStringLiteral("\" มีเครื่องหมายจุลภาค (,) ไม่สามารถสร้างแฟ้ม DATA.TXT ได้ โปรดกลับไปแก้ไขก่อน");
}

DataTxtFile BuildDataTxt(db::Dataset &persons, const QString &year, int month, const std::function<void()> &step)
{
    const MonthColumns amounts(persons, month);
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &title = persons.field(QStringLiteral("SUR"));
    const db::Field &name = persons.field(QStringLiteral("NAME"));
    DataTxtFile file;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        DataTxtPerson person{pid.asString(), title.asString(), name.asString(), {}, {}, {}};
        // A refusal returns an empty file, so the lines gathered for earlier persons are dropped
        // with it.
        if (holdsSeparator(person.title) || holdsSeparator(person.name))
            return {{}, DataTxtCommaText(persons.field(QStringLiteral("FullName")).asString()), 0};
        const StoredCitizenId id = ReadStoredCitizenId(person.pid, person.name, QStringLiteral("DATA.TXT"));
        if (id.refusal)
            return {{}, *id.refusal, 0};
        person.pid = id.read.text;
        person.income = amounts.sum(1) + amounts.sum(5) + amounts.sum(4);
        person.tax = amounts.sum(2);
        person.fund = amounts.sum(3);
        file.bytes += AgencyFileBytes(DataTxtLine(year, month, person));
        file.bytes += "\r\n";
        ++file.lines;
    }
    return file;
}

void MakeDataTxt(TDatFrm &dm, const ReportScope &scope, const QString &year, int month, DirectPayPrompts &prompts)
{
    if (const QString refusal = DirectPayIdRefusal(dm, scope, QStringLiteral("DATA.TXT")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    if (!prompts.confirm(QStringLiteral("ยืนยันจะส่งข้อมูลตั้งฐานรายได้ใช่หรือไม่ ?")))
        return;
    const QString path = prompts.saveFileName(
        {QStringLiteral(".txt"), QStringLiteral("Text File (*.txt)|*.txt|All File (*.*)|*.*"), QString()});
    if (path.isEmpty())
        return;
    DataTxtFile file;
    {
        // The block lets go of the query and the progress object before a message is shown or the
        // file is saved.
        db::Dataset persons(&dm.ZConnect);
        OpenScopePersons(dm, persons, scope, 2);
        const auto progress = prompts.progress(QStringLiteral("ข้อมูลตั้งฐานรายได้"), persons.recordCount());
        file = BuildDataTxt(persons, year, month, [&progress] { progress->step(); });
    }
    if (!file.refusal.isEmpty()) {
        prompts.showError(file.refusal);
        return;
    }
    // The whole file is in memory by now. A scope without payable persons gives an empty one,
    // which is saved as well.
    workbook::SaveFileAtomically(path, file.bytes);
    prompts.showInfo(QStringLiteral("สร้างแฟ้ม \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}
