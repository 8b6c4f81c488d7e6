/*
 * Reads amounts and numbers from text, rounds them, and writes them as patterned digits or Thai
 * words. Text is trimmed, checked to be ASCII and then parsed as an integer or a decimal real.
 * Doubles are rounded on their decimal digits, and the money and percentage functions share that
 * stepwise rule. For writing, an amount is split into a sign and an unsigned magnitude in
 * ten-thousandths, so each format decides how a negative looks. Parsed patterns are cached per
 * thread, the only state that changes between calls.
 */
#include "foundation/MoneyText.h"

#include "foundation/ConvertError.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// ----- text helpers ---------------------------------------------------------

QStringView trimBlanks(QStringView text)
{
    // Control characters count as blanks too, so a tab or line feed around a number does no harm.
    // Blanks inside the text stay and make the later parse fail.
    auto blank = [](QChar c) { return c.unicode() <= ' ' || c.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Number text is plain ASCII; Thai or Arabic-Indic digits are not accepted.
std::optional<std::string> asciiOf(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // One such character refuses the whole text; skipping it would silently change the number.
        if (c.unicode() >= 0x80)
            return std::nullopt;
        out += static_cast<char>(c.unicode());
    }
    return out;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<int> parseInt32(std::string_view t)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i]))
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
        // Keeps the 64-bit value from overflowing on a long run of digits. 2147483648 is still let
        // through, because with a minus sign it is a valid int; without one the range test below
        // refuses it.
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
struct DecimalReal
{
    bool negative = false;
    // These are views into the text handed to parseDecimalReal, which has to live as long as the
    // result.
    std::string_view intDigits;
    std::string_view fracDigits;
    long exponent = 0;
};

std::optional<DecimalReal> parseDecimalReal(std::string_view t)
{
    DecimalReal r;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        r.negative = t[i++] == '-';
    std::size_t start = i;
    while (i < t.size() && isDigit(t[i]))
        ++i;
    r.intDigits = t.substr(start, i - start);
    if (i < t.size() && t[i] == '.') {
        start = ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        r.fracDigits = t.substr(start, i - start);
    }
    // ".5" and "5." pass, a lone "." does not.
    if (r.intDigits.empty() && r.fracDigits.empty())
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            negExp = t[i++] == '-';
        if (i == t.size())
            return std::nullopt;
        for (; i < t.size(); ++i) {
            if (!isDigit(t[i]))
                return std::nullopt;
            // The exponent stops growing after six digits, so a long run cannot overflow it, while
            // the remaining characters are still checked to be digits.
            if (r.exponent < 100000)
                r.exponent = r.exponent * 10 + (t[i] - '0');
        }
        if (negExp)
            r.exponent = -r.exponent;
    }
    if (i != t.size())
        return std::nullopt;
    return r;
}

// ----- rounding -------------------------------------------------------------

constexpr std::int64_t pow10(int n)
{
    // Fits 64 bits up to n = 18; the callers here stay between 0 and 10.
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The magnitude of a double as decimal text of 15 significant digits, split at the
// point.  Fifteen digits is what a double carries reliably, so a product such as
// 37.0245 that the binary format holds as 37.02449999999999… is read as the amount
// the user meant before the decimal rounding starts.
void decimal15(double mag, std::string &whole, std::string &frac)
{
    char buf[64];
    // Precision 14 gives one digit before the point and 14 after it: 37.0245 is written
    // 3.70245000000000e+01, so the digits are 370245000000000, exp is 1 and two digits stand
    // before the point.
    const auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, 14);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = s.find('e');
    std::string digits;
    digits += s[0];
    digits.append(s.substr(2, e - 2));
    int exp = 0;
    std::string_view expText = s.substr(e + 1);
    // from_chars accepts a minus sign but not a plus.
    if (!expText.empty() && expText[0] == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);
    const int point = exp + 1; // digits before the decimal point
    // Below 1 the zeros after the point have to be put back: 0.05 has exp −2 and point −1, so one
    // zero goes in front and frac begins with 05.
    if (point <= 0) {
        whole = "0";
        frac = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
        frac.clear();
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        frac = digits.substr(static_cast<std::size_t>(point));
    }
}

// A rounded value held in whole numbers, so callers can build text or raw money from it without
// going back through binary fractions: 37.03 at two digits is whole 37, frac 3.
struct Stepped
{
    bool negative = false;
    std::uint64_t whole = 0;
    std::int64_t frac = 0; // `digits` decimals
    int digits = 0;
};

