/*
 * Turns the point size a form asks for into the size to print, shrinking it when Angsana is wanted
 * but another face resolves.
 */
#include "taxdocs/FormFont.h"

#include "printengine/FontResolver.h"
#include "printengine/PrintControl.h"

#include <cmath>

namespace {

bool isAngsana(const QString &family)
{
    return family.compare(QStringLiteral("AngsanaUPC"), Qt::CaseInsensitive) == 0
           || family.compare(QStringLiteral("Angsana New"), Qt::CaseInsensitive) == 0;
}

} // namespace

int FormFontPoints(const QString &name, int points)
{
    if (!isAngsana(name) || isAngsana(ResolveFontFamily(name)))
        return points;
    // A size of 16 gives 10.4, rounded to 10; the floor of 1 keeps very small sizes from reaching
    // 0.
    return std::max(1, static_cast<int>(std::lround(points * 0.65)));
}

void SetFormFont(TPrintControl &printer, const QString &name, int points, int style, const QColor &colour)
{
    printer.SetFont(name, FormFontPoints(name, points), style, colour);
}
