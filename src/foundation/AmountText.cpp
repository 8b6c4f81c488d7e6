#include "foundation/AmountText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The digit a character shows, Arabic or Thai; -1 for any other character.
int digitOf(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - u'0';
    if (c.unicode() >= 0x0E50 && c.unicode() <= 0x0E59)
        return c.unicode() - 0x0E50;
    return -1;
}

bool blank(QChar c)
{
    return c.unicode() <= 0x20;
}

// The whole part's digits, its commas checked: only between whole groups of
// three after a head of one to three digits not led by 0.  False when a comma
// or a character is out of place.
bool wholeDigits(QStringView part, QString &digits)
{
    const bool grouped = part.contains(QLatin1Char(','));
    qsizetype group = 0;
    qsizetype groups = 0;
    for (qsizetype i = 0; i <= part.size(); ++i) {
        if (i == part.size() || part[i] == QLatin1Char(',')) {
            if (grouped) {
                const bool sized = groups == 0 ? group >= 1 && group <= 3 : group == 3;
                if (!sized)
                    return false;
            }
            ++groups;
            group = 0;
            continue;
        }
        const int d = digitOf(part[i]);
        if (d < 0)
            return false;
        // "0,500" is more likely a decimal comma than five hundred.
        if (grouped && groups == 0 && group == 0 && d == 0)
            return false;
        digits += QChar(u'0' + d);
        ++group;
    }
    return true;
}

} // namespace

AmountText ReadAmountText(QStringView text, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    QStringView rest = text.mid(begin, end - begin);
    AmountText out;
    if (rest.isEmpty())
        return out;
    out.kind = AmountText::Kind::NotNumber;
    if (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+')) {
        out.negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    QString whole;
    if (!wholeDigits(point < 0 ? rest : rest.left(point), whole))
        return out;
    QString fraction;
    if (point >= 0) {
        for (const QChar c : rest.mid(point + 1)) {
            const int d = digitOf(c);
            if (d < 0)
                return out;
            fraction += QChar(u'0' + d);
        }
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return out;

    // The whole baht that leave room for any four decimals.
    constexpr std::int64_t Largest = (std::numeric_limits<std::int64_t>::max() - Currency::Scale) / Currency::Scale;
    std::int64_t raw = 0;
    for (const QChar c : whole) {
        const int d = c.unicode() - u'0';
        if (raw > (Largest - d) / 10) {
            out.kind = AmountText::Kind::TooLarge;
            return out;
        }
        raw = raw * 10 + d;
    }
    raw *= Currency::Scale;
    std::int64_t unit = Currency::Scale;
    bool beyond = false;
    for (qsizetype k = 0; k < fraction.size(); ++k) {
        const int d = fraction[k].unicode() - u'0';
        if (k >= decimals) {
            beyond = beyond || d != 0;
            continue;
        }
        unit /= 10;
        raw += d * unit;
    }
    out.kind = beyond ? AmountText::Kind::TooManyDecimals : AmountText::Kind::Number;
    // Cut toward the smaller number: a negative amount with more decimals lies
    // below the one its allowed decimals show.
    std::int64_t step = Currency::Scale;
    for (int k = 0; k < decimals; ++k)
        step /= 10;
    if (beyond && out.negative)
        raw += step;
    out.amount = Currency::fromRaw(out.negative ? -raw : raw);
    return out;
}