// Rounds to digits + 4 decimals and then one place at a time, so a tie can climb: at two digits
// 1.234445 goes through 234445, 23445, 2345, 235 and 24 to 1.24, where a single rounding gives
// 1.23. Merging the steps would change amounts. There is no result for NaN, infinity or a
// magnitude from 1e18 up.
std::optional<Stepped> stepRound(int digits, double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Ten digits at most keep the widened fraction at 14 decimals, well inside 64 bits.
    digits = std::clamp(digits, 0, 10);
    const double mag = std::abs(value);
    if (mag >= 1e18)
        return std::nullopt;
    std::string whole, frac;
    decimal15(mag, whole, frac);

    // Step 1: Digits + 4 decimals, half away from zero at the last of them.
    const std::size_t wide = static_cast<std::size_t>(digits) + 4;
    // One digit more than is kept must exist, because frac[wide] is read next.
    if (frac.size() <= wide)
        frac.append(wide + 1 - frac.size(), '0');
    const bool up = frac[wide] >= '5';
    frac.resize(wide);
    std::string all = whole + frac;
    if (up) {
        std::size_t k = all.size();
        // The carry runs through whole and fraction together. If every digit is a nine, a 1 goes
        // in front: 9.99995 at 0 digits turns 99999 into 100000.
        while (k > 0 && all[k - 1] == '9')
            all[--k] = '0';
        if (k == 0)
            all.insert(all.begin(), '1');
        else
            ++all[k - 1];
    }
    Stepped r;
    r.negative = value < 0;
    r.digits = digits;
    // Split by counting from the right, since the carry may have made the whole part a digit
    // longer.
    const std::string_view w(all.data(), all.size() - wide);
    const std::string_view f(all.data() + w.size(), wide);
    std::from_chars(w.data(), w.data() + w.size(), r.whole);
    std::int64_t wideFrac = 0;
    std::from_chars(f.data(), f.data() + f.size(), wideFrac);

    // Steps 2-4: four single-place roundings, each of the previous one.
    for (int step = 0; step < 4; ++step)
        wideFrac = (wideFrac + 5) / 10;
    // The fraction can round up to a full unit: at two digits 999999 ends as 100, which becomes
    // one more in whole and a frac of 0.
    if (wideFrac >= pow10(digits)) {
        wideFrac -= pow10(digits);
        ++r.whole;
    }
    r.frac = wideFrac;
    return r;
}

// ----- number words ---------------------------------------------------------

const std::array<QString, 10> &digitNames()
{
    static const std::array<QString, 10> names = {
        QString(),               QStringLiteral("หนึ่ง"), QStringLiteral("สอง"),
        QStringLiteral("สาม"),   QStringLiteral("สี่"),   QStringLiteral("ห้า"),
        QStringLiteral("หก"),    QStringLiteral("เจ็ด"),  QStringLiteral("แปด"),
        QStringLiteral("เก้า"),
    };
    return names;
}

// Indexed by the power of ten; the units place has no word.
const std::array<QString, 7> &placeNames()
{
    static const std::array<QString, 7> names = {
        QString(),              QStringLiteral("สิบ"),  QStringLiteral("ร้อย"),
        QStringLiteral("พัน"),  QStringLiteral("หมื่น"), QStringLiteral("แสน"),
        QStringLiteral("ล้าน"),
    };
    return names;
}

// `alone` is true only for the number as the caller hands it over: a lone 1 is
// "หนึ่ง", a 1 in the units after other digits is "เอ็ด".
QString ThaiNumberWords(std::uint64_t n, bool alone = true)
{
    // From ten million on, the count of millions is read as a number of its own: 21,000,000 is the
    // words for 21, then "ล้าน", then nothing for the zero rest. One to nine million fit the loop
    // below, whose top place is the million.
    if (n >= 10'000'000) {
        return ThaiNumberWords(n / 1'000'000, false) + placeNames()[6]
            + ThaiNumberWords(n % 1'000'000, false);
    }
    QString out;
    std::uint64_t p = 1'000'000;
    for (int place = 6; place >= 0; --place, p /= 10) {
        const int d = static_cast<int>(n / p % 10);
        if (d == 0)
            continue;
        // Ten and twenty break the digit-and-place pattern: 10 is "สิบ" with no word for one, and
        // 20 is "ยี่สิบ", so 21 reads "ยี่สิบเอ็ด".
        if (place == 1 && d == 1)
            out += placeNames()[1];
        else if (place == 1 && d == 2)
            out += QStringLiteral("ยี่") + placeNames()[1];
        else if (place == 0 && d == 1)
            out += (alone && n == 1) ? digitNames()[1] : QStringLiteral("เอ็ด");
        else
            out += digitNames()[d] + placeNames()[place];
    }
    return out;
}

