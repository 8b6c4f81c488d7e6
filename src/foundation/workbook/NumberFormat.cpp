/*
 * Turns a cell's value into the text a spreadsheet shows for it under a number format. The format
 * is split into sections, one is chosen by the value's sign or by its being text, and that section
 * is cut into tokens, which are then walked in order to write the output. Numbers and dates share
 * the tokens but not the walk, and the same character can mean different things in each, so
 * whether a section is a date must be settled before it is cut. Where a format cannot be applied
 * to a number, the plain general form is the fallback.
 */
#include "foundation/workbook/NumberFormat.h"

#include "foundation/workbook/CellValue.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace workbook {

namespace {

// Digit, Point, Comma, Percent and Exponent come only from sections read as numbers, and Date only
// from sections read as dates; the other three can come from either.
enum class Kind { Literal, Digit, Point, Comma, Percent, Exponent, General, Text, Date };

struct Token
{
    Kind kind;
    QString text; // Literal: the text; Date: the code in lower case ("yyyy", "[h]", "am/pm", ".00")
    QChar symbol; // Digit: 0 # ?; Exponent: + or -
};

// Sections are split at ";" outside quotes, escapes and brackets.
QStringList sectionsOf(const QString &format)
{
    // Quotes, escapes and brackets are copied whole into the section, because tokenize has to read
    // them again. The last section is added even when empty, so the list has at least one entry
    // and callers may take its front or back unchecked.
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            current += format.mid(i, end - i);
            i = end - 1;
        } else if ((c == u'\\' || c == u'_' || c == u'*') && i + 1 < format.size()) {
            current += format.mid(i, 2);
            ++i;
        } else if (c == u'[') {
            const qsizetype close = format.indexOf(u']', i);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            current += format.mid(i, end - i);
            i = end - 1;
        } else if (c == u';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

bool hasTextPlaceholder(const QString &section)
{
    // An "@" that is quoted or escaped is plain text and does not count. A quote without an end
    // takes in the rest of the section, so nothing after it can be a placeholder.
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            i = section.indexOf(u'"', i + 1);
            if (i < 0)
                return false;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'@') {
            return true;
        }
    }
    return false;
}

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'y':
    case u'm':
    case u'd':
    case u'h':
    case u's':
    case u'b':
    case u'e':
        return true;
    default:
        return false;
    }
}

