#include "dataexchange/PensionImport.h"

#include "dataexchange/PensionSettings.h"
#include "dataexchange/PersonIndex.h"
#include "payrecords/CitizenIds.h"
#include "payrecords/PersonPay.h"
#include "foundation/reading/AmountText.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/ConvertError.h"
#include "foundation/DirectPayChannels.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"

#include <QHash>
#include <QSet>

#include <algorithm>

bool IsPensionCitizenId(const QString &cell)
{
    // Every row below a person is asked, most of them holding a count or an
    // amount: a cell without 13 digits is none without building the reading.
    const auto digits = std::count_if(cell.cbegin(), cell.cend(), [](QChar c) { return DigitValue(c) >= 0; });
    return digits == CitizenIdLength && ReadCodeText(cell, CitizenIdRule(false)).taken();
}

bool IsPensionDetailMarker(const QString &cell)
{
    // Thirteen digits read as a number, but they are the person's ID, and
    // taken for a marker they gave the person above this row's amounts.
    if (IsPensionCitizenId(cell))
        return false;
    // "1." is a number of the amount grammar already.
    const QStringView text = TrimNumberView(cell);
    if (ReadAmountText(text, 4).kind == AmountText::Kind::Number)
        return true;
    // A count in brackets, which no amount is; the count read by the one grammar.
    if (text.size() < 3 || text.front() != u'(' || text.back() != u')')
        return false;
    const QStringView count = text.mid(1, text.size() - 2);
    const CountText read = ReadCountText(count);
    return read.number() && read.value > 0 && !count.contains(u'.');
}

namespace {

// A row of another person: his order number, or his citizen ID where the
// order number is missing (that row is listed, never read).
bool IsPersonRow(TExcel &sheet, int orderColumn, int idColumn, int row)
{
    return sheet.CellInteger(orderColumn, row) != 0 || IsPensionCitizenId(sheet.CellText(idColumn, row));
}

} // namespace

PensionAmountPlace PensionAmountRow(TExcel &sheet, int detailColumn, int orderColumn, int idColumn, int detail,
                                    int row)
{
    PensionAmountPlace place{0, row};
    int hits = 0;
    for (int r = row + 1; r <= row + PensionDetailReach && hits < 2; ++r) {
        // The next person's rows are his, whatever this person's markers are:
        // a row not found is told, never taken from him.
        if (IsPersonRow(sheet, orderColumn, idColumn, r))
            break;
        place.lastRow = r;
        if (!IsPensionDetailMarker(sheet.CellText(detailColumn, r)))
            continue;
        if (hits == detail) {
            place.row = r;
            return place;
        }
        ++hits;
    }
    return place;
}

Currency ReadPensionAmount(TExcel &sheet, int detailColumn, int orderColumn, int idColumn, int amountColumn,
                           int detail, int row)
{
    const int at = PensionAmountRow(sheet, detailColumn, orderColumn, idColumn, detail, row).row;
    return at > 0 ? sheet.CellMoney(amountColumn, at) : Currency();
}

namespace {

// A person's amount cell on the sheet, judged as every import judges one bound
// for a pay row (PayRowAmountProblem): beyond the limit the sheet is refused,
// naming row and column; problem lists a negative amount, a cell of text, or
// a person without the detail row.
struct PensionCell
{
    PensionAmountPlace place; // place.row 0 when the person has no detail row
    SheetAmount read;
    QString problem;
};

// "ไม่พบบรรทัดรายจ่าย (บรรทัดที่ 2 ที่คอลัมน์ D มีตัวเลข) ในบรรทัดที่ 15 ถึง 16 ไม่นำเข้า"
QString noDetailRowText(int detail, int row, const PensionAmountPlace &place)
{
    QString text = QStringLiteral("ไม่พบบรรทัด%1 (บรรทัดที่ %2 ที่คอลัมน์ %3 มีตัวเลข)")
                       .arg(detail == 0 ? QStringLiteral("รายได้") : QStringLiteral("รายจ่าย"))
                       .arg(detail + 1)
                       .arg(ColumnLetters(PensionDetailColumn));
    if (place.lastRow > row)
        text += QStringLiteral(" ในบรรทัดที่ %1 ถึง %2").arg(row + 1).arg(place.lastRow);
    else
        text += QStringLiteral(" ก่อนบรรทัดของผู้ถัดไป");
    return text + QStringLiteral(" ไม่นำเข้า");
}

// "มีเลขประชาชนแต่ไม่มีลำดับที่ในคอลัมน์ B ไม่นำเข้า"
QString noOrderNumberText(const PensionSheet &layout)
{
    return QStringLiteral("มีเลขประชาชนแต่ไม่มีลำดับที่ในคอลัมน์ %1 ไม่นำเข้า").arg(ColumnLetters(layout.orderColumn));
}

PensionCell JudgedPensionCell(TExcel &sheet, const PensionSheet &layout, int row)
{
    PensionCell out;
    out.place = PensionAmountRow(sheet, PensionDetailColumn, layout.orderColumn, layout.idColumn, layout.detail, row);
    if (out.place.row == 0) {
        out.problem = noDetailRowText(layout.detail, row, out.place);
        return out;
    }
    const QString cell = sheet.CellText(layout.amountColumn, out.place.row);
    out.read = ReadSheetAmount(cell);
    out.problem = PayRowAmountProblem(out.read, out.place.row, layout.amountColumn, cell);
    if (!out.problem.isEmpty())
        out.problem = QStringLiteral("บรรทัดที่ ") + QString::number(out.place.row) + QLatin1Char(' ') + out.problem;
    return out;
}

} // namespace

