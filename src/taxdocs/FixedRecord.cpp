/*
 * Appends fields to one byte string in call order, so the sequence of calls alone fixes the
 * record's layout.
 */
#include "taxdocs/FixedRecord.h"

#include "foundation/FieldText.h"
#include "foundation/TextCut.h"

void FixedRecord::text(const QString &value, int width)
{
    // Cut between whole letters, so a name never ends in a consonant stripped of its marks.
    bytes(LeftAnsiBytes(FieldText(value).trimmed(), width), width);
}

void FixedRecord::bytes(const QByteArray &value, int width)
{
    const QByteArray cut = value.left(width);
    m_data += cut;
    m_data += QByteArray(width - cut.size(), ' ');
}

void FixedRecord::blanks(int width)
{
    m_data += QByteArray(width, ' ');
}

bool FixedRecord::number(std::int64_t value, int width)
{
    if (value < 0)
        return false;
    const QByteArray digits = QByteArray::number(static_cast<qlonglong>(value));
    // Tested before anything is added: 1234 in width 3 returns false, while 42 in width 5 becomes
    // 00042.
    if (digits.size() > width)
        return false;
    m_data += QByteArray(width - digits.size(), '0');
    m_data += digits;
    return true;
}

bool FixedRecord::money(Currency amount, int width)
{
    if (amount.isNegative())
        return false;
    // raw() counts ten-thousandths, so 12.3456 is 123456 there and goes out as 1234.
    return number(amount.raw() / 100, width);
}
