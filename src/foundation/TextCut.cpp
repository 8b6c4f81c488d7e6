#include "foundation/TextCut.h"

#include "foundation/ThaiText.h"

#include <QTextBoundaryFinder>

namespace {

bool pairAt(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

// The code points of text from begin up to end (UTF-16 positions).
qsizetype codePoints(const QString &text, qsizetype begin, qsizetype end)
{
    qsizetype count = 0;
    for (qsizetype i = begin; i < end; ++count)
        i += pairAt(text, i) ? 2 : 1;
    return count;
}

} // namespace

qsizetype CharacterCount(const QString &text)
{
    return codePoints(text, 0, text.size());
}

QString LeftCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return QString();
    // Nearly every text fits: a text of no more UTF-16 halves than count holds
    // no more code points either.
    if (text.size() <= count || CharacterCount(text) <= count)
        return text;
    // The extended grapheme clusters of Unicode are the letters a reader sees.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype characters = 0;
    for (qsizetype next = letters.toNextBoundary(); next != -1; next = letters.toNextBoundary()) {
        characters += codePoints(text, kept, next);
        if (characters > count)
            break;
        kept = next;
    }
    return text.left(kept);
}

QByteArray LeftAnsiBytes(const QString &text, qsizetype bytes)
{
    return Utf8ToAnsi(LeftCharacters(text, bytes));
}
