#include "printengine/TextWidths.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <array>
#include <utility>
#include <vector>

namespace {

// The characters numbers are written with beside their digits: grouping and
// decimal marks, a minus, the brackets of a negative amount, the slip's "#",
// dates, times and the blank between label and value.
constexpr std::array<char16_t, 9> NumberMarks{u',', u'.', u'-', u'(', u')', u'#', u'/', u':', u' '};

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool writesNumbers(QChar c)
{
    if (isDigit(c))
        return true;
    for (const char16_t mark : NumberMarks)
        if (c.unicode() == mark)
            return true;
    return false;
}

// Digits are shaped in the script of the letters before them; the check
// shows them alone and after Thai and Latin letters, so a text with letters
// of another script keeps its own entry.
bool shownScript(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0x0E00 && u <= 0x0E7F) || (u >= 0x2000 && u <= 0x206F);
}

// A text and the places of the digits the check puts other digits in.
struct Probe
{
    QString text;
    std::vector<qsizetype> places;
};

// Every neighbour DigitsAsZero lets a digit have, before it and after it, a
// digit alone, and longer numbers for a substitution that looks further than
// its neighbours (all digits of one kind, and all ten in a row).
std::vector<Probe> probes(const QString &context)
{
    std::vector<Probe> all;
    const qsizetype at = context.size();
    const QChar zero(u'0');
    all.push_back({context + zero, {at}});
    QString neighbours = QStringLiteral("0123456789");
    for (const char16_t mark : NumberMarks)
        neighbours += QChar(mark);
    for (const QChar c : neighbours) {
        all.push_back({context + c + zero, {at + 1}});
        all.push_back({context + zero + c, {at}});
    }
    const QString numbers = QStringLiteral("(0,000,000.00) -0.00 #00 00/00/0000 00:00");
    Probe longer{context + numbers, {}};
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers.at(i) == u'0')
            longer.places.push_back(at + i);
    all.push_back(std::move(longer));
    return all;
}

} // namespace

TextWidths::TextWidths(const QFont &font)
    : m_font(font)
{
}

QString TextWidths::DigitsAsZero(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    const auto asZero = [in, n](qsizetype i) {
        return in[i].unicode() >= u'1' && in[i].unicode() <= u'9' && (i == 0 || writesNumbers(in[i - 1]))
               && (i + 1 == n || writesNumbers(in[i + 1]));
    };
    qsizetype first = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (!shownScript(in[i]))
            return text;
        if (first < 0 && asZero(i))
            first = i;
    }
    if (first < 0)
        return text;
    qsizetype i = first;
    QString key(in, n);
    QChar *out = key.data();
    for (; i < n; ++i)
        if (asZero(i))
            out[i] = QChar(u'0');
    return key;
}

bool TextWidths::digitsShareWidths()
{
    if (m_digits == Digits::Unknown)
        m_digits = digitsProven() ? Digits::Shared : Digits::Own;
    return m_digits == Digits::Shared;
}

bool TextWidths::digitsProven() const
{
    // Widths compared unrounded: equal there, equal in whole pixels.  Changing
    // the digits of a text one at a time, each between allowed neighbours,
    // keeps its width when every digit is as wide as "0" beside each of them:
    // a number alone, and after Thai and Latin letters, whose run of script
    // the digits are shaped in.
    const QFontMetricsF metrics(m_font);
    for (const QString &context : {QString(), QStringLiteral("ก "), QStringLiteral("A ")}) {
        for (const Probe &probe : probes(context)) {
            const qreal zero = metrics.horizontalAdvance(probe.text);
            QString other = probe.text;
            for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
                for (const qsizetype place : probe.places)
                    other[place] = QChar(digit);
                if (metrics.horizontalAdvance(other) != zero)
                    return false;
            }
        }
    }
    // All ten digits in a row, each beside others.
    const QString zeros = QStringLiteral("0000000000");
    for (const QString &digits : {QStringLiteral("0123456789"), QStringLiteral("9876543210")})
        if (metrics.horizontalAdvance(digits) != metrics.horizontalAdvance(zeros))
            return false;
    return true;
}

int TextWidths::shaped(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

int TextWidths::width(const QString &text)
{
    // Only letters a text owns: a literal's or another's raw letters stay
    // where they are whoever holds them.
    const bool owned = text.data_ptr().isMutable();
    if (owned && text.constData() == m_last.constData() && text.size() == m_last.size())
        return m_lastWidth;
    const int width = remembered(text);
    if (owned) {
        m_last = text;
        m_lastWidth = width;
    }
    return width;
}

int TextWidths::remembered(const QString &text)
{
    QString key = DigitsAsZero(text);
    if (key.constData() != text.constData() && !digitsShareWidths())
        key = text;
    if (const auto known = m_widths.find(key); known != m_widths.end())
        return known->second;
    // Texts that no key joins (names, say) differ from row to row; the cache
    // keeps to a few thousand of them.
    if (m_widths.size() >= 4096)
        m_widths.clear();
    const int width = shaped(text);
    m_widths.emplace(std::move(key), width);
    return width;
}
