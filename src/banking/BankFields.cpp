#include "banking/BankFields.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/FieldText.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/ThaiText.h"

#include <cstdint>
#include <limits>

namespace bankfield {

namespace {

QByteArray trimmed(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text.at(begin)) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text.at(end - 1)) <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QByteArray twoDigits(int value)
{
    return Z(value % 100, 2);
}

} // namespace

QByteArray Z(const QByteArray &digits, int width)
{
    if (digits.size() >= width)
        return digits;
    return QByteArray(width - digits.size(), '0') + digits;
}

QByteArray Z(qint64 value, int width)
{
    return Z(QByteArray::number(value), width);
}

QByteArray T(const QByteArray &text, int width)
{
    QByteArray field = trimmed(text).left(width);
    if (field.size() < width)
        field.append(width - field.size(), ' ');
    return field;
}

QByteArray T(const QString &text, int width)
{
    // Cut between whole letters: a consonant whose marks no longer fit goes with them.
    QByteArray field = LeftAnsiBytes(TrimBlanks(FieldText(text)), width);
    if (field.size() < width)
        field.append(width - field.size(), ' ');
    return field;
}

QByteArray B(const QString &text, int width)
{
    return T(text, width);
}

QByteArray C3(const QString &code)
{
    return AgencyFileBytes(PadLeftZeros(code, 3));
}

QByteArray SatangDigits(Currency amount)
{
    QByteArray digits = FormatFloat(QStringLiteral("###########0.00"), amount).toLatin1();
    digits.replace('.', QByteArray());
    return digits;
}

QByteArray M(Currency amount, int width)
{
    return Z(SatangDigits(amount), width);
}

bool Fits(Currency amount, int width)
{
    return !amount.isNegative() && SatangDigits(amount).size() <= width;
}

bool TotalFits(Currency total, Currency amount, int width)
{
    if (total.isNegative() || amount.isNegative()
        || amount.raw() > std::numeric_limits<std::int64_t>::max() - total.raw())
        return false;
    return Fits(total + amount, width);
}

Currency WrittenAmount(Currency amount)
{
    return amount.rounded(2);
}

QByteArray OfficeAccountDigits(const QString &typed)
{
    QByteArray digits;
    for (const QChar c : typed) {
        const char16_t code = c.unicode();
        if (code == u'-' || c.isSpace())
            continue;
        if (code >= u'0' && code <= u'9')
            digits += static_cast<char>(code);
        else if (code >= 0x0E50 && code <= 0x0E59)   // ๐ to ๙
            digits += static_cast<char>('0' + (code - 0x0E50));
        else if (code >= 0xFF10 && code <= 0xFF19)   // full-width ０ to ９
            digits += static_cast<char>('0' + (code - 0xFF10));
        else
            return {};
    }
    return digits.size() == 10 ? digits : QByteArray();
}

QString OfficeAccountRefusedText(const QString &where, const QString &typed)
{
    return where + QStringLiteral(" \"") + typed
        + QStringLiteral("\" ต้องเป็นเลขบัญชี 10 หลัก (ตัวเลขเท่านั้น เว้นวรรคและขีด - ได้) ไม่สามารถสร้างแฟ้มได้");
}

QString BankNumberSettingName()
{
    return QStringLiteral("เลขบัญชีธนาคารของหน่วยงาน (System/Bank Number ในหน้าต่าง \"ตั้งค่าหน่วยงาน\" ช่อง \"เลขบัญชีธนาคาร\")");
}

QByteArray DayMonthYear(TDateTime date)
{
    const QDate day = QDateOf(date);
    return twoDigits(day.day()) + twoDigits(day.month()) + twoDigits(day.year());
}

namespace {

// The stored account without the blanks older records parted its digits
// with, read by the transfer account's rule.
TypedValue readAccount(const QString &bid)
{
    QString text = bid;
    text.remove(QLatin1Char(' '));
    return ReadCodeText(text, TransferAccountRule());
}

} // namespace

QString AccountDigits(const QString &bid)
{
    const TypedValue read = readAccount(bid);
    QString digits = read.taken() ? read.text : bid;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char(' '));
    return digits;
}

AccountProblem CheckAccount(const QString &bid)
{
    const TypedValue read = readAccount(bid);
    if (read.taken() && !read.blank)
        return AccountProblem::None;
    return AccountDigits(bid).size() < 10 ? AccountProblem::Short : AccountProblem::NotDigits;
}

QString AccountProblemText(AccountProblem problem)
{
    switch (problem) {
    case AccountProblem::Short:
        return QStringLiteral("| บัญชีธนาคาร:  ไม่มีหรือน้อยกว่า 10 ตัวอักษร ");
    case AccountProblem::NotDigits:
        return QStringLiteral("| บัญชีธนาคาร:  ไม่ใช่ตัวเลข 10 หลัก ");
    case AccountProblem::None:
        break;
    }
    return {};
}

} // namespace bankfield
