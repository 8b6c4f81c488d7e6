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

QString place(int row, int column)
{
    return QStringLiteral("บรรทัดที่ %1 คอลัมน์ %2: ").arg(row).arg(ColumnLetters(column));
}

QString amountText(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,###,##0.00"), amount);
}

QString countText(std::int64_t count, bool grouped = true)
{
    return grouped ? FormatFloat(QStringLiteral("###,###,###,###,##0"), Currency::baht(count)) : QString::number(count);
}

QString quoted(const QString &noun, const QString &shown)
{
    return noun + QStringLiteral(" \"") + shown + QLatin1Char('"');
}

// The words of a count read from shown, or empty when it may be taken.
QString countWords(const CountText &read, const QString &shown, const CountRule &rule)
{
    switch (read.kind) {
    case CountText::Kind::Blank: return rule.blankAllowed ? QString() : QStringLiteral("ยังไม่ได้ระบุ") + rule.noun;
    case CountText::Kind::NotNumber: return NotNumberProblem(shown, read.invisible);
    case CountText::Kind::Fraction: return quoted(rule.noun, shown) + QStringLiteral(" ต้องเป็นจำนวนเต็ม");
    case CountText::Kind::TooLarge: break;
    case CountText::Kind::Number:
        if (read.value < rule.least)
            return rule.least == 0 ? rule.noun + QStringLiteral("ติดลบ")
                                   : quoted(rule.noun, shown) + QStringLiteral(" ต้องไม่น้อยกว่า ")
                    + countText(rule.least, rule.grouped);
        if (read.value <= rule.most)
            return {};
        break;
    }
    if (read.negative && rule.least >= 0)
        return rule.least == 0 ? rule.noun + QStringLiteral("ติดลบ")
                               : quoted(rule.noun, shown) + QStringLiteral(" ต้องไม่น้อยกว่า ")
                + countText(rule.least, rule.grouped);
    return quoted(rule.noun, shown) + QStringLiteral(" เกินกว่าที่รับได้ (ไม่เกิน ") + countText(rule.most, rule.grouped)
        + QLatin1Char(')');
}

// The words with the rule's example after any refusal but a blank.
QString countProblem(const CountText &read, const QString &shown, const CountRule &rule)
{
    const QString words = countWords(read, shown, rule);
    if (words.isEmpty() || rule.example.isEmpty() || read.kind == CountText::Kind::Blank)
        return words;
    return words + QStringLiteral(" (เช่น ") + rule.example + QLatin1Char(')');
}

} // namespace

QString ArabicDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 0x0E50 && c.unicode() <= 0x0E59)
            c = QChar(u'0' + (c.unicode() - 0x0E50));
    return out;
}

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
    if (precision <= 0 || whole <= 0 || whole > 14 || scale < 0 || scale > 4)
        return Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    std::int64_t raw = 1;
    for (int i = 0; i < whole + 4; ++i)
        raw *= 10;
    std::int64_t step = 1;
    for (int i = scale; i < 4; ++i)
        step *= 10;
    return Currency::fromRaw(raw - step);
}

