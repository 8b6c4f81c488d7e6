#include "printengine/FontResolver.h"

#include <QHash>

#include <algorithm>
#include <cmath>

#include <fontconfig/fontconfig.h>

namespace {

QString matchFamily(const QString &name)
{
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return name;
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString family = name;
    if (match) {
        FcChar8 *value = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value)
            family = QString::fromUtf8(reinterpret_cast<const char *>(value));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

} // namespace

QString ResolveFontFamily(const QString &name)
{
    // Reports set fonts thousands of times; fontconfig's match is not cheap.
    static QHash<QString, QString> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found.value();
    const QString family = matchFamily(name);
    cache.insert(name, family);
    return family;
}

namespace {

bool isAngsana(const QString &family)
{
    return family.compare(QStringLiteral("AngsanaUPC"), Qt::CaseInsensitive) == 0
           || family.compare(QStringLiteral("Angsana New"), Qt::CaseInsensitive) == 0;
}

} // namespace

int StandInPoints(const QString &name, int points)
{
    if (!isAngsana(name) || isAngsana(ResolveFontFamily(name)))
        return points;
    return std::max(1, static_cast<int>(std::lround(points * 0.65)));
}

QFont MakePrintFont(const QString &name, int pixelSize, int style)
{
    QFont font(ResolveFontFamily(name));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
