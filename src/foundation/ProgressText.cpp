/*
 * Works out a gauge's caption and bar edge from progress and maximum, and lightens colours toward
 * white. The caption uses hundredths of a percent, the bar a whole percent, so the two may differ
 * slightly.
 */
#include "foundation/ProgressText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Hundredths of a percent, rounded half away from zero.
std::int64_t percentHundredths(int progress, int maxValue)
{
    if (maxValue == 0)
        return 0;
    // Widened before multiplying, as a 32-bit product would overflow once progress passes 214748.
    const std::int64_t num = std::int64_t(progress) * 10000;
    const std::int64_t den = maxValue;
    std::int64_t q = num / den;
    const std::int64_t r = num % den;
    // |2r| >= |den| means the dropped part is a half or more.
    if (2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

} // namespace

QString GaugeText(int progress, int maxValue, bool percent)
{
    if (!percent)
        return QString::number(progress) + QLatin1Char('/') + QString::number(maxValue);
    const std::int64_t h = percentHundredths(progress, maxValue);
    const std::int64_t a = h < 0 ? -h : h;
    QString frac = QString::number(a % 100);
    if (frac.size() < 2)
        frac.prepend(QLatin1Char('0'));
    // The sign is written separately because -50 hundredths has a whole part of 0, which would
    // lose it.
    return (h < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') + frac
        + QLatin1Char('%');
}

int GaugeBarRight(int progress, int maxValue, int left, int width)
{
    if (maxValue == 0 || width <= 0)
        return left;
    const double pct = double(progress) * 100.0 / double(maxValue);
    const long rounded = std::lround(pct);
    const long right = rounded * (width + 1) / 100;
    // At 100 percent with left 1 and width 100, right is 101, exactly the upper bound.
    return int(std::clamp<long>(right, left, long(left) + width));
}

QColor BlendColour(const QColor &colour, int percent)
{
    const QColor rgb = colour.toRgb();
    auto blend = [percent](int c) { return int(std::lround(c + percent / 100.0 * (255 - c))); };
    return QColor(blend(rgb.red()), blend(rgb.green()), blend(rgb.blue()));
}