Currency StoredAmountLimit(db::Connection &connection, const QString &table, const QString &column)
{
    for (const db::ColumnInfo &c : connection.columns(table))
        if (c.name.trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return DeclaredAmountLimit(c.precision, c.scale);
    return DeclaredAmountLimit(0, 0);
}

int StoredTextLength(db::Connection &connection, const QString &table, const QString &column)
{
    for (const db::ColumnInfo &c : connection.columns(table))
        if (c.name.trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return c.length;
    return 0;
}

bool AmountBeyond(Currency amount, Currency limit)
{
    return amount > limit || amount < -limit;
}

Currency PayRowAmountLimit()
{
    // The satang a 32-bit integer counts.
    return Currency::fromRaw(std::int64_t(std::numeric_limits<std::int32_t>::max()) * (Currency::Scale / 100));
}

QString AmountBeyondText(const QString &what, Currency amount, Currency limit)
{
    return what + QLatin1Char(' ') + amountText(amount) + QStringLiteral(" เกินขนาดที่เก็บได้ (ไม่เกิน ")
        + amountText(limit) + QLatin1Char(')');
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

QString WholeCountCellProblem(int column, const QString &cell, std::int64_t limit)
{
    return WholeCountCellProblem(column, cell, ReadCountText(cell), limit);
}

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

QString AmountNoun(AmountKind kind)
{
    switch (kind) {
    case AmountKind::Amount: break;
    case AmountKind::Percent: return QStringLiteral("ร้อยละ");
    case AmountKind::Rate: return QStringLiteral("อัตรา");
    case AmountKind::Position: return QStringLiteral("ลำดับที่");
    case AmountKind::Count: return QStringLiteral("จำนวน");
    }
    return QStringLiteral("จำนวนเงิน");
}

QString NegativeAmountProblem(AmountKind kind)
{
    return AmountNoun(kind) + QStringLiteral("ติดลบ");
}

QString FractionProblem(Currency amount, AmountKind kind)
{
    // Every decimal it has: "1.005" rounded to two would name a figure nobody wrote.
    return (kind == AmountKind::Amount ? AmountNoun(AmountKind::Count) : AmountNoun(kind)) + QLatin1Char(' ')
        + FormatFloat(QStringLiteral("###,###,###,###,##0.####"), amount) + QStringLiteral(" ต้องเป็นจำนวนเต็ม");
}

QString NotNumberProblem(const QString &typed, char16_t invisible)
{
    return QLatin1Char('"') + typed + QStringLiteral("\" ไม่ใช่ตัวเลขที่ถูกต้อง") + InvisibleCharNote(invisible);
}

QString DecimalsProblem(AmountKind kind, const QString &typed, int decimals)
{
    return AmountNoun(kind) + QStringLiteral(" \"") + typed
        + (decimals > 0 ? QStringLiteral("\" มีทศนิยมเกิน %1 ตำแหน่ง").arg(decimals)
                        : QStringLiteral("\" ต้องเป็นจำนวนเต็ม"));
}

QString TooLargeProblem(AmountKind kind, const QString &typed, Currency limit)
{
    return AmountNoun(kind) + QLatin1Char(' ') + typed + QStringLiteral(" เกินขนาดที่เก็บได้ (ไม่เกิน ")
        + amountText(limit) + QLatin1Char(')');
}

QString BlankProblem(AmountKind kind)
{
    return QStringLiteral("ยังไม่ได้ระบุ") + AmountNoun(kind);
}

QString ZeroProblem(AmountKind kind)
{
    return AmountNoun(kind) + QStringLiteral("ต้องมากกว่า 0");
}

QString AmountRuleProblem(Currency amount, const AmountRule &rule)
{
    if (amount.isNegative() && !rule.negativeAllowed)
        return NegativeAmountProblem(rule.kind);
    if (rule.whole && amount.rounded(0) != amount)
        return FractionProblem(amount, rule.kind);
    if (AmountBeyond(amount, rule.limit))
        return AmountBeyondText(AmountNoun(rule.kind), amount, rule.limit);
    if (amount.isZero() && !rule.zeroAllowed)
        return ZeroProblem(rule.kind);
    return {};
}

BoxCount ReadBoxCount(const QString &typed, const CountRule &rule)
{
    const CountText read = ReadCountText(typed);
    const QString problem = countProblem(read, TrimNumberText(typed), rule);
    if (!problem.isEmpty())
        return {0, problem, read.kind == CountText::Kind::Blank, read.kind == CountText::Kind::NotNumber};
    return {read.value, {}, read.kind == CountText::Kind::Blank};
}

BoxAmount ReadBoxAmount(const QString &typed, const AmountRule &rule)
{
    if (rule.whole) {
        CountRule count;
        count.most = std::min<std::int64_t>(rule.limit.wholeBaht(), std::numeric_limits<std::int32_t>::max());
        count.least = rule.negativeAllowed ? -count.most : 0;
        count.blankAllowed = rule.blankAllowed;
        count.noun = AmountNoun(rule.kind);
        const BoxCount read = ReadBoxCount(typed, count);
        if (!read.problem.isEmpty())
            return {Currency(), read.problem, read.blank, read.notNumber};
        if (read.value == 0 && !read.blank && !rule.zeroAllowed)
            return {Currency(), ZeroProblem(rule.kind)};
        return {Currency::baht(read.value), {}, read.blank};
    }
    const AmountText read = ReadAmountText(typed, rule.decimals);
    const QString shown = TrimNumberText(typed);
    switch (read.kind) {
    case AmountText::Kind::Blank:
        if (!rule.blankAllowed)
            return {Currency(), BlankProblem(rule.kind), true};
        return {Currency(), {}, true};
    case AmountText::Kind::NotNumber: return {Currency(), NotNumberProblem(shown, read.invisible), false, true};
    case AmountText::Kind::TooManyDecimals: return {Currency(), DecimalsProblem(rule.kind, shown, rule.decimals)};
    case AmountText::Kind::TooLarge: return {Currency(), TooLargeProblem(rule.kind, shown, rule.limit)};
    case AmountText::Kind::Number: break;
    }
    return {read.amount, AmountRuleProblem(read.amount, rule)};
}

QString PersonAmountRefusal(const QString &pid, const QString &name, const QString &caption, const QString &problem)
{
    return ValueRefusalText({pid, name}, caption, 0, problem);
}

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

QString WithKeptNoteFirst(const QString &line, const QStringList &columns, const QString &option)
{
    const QString note =
        QStringLiteral("ช่อง %1 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"%2\"").arg(columns.join(QStringLiteral(", ")), option);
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

QString AmountOnIdColumnRefusal(const QString &what, int column)
{
    return QStringLiteral("คอลัมน์ %1 (%2) เป็นคอลัมน์เลขประชาชน").arg(ColumnLetters(column), what) + Untouched;
}

QString TextTooLongRefusal(int row, int column, const QString &what, int length)
{
    return place(row, column) + what + QStringLiteral(" ยาวเกิน %1 ตัวอักษร").arg(length) + Untouched;
}