// ----- number patterns ------------------------------------------------------

struct NumberSection
{
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool thousands = false;
    int minInt = 0;  // digits from the first "0" before the point
    int minFrac = 0; // up to the last "0" after the point
    int maxFrac = 0; // every placeholder after the point
};

QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        // A ";" inside quotes does not split. The quote characters stay in the section, because
        // parseSection needs them to tell literal text from placeholders.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Literal text before the first placeholder becomes the prefix, text after the last one the
// suffix. "#,##0.0#" gives thousands, minInt 1, minFrac 1 and maxFrac 2.
NumberSection parseSection(const QString &section)
{
    NumberSection s;
    QString pending; // literal text after the digits so far
    bool afterPoint = false;
    bool zeroSeen = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (s.hasDigits ? pending : s.prefix) += c;
            continue;
        }
        // A character outside ASCII, such as a Thai letter, becomes 0 here and so ends up as
        // literal text.
        const char a = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\0';
        if (a == '"' || a == '\'') {
            quote = c;
        } else if (a == '0' || a == '#' || a == '.' || a == ',') {
            // Text between placeholders has no place in the number; it is dropped.
            pending.clear();
            s.hasDigits = true;
            if (a == '.') {
                afterPoint = true;
            } else if (a == ',') {
                if (!afterPoint)
                    s.thousands = true;
            } else if (afterPoint) {
                ++s.maxFrac;
                if (a == '0')
                    s.minFrac = s.maxFrac;
            } else {
                // After the first "0" a "#" counts as a required digit too, so "0#" asks for two.
                zeroSeen = zeroSeen || a == '0';
                if (zeroSeen)
                    ++s.minInt;
            }
        } else {
            (s.hasDigits ? pending : s.prefix) += c;
        }
    }
    s.suffix = pending;
    return s;
}

std::uint64_t magnitudeOf(Currency amount)
{
    const std::int64_t raw = amount.raw();
    // Negating the lowest 64-bit value directly would overflow; adding 1 before the negation and
    // again afterwards, unsigned, avoids that.
    return raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
}

// Writes a magnitude in ten-thousandths; `nonZero` tells whether anything but zeros
// was written, so that a caller does not put a sign before "0.00".
QString formatMagnitude(const NumberSection &s, std::uint64_t raw, bool *nonZero = nullptr)
{
    if (!s.hasDigits) {
        if (nonZero)
            *nonZero = false;
        return s.prefix + s.suffix;
    }
    std::uint64_t intPart = 0;
    std::string frac;
    // Four or more decimals show the amount exactly, with zeros beyond the fourth; nothing is
    // rounded.
    if (s.maxFrac >= 4) {
        intPart = raw / 10000;
        frac = std::to_string(raw % 10000);
        frac.insert(0, 4 - frac.size(), '0');
        frac.append(static_cast<std::size_t>(s.maxFrac - 4), '0');
        if (nonZero)
            *nonZero = raw != 0;
    } else {
        // Half up on the magnitude means away from zero for the signed amount. With two decimals
        // 1.2350 is 12350, unit is 100 and scaled 124, so 1 and 24. Rounding before the split lets
        // a carry reach the integer part.
        const std::uint64_t unit = static_cast<std::uint64_t>(pow10(4 - s.maxFrac));
        const std::uint64_t scaled = (raw + unit / 2) / unit;
        const std::uint64_t p = static_cast<std::uint64_t>(pow10(s.maxFrac));
        intPart = scaled / p;
        if (s.maxFrac > 0) {
            frac = std::to_string(scaled % p);
            frac.insert(0, static_cast<std::size_t>(s.maxFrac) - frac.size(), '0');
        }
        if (nonZero)
            *nonZero = scaled != 0;
    }
    // Only optional decimals go: under "0.0#" 1.50 shows as 1.5, but 1.00 keeps 1.0.
    while (static_cast<int>(frac.size()) > s.minFrac && frac.back() == '0')
        frac.pop_back();

    // Without a "0" before the point there is no leading zero: 0.50 under "#.00" is ".50".
    std::string digits = (intPart == 0 && s.minInt == 0) ? std::string() : std::to_string(intPart);
    if (static_cast<int>(digits.size()) < s.minInt)
        digits.insert(0, static_cast<std::size_t>(s.minInt) - digits.size(), '0');
    std::string grouped;
    if (s.thousands) {
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes where a multiple of three digits remains: 1234567 gets one before the 2
            // and one before the 5.
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += ',';
            grouped += digits[i];
        }
    } else {
        grouped = digits;
    }
    if (!frac.empty())
        grouped += '.' + frac;
    QString text = QString::fromLatin1(grouped);
    if (s.prefix.isEmpty() && s.suffix.isEmpty())
        return text;
    return s.prefix + text + s.suffix;
}