QString PensionIdKey(const QString &text)
{
    const TypedValue read = ReadCodeText(text, CitizenIdRule());
    return read.taken() ? read.text : RemoveChar(text.trimmed(), QLatin1Char('-'));
}

QString PensionSheetId(TExcel &sheet, const PensionSheet &layout, int row)
{
    return PensionIdKey(sheet.CellText(layout.idColumn, row));
}

QStringList ImportPensionAmounts(db::Connection &connection, TExcel &sheet, const PensionSheet &layout,
                                 const QString &column, bool zeroFirst, const BatchProgress &progress)
{
    QStringList lines{QStringLiteral("3|20|20|60"), QStringLiteral("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
    db::Transaction transaction(connection);
    // Zeroing the column first means: every row the sheet does not write ends
    // at 0, but a listed person's, which keeps its stored amount.  Those rows
    // are zeroed after the sheet, and only where the column is not 0 already,
    // so that no row of the office is written twice.
    QSet<std::int64_t> written;
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection, PayRowsByCitizenId::Names::Skip);
    QSet<QString> toldShared;
    std::vector<std::pair<qsizetype, std::int64_t>> listed; // lines of persons not written
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));
    const QString assignment = column + QStringLiteral(" = ?");
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        if (sheet.CellInteger(layout.orderColumn, row) == 0) {
            // A person's row without its order number is not read, as the
            // sheet's other rows without one; but it is told, and its person
            // is not cleared as if the sheet had left him out.
            if (const QString pid = PensionSheetId(sheet, layout, row); IsPensionCitizenId(pid)) {
                if (const PayRow *found = persons.chosen(CleanCitizenId(pid)))
                    listed.emplace_back(lines.size(), found->id);
                lines << QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + noOrderNumberText(layout);
            }
            continue;
        }
        const QString pid = PensionSheetId(sheet, layout, row);
        const QString id = CleanCitizenId(pid);
        // Judged before anything of the sheet can be committed.
        const PensionCell amount = JudgedPensionCell(sheet, layout, row);
        const QString &problem = amount.problem;
        const std::vector<PayRow> *found = CitizenIdTooLong(id) ? nullptr : persons.rows(id);
        if (!found) {
            lines << QString::number(row) + QLatin1Char('|') + pid + QStringLiteral("|ไม่พบเลขประชาชนในโปรแกรม");
            continue;
        }
        if (!problem.isEmpty()) {
            // The stored amount stays: a cell of text, or no cell found, is no
            // amount of 0.
            listed.emplace_back(lines.size(), found->front().id);
            lines << QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + problem;
            continue;
        }
        // One amount lands once: in the pay row the citizen ID chooses.
        updates.add(found->front().id, assignment, {amount.read.amount});
        written.insert(found->front().id);
        if (found->size() > 1 && !toldShared.contains(id)) {
            toldShared.insert(id);
            lines << QString::number(row) + QLatin1Char('|') + pid + QLatin1Char('|') + SharedCitizenIdText(id, *found);
        }
    }
    const ZeroingAfterImport zeroing =
        zeroFirst ? DecideZeroing(lines, listed, written, {column}, QStringLiteral("ยกเลิกข้อมูลก่อนการนำเข้าด้วย"))
                  : ZeroingAfterImport{};
    const QSet<std::int64_t> spared = zeroing.spared(written);
    if (zeroing.clear && !persons.everyRowIn(spared)) {
        db::Statement rest(connection, QStringLiteral("select ID from TB_SALARY where ") + column
                                           + QStringLiteral(" is distinct from 0"));
        std::vector<std::int64_t> zeroed;
        rest.execute();
        while (rest.next())
            if (!spared.contains(rest.integerValue(0)))
                zeroed.push_back(rest.integerValue(0));
        const QString zero = column + QStringLiteral(" = 0");
        for (const std::int64_t id : zeroed)
            updates.add(id, zero, {});
    }
    updates.apply();
    transaction.commit();
    return lines;
}

PensionCheckTarget CheckTargetOf(TConfig &config, const QString &code)
{
    PensionCheckTarget target;
    const int item = PensionTargetItem(code);
    if (code.left(3) != QStringLiteral("SLJ") || item <= 0) {
        target.column = PensionTargetColumn(code);
        return target;
    }
    if (item <= 34)
        target.items = {item};
    else
        target.items = DirectPayChannels::Read(config).Columns(item - 34);
    return target;
}