// `date` decides how ambiguous characters are read: with it "m" or "s" is a code and a lone "0" is
// plain text, without it "0" is a placeholder and letters such as "d" are plain text. Branch order
// matters, since the first match wins. Neighbouring literals are joined into one token.
std::vector<Token> tokenize(const QString &s, bool date)
{
    std::vector<Token> out;
    const auto literal = [&](const QString &text) {
        if (!out.empty() && out.back().kind == Kind::Literal)
            out.back().text += text;
        else
            out.push_back({Kind::Literal, text, {}});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? s.size() : close;
            literal(s.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'\\' && i + 1 < s.size()) {
            literal(s.mid(++i, 1));
        } else if (c == u'_' && i + 1 < s.size()) {
            literal(QStringLiteral(" ")); // the width of the next character
            ++i;
        } else if (c == u'*' && i + 1 < s.size()) {
            ++i; // a fill to the column's width: nothing without a column
        } else if (c == u'[') {
            const qsizetype close = s.indexOf(u']', i);
            const qsizetype end = close < 0 ? s.size() : close;
            // "[$EUR-407]" leaves the literal "EUR": the "$" is dropped and the text is cut at the
            // first "-". A bracket without an end reaches to the end of the section.
            const QString inner = s.mid(i + 1, end - i - 1);
            const QString lower = inner.toLower();
            // One letter repeated, as in "[h]" or "[mm]", asks for elapsed time. The brackets stay
            // in the token's text, which is how renderDate tells it from an ordinary hour or
            // minute.
            if (date && !lower.isEmpty() && lower.count(lower.at(0)) == lower.size()
                && (lower.at(0) == u'h' || lower.at(0) == u'm' || lower.at(0) == u's'))
                out.push_back({Kind::Date, u'[' + lower + u']', {}});
            else if (inner.startsWith(u'$'))
                literal(inner.mid(1).section(u'-', 0, 0)); // a currency text and its locale
            // Colours and conditions change nothing in the text.
            i = end;
        } else if (s.mid(i, 7).compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0) {
            out.push_back({Kind::General, {}, {}});
            i += 6;
        } else if (c == u'@') {
            out.push_back({Kind::Text, {}, {}});
        } else if (date && s.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            // Taken whole before single letters are tried; otherwise the "M" in it would become a
            // month or minute code of its own.
            out.push_back({Kind::Date, QStringLiteral("am/pm"), {}});
            i += 4;
        } else if (date && s.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
            out.push_back({Kind::Date, QStringLiteral("a/p"), {}});
            i += 2;
        } else if (date && isDateLetter(c)) {
            qsizetype end = i;
            while (end < s.size() && s.at(end).toLower() == c.toLower())
                ++end;
            out.push_back({Kind::Date, s.mid(i, end - i).toLower(), {}});
            i = end - 1;
        } else if (date && c == u'.' && i + 1 < s.size() && s.at(i + 1) == u'0') {
            // Only a point followed by a zero is a fraction of a second, as in "ss.00"; the points
            // of "dd.mm.yyyy" stay literals.
            qsizetype end = i + 1;
            while (end < s.size() && s.at(end) == u'0')
                ++end;
            out.push_back({Kind::Date, s.mid(i, end - i), {}});
            i = end - 1;
        } else if (date && (c == u'g' || c == u'G')) {
            // The era's name: none in the Christian calendar.
        } else if (!date && (c == u'0' || c == u'#' || c == u'?')) {
            out.push_back({Kind::Digit, {}, c});
        } else if (!date && c == u'.') {
            out.push_back({Kind::Point, {}, {}});
        } else if (!date && c == u',') {
            out.push_back({Kind::Comma, {}, {}});
        } else if (!date && c == u'%') {
            out.push_back({Kind::Percent, {}, {}});
        } else if (!date && (c == u'E' || c == u'e') && i + 1 < s.size()
                   && (s.at(i + 1) == u'+' || s.at(i + 1) == u'-')) {
            // The increment steps onto the sign, which is kept as the symbol: "E+" shows a plus
            // before a positive exponent, "E-" does not.
            out.push_back({Kind::Exponent, {}, s.at(++i)});
        } else {
            literal(QString(c));
        }
    }
    return out;
}

// The digits of a non-negative number rounded to `decimals` places, taken from its 15
// significant digits and rounded half away from zero, as a spreadsheet shows it: the
// whole part without leading zeros ("" for none) and exactly `decimals` fraction digits.
void decimalDigits(double value, int decimals, QString &whole, QString &fraction)
{
    // Set before the early return, so zero, and a NaN too, gives an empty whole part and a
    // fraction of zeros.
    whole.clear();
    fraction = QString(decimals, u'0');
    if (!(value > 0))
        return;
    char buf[40];
    // Going through 15 digits hides binary noise. The double nearest 1.005 lies just below it, yet
    // prints as 1.00500000000000, so two places give 1.01 and not 1.00.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2); // 15 digits
    const int exponent = std::stoi(text.substr(e + 1));
    // digits × 10^(exponent - 14): the point comes after exponent + 1 digits.
    std::string intPart, fracPart;
    const int point = exponent + 1;
    // For 0.05 the exponent is -2 and `point` -1, so one zero goes in front of the digits and the
    // fraction starts "05". A large number is filled with zeros on the right instead.
    if (point <= 0) {
        fracPart = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        intPart = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<size_t>(point));
        fracPart = digits.substr(static_cast<size_t>(point));
    }
    const bool roundUp = static_cast<int>(fracPart.size()) > decimals && fracPart[static_cast<size_t>(decimals)] >= '5';
    fracPart.resize(static_cast<size_t>(decimals), '0');
    std::string all = intPart + fracPart;
    if (roundUp) {
        // Carries through trailing nines. For 0.996 at two places the kept digits "99" become
        // "00", and since none is left to raise, a "1" goes in front: "100", read as 1.00.
        int k = static_cast<int>(all.size()) - 1;
        for (; k >= 0 && all[static_cast<size_t>(k)] == '9'; --k)
            all[static_cast<size_t>(k)] = '0';
        if (k >= 0)
            ++all[static_cast<size_t>(k)];
        else
            all.insert(all.begin(), '1');
    }
    // Counted from the right after the carry, so a digit gained in front belongs to the whole
    // part.
    const size_t wholeSize = all.size() - static_cast<size_t>(decimals);
    std::string w = all.substr(0, wholeSize);
    w.erase(0, std::min(w.find_first_not_of('0'), w.size()));
    whole = QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size()));
    fraction = QString::fromLatin1(all.data() + wholeSize, decimals);
}

