#include "dataexchange/ColumnImportRun.h"

#include "dataexchange/PersonIndex.h"
#include "deductions/ConsolidatedRows.h"
#include "foundation/reading/AmountText.h"
#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/db/ColumnInfo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CitizenIds.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

enum class StoredType { Text, Integer, Money, Float };

struct StoredColumn
{
    StoredType type = StoredType::Money;
    int length = 0;
};

QHash<QString, StoredColumn> salaryColumns(db::Connection &connection)
{
    QHash<QString, StoredColumn> columns;
    for (const db::ColumnInfo &c : connection.columns(QStringLiteral("TB_SALARY"))) {
        StoredColumn s;
        const QString type = c.typeName.toUpper();
        if (type == QStringLiteral("VARCHAR") || type == QStringLiteral("CHAR") || type == QStringLiteral("BLOB"))
            s.type = StoredType::Text;
        else if ((type == QStringLiteral("INTEGER") || type == QStringLiteral("SMALLINT") || type == QStringLiteral("BIGINT")) && c.scale == 0)
            s.type = StoredType::Integer;
        else if (type == QStringLiteral("DOUBLE PRECISION") || type == QStringLiteral("FLOAT"))
            s.type = StoredType::Float;
        s.length = c.length;
        columns.insert(c.name.trimmed().toUpper(), s);
    }
    return columns;
}

// A pair as the run writes it.
struct PairRecord
{
    ImportTarget target;
    QString column;
    StoredColumn stored;
    int source = 0;
};

std::vector<PairRecord> pairRecords(db::Connection &connection, const std::vector<ImportPair> &pairs)
{
    const QHash<QString, StoredColumn> columns = salaryColumns(connection);
    std::vector<PairRecord> records;
    for (const ImportPair &pair : pairs) {
        const std::optional<ImportTarget> target = ImportTargetOf(pair.code);
        if (!target)
            continue;
        PairRecord r{*target, target->monthly ? target->column + pair.month : target->column, {}, pair.sourceColumn};
        const auto stored = columns.constFind(r.column);
        if (stored == columns.constEnd())
            continue; // never a column name the catalogue does not know
        r.stored = *stored;
        records.push_back(r);
    }
    return records;
}

QString expensePart(const char *prefix, int expense)
{
    return QLatin1String(prefix) + QString::number(expense).rightJustified(2, u'0');
}

// The paired columns as the clearing's lines name them, each once.
QStringList clearedColumns(const std::vector<PairRecord> &records)
{
    QStringList cleared;
    for (const PairRecord &r : records)
        if (!cleared.contains(r.column))
            cleared << r.column;
    return cleared;
}

// A column the zeroing clears and the value it leaves there.
struct ZeroedColumn
{
    QString column;
    bool text = false;

    QString assignment() const { return column + (text ? QStringLiteral(" = ''") : QStringLiteral(" = 0")); }
    QString differs() const { return column + (text ? QStringLiteral(" is distinct from ''") : QStringLiteral(" is distinct from 0")); }
};

// Each paired column once, with the expense columns' T_1nn and P_1nn.
std::vector<ZeroedColumn> zeroedColumns(const std::vector<PairRecord> &records)
{
    std::vector<ZeroedColumn> zeroed;
    QSet<QString> seen;
    const auto add = [&](const QString &column, bool text) {
        if (!seen.contains(column)) {
            seen.insert(column);
            zeroed.push_back({column, text});
        }
    };
    for (const PairRecord &r : records) {
        add(r.column, r.stored.type == StoredType::Text);
        if (r.target.expense > 0) {
            add(expensePart("T_1", r.target.expense), false);
            add(expensePart("P_1", r.target.expense), false);
        }
    }
    return zeroed;
}

