/*
 * Judges amounts, counts and texts read from sheet cells and words the Thai messages about them.
 * Cell text is first sorted into blank, number or not a number, then measured against a limit
 * taken from the database column or passed in. Problems come back as text, empty meaning none,
 * while an amount beyond the pay row limit throws and so stops the caller. Messages that end in
 * the shared closing sentence say nothing was imported, so they suit only a refusal of the whole
 * sheet. The zeroing helpers work afterwards on the finished report lines.
 */
#include "foundation/workbook/SheetAmount.h"

#include "foundation/ConvertError.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/ColumnInfo.h"
#include "foundation/db/Connection.h"
#include "foundation/workbook/Excel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

const QString Untouched = QStringLiteral(" ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่");

// The row is printed as given, so it must already be the number the user looks for in the sheet.
QString place(int row, int column)
{
    return QStringLiteral("บรรทัดที่ %1 คอลัมน์ %2: ").arg(row).arg(ColumnLetters(column));
}

QString countText(std::int64_t count, bool grouped = true)
{
    return grouped ? FormatFloat(QStringLiteral("###,###,###,###,##0"), Currency::baht(count)) : QString::number(count);
}

} // namespace

// Three different failures fold into NotNumber, but the original kind stays in `reading`;
// PayRowAmountProblem() needs it to tell an oversized number from plain text. The amount is set
// only for Number.
SheetAmount ReadSheetAmount(const QString &cellText, int decimals)
{
    const AmountText read = ReadAmountText(cellText, decimals);
    SheetAmount out;
    out.reading = read.kind;
    switch (read.kind) {
    case AmountText::Kind::Blank: break;
    case AmountText::Kind::Number:
        out.kind = SheetAmount::Kind::Number;
        out.amount = read.amount;
        break;
    case AmountText::Kind::NotNumber:
    case AmountText::Kind::TooManyDecimals:
    case AmountText::Kind::TooLarge: out.kind = SheetAmount::Kind::NotNumber; break;
    }
    return out;
}

Currency DeclaredAmountLimit(int precision, int scale)
{
    // Currency keeps four decimals: a column of more digits than it holds has no limit of its own.
    const int whole = precision - scale;
    // Fourteen whole digits plus four decimals make 10^18, which still fits 64 bits; a fifteenth
    // would overflow the loop below. Precision 0, used for an unknown column, also ends here.
    if (precision <= 0 || whole <= 0 || whole > 14 || scale < 0 || scale > 4)
        return Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    std::int64_t raw = 1;
    for (int i = 0; i < whole + 4; ++i)
        raw *= 10;
    std::int64_t step = 1;
    for (int i = scale; i < 4; ++i)
        step *= 10;
    // One smallest storable step below the next power of ten. Precision 10 and scale 2 give 10^12
    // - 100 raw, which is 99,999,999.99.
    return Currency::fromRaw(raw - step);
}

