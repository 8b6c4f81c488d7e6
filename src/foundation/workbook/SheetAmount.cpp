#include "foundation/workbook/SheetAmount.h"

#include "foundation/ConvertError.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/ColumnInfo.h"
#include "foundation/db/Connection.h"
#include "foundation/workbook/Excel.h"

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

} // namespace

QString ArabicDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 0x0E50 && c.unicode() <= 0x0E59)
            c = QChar(u'0' + (c.unicode() - 0x0E50));
    return out;
}

SheetAmount ReadSheetAmount(const QString &cellText)
{
    const QString t = StripChar(TrimBlanks(ArabicDigits(cellText)), u',');
    if (t.isEmpty())
        return {};
    if (!IsAmountText(t))
        return {SheetAmount::Kind::NotNumber, {}};
    const std::optional<Currency> amount = Currency::parse(t.toStdString());
    if (!amount)
        return {SheetAmount::Kind::NotNumber, {}};
    return {SheetAmount::Kind::Number, *amount};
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
    return QStringLiteral("คอลัมน์ %1 มีข้อความ \"%2\" ไม่ใช่จำนวนเงิน").arg(ColumnLetters(column), TrimBlanks(cell));
}

QString NegativeAmountText(int column)
{
    return NegativeAmountProblem() + QStringLiteral(" (คอลัมน์ %1)").arg(ColumnLetters(column));
}

QString NegativeAmountProblem()
{
    return QStringLiteral("จำนวนเงินติดลบ");
}

QString FractionProblem(Currency amount)
{
    return QStringLiteral("จำนวน ") + amountText(amount) + QStringLiteral(" ต้องเป็นจำนวนเต็ม");
}

QString NotNumberProblem(const QString &typed)
{
    return QLatin1Char('"') + typed + QStringLiteral("\" ไม่ใช่ตัวเลขที่ถูกต้อง");
}

QString AmountRuleProblem(Currency amount, const AmountRule &rule)
{
    if (amount.isNegative() && !rule.negativeAllowed)
        return NegativeAmountProblem();
    if (rule.whole && amount.rounded(0) != amount)
        return FractionProblem(amount);
    if (AmountBeyond(amount, rule.limit))
        return AmountBeyondText(QStringLiteral("จำนวนเงิน"), amount, rule.limit);
    return {};
}

BoxAmount ReadBoxAmount(const QString &typed, const AmountRule &rule)
{
    const SheetAmount read = ReadSheetAmount(typed);
    if (read.kind == SheetAmount::Kind::NotNumber)
        return {Currency(), NotNumberProblem(TrimBlanks(typed))};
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
    case SheetAmount::Kind::NotNumber: return NotAmountText(column, cell) + QStringLiteral(" ไม่นำเข้า");
    case SheetAmount::Kind::Number: break;
    }
    // Beyond it the reduction run and the month's backup would stop on the
    // engine's overflow, naming nobody.
    if (AmountBeyond(read.amount, PayRowAmountLimit()))
        throw ConvertError(AmountTooLargeRefusal(row, column, read.amount, PayRowAmountLimit()));
    return read.negative() ? NegativeAmountText(column) : QString();
}

QString WithClearedNoteFirst(const QString &line, const QStringList &columns, const QString &option)
{
    const QString note =
        QStringLiteral("ช่อง %1 ถูกล้างแล้วตามตัวเลือก \"%2\"").arg(columns.join(QStringLiteral(", ")), option);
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