// The zeroing of the persons the run neither wrote nor kept.  The persons it
// wrote had their zeroed columns set in their own update; a person whose
// columns already hold their zero is left alone.  Rewriting every person first
// and then the sheet's persons again costs a second record version per person,
// each page written synchronously.
void zeroUnwritten(db::Connection &connection, const std::vector<ZeroedColumn> &zeroed,
                   const QSet<std::int64_t> &spared, const PayRowsByCitizenId &persons, db::RowUpdates &updates)
{
    if (zeroed.empty() || persons.everyRowIn(spared))
        return;
    QStringList sets, differs;
    for (const ZeroedColumn &z : zeroed) {
        sets << z.assignment();
        differs << z.differs();
    }
    std::vector<std::int64_t> ids;
    {
        db::Statement read = connection.query(QStringLiteral("select ID from TB_SALARY where ")
                                              + differs.join(QStringLiteral(" or ")));
        while (read.next())
            if (!spared.contains(read.integerValue(0)))
                ids.push_back(read.integerValue(0));
    }
    if (ids.empty())
        return;
    const QString assignments = sets.join(QStringLiteral(", "));
    for (const std::int64_t id : ids)
        updates.add(id, assignments, {});
}

db::Value storedValue(const db::Statement &s, int index, StoredType type)
{
    if (s.isNull(index))
        return db::Value{};
    switch (type) {
    case StoredType::Integer: return s.integerValue(index);
    case StoredType::Float: return s.floatValue(index);
    case StoredType::Money: return Currency::fromRaw(s.integerValue(index));
    case StoredType::Text: break;
    }
    return db::Value{};
}

// An amount cell as the run stores it: commas out, Thai digits read, added to
// the stored value when there is one; nothing for a cell that holds no number
// ("abc", a date, "1e3", "(250.00)"), which is listed rather than written as 0.
std::optional<db::Value> numberValue(const SheetAmount &read, StoredType type, const db::Value &stored)
{
    if (read.kind != SheetAmount::Kind::Number)
        return std::nullopt;
    switch (type) {
    case StoredType::Integer: {
        std::int64_t n = read.amount.wholeBaht();
        if (const auto *s = std::get_if<std::int64_t>(&stored))
            n += *s;
        return n;
    }
    case StoredType::Float: {
        double d = read.amount.toDouble();
        if (const auto *s = std::get_if<double>(&stored))
            d += *s;
        return d;
    }
    default: {
        Currency c = read.amount;
        if (const auto *s = std::get_if<Currency>(&stored))
            c += *s;
        return c;
    }
    }
}

// The reason a count cell (PAY3..PAY5) is listed: a fraction, text, a
// negative count or one beyond what the pay rows hold (the reduction run and
// the month's backup copy it into a DECIMAL(8,2)); a cell of blanks alone is
// no count either.  Empty for a count the row may take.
QString countCellProblem(int column, const QString &cell, const CountText &read)
{
    if (read.kind == CountText::Kind::Blank)
        return QStringLiteral("คอลัมน์ %1 มีข้อความ \"%2\" ไม่ใช่จำนวน").arg(ColumnLetters(column), TrimNumberText(cell));
    return WholeCountCellProblem(column, cell, read, PayRowAmountLimit().wholeBaht());
}

// A count taken as the whole baht an amount cell would hold, so that it is
// stored and added as one.
SheetAmount countAmount(const CountText &read)
{
    return {SheetAmount::Kind::Number, Currency::baht(read.value), AmountText::Kind::Number};
}

QString bankEntry(const QString &value, const QStringList &bankItems)
{
    for (qsizetype i = 1; i < bankItems.size(); ++i)
        if (bankItems[i].left(3) == value)
            return bankItems[i];
    return value;
}

QString rowLine(int row, const QString &id, const QString &reason)
{
    return QString::number(row) + u'|' + id + reason;
}

// The reason a row is listed for a cell the Excel send marked.
QString markedCellText(int column, const QString &cell)
{
    return u("คอลัมน์ %1 มีข้อความ \"%2\" ที่ทำเครื่องหมายไว้ว่าไม่นำเข้า ไม่นำเข้า").arg(ColumnLetters(column), cell);
}

// A row's citizen ID cleaned of "-" and blanks, and whether the Excel send
// marked its cell.  The send marks the ID too when a line's reason covers the
// whole line; the ID before the mark still names whose row it is, though the
// row is no one's to write.
struct RowId
{
    QString id;
    bool marked = false;
};

RowId rowId(const QString &cell)
{
    if (!MarkedNotImported(cell))
        return {CleanCitizenId(cell), false};
    return {CleanCitizenId(cell.left(cell.size() - NotImportedMark().size())), true};
}