// Column names are compared trimmed and without regard to case. A column that isn't found gets the
// largest Currency, so a misspelt name lifts the limit instead of failing.
Currency StoredAmountLimit(db::Connection &connection, const QString &table, const QString &column)
{
    for (const db::ColumnInfo &c : connection.columns(table))
        if (c.name.trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return DeclaredAmountLimit(c.precision, c.scale);
    return DeclaredAmountLimit(0, 0);
}

// Returns 0 when no column matches, so callers must not take 0 as a real maximum length.
int StoredTextLength(db::Connection &connection, const QString &table, const QString &column)
{
    for (const db::ColumnInfo &c : connection.columns(table))
        if (c.name.trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return c.length;
    return 0;
}

QString NotAmountText(int column, const QString &cell)
{
    const QString shown = TrimNumberText(cell);
    const AmountText read = ReadAmountText(cell);
    switch (read.kind) {
    case AmountText::Kind::TooManyDecimals:
        return QStringLiteral("คอลัมน์ %1 มีจำนวน \"%2\" ทศนิยมเกิน 2 ตำแหน่ง").arg(ColumnLetters(column), shown);
    case AmountText::Kind::TooLarge:
        return QStringLiteral("คอลัมน์ %1 มีจำนวน \"%2\" เกินขนาดที่เก็บได้").arg(ColumnLetters(column), shown);
    default: break;
    }
    return QStringLiteral("คอลัมน์ %1 มีข้อความ \"%2\" ไม่ใช่จำนวนเงิน").arg(ColumnLetters(column), shown)
        + InvisibleCharNote(read.invisible);
}

// Reads the cell itself; a caller that already holds the CountText uses the other overload and
// avoids a second reading.
QString WholeCountCellProblem(int column, const QString &cell, std::int64_t limit)
{
    return WholeCountCellProblem(column, cell, ReadCountText(cell), limit);
}

// An empty result means the count is acceptable, and a blank cell counts as such. With a limit of
// 100, "100" passes, "101" falls through to the limit message and "-1" is told as negative.
QString WholeCountCellProblem(int column, const QString &cell, const CountText &read, std::int64_t limit)
{
    const QString shown = TrimNumberText(cell);
    const QString where = QStringLiteral("คอลัมน์ %1 มีจำนวน \"%2\" ").arg(ColumnLetters(column), shown);
    switch (read.kind) {
    case CountText::Kind::Blank: return {};
    case CountText::Kind::NotNumber:
        return QStringLiteral("คอลัมน์ %1 มีข้อความ \"%2\" ไม่ใช่จำนวน").arg(ColumnLetters(column), shown)
            + InvisibleCharNote(read.invisible);
    case CountText::Kind::Fraction: return where + QStringLiteral("ไม่ใช่จำนวนเต็ม");
    case CountText::Kind::TooLarge: break;
    case CountText::Kind::Number:
        if (read.value < 0)
            return where + QStringLiteral("ติดลบ");
        if (read.value <= limit)
            return {};
        break;
    }
    // Too large to be held, a negative count is still told as negative.
    if (read.negative)
        return where + QStringLiteral("ติดลบ");
    return where + QStringLiteral("เกินกว่าที่รับได้ (ไม่เกิน ") + countText(limit) + QLatin1Char(')');
}

QString NegativeAmountText(int column)
{
    return NegativeAmountProblem() + QStringLiteral(" (คอลัมน์ %1)").arg(ColumnLetters(column));
}

QString PersonAmountRefusal(const QString &pid, const QString &name, const QString &caption, const QString &problem)
{
    return ValueRefusalText({pid, name}, caption, 0, problem);
}

// Has two grades of failure: returned text concerns this row alone, while a throw refuses the
// whole sheet. The limit is tested before the sign, so an amount AmountBeyond() rejects never gets
// the milder negative message.
QString PayRowAmountProblem(const SheetAmount &read, int row, int column, const QString &cell)
{
    switch (read.kind) {
    case SheetAmount::Kind::Blank: return {};
    case SheetAmount::Kind::NotNumber:
        // A number too long for any amount is beyond the limit like any other.
        if (read.reading == AmountText::Kind::TooLarge)
            throw ConvertError(place(row, column) + TooLargeProblem(AmountKind::Amount, TrimNumberText(cell), PayRowAmountLimit())
                               + Untouched);
        return NotAmountText(column, cell) + QStringLiteral(" ไม่นำเข้า");
    case SheetAmount::Kind::Number: break;
    }
    // Beyond it the reduction run and the month's backup would stop on the
    // engine's overflow, naming nobody.
    if (AmountBeyond(read.amount, PayRowAmountLimit()))
        throw ConvertError(AmountTooLargeRefusal(row, column, read.amount, PayRowAmountLimit()));
    return read.negative() ? NegativeAmountText(column) : QString();
}

// Puts the note at the head of the third field and keeps that field's leading blanks. "5|123| too
// long" becomes "5|123| ", the note, a dash and "too long".
QString WithKeptNoteFirst(const QString &line, const QStringList &columns, const QString &option)
{
    const QString note =
        QStringLiteral("ช่อง %1 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"%2\"").arg(columns.join(QStringLiteral(", ")), option);
    // With no bar at all the inner search gives -1, so the outer one starts at 0 and fails too.
    // Lines with fewer than two bars get the note as a new last field.
    const qsizetype bar = line.indexOf(QLatin1Char('|'), line.indexOf(QLatin1Char('|')) + 1);
    if (bar < 0)
        return line + QLatin1Char('|') + note;
    const QStringView reason = QStringView(line).mid(bar + 1);
    qsizetype blanks = 0;
    while (blanks < reason.size() && reason[blanks].isSpace())
        ++blanks;
    QString out = line.left(bar + 1) + reason.left(blanks).toString() + note;
    if (!reason.trimmed().isEmpty())
        out += QStringLiteral(" — ") + reason.mid(blanks).toString();
    return out;
}

// `listed` pairs an index into `lines` with a person's id, so the indexes must be valid and the
// lines not reordered beforehand. An id that was written on some other row is skipped, because its
// amount did come in; the rest are kept and their lines say so.
ZeroingAfterImport DecideZeroing(QStringList &lines, const std::vector<std::pair<qsizetype, std::int64_t>> &listed,
                                 const QSet<std::int64_t> &written, const QStringList &columns, const QString &option,
                                 bool readWhole)
{
    ZeroingAfterImport out;
    for (const auto &[line, id] : listed) {
        if (written.contains(id))
            continue;
        out.kept.insert(id);
        lines[line] = WithKeptNoteFirst(lines[line], columns, option);
    }
    // When nothing was written and the sheet wasn't read whole, clearing is called off and a
    // closing line tells the user. `kept` is filled either way.
    out.clear = !written.isEmpty() || readWhole;
    if (!out.clear)
        lines << QStringLiteral("-|-|ไม่มีบรรทัดใดนำเข้าได้ จึงไม่ได้ล้างช่อง %1 ของผู้ใดตามตัวเลือก \"%2\"")
                     .arg(columns.join(QStringLiteral(", ")), option);
    return out;
}

QString AmountTooLargeRefusal(int row, int column, Currency amount, Currency limit)
{
    return place(row, column) + AmountBeyondText(QStringLiteral("จำนวนเงิน"), amount, limit) + Untouched;
}

QString TotalTooLargeRefusal(int row, int column, const QString &whose, Currency total, Currency limit)
{
    return place(row, column) + AmountBeyondText(QStringLiteral("ยอดรวม") + whose, total, limit) + Untouched;
}

// Names no row, since the fault lies in the choice of column and not in one cell.
QString AmountOnIdColumnRefusal(const QString &what, int column)
{
    return QStringLiteral("คอลัมน์ %1 (%2) เป็นคอลัมน์เลขประชาชน").arg(ColumnLetters(column), what) + Untouched;
}

// `length` is the longest text allowed, not the length of the text found.
QString TextTooLongRefusal(int row, int column, const QString &what, int length)
{
    return place(row, column) + what + QStringLiteral(" ยาวเกิน %1 ตัวอักษร").arg(length) + Untouched;
}
