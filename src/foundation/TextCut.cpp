#include "foundation/TextCut.h"

#include "foundation/ThaiText.h"

#include <QChar>

namespace {

// A code point of text at UTF-16 position i and the units it takes.
struct CodePoint
{
    char32_t value = 0;
    qsizetype units = 1;
};

CodePoint codePointAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

constexpr char32_t ZeroWidthJoiner = 0x200D;

bool regionalIndicator(char32_t cp)
{
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// The pictographs an emoji sequence joins with a zero-width joiner.
bool pictographic(char32_t cp)
{
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2190 && cp <= 0x21FF)
        || (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2B00 && cp <= 0x2BFF) || cp == 0x00A9 || cp == 0x00AE
        || cp == 0x203C || cp == 0x2049 || cp == 0x2122 || cp == 0x2139 || cp == 0x3030 || cp == 0x303D;
}

// What stays with the code point before it: combining marks (the Thai vowels
// above and below and the tone marks among them), the Thai and Lao sara am, a
// zero-width joiner, variation selectors, skin tones and the tags of a flag.
bool extendsLetter(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    return cp == 0x0E33 || cp == 0x0EB3 || cp == ZeroWidthJoiner || (cp >= 0x1F3FB && cp <= 0x1F3FF)
        || (cp >= 0xE0020 && cp <= 0xE007F);
}

// The end (UTF-16 position) of the letter that begins at begin, and the code
// points it holds.  A letter as a reader sees it, after Unicode's extended
// grapheme clusters for the scripts the offices write: a base with what extends
// it, an emoji sequence joined by zero-width joiners, a pair of regional
// indicators (a flag), CR LF.
qsizetype letterEnd(const QString &text, qsizetype begin, qsizetype &codePoints)
{
    const CodePoint base = codePointAt(text, begin);
    qsizetype end = begin + base.units;
    codePoints = 1;
    if (base.value == u'\r' && end < text.size() && text.at(end) == QLatin1Char('\n')) {
        ++codePoints;
        return end + 1;
    }
    if (regionalIndicator(base.value) && end < text.size() && regionalIndicator(codePointAt(text, end).value)) {
        ++codePoints;
        end += 2;
    }
    char32_t previous = base.value;
    while (end < text.size()) {
        const CodePoint next = codePointAt(text, end);
        const bool joined = previous == ZeroWidthJoiner && pictographic(next.value) && pictographic(base.value);
        if (!extendsLetter(next.value) && !joined)
            break;
        end += next.units;
        ++codePoints;
        previous = next.value;
    }
    return end;
}

} // namespace

qsizetype CharacterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count)
        i += codePointAt(text, i).units;
    return count;
}

QString LeftCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return QString();
    // Nearly every text fits: a text of no more UTF-16 halves than count holds
    // no more code points either.
    if (text.size() <= count || CharacterCount(text) <= count)
        return text;
    qsizetype kept = 0;
    qsizetype characters = 0;
    while (kept < text.size()) {
        qsizetype letter = 0;
        const qsizetype end = letterEnd(text, kept, letter);
        if (characters + letter > count)
            break;
        characters += letter;
        kept = end;
    }
    return text.left(kept);
}

QByteArray LeftAnsiBytes(const QString &text, qsizetype bytes)
{
    return AgencyFileBytes(LeftCharacters(text, bytes));
}