// The first row in the range whose citizen ID holds a character its file's
// encoding could not read (shown as U+FFFD); 0 for none.  Whose row that is
// cannot be told: the byte may stand for a digit, so the ID without it may
// name another person or nobody.
int firstUnreadableIdRow(const ColumnImportSource &source)
{
    for (int row = source.firstRow; row <= source.lastRow; ++row)
        if (source.cell(source.idColumn, row).contains(QChar(QChar::ReplacementCharacter)))
            return row;
    return 0;
}

QStringList headLines()
{
    return {QStringLiteral("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด")};
}

} // namespace

bool ImportPairsTaxRelated(const std::vector<ImportPair> &pairs)
{
    for (const ImportPair &p : pairs) {
        if (p.code == QStringLiteral("T5") || p.code == QStringLiteral("T7") || p.code == QStringLiteral("T9") || p.code == QStringLiteral("P1"))
            return true;
        if (p.code.startsWith(u'R')) {
            const int n = p.code.mid(1).toInt();
            if (n >= 1 && n <= 11 && IncomeColumns[n].TaxReserve)
                return true;
        }
    }
    return false;
}

QString NotImportedMark()
{
    return u("(ไม่นำเข้า)");
}

bool MarkedNotImported(const QString &cell)
{
    const QString mark = NotImportedMark();
    return cell == mark || cell.endsWith(u' ' + mark);
}

