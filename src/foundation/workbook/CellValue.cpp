/*
 * Turns cell values into the text a reader sees and decides from a number format whether a serial
 * is shown as a date. CellValueText picks by cell type and hands numbers, and dates that cannot be
 * converted, to NumberText. NumberText tries a fast path for amounts with at most two decimals and
 * falls back to a general conversion to 15 digits. The format helpers work on a built-in id or on
 * a format text. Nothing here keeps state between calls.
 */
#include "foundation/workbook/CellValue.h"

#include "foundation/ThaiDate.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace workbook {

namespace {

// An amount of whole satang below ten trillion (the double nearest to n / 100):
// the digits of n with the point before its last two, trailing zeros dropped,
// which is what 15 significant digits give for it, without the general conversion.
bool writeCents(double value, char *buf, size_t &length)
{
    // Written as a negated test so that NaN is turned away as well. Below this limit the count of
    // hundredths stays within 15 digits, which a double holds exactly.
    if (!(std::fabs(value) < 1e13))
        return false;
    const long long cents = std::llround(value * 100);
    // Only a value that is exactly the double nearest to its hundredths may pass. 1250.5 gives
    // 125050 and comes back equal; 0.1 + 0.2 gives 30, but 0.3 is a different double, so the
    // general conversion has to round it.
    if (static_cast<double>(cents) / 100 != value)
        return false;
    unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    char digits[24];
    // The digits are filled in from the end backwards, so the last decimal is written first and
    // the sign last.
    int at = sizeof digits;
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);
    if (fraction != 0) {
        // For 125050 the fraction is 50: its final zero is dropped, "5" and the point are written,
        // and 1250 remains, giving "1250.5". A fraction of 5 keeps its leading zero and gives
        // ".05".
        if (fraction % 10 != 0)
            digits[--at] = static_cast<char>('0' + fraction % 10);
        digits[--at] = static_cast<char>('0' + fraction / 10);
        digits[--at] = '.';
    }
    magnitude /= 100;
    // Runs at least once, so that 0.25 gets the zero before its point.
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (cents < 0)
        digits[--at] = '-';
    length = sizeof digits - static_cast<size_t>(at);
    std::copy(digits + at, digits + sizeof digits, buf);
    return true;
}

} // namespace

QString NumberText(double value)
{
    // Infinities and NaN have no text; the caller gets an empty string.
    if (!std::isfinite(value))
        return QString();
    // Negative zero compares equal to zero too, so no "-0" comes out.
    if (value == 0)
        return QStringLiteral("0");
    char cents[24];
    if (size_t length = 0; writeCents(value, cents, length))
        return QString::fromLatin1(cents, static_cast<qsizetype>(length));
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (std::find(buf, res.ptr, 'e') == res.ptr)
        return QString::fromLatin1(buf, res.ptr - buf); // import loops read this for every cell
    std::string text(buf, res.ptr);
    // "1e+15" and "1e-05" are written the way the cell's value shows them: "1E15", "1E-5".
    const auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        bool negative = false;
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            negative = exponent[0] == '-';
            exponent.erase(0, 1);
        }
        // Drops leading zeros but keeps the last digit: "05" becomes "5", and for all zeros
        // find_first_not_of gives npos, which the minimum cuts to size - 1.
        exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
        text = mantissa + "E" + (negative ? "-" : "") + exponent;
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString CellValueText(const Cell &cell)
{
    switch (cell.type) {
    case CellType::Empty:
        return QString();
    case CellType::Number:
        return NumberText(cell.number);
    case CellType::Date: {
        const QDateTime at = QDateTimeOf(cell.number);
        // A serial that gives no valid date is still shown, as its plain number.
        if (!at.isValid())
            return NumberText(cell.number);
        const QDate d = at.date();
        const QTime t = at.time();
        const double whole = std::floor(cell.number);
        const QString time = QStringLiteral("%1:%2:%3")
                                 .arg(t.hour())
                                 .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                 .arg(t.second(), 2, 10, QLatin1Char('0'));
        // A time alone has no date part, as Excel keeps times below 1.
        if (whole == 0 && cell.number != 0)
            return time;
        QString text = QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
        if (t != QTime(0, 0))
            text += QLatin1Char(' ') + time;
        return text;
    }
    case CellType::Boolean:
        return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellType::Text:
    case CellType::Error:
        return cell.text;
    }
    return QString();
}

// Serial 1.25 becomes 1463.25, while 0.25 stays a time of day. Negative serials are shifted as
// well.
double From1904(double serial)
{
    // 1 January 1904 is day 1462 of the 1900 system.
    return serial >= 0 && serial < 1 ? serial : serial + 1462;
}

// Covers ids for which BuiltinNumberFormat has no text, such as 27 or 71, so a caller must test
// the number itself and not only the text.
bool IsBuiltinDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58)
        || (id >= 71 && id <= 81);
}

bool IsDateFormat(const QString &format)
{
    // Only the first section decides; the others are for negatives, zero and text.
    bool inQuote = false;
    // Stops at the first character that settles the question; a format that runs out without one,
    // such as "#,##0.00", is no date.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (inQuote) {
            inQuote = c != u'"';
            continue;
        }
        switch (c.unicode()) {
        case u'"':
            inQuote = true;
            break;
        case u'\\':
        case u'_':
        case u'*':
            ++i; // the next character is a literal, a padding or a fill
            break;
        case u'[': {
            // [h], [mm] and [ss] are elapsed times; [Red] and [$-409] are not dates.
            const qsizetype close = format.indexOf(u']', i);
            if (close < 0)
                return false;
            const QString inner = format.mid(i + 1, close - i - 1).toLower();
            // True when the bracket holds one letter repeated: "mm" has two of its first letter in
            // two characters, "red" only one in three. The empty test comes first because at(0)
            // needs a character.
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size()
                && (inner.at(0) == u'h' || inner.at(0) == u'm' || inner.at(0) == u's'))
                return true;
            i = close;
            break;
        }
        case u';':
            return false;
        case u'd':
        case u'D':
        case u'm':
        case u'M':
        case u'y':
        case u'Y':
        case u'h':
        case u'H':
        case u's':
        case u'S':
            return true;
        case u'e':
        case u'E':
            // The exponent of a scientific format ("0.00E+00"), not a Buddhist-era year.
            if (i + 1 < format.size() && (format.at(i + 1) == u'+' || format.at(i + 1) == u'-'))
                return false;
            return true;
        case u'G':
        case u'g':
            // Steps over the whole word, six here and one in the loop, because the "e" in
            // "General" would otherwise be taken for a year.
            if (format.mid(i, 7).compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
                i += 6;
            break;
        default:
            break;
        }
    }
    return false;
}

QString BuiltinNumberFormat(int id)
{
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 12:
        return QStringLiteral("# ?/?");
    case 13:
        return QStringLiteral("# ?\?/??");
    case 14:
        return QStringLiteral("d/m/yyyy");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("d/m/yyyy h:mm");
    case 37:
        return QStringLiteral("#,##0 ;(#,##0)");
    case 38:
        return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40:
        return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    case 48:
        return QStringLiteral("##0.0E+0");
    case 49:
        return QStringLiteral("@");
    default:
        return QString();
    }
}

} // namespace workbook