namespace {

// The select list and the amount of one person for the program side.
struct ProgramAmount
{
    QString selectList;
    std::vector<int> items;

    explicit ProgramAmount(const PensionCheckTarget &target)
        : items(target.items)
    {
        if (items.empty()) {
            selectList = target.column;
            return;
        }
        QStringList columns;
        for (int t : items)
            columns << QStringLiteral("PAY") + QString::number(t);
        selectList = columns.join(QStringLiteral(", "));
    }

    // How the officer knows the amount: the column's caption, or the item's
    // expense captions joined.
    QString caption() const
    {
        if (items.empty())
            return paycolumns::Caption(selectList);
        QStringList captions;
        for (int t : items)
            captions << ExpenseCaptions[t];
        return captions.join(QStringLiteral(" + "));
    }

    // From the statement's columns `from` on, in the order of selectList.
    Currency of(const db::Statement &s, int from) const
    {
        if (items.empty())
            return s.isNull(from) ? Currency() : valueAt(s, from);
        Currency sum;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int index = from + static_cast<int>(i);
            const std::int64_t count = s.isNull(index) ? 0 : s.integerValue(index);
            switch (items[i]) {
            case 3: sum += CfgCPK * count; break;
            case 4: sum += CfgCPS * count; break;
            case 5: sum += CfgCKNY * count; break;
            default: sum += valueAt(s, index); break;
            }
        }
        return sum;
    }

    static Currency valueAt(const db::Statement &s, int index)
    {
        if (s.isNull(index))
            return Currency();
        switch (s.column(index).type) {
        case db::FieldType::Currency: return Currency::fromRaw(s.integerValue(index));
        case db::FieldType::Integer: return Currency::baht(s.integerValue(index));
        default: return Currency::fromDouble(s.floatValue(index));
        }
    }
};

} // namespace

void FillPensionCheck(db::Connection &connection, TExcel &sheet, const PensionSheet &layout,
                      const PensionCheckTarget &target, const BatchProgress &progress)
{
    // DDL commits on its own, so it cannot share the transaction below.
    connection.execute(QStringLiteral("ALTER SEQUENCE GEN_CHECKTB_ID RESTART WITH 0"));
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("delete from TB_CHECKTB"));

    QHash<QString, std::int64_t> rows; // citizen ID without "-" → TB_CHECKTB ID
    db::Statement insertProgram(connection, QStringLiteral("insert into TB_CHECKTB (SALID, SALPID, SALNAME, SALMONEY) "
                                                           "values (?, ?, ?, ?) returning ID"));
    const ProgramAmount amount(target);
    {
        const int persons = std::get<std::int64_t>(connection.scalar(QStringLiteral("select count(*) from TB_SALARY")));
        progress.title(QStringLiteral("อ่านข้อมูลในโปรแกรม"));
        progress.max(persons);
        db::Statement s = connection.query(QStringLiteral("select ID, PID, NAME, ") + amount.selectList
                                           + QStringLiteral(" from TB_SALARY order by PID"));
        while (s.next()) {
            progress.stepIt();
            const Currency money = amount.of(s, 3);
            if (money.isZero())
                continue;
            const QString pid = TextAt(s, 1).trimmed();
            // An item's columns summed, or counts times their amounts, can go
            // beyond what SALMONEY holds.
            if (AmountBeyond(money, PayRowAmountLimit()))
                throw ConvertError(PersonAmountRefusal(
                    pid, TextAt(s, 2), amount.caption(),
                    AmountBeyondText(QStringLiteral("จำนวนเงิน"), money, PayRowAmountLimit())));
            const std::int64_t id = InsertReturningId(insertProgram, {s.integerValue(0), pid, TextAt(s, 2), money});
            const QString key = PensionIdKey(pid);
            if (!rows.contains(key))
                rows.insert(key, id);
        }
    }

    db::Statement update(connection,
                         QStringLiteral("update TB_CHECKTB set EXCROW = ?, EXCPID = ?, EXCMONEY = ? where ID = ?"));
    db::Statement insert(connection, QStringLiteral("insert into TB_CHECKTB (SALPID, EXCPID, EXCROW, EXCMONEY) "
                                                    "values (?, ?, ?, ?) returning ID"));
    progress.title(QStringLiteral("อ่านข้อมูล Excel"));
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        if (sheet.CellInteger(layout.orderColumn, row) == 0)
            continue;
        const QString pid = PensionSheetId(sheet, layout, row);
        if (pid.isEmpty())
            continue;
        // The sheet the import refuses is refused here in the same words:
        // EXCMONEY holds no more than a pay row does.
        const Currency money = JudgedPensionCell(sheet, layout, row).read.amount;
        if (money.isZero())
            continue;
        const auto existing = rows.constFind(pid);
        if (existing != rows.constEnd()) {
            update.execute({std::int64_t{row}, pid, money, *existing});
            continue;
        }
        rows.insert(pid, InsertReturningId(insert, {pid, pid, std::int64_t{row}, money}));
    }
    transaction.commit();
}