QString grouped(const QString &digits)
{
    // A comma goes in wherever the digits still to come are a multiple of three: "1234567" becomes
    // "1,234,567".
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// A non-negative number under one section without date codes.
QString renderNumber(double value, const std::vector<Token> &tokens)
{
    // Works in stages: find where the whole part, fraction and exponent lie, settle what the
    // commas and percent signs do, scale the value, round it once to the number of fraction
    // placeholders, then walk the tokens and put the digits in their places. Literals may stand
    // between placeholders, which is why digits are handed out by placeholder and not written in
    // one run.
    const auto n = static_cast<qsizetype>(tokens.size());
    qsizetype point = -1, exponent = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (tokens[i].kind == Kind::Point && point < 0 && exponent < 0)
            point = i;
        if (tokens[i].kind == Kind::Exponent && exponent < 0)
            exponent = i;
    }
    // Without a point the whole part runs up to the exponent, and without either to the end of the
    // section.
    const qsizetype intEnd = point >= 0 ? point : exponent >= 0 ? exponent : n;
    const qsizetype fracEnd = exponent >= 0 ? exponent : n;
    std::vector<qsizetype> intDigits, fracDigits;
    int expDigits = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (tokens[i].kind != Kind::Digit)
            continue;
        if (i < intEnd)
            intDigits.push_back(i);
        else if (i < fracEnd)
            fracDigits.push_back(i);
        else
            ++expDigits;
    }
    // A comma between whole-number placeholders groups thousands; commas right after
    // the last of them divide by a thousand each; any other is a comma.
    std::vector<bool> silentComma(static_cast<size_t>(n), false);
    bool grouping = false;
    int scale = 0, percent = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (tokens[i].kind == Kind::Percent)
            ++percent;
        if (tokens[i].kind != Kind::Comma || intDigits.empty() || i >= intEnd)
            continue;
        // In "#,##0," the first comma groups and the last one scales: 1234567 becomes 1234.567 and
        // is shown as "1,235".
        if (i > intDigits.front() && i < intDigits.back()) {
            grouping = true;
            silentComma[static_cast<size_t>(i)] = true;
        } else if (i > intDigits.back()) {
            bool onlyCommas = true;
            for (qsizetype k = intDigits.back() + 1; k < i; ++k)
                onlyCommas = onlyCommas && tokens[k].kind == Kind::Comma;
            if (onlyCommas) {
                ++scale;
                silentComma[static_cast<size_t>(i)] = true;
            }
        }
    }
    // Scaling comes before rounding and before the exponent is worked out, so both see the number
    // that will be shown: 0.256 under "0.0%" is rounded as 25.6.
    for (int i = 0; i < percent; ++i)
        value *= 100;
    for (int i = 0; i < scale; ++i)
        value /= 1000;

    const int decimals = static_cast<int>(fracDigits.size());
    // The power of ten taken out of the value. It stays 0 for zero, which has no logarithm.
    int shift = 0;
    if (exponent >= 0 && value > 0) {
        const int places = std::max<int>(1, static_cast<int>(intDigits.size()));
        const int magnitude = static_cast<int>(std::floor(std::log10(value)));
        const bool engineering = places > 1 && tokens[intDigits.front()].symbol == u'#';
        // Several whole-number placeholders starting with "#" keep the exponent a multiple of
        // their count: 12345 under "##0.0E+0" has magnitude 4, so the shift is 3 and the text
        // "12.3E+3". The division is floored as a double because integer division rounds towards
        // zero: magnitude -4 must give -6, not -3.
        shift = engineering ? static_cast<int>(std::floor(static_cast<double>(magnitude) / places)) * places
                            : magnitude - (places - 1);
        // A trial rounding, whose fraction is thrown away: only the length of the whole part tells
        // whether rounding gained a digit.
        QString w, f;
        decimalDigits(value / std::pow(10.0, shift), decimals, w, f);
        if (!engineering && w.size() > places)
            ++shift; // 9.996 shown as 10.00: one place more in the exponent
    }
    QString whole, fraction;
    decimalDigits(exponent >= 0 ? value / std::pow(10.0, shift) : value, decimals, whole, fraction);

    // The whole number's text at each of its placeholders, from the right; the first
    // placeholder takes whatever digits are left.
    std::vector<QString> atDigit(intDigits.size());
    {
        // `left` counts the digits not yet placed. 1234 under "00" puts "4" at the second
        // placeholder and "123" at the first; 5 under "000" fills the free places with zeros,
        // while a free "#" stays empty.
        qsizetype left = whole.size();
        for (qsizetype k = static_cast<qsizetype>(intDigits.size()) - 1; k >= 0; --k) {
            const QChar placeholder = tokens[intDigits[static_cast<size_t>(k)]].symbol;
            QString &out = atDigit[static_cast<size_t>(k)];
            if (left > 0) {
                out = k == 0 ? whole.left(left) : whole.mid(left - 1, 1);
                left = k == 0 ? 0 : left - 1;
            } else if (placeholder == u'0') {
                out = QStringLiteral("0");
            } else if (placeholder == u'?') {
                out = QStringLiteral(" ");
            }
        }
        // Zeros from "0" placeholders are grouped like other digits, so 5 under "0,000" gives
        // "0,005"; blanks from "?" are set aside first and put back in front. The whole text then
        // sits at the first placeholder and the others are emptied, or digits would be written
        // twice.
        if (grouping) {
            QString all;
            for (const QString &part : atDigit)
                all += part;
            const QString digits = all.trimmed();
            atDigit.assign(atDigit.size(), QString());
            if (!atDigit.empty())
                atDigit.front() = QString(all.size() - digits.size(), u' ') + grouped(digits);
        }
    }
    // Finds the last fraction digit that is not zero, -1 if there is none. Up to it digits are
    // shown whatever the placeholder, so 1.05 under "0.##" keeps its inner zero; after it "0"
    // shows a zero, "?" a blank and "#" nothing.
    qsizetype lastFigure = fraction.size() - 1;
    while (lastFigure >= 0 && fraction.at(lastFigure) == u'0')
        --lastFigure;

    QString out;
    size_t intAt = 0, fracAt = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Token &t = tokens[i];
        switch (t.kind) {
        case Kind::Literal:
            out += t.text;
            break;
        case Kind::Digit:
            if (i < intEnd) {
                out += atDigit[intAt++];
            } else if (i < fracEnd) {
                const auto k = static_cast<qsizetype>(fracAt++);
                if (k <= lastFigure)
                    out += fraction.at(k);
                else if (t.symbol == u'0')
                    out += u'0';
                else if (t.symbol == u'?')
                    out += u' ';
            }
            break;
        case Kind::Point:
            out += u'.';
            break;
        case Kind::Comma:
            if (!silentComma[static_cast<size_t>(i)])
                out += u',';
            break;
        case Kind::Percent:
            out += u'%';
            break;
        case Kind::Exponent:
            // The whole exponent is written here, padded to the number of placeholders after it;
            // those placeholders then add nothing when the walk reaches them.
            if (i == exponent) {
                out += u'E';
                if (shift < 0)
                    out += u'-';
                else if (t.symbol == u'+')
                    out += u'+';
                out += QString::number(std::abs(shift)).rightJustified(expDigits, u'0');
            }
            break;
        case Kind::General:
            out += GeneralText(value);
            break;
        case Kind::Text:
        case Kind::Date:
            break;
        }
    }
    return out;
}

