#include "foundation/datepicker/DateFieldText.h"

#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"


void DecodeDateBE(TDateTime date, std::uint16_t &year, std::uint16_t &month, std::uint16_t &day)
{
    const QDate d = QDateOf(date);
    int y = d.isValid() ? d.year() : 0;
    if (y < 2450)
        y += 543;
    year = static_cast<std::uint16_t>(y);
    month = static_cast<std::uint16_t>(d.isValid() ? d.month() : 0);
    day = static_cast<std::uint16_t>(d.isValid() ? d.day() : 0);
}

bool IsDateDigits(const QString &text)
{
    for (QChar c : text) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

int SafeStrToInt(const QString &text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty() || !IsDateDigits(t))
        return 0;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("\"%1\" ไม่ใช่ตัวเลขที่ถูกต้อง").arg(t));
    return value;
}

QString PadZerosLeft(const QString &text, int length)
{
    QString t = TrimBlanks(text);
    if (t.size() < length)
        t.prepend(QString(length - t.size(), QLatin1Char('0')));
    return t;
}

TDateTime StrYYYYMMDDToDate(const QString &text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return 0;
    return EncodeDateBE(static_cast<std::uint16_t>(SafeStrToInt(t.mid(0, 4))),
                        static_cast<std::uint16_t>(SafeStrToInt(t.mid(4, 2))),
                        static_cast<std::uint16_t>(SafeStrToInt(t.mid(6, 2))));
}

QString DateToStrYYYYMMDD(TDateTime date)
{
    std::uint16_t y, m, d;
    DecodeDateBE(date, y, m, d);
    return PadZerosLeft(QString::number(y), 4) + PadZerosLeft(QString::number(m), 2)
        + PadZerosLeft(QString::number(d), 2);
}
