#include "foundation/TextCut.h"

namespace {

bool pairAt(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

} // namespace

qsizetype CharacterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count)
        i += pairAt(text, i) ? 2 : 1;
    return count;
}

QString LeftCharacters(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype kept = 0; i < text.size() && kept < count; ++kept)
        i += pairAt(text, i) ? 2 : 1;
    return text.left(i);
}