ColumnImportResult RunColumnImport(db::Connection &connection, const std::vector<ImportPair> &pairs,
                                   const ColumnImportSource &source, const ColumnImportOptions &options,
                                   const BatchProgress &progress)
{
    ColumnImportResult result;
    result.lines = headLines();
    result.taxRelated = ImportPairsTaxRelated(pairs);
    for (const ImportPair &pair : pairs) {
        const std::optional<ImportTarget> target = ImportTargetOf(pair.code);
        if (target && target->kind != ImportKind::Text && pair.sourceColumn == source.idColumn)
            throw ConvertError(AmountOnIdColumnRefusal(u("รายการ ") + pair.code, pair.sourceColumn));
    }

    db::Transaction transaction(connection);
    const std::vector<PairRecord> records = pairRecords(connection, pairs);
    ColumnsRead columnsRead{source.idColumn, source.idColumn, {}};
    for (const ImportPair &pair : pairs)
        columnsRead.lastColumn = std::max(columnsRead.lastColumn, pair.sourceColumn);
    for (const PairRecord &r : records)
        if (r.stored.type != StoredType::Text && !columnsRead.amountColumns.contains(r.source))
            columnsRead.amountColumns << r.source;
    // The zeroing goes into each written person's own update and, after the
    // last row, to the persons neither written nor kept (zeroUnwritten).  A
    // file with an ID that cannot be read clears nobody: the person it names
    // is not known, and clearing everybody else would clear him too.
    const int unreadableIdRow = options.zeroFirst ? firstUnreadableIdRow(source) : 0;
    const bool zeroFirst = options.zeroFirst && unreadableIdRow == 0;
    const std::vector<ZeroedColumn> zeroed = zeroFirst ? zeroedColumns(records) : std::vector<ZeroedColumn>{};
    QSet<std::int64_t> written;
    // Persons whose line was read whole and writes nothing: "-" or blank
    // cells, a suspended person, a reserved one not imported.
    QSet<std::int64_t> readWhole;
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection, PayRowsByCitizenId::Names::Skip);

    std::unique_ptr<db::Statement> storedRow;
    if (options.add && !records.empty()) {
        QStringList names;
        for (const PairRecord &r : records)
            names << r.column;
        storedRow = std::make_unique<db::Statement>(
            connection, QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from TB_SALARY where ID = ?"));
    }
    // Each set of columns a row fills (with the zeroed ones on a person's first
    // update) is prepared once; most sheets need one or two.
    db::RowUpdates updates(connection, QStringLiteral("TB_SALARY"));

    const Currency limit = PayRowAmountLimit();
    progress.title(u("นำเข้าข้อมูลจาก MS Excel"));
    progress.max(std::max(0, source.lastRow - source.firstRow + 1));
    QSet<QString> toldShared;
    // Lines that could not be read: with the zeroing their persons keep their
    // stored amounts, unless another row wrote them.  A line read whole that
    // writes nothing (blank or "-" cells, a suspended or reserved person) is
    // no reason to keep anything: its person is cleared with the rest.
    std::vector<std::pair<qsizetype, std::int64_t>> listedPersons;
    int unread = 0; // lines listed for what could not be read
    const auto listPerson = [&](int row, const QString &id, const QString &reason, const PayRow *found) {
        ++unread;
        if (found)
            listedPersons.emplace_back(result.lines.size(), found->id);
        result.lines << rowLine(row, id, reason);
    };
    QStringList lastColumns;
    bool lastZeroing = false;
    QString lastAssignments;
    for (int row = source.firstRow; row <= source.lastRow; ++row) {
        progress.stepIt();
        const QString idCell = source.cell(source.idColumn, row);
        const RowId idRead = rowId(idCell);
        const QString &id = idRead.id;
        const PayRow *person = CitizenIdTooLong(id) ? nullptr : persons.chosen(id);
        if (const QString problem = source.rowProblem ? source.rowProblem(row, columnsRead) : QString(); !problem.isEmpty()) {
            listPerson(row, id, u("| ") + problem, person);
            continue;
        }
        if (idRead.marked) {
            listPerson(row, id, u("| ") + markedCellText(source.idColumn, idCell), person);
            continue;
        }

        // A person the run has not written yet adds to the zeroing's 0: nothing to read.
        std::vector<db::Value> stored(records.size());
        if (storedRow && person && !(zeroFirst && !written.contains(person->id))) {
            // A person an earlier row wrote is read as that row left it.
            updates.applyRow(person->id);
            storedRow->execute({person->id});
            if (storedRow->next())
                for (std::size_t i = 0; i < records.size(); ++i)
                    stored[i] = storedValue(*storedRow, static_cast<int>(i), records[i].stored.type);
            storedRow->close();
        }

        QStringList columns;
        db::Params values;
        QString tooLong, negative, notAmount;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const PairRecord &r = records[i];
            // A number as its column keeps it, added to the stored one under
            // "บวกเพิ่ม"; a total beyond the limit refuses the whole run.
            const auto takeNumber = [&](const SheetAmount &read) {
                values.push_back(*numberValue(read, r.stored.type, options.add ? stored[i] : db::Value{}));
                if (const Currency total = db::valueToCurrency(values.back()); AmountBeyond(total, limit))
                    throw ConvertError(TotalTooLargeRefusal(row, r.source, QStringLiteral("ที่บวกเพิ่มของเลขประชาชน ") + id,
                                                            total, limit));
            };
            QString value = source.cell(r.source, row);
            // A dash (how a sheet in accounting format saves a zero) is no
            // value, with the blanks a text file pads it with as well.
            const QStringView bare = TrimNumberView(value);
            if (bare.isEmpty() || bare == u"-" || columns.contains(r.column))
                continue;
            if (MarkedNotImported(value)) {
                if (notAmount.isEmpty())
                    notAmount = markedCellText(r.source, value);
                values.emplace_back(); // no value: the row is listed, never written
                columns << r.column;
                continue;
            }
            if (r.stored.type == StoredType::Text) {
                if (r.target.limit > 0)
                    value = LeftCharacters(value, r.target.limit);
                else if (r.target.limit == ImportTarget::ColumnLength && r.stored.length > 0)
                    value = LeftCharacters(value, r.stored.length);
                if (r.column == QStringLiteral("BANKCODE"))
                    value = bankEntry(value, options.bankItems);
                if (r.stored.length > 0 && CharacterCount(value) > r.stored.length && tooLong.isEmpty())
                    tooLong = r.column;
                values.push_back(value);
            } else if (r.target.kind == ImportKind::Whole) {
                // A count of units: "2.5" is no count and its row is listed,
                // never written as the 2 in front of its point.
                const CountText read = ReadCountText(value);
                const QString problem = countCellProblem(r.source, value, read);
                if (!problem.isEmpty()) {
                    if (notAmount.isEmpty())
                        notAmount = problem + u(" ไม่นำเข้า");
                    values.emplace_back(); // no value: the row is listed, never written
                    columns << r.column;
                    continue;
                }
                takeNumber(countAmount(read));
            } else {
                const SheetAmount read = ReadSheetAmount(value);
                // The one rule of every amount a pay row takes: beyond the
                // limit nothing of the sheet is written.
                const QString problem = PayRowAmountProblem(read, row, r.source, value);
                if (read.kind != SheetAmount::Kind::Number) {
                    // A cell of blanks alone is no amount either.
                    if (notAmount.isEmpty())
                        notAmount = problem.isEmpty() ? NotAmountText(r.source, value) + u(" ไม่นำเข้า") : problem;
                    values.emplace_back(); // no value: the row is listed, never written
                    columns << r.column;
                    continue;
                }
                if (!problem.isEmpty() && negative.isEmpty())
                    negative = problem;
                takeNumber(read);
            }
            columns << r.column;
        }

        if (columns.isEmpty()) {
            // A row with nothing in it is a gap inside the range, not a person.
            if (!id.isEmpty())
                result.lines << rowLine(row, id, u("| ไม่มีเงินนำเข้า"));
            if (person)
                readWhole.insert(person->id);
            continue;
        }
        if (CitizenIdTooLong(id)) {
            result.lines << rowLine(row, id, u("| ") + CitizenIdTooLongText(source.idColumn));
            continue;
        }
        if (!person) {
            result.lines << rowLine(row, id, u("| ค้นหาไม่พบ"));
            continue;
        }
        // A cell that could not be taken is told before the person's state, so
        // that a reserved or suspended person's unread line keeps his amounts.
        if (!notAmount.isEmpty()) {
            listPerson(row, id, u("| ") + notAmount, person);
            continue;
        }
        if (!negative.isEmpty()) {
            listPerson(row, id, u("| ") + negative, person);
            continue;
        }
        if (!tooLong.isEmpty()) {
            listPerson(row, id, u("| ข้อมูลยาวเกินขนาดช่อง ") + tooLong, person);
            continue;
        }
        if (person->backTax == 1 && !options.importReserved) {
            result.lines << rowLine(row, id, u("| ถูกสำรองภาษีไว้"));
            readWhole.insert(person->id);
            continue;
        }
        if (person->status == 1) {
            result.lines << rowLine(row, id, u("| สถานะการจ่าย งดจ่าย"));
            readWhole.insert(person->id);
            continue;
        }

        // Rows of a sheet mostly fill the same columns: their assignments are
        // written out once, not again for each of 20,000 rows.
        const bool zeroing = zeroFirst && !written.contains(person->id);
        if (columns != lastColumns || zeroing != lastZeroing) {
            QStringList sets;
            for (const QString &c : columns)
                sets << c + QStringLiteral(" = ?");
            if (zeroing)
                for (const ZeroedColumn &z : zeroed)
                    if (!columns.contains(z.column))
                        sets << z.assignment();
            lastAssignments = sets.join(u',');
            lastColumns = columns;
            lastZeroing = zeroing;
        }
        // One row of the sheet lands in one pay row, the one the citizen ID
        // chooses; an ID two rows share is told, so the officer can look.
        updates.add(person->id, lastAssignments, values);
        written.insert(person->id);
        if (persons.shared(id) && !toldShared.contains(id)) {
            toldShared.insert(id);
            result.lines << rowLine(row, id, u("| ") + SharedCitizenIdText(id, *persons.rows(id)));
        }
        ++result.written;
    }
    storedRow.reset();
    if (unreadableIdRow > 0)
        result.lines << u("-|-|บรรทัดที่ %1 มีเลขประชาชนที่อ่านไม่ได้ จึงไม่รู้ว่าเป็นของผู้ใด ไม่ได้ล้างช่อง %2 ของผู้ใดตามตัวเลือก "
                          "\"ยกเลิกเงินก่อนนำเข้า\"")
                            .arg(QString::number(unreadableIdRow), clearedColumns(records).join(QStringLiteral(", ")));
    // A file read whole that writes nobody says so, and what the zeroing did.
    const bool noneWritten = written.isEmpty() && !readWhole.isEmpty() && unread == 0;
    if (noneWritten)
        result.lines << u("-|-|ไม่ได้บันทึกเงินของผู้ใด เพราะทุกบรรทัดที่อ่านได้ไม่มีเงินนำเข้า (ช่องที่จับคู่เป็น \"-\" หรือว่าง) "
                          "หรือเป็นผู้ที่ไม่นำเข้าตามที่ระบุไว้");
    if (zeroFirst) {
        const ZeroingAfterImport zeroing = DecideZeroing(result.lines, listedPersons, written, clearedColumns(records),
                                                         u("ยกเลิกเงินก่อนนำเข้า"), noneWritten);
        if (noneWritten)
            result.lines << u("-|-|ล้างช่อง %1 ของทุกคนแล้วตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\"")
                                .arg(clearedColumns(records).join(QStringLiteral(", ")));
        if (zeroing.clear) {
            // A kept person's consolidated rows stay with the amount posted from them.
            for (const PairRecord &r : records)
                if (r.target.expense > 0 && r.target.code.startsWith(u'P'))
                    DeleteConsolidatedRows(connection, r.target.expense, zeroing.kept);
            zeroUnwritten(connection, zeroed, zeroing.spared(written), persons, updates);
        }
    }
    updates.apply();
    transaction.commit();
    return result;
}

