/*
 * Turns the font names and point sizes of report layouts into installed families and pixel sizes.
 * ResolveFontFamily is the base of the rest: StandInPoints uses it to decide on shrinking,
 * PrintFontPixels builds on that size, and MinimumTextPixels and MakePrintFont compare or use the
 * resolved family. The answers are cached by name for the life of the process.
 */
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
    // FcFontMatch expects both substitution steps to have been run on the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString family = name;
    if (match) {
        FcChar8 *value = nullptr;
        // The string belongs to match, so it is copied into family before the pattern is
        // destroyed.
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
    // 16 points become 10.4 and so 10; the floor of 1 keeps tiny sizes drawable.
    return std::max(1, static_cast<int>(std::lround(points * 0.65)));
}

int PrintFontPixels(const QString &name, int points, int dpi)
{
    // Windows' MulDiv: points to pixels with rounding.
    const long long product = static_cast<long long>(StandInPoints(name, points)) * dpi;
    // Adding half the divisor rounds to nearest: 10 points at 600 dpi give 6036 / 72 = 83.
    // Negative sizes are mirrored, so halves move away from zero.
    return static_cast<int>(product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72));
}

int MinimumTextPixels(const QString &family, int dpi)
{
    // At 600 dpi 8 points make 67 pixels; if an Angsana name resolves to this family, its 5 points
    // make 42, and 42 wins.
    int pixels = PrintFontPixels(family, MinimumTextPoints, dpi);
    for (const QString &name : {QStringLiteral("AngsanaUPC"), QStringLiteral("Angsana New")}) {
        if (ResolveFontFamily(name).compare(family, Qt::CaseInsensitive) == 0)
            pixels = std::min(pixels, PrintFontPixels(name, MinimumTextPoints, dpi));
    }
    return pixels;
}

QFont MakePrintFont(const QString &name, int pixelSize, int style)
{
    QFont font(ResolveFontFamily(name));
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
