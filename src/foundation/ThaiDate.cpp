/*
 * Converts between the day-count date value, Qt dates, Buddhist-era parts and Thai text.
 * DateTimeOf and QDateOf are the crossings between number and calendar, and the decoding, encoding
 * and text functions go through them. QDate holds Christian years; the shift by 543 happens in
 * DecodeThaiDate and EncodeDateBE. Values out of range come back as invalid dates or zero parts,
 * whereas unreadable text and impossible days throw ConvertError.
 */
#include "foundation/ThaiDate.h"

#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"

#include <QTime>

#include <array>
#include <cmath>

namespace {

constexpr int BuddhistOffset = 543;
constexpr std::int64_t MsPerDay = 86400000;

const QDate &epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

QString fullMonth(int month)
{
    static const std::array<QString, 12> names = {
        QStringLiteral("มกราคม"),   QStringLiteral("กุมภาพันธ์"), QStringLiteral("มีนาคม"),
        QStringLiteral("เมษายน"),   QStringLiteral("พฤษภาคม"),   QStringLiteral("มิถุนายน"),
        QStringLiteral("กรกฎาคม"),  QStringLiteral("สิงหาคม"),   QStringLiteral("กันยายน"),
        QStringLiteral("ตุลาคม"),   QStringLiteral("พฤศจิกายน"), QStringLiteral("ธันวาคม"),
    };
    // month must be 1 to 12, as the array is not checked. ThaiMonthName tests it first, and
    // ThaiDateText returns before this for the month 0 of an undecodable value, whose year is 543.
    return names[month - 1];
}

QString shortMonth(int month)
{
    static const std::array<QString, 12> names = {
        QStringLiteral("ม.ค."),  QStringLiteral("ก.พ."),  QStringLiteral("มี.ค."),
        QStringLiteral("เม.ย."), QStringLiteral("พ.ค."),  QStringLiteral("มิ.ย."),
        QStringLiteral("ก.ค."),  QStringLiteral("ส.ค."),  QStringLiteral("ก.ย."),
        QStringLiteral("ต.ค."),  QStringLiteral("พ.ย."),  QStringLiteral("ธ.ค."),
    };
    return names[month - 1];
}

// A date part of the eight-character text: digits only, so that a sign or a blank
// inside the text cannot turn into a wrapped-around month or day.
std::uint16_t datePart(const QString &whole, QStringView part)
{
    // The callers pass at most four digits, so the result is at most 9999 and fits the 16-bit
    // return type.
    int value = 0;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ConvertError(QStringLiteral("\"%1\" ไม่ใช่วันที่ที่ถูกต้อง").arg(whole));
        value = value * 10 + (c.unicode() - '0');
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace

TDateTime DateTimeOf(const QDate &date)
{
    // daysTo gives 0 for an invalid date, so that comes out as date 0.
    return static_cast<TDateTime>(epoch().daysTo(date));
}

TDateTime DateTimeOf(const QDateTime &dateTime)
{
    const double days = DateTimeOf(dateTime.date());
    const double time = dateTime.time().msecsSinceStartOfDay() / double(MsPerDay);
    // Before date 0 the time is subtracted, so that the whole part still names the day: 29
    // December 1899 at 06:00 is -1 - 0.25 = -1.25.
    return days >= 0 ? days + time : days - time;
}

QDate QDateOf(TDateTime value)
{
    // NaN and infinity are turned away first, since NaN would pass both range comparisons below
    // and then be cast to an integer.
    if (!std::isfinite(value))
        return {};
    // Truncation towards zero, not floor, matches how negative values are built: -1.25 belongs to
    // day -1, not -2.
    const double days = std::trunc(value);
    // Years 1..9999, the range the date-time value is defined for.
    if (days < -693593.0 || days > 2958465.0)
        return {};
    return epoch().addDays(static_cast<qint64>(days));
}

QDateTime QDateTimeOf(TDateTime value)
{
    const QDate date = QDateOf(value);
    if (!date.isValid())
        return {};
    // Rounding can reach a full day, as for a time half a millisecond before midnight. It is then
    // held at 23:59:59.999, because 86400000 is no valid time and the date has already been
    // settled.
    std::int64_t ms = std::llround(std::abs(value - std::trunc(value)) * MsPerDay);
    if (ms >= MsPerDay)
        ms = MsPerDay - 1;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TDateTime CurrentDate()
{
    return DateTimeOf(QDate::currentDate());
}

void DecodeThaiDate(TDateTime date, std::uint16_t &year, std::uint16_t &month, std::uint16_t &day)
{
    const QDate d = QDateOf(date);
    year = static_cast<std::uint16_t>((d.isValid() ? d.year() : 0) + BuddhistOffset);
    month = static_cast<std::uint16_t>(d.isValid() ? d.month() : 0);
    day = static_cast<std::uint16_t>(d.isValid() ? d.day() : 0);
}

TDateTime EncodeDateBE(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    // One zero part is enough to replace all three with today, so a given year is not kept when
    // only the day is 0.
    if (year == 0 || month == 0 || day == 0)
        DecodeThaiDate(CurrentDate(), year, month, day);
    // 13 gives 1, and 24 gives 0, which becomes 12. The year does not move on. A month of 0 cannot
    // come from the caller here, as it was replaced by today above.
    month = month % 12;
    if (month == 0)
        month = 12;
    // A signed copy for the era shift: 2568 becomes 2025, while 2450 is kept as a Christian year.
    // The error text below still shows the year as it was received.
    int y = year;
    // Users type either era; no record of this office predates 2450 BE, so a smaller
    // number can only be a Christian year.
    if (y > 2450)
        y -= BuddhistOffset;
    const QDate d(y, month, day);
    if (y < 1 || y > 9999 || !d.isValid())
        throw ConvertError(QStringLiteral("ไม่มีวันที่ %1/%2/%3 ในปฏิทิน").arg(day).arg(month).arg(year));
    return DateTimeOf(d);
}

QString ThaiMonthName(int month, bool shortName)
{
    if (month < 1 || month > 12)
        return {};
    return shortName ? shortMonth(month) : fullMonth(month);
}

QString ThaiDateText(bool shortForm, TDateTime date)
{
    std::uint16_t y, m, d;
    // Only the day part counts; a time in the fraction does not change the text.
    DecodeThaiDate(date, y, m, d);
    // Date 0 and other placeholders of "no date" fall before 2446 BE.
    if (y <= 2445)
        return {};
    if (shortForm)
        return QString::number(d) + QLatin1Char(' ') + shortMonth(m) + QString::number(int(y) - 2500);
    return QString::number(d) + QStringLiteral("  ") + fullMonth(m) + QStringLiteral("  ")
        + QString::number(y);
}

int DaysInMonthOf(TDateTime date)
{
    const QDate d = QDateOf(date);
    // 0 tells the caller that the value has no calendar day.
    return d.isValid() ? d.daysInMonth() : 0;
}

TDateTime ThaiStrToDate(const QString &text)
{
    const QString trimmed = TrimBlanks(text);
    // The 0 returned here is 30 December 1899, year 2442, which ThaiDateText shows as empty.
    if (trimmed.isEmpty())
        return 0;
    const QStringView t(trimmed);
    // A seven-character text could be either of two days; it is refused, not guessed.
    if (t.size() < 8)
        throw ConvertError(QStringLiteral("\"%1\" ไม่ใช่วันที่ที่ถูกต้อง").arg(text));
    // "25680115" splits into 2568, 1 and 15 and gives 15 January 2025, value 45672. Characters
    // after the eighth are not looked at. A part of zeros means today, by the rule of
    // EncodeDateBE.
    const std::uint16_t year = datePart(text, t.mid(0, 4));
    const std::uint16_t month = datePart(text, t.mid(4, 2));
    const std::uint16_t day = datePart(text, t.mid(6, 2));
    return EncodeDateBE(year, month, day);
}

QString DateToThaiStr(TDateTime date)
{
    std::uint16_t y, m, d;
    DecodeThaiDate(date, y, m, d);
    const QChar zero = QLatin1Char('0');
    // A value outside the calendar has the parts 543, 0, 0 and gives "05430000", so the text has
    // eight characters in that case too.
    return QStringLiteral("%1%2%3").arg(y, 4, 10, zero).arg(m, 2, 10, zero).arg(d, 2, 10, zero);
}