// A pattern taken apart: the sections for positive amounts, negative amounts and
// zero, each present only when the pattern gives it.
struct ParsedPattern
{
    NumberSection positive;
    std::optional<NumberSection> negative;
    std::optional<NumberSection> zero;
};

ParsedPattern parsePattern(const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    ParsedPattern p;
    p.positive = parseSection(sections[0]);
    if (sections[0].isEmpty()) {
        // No pattern at all: every decimal the amount has, none more.
        p.positive.hasDigits = true;
        p.positive.minInt = 1;
        p.positive.maxFrac = 4;
    }
    // An empty section counts as absent: under "0.00;;-" a negative uses the first section with a
    // minus, while zero shows "-".
    if (sections.size() >= 2 && !sections[1].isEmpty())
        p.negative = parseSection(sections[1]);
    if (sections.size() >= 3 && !sections[2].isEmpty())
        p.zero = parseSection(sections[2]);
    return p;
}

// Reports and grids format thousands of amounts with the same few patterns: the
// last ones taken apart are kept.
const ParsedPattern &parsedPattern(const QString &pattern)
{
    constexpr std::size_t Kept = 8;
    // One cache per thread, so no lock is needed.
    thread_local std::array<std::pair<QString, ParsedPattern>, Kept> kept;
    thread_local std::size_t next = 0;
    for (const auto &[text, parsed] : kept)
        if (!text.isNull() && text == pattern)
            return parsed;
    // Slots are overwritten in turn. The returned reference therefore holds only until eight more
    // patterns have been parsed on this thread; use it at once and do not keep it.
    auto &slot = kept[next];
    next = (next + 1) % Kept;
    // A null text marks an unused slot, so a null pattern is stored as "" to be found again.
    slot = {pattern.isNull() ? QStringLiteral("") : pattern, parsePattern(pattern)};
    return slot.second;
}

QString formatCurrency(const QString &pattern, std::uint64_t magnitude, bool negative)
{
    const ParsedPattern &p = parsedPattern(pattern);
    // Only for an amount of exactly 0; 0.0010 uses the first section even where that shows 0.00.
    if (magnitude == 0 && p.zero)
        return formatMagnitude(*p.zero, 0);
    // This section brings its own sign, such as parentheses, so no minus is added.
    if (negative && p.negative)
        return formatMagnitude(*p.negative, magnitude);
    bool nonZero = false;
    const QString text = formatMagnitude(p.positive, magnitude, &nonZero);
    // nonZero describes the digits after rounding: −0.0010 under "0.00" stays "0.00" without a
    // sign.
    return negative && nonZero ? QLatin1Char('-') + text : text;
}

} // namespace

QString BahtText(Currency amount)
{
    const Currency r = amount.rounded(2);
    // An amount that rounds to no satang reads as zero rather than a bare "ถ้วน".
    if (r.isZero())
        return QStringLiteral("ศูนย์บาท");
    // Baht and satang are both cut from the rounded amount: 1500.50 has magnitude 15005000, hence
    // 1500 baht and 50 satang.
    const std::uint64_t mag = magnitudeOf(r);
    const std::uint64_t baht = mag / 10000;
    const std::uint64_t satang = mag % 10000 / 100;
    QString out = r.isNegative() ? QStringLiteral("ลบ") : QString();
    // Below one baht the baht part is left out: 0.25 reads "ยี่สิบห้าสตางค์".
    if (baht != 0)
        out += ThaiNumberWords(baht) + QStringLiteral("บาท");
    out += satang != 0 ? ThaiNumberWords(satang) + QStringLiteral("สตางค์") : QStringLiteral("ถ้วน");
    return out;
}

// Text that cannot be read as an amount gives zero, just as a typed 0 does; a caller that needs
// the difference has to check the text itself. Commas are dropped wherever they stand.
Currency ProgramTextMoney(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    const auto ascii = asciiOf(trimBlanks(t));
    if (!ascii)
        return {};
    const auto real = parseDecimalReal(*ascii);
    if (!real)
        return {};
    // The exponent moves the point in the digit text, so "1.5e3" is exactly 1500.
    std::string digits = std::string(real->intDigits) + std::string(real->fracDigits);
    long point = static_cast<long>(real->intDigits.size()) + real->exponent;
    // "0.05" arrives as digits 005 with point 1; dropping two zeros leaves 5 with point −1,
    // written out again as 0.05. Digits that are all zeros end here as 0.
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return {};
    digits.erase(0, lead);
    point -= static_cast<long>(lead);
    // Below 0.00001 the amount rounds to 0; above 19 digits it cannot be money.
    if (point < -5 || point > 19)
        return {};
    std::string plain = real->negative ? "-" : "";
    if (point <= 0) {
        plain += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<long>(digits.size())) {
        plain += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        plain += digits.substr(0, static_cast<std::size_t>(point)) + '.'
            + digits.substr(static_cast<std::size_t>(point));
    }
    return Currency::fromProgramText(plain).value_or(Currency());
}

