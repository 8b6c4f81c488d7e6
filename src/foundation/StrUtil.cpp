/*
 * Trims, pads, joins and splits short texts by plain character comparison, independent of the
 * locale. The functions return new texts; NextToken alone also changes its argument, which is how
 * a caller steps through a list. PadLeftZeros and IntToStrZero share one padding routine.
 */
#include "foundation/StrUtil.h"

namespace {

QString padZeros(const QString &text, int width)
{
    // This also keeps the count below from turning negative.
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

} // namespace

bool IsAsciiText(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString TrimBlanks(const QString &text)
{
    // Blanks and control characters, as the program has always trimmed them;
    // QString::trimmed() would leave other control bytes in place.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    // The test against begin stops a text of blanks alone at an empty result.
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString AppendComma(const QString &list, const QString &item)
{
    if (list.isEmpty())
        return item;
    return list + QStringLiteral(", ") + item;
}

QString RemoveChar(const QString &text, QChar ch)
{
    QString result = text;
    result.remove(ch);
    return result;
}

QString PadLeftZeros(const QString &text, int width)
{
    // Trimming comes first so that blanks do not count towards the width: " 7 " at width 3 gives
    // "007".
    return padZeros(TrimBlanks(text), width);
}

QString IntToStrZero(int value, int width)
{
    // QString::number is independent of the process locale.
    return padZeros(QString::number(value), width);
}

QString ItemCode(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return TrimBlanks(dot < 0 ? text : text.left(dot));
}

QString ItemText(const QString &text)
{
    QString result = text;
    // Each pass removes at least two characters, so the loop ends. Only the first dot decides:
    // "a.b..c" stays whole.
    for (;;) {
        const qsizetype dot = result.indexOf(QLatin1Char('.'));
        if (dot < 0 || dot + 1 >= result.size() || result.at(dot + 1) != QLatin1Char('.'))
            return result;
        result.remove(0, dot + 2);
    }
}

QString NextToken(QString &text, QChar separator)
{
    // "a||b" gives "a", an empty token, then "b". An empty token does not mean the end; the
    // emptied text does.
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString whole = text;
        text.clear();
        return whole;
    }
    QString token = text.left(at);
    text.remove(0, at + 1);
    return token;
}

QString UrlSpaces(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return result;
}

QString FileNamePart(const QString &text)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    for (const QChar c : text) {
        // Refused characters are dropped, not replaced: "a/b:c" gives "abc", and a text made only
        // of them gives an empty part.
        if (c.unicode() < 32 || c.unicode() == 127 || refused.contains(c))
            continue;
        out += c;
    }
    return out;
}