const char *const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char *const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// A date serial under a section with date or time codes; nothing for a serial no
// calendar date belongs to.
std::optional<QString> renderDate(double serial, const std::vector<Token> &tokens)
{
    // Written as a negation so that a NaN is turned away as well.
    if (!(serial >= 0) || serial >= 2958466) // 1 January 10000
        return std::nullopt;
    int fractionDigits = 0;
    bool twelveHours = false;
    for (const Token &t : tokens) {
        if (t.kind == Kind::Date && t.text.startsWith(u'.'))
            fractionDigits = std::max(fractionDigits, static_cast<int>(t.text.size()) - 1);
        if (t.kind == Kind::Date && (t.text == u"am/pm" || t.text == u"a/p"))
            twelveHours = true;
    }
    // At most milliseconds are kept, so the count of units below stays under about 2.6e14, which a
    // double holds exactly.
    fractionDigits = std::min(fractionDigits, 3);
    const qint64 perSecond = static_cast<qint64>(std::pow(10, fractionDigits));
    // The whole serial is rounded once, before it is split, so a carry reaches every part:
    // 1.9999999 becomes 172800 seconds, which is day 2 at 0:00:00 and not day 1 with 60 seconds.
    const qint64 units = std::llround(serial * 86400.0 * static_cast<double>(perSecond));
    const qint64 days = units / (86400 * perSecond);
    const qint64 secondsOfDay = units % (86400 * perSecond) / perSecond;
    const qint64 fraction = units % perSecond;
    // From this start serial 61 is 1 March 1900, as in Excel, whose calendar also counts a 29
    // February 1900.
    const QDate date = QDate(1899, 12, 30).addDays(days);
    const int hour = static_cast<int>(secondsOfDay / 3600);
    const int minute = static_cast<int>(secondsOfDay / 60 % 60);
    const int second = static_cast<int>(secondsOfDay % 60);

    // "m" is minutes right after hours or right before seconds, months otherwise.
    std::vector<qsizetype> codes;
    for (qsizetype i = 0; i < static_cast<qsizetype>(tokens.size()); ++i)
        if (tokens[i].kind == Kind::Date)
            codes.push_back(i);
    // Neighbours are looked up among the date codes alone, so the ":" in "h:mm" does not come
    // between them. In "mm:ss" the following seconds decide; three letters or more are a month's
    // name in any place.
    const auto isMinute = [&](size_t k) {
        const QString &code = tokens[codes[k]].text;
        if (code.size() > 2 || code.at(0) != u'm')
            return false;
        const bool afterHour = k > 0 && tokens[codes[k - 1]].text.contains(u'h');
        const bool beforeSecond = k + 1 < codes.size() && tokens[codes[k + 1]].text.contains(u's');
        return afterHour || beforeSecond;
    };
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };

    QString out;
    size_t code = 0;
    for (const Token &t : tokens) {
        if (t.kind == Kind::Literal) {
            out += t.text;
            continue;
        }
        if (t.kind != Kind::Date)
            continue;
        const QString &c = t.text;
        // Must advance at each date token, whatever its letter, to stay in step with `codes`.
        const bool minute_ = isMinute(code++);
        if (c.startsWith(u'[')) {
            const qint64 hours = days * 24 + hour;
            // Elapsed time includes the whole days: serial 1.5 under "[h]" is 1*24 + 12 = 36. Two
            // letters inside the brackets make the text four long and ask for at least two digits.
            const qint64 value = c.at(1) == u'h' ? hours : c.at(1) == u'm' ? hours * 60 + minute : (hours * 60 + minute) * 60 + second;
            out += c.size() > 3 ? two(value) : QString::number(value);
        } else if (c.startsWith(u'.')) {
            // The fraction is padded to the longest code's width and then cut to this one's: 5
            // hundredths under ".00" is ".05", not ".5".
            out += u'.' + QString::number(fraction).rightJustified(fractionDigits, u'0').left(c.size() - 1);
        } else if (c == u"am/pm") {
            out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (c == u"a/p") {
            out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
        } else if (c.at(0) == u'y' || c.at(0) == u'e') {
            out += c.size() <= 2 && c.at(0) == u'y' ? two(date.year() % 100) : QString::number(date.year());
        } else if (c.at(0) == u'b') {
            // The Buddhist era runs 543 years ahead: 2024 is 2567, or "67" with one or two
            // letters.
            const int buddhist = date.year() + 543;
            out += c.size() <= 2 ? two(buddhist % 100) : QString::number(buddhist);
        } else if (c.at(0) == u'd') {
            if (c.size() == 1)
                out += QString::number(date.day());
            else if (c.size() == 2)
                out += two(date.day());
            else if (c.size() == 3)
                out += QString::fromLatin1(DayNames[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(DayNames[date.dayOfWeek() - 1]);
        } else if (c.at(0) == u'h') {
            // On a twelve-hour clock both midnight and noon are 12, and 13 is 1. One AM/PM code in
            // the section, wherever it stands, switches all its hours.
            const int h = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += c.size() >= 2 ? two(h) : QString::number(h);
        } else if (c.at(0) == u's') {
            out += c.size() >= 2 ? two(second) : QString::number(second);
        } else if (minute_) {
            // Tested before the month, since both codes begin with "m"; what falls through to the
            // last branch is a month.
            out += c.size() >= 2 ? two(minute) : QString::number(minute);
        } else {
            const QString name = QString::fromLatin1(MonthNames[date.month() - 1]);
            switch (c.size()) {
            case 1:
                out += QString::number(date.month());
                break;
            case 2:
                out += two(date.month());
                break;
            case 3:
                out += name.left(3);
                break;
            case 5:
                out += name.left(1);
                break;
            default:
                out += name;
                break;
            }
        }
    }
    return out;
}

// Looks for a figure other than zero: -0.004 under "0.00" is written "0.00", which has none, so
// shownNumber leaves the minus off.
bool hasFigure(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QString shownNumber(double value, const QString &format)
{
    // Chooses the section by sign, then hands the magnitude to the date or the number walk. At
    // least one section is left after the text section is taken off, since a format of one section
    // with "@" returns at once.
    QStringList sections = sectionsOf(format);
    if (sections.size() > 3 || (sections.size() > 1 && hasTextPlaceholder(sections.back())))
        sections.removeLast(); // the text section
    else if (sections.size() == 1 && hasTextPlaceholder(sections.front()))
        return GeneralText(value);
    QString section = sections.front();
    bool minus = false;
    if (value < 0) {
        // A negative section brings its own sign, so none is added: -5 under "0;(0)" is "(5)".
        // With a single section the minus has to be put back later.
        if (sections.size() >= 2)
            section = sections.at(1);
        else
            minus = true;
        value = -value;
    } else if (value == 0 && sections.size() >= 3) {
        section = sections.at(2);
    }
    // Asked of the chosen section and not of the whole format, as the sections may differ in kind.
    const bool date = IsDateFormat(section);
    if (date) {
        // A negative number has no date, so it is shown plainly; negating again restores the sign
        // taken off above.
        if (minus)
            return GeneralText(-value);
        if (const auto text = renderDate(value, tokenize(section, true)))
            return *text;
        return GeneralText(value);
    }
    const QString text = renderNumber(value, tokenize(section, false));
    // A negative number that rounds to nothing shows no sign.
    return minus && hasFigure(text) ? u'-' + text : text;
}

} // namespace

// Shows up to 15 significant digits without trailing zeros, so 0.1 + 0.2 reads "0.3". A value that
// is not finite gives an empty text, and zero is answered early because its logarithm is not
// finite.
QString GeneralText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    char buf[64];
    // Very large and very small numbers take the exponent form: 1e15 prints as
    // 1.00000000000000e+15, loses its zeros and then its point, and becomes "1E+15".
    if (magnitude >= 1e15 || magnitude < 1e-9) {
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
        std::string text(buf, res.ptr);
        const auto e = text.find('e');
        std::string mantissa = text.substr(0, e);
        const int exponent = std::stoi(text.substr(e + 1));
        if (mantissa.find('.') != std::string::npos) {
            mantissa.erase(mantissa.find_last_not_of('0') + 1);
            if (mantissa.back() == '.')
                mantissa.pop_back();
        }
        const QString exp = QString::number(std::abs(exponent)).rightJustified(2, u'0');
        return QString::fromLatin1(mantissa.data(), static_cast<qsizetype>(mantissa.size()))
            + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + exp;
    }
    // Decimals that bring the total to 15 significant digits: 1234.5 has magnitude 3 and gets 11,
    // while a number of 15 whole digits gets none.
    const int decimals = std::max(0, 14 - static_cast<int>(std::floor(std::log10(magnitude))));
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    // Zeros are trimmed only behind a point; without this test 120000000000000 would shrink to
    // "12".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString ShownText(const Cell &cell, const QString &format)
{
    switch (cell.type) {
    case CellType::Empty:
        return QString();
    case CellType::Boolean:
    case CellType::Error:
        return CellValueText(cell);
    case CellType::Text: {
        const QStringList sections = sectionsOf(format);
        // The fourth section is for text; with fewer, the last one serves if it holds an "@". With
        // neither the text is shown unchanged.
        const QString textSection = sections.size() >= 4 ? sections.at(3)
            : hasTextPlaceholder(sections.back())       ? sections.back()
                                                        : QString();
        if (textSection.isEmpty())
            return cell.text;
        // Only literals and "@" count here, other tokens add nothing: "A7" under "No. "@ with the
        // prefix quoted gives "No. A7".
        QString out;
        for (const Token &t : tokenize(textSection, false))
            out += t.kind == Kind::Literal ? t.text : t.kind == Kind::Text ? cell.text : QString();
        return out;
    }
    case CellType::Number:
    case CellType::Date:
        // Without a format a date still needs its own text, since the general form would show the
        // bare serial.
        if (format.isEmpty())
            return cell.type == CellType::Date ? CellValueText(cell) : GeneralText(cell.number);
        return shownNumber(cell.number, format);
    }
    return QString();
}

} // namespace workbook