// The rounded digits are written as text and parsed back, which gives the double nearest to the
// decimal value. A value stepRound refuses comes back unchanged.
double RoundDecimal(int digits, double value)
{
    const auto r = stepRound(digits, value);
    if (!r)
        return value;
    std::string text = std::to_string(r->whole);
    if (r->digits > 0) {
        std::string frac = std::to_string(r->frac);
        frac.insert(0, static_cast<std::size_t>(r->digits) - frac.size(), '0');
        text += '.' + frac;
    }
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // Keeps a small negative that rounds to zero from coming back as −0.
    return r->negative && result != 0 ? -result : result;
}

Currency RoundMoney(double value)
{
    const auto r = stepRound(2, value);
    // The 1 taken off leaves room for the fraction, so the sum below stays within 64 bits.
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max() / Currency::Scale - 1;
    if (!r || r->whole > limit)
        throw ConvertError(QStringLiteral("จำนวนเงินเกินขอบเขตที่คำนวณได้"));
    // frac counts satang and raw ten-thousandths, hence the 100: 37.03 is 370000 + 300 = 370300.
    const std::int64_t raw = static_cast<std::int64_t>(r->whole) * Currency::Scale + r->frac * 100;
    return Currency::fromRaw(r->negative ? -raw : raw);
}

// 5 percent of 740.49 is 37.0245; its fraction goes from 24500 through 2450, 245 and 25 to 3,
// giving 37.03. Throws as RoundMoney does when the result is too large.
Currency PercentAmount(Currency base, double ratePercent)
{
    return RoundMoney(base.toDouble() * ratePercent / 100);
}

double PercentOf(double part, double whole)
{
    // A whole of 0 answers 0 instead of dividing by it.
    if (whole == 0)
        return 0;
    return RoundDecimal(2, 100 * part / whole);
}

QString FormatFloat(const QString &pattern, Currency amount)
{
    return formatCurrency(pattern, magnitudeOf(amount), amount.isNegative());
}

QString FormatMoneyAs(const QString &pattern, Currency amount)
{
    if (amount.isZero())
        return {};
    // Formatted as not negative, so that the parentheses alone show the sign.
    const QString text = formatCurrency(pattern, magnitudeOf(amount), false);
    return amount.isNegative() ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

QString FormatMoney(Currency amount)
{
    if (amount.isZero())
        return QStringLiteral("0.00");
    const QString text = formatCurrency(QStringLiteral("###,###,###,###,##0.00"), magnitudeOf(amount), false);
    return amount.isNegative() ? QLatin1Char('-') + text : text;
}

// Text without a point has to fit an int: "3000000000" is refused, "3000000000.0" passes, and
// "1e5" fails for want of a point. Commas are not removed here, so "1,500" is not numeric.
bool IsNumeric(const QString &text)
{
    const auto ascii = asciiOf(trimBlanks(text));
    if (!ascii || ascii->empty())
        return false;
    if (ascii->find('.') == std::string::npos)
        return parseInt32(*ascii).has_value();
    const auto real = parseDecimalReal(*ascii);
    if (!real)
        return false;
    // A real beyond the range of double is not a number the program can hold.
    std::string_view unsignedText(*ascii);
    // from_chars takes no plus sign, and the sign makes no difference to the range test.
    if (unsignedText.front() == '+' || unsignedText.front() == '-')
        unsignedText.remove_prefix(1);
    double value = 0;
    const auto res = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    // Out of range can mean too small as well as too large. A value too small for a double, told
    // by its negative exponent, still counts as a number.
    return res.ec == std::errc() || (res.ec == std::errc::result_out_of_range && real->exponent < 0);
}

// Cuts at the first point without rounding or looking at what follows: "12.9" gives 12 and ".5"
// gives 0. Text that is no int, "1,500" included, also gives 0.
int ProgramTextInt(const QString &text)
{
    QStringView t = trimBlanks(text);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0)
        t = t.left(point);
    const auto ascii = asciiOf(t);
    if (!ascii)
        return 0;
    return parseInt32(*ascii).value_or(0);
}
