#pragma once

#include "foundation/Currency.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// One record of a fixed-width file for an outside agency, built field by
// field in the single-byte code page (Utf8ToAnsi), where every width counts
// bytes.  A text is trimmed, converted, then cut or padded with blanks, so a
// Thai name can never make the record longer than its layout, and a line
// break or other control character in it becomes a blank; a number is
// written in decimal digits with zeros in front and is never cut, so a value
// that does not fit, or a negative one, is refused instead of written.
class FixedRecord
{
public:
    void text(const QString &value, int width);
    // Bytes already in the code page (a title compared byte for byte).
    void bytes(const QByteArray &value, int width);
    void blanks(int width);
    // False, and nothing added, when the value is negative or has more digits than width.
    bool number(std::int64_t value, int width);
    // The amount in satang (× 100, cut after the second decimal) as a number.
    bool money(Currency amount, int width);

    const QByteArray &data() const { return m_data; }
    int size() const { return static_cast<int>(m_data.size()); }

private:
    QByteArray m_data;
};
