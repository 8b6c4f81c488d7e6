/*
 * Filters typed text for use in a file name: "12/3" becomes "123".
 */
#include "taxdocs/AgencyFileName.h"

QString FileNamePart(const QString &typed)
{
    QString safe;
    for (const QChar c : typed)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7F)
            safe += c;
    return safe;
}