QStringList CheckSheetIds(db::Connection &connection, const ColumnImportSource &source, const BatchProgress &progress)
{
    QStringList lines = headLines();
    struct SheetId
    {
        QString id;
        int row;
        QString marked; // why a row the Excel send marked is no one's row
    };
    std::vector<SheetId> sheet;
    QSet<QString> inSheet;
    progress.title(u("อ่านข้อมูล Excel"));
    progress.max(std::max(0, source.lastRow - source.firstRow + 1));
    for (int row = source.firstRow; row <= source.lastRow; ++row) {
        progress.stepIt();
        const QString cell = source.cell(source.idColumn, row);
        const RowId read = rowId(cell);
        sheet.push_back({read.id, row, read.marked ? markedCellText(source.idColumn, cell) : QString()});
        inSheet.insert(sheet.back().id);
    }
    std::stable_sort(sheet.begin(), sheet.end(), [](const SheetId &a, const SheetId &b) { return a.id < b.id; });

    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(connection);
    QStringList ids = persons.all().keys();
    std::sort(ids.begin(), ids.end());

    int errors = 0;
    progress.title(u("ตรวจสอบจากโปรแกรมไป Excel"));
    progress.max(static_cast<int>(ids.size()));
    lines << u("-|-|ตรวจจากโปรแกรมไป Excel");
    for (const QString &id : ids) {
        progress.stepIt();
        for (const PayRow &p : *persons.rows(id)) {
            if (p.backTax >= 1 || inSheet.contains(id))
                continue;
            ++errors;
            lines << p.name + u'|' + id + u("|ไม่มีใน Excel");
        }
    }
    lines << u("||มีข้อผิดพลาด ") + QString::number(errors) + u(" รายการ") << QStringLiteral("||");

    errors = 0;
    lines << u("-|-|ตรวจจาก Excel ไปโปรแกรม");
    progress.title(u("ตรวจสอบจาก Excel ไปโปรแกรม"));
    progress.max(static_cast<int>(sheet.size()));
    for (const SheetId &s : sheet) {
        progress.stepIt();
        const PayRow *found = persons.chosen(s.id);
        if (!s.marked.isEmpty()) {
            ++errors;
            lines << QString::number(s.row) + u'|' + s.id + u'|' + s.marked;
        } else if (!found) {
            ++errors;
            lines << QString::number(s.row) + u'|' + s.id + u("|ไม่มีในแฟ้มข้อมูลในโปรแกรม");
        } else if (found->backTax > 0) {
            ++errors;
            lines << QString::number(s.row) + u'|' + s.id + u("|ถูกระบุว่าสำรองไว้รับรองภาษี");
        }
    }
    lines << u("||มีข้อผิดพลาด ") + QString::number(errors) + u(" รายการ");
    return lines;
}
