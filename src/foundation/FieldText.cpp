/*
 * Replaces characters that would break a record with blanks, and tests for them; both functions
 * share one character test, so they cannot disagree.
 */
#include "foundation/FieldText.h"

#include <algorithm>

namespace {

// Tab, CR and LF are all in the control category. A CR LF pair becomes two blanks, one for each
// character.
bool breaksARecord(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString FieldText(const QString &text)
{
    // Nearly every field holds none: it is handed back without a copy.
    if (std::none_of(text.begin(), text.end(), breaksARecord))
        return text;
    QString field = text;
    for (QChar &c : field)
        if (breaksARecord(c))
            c = QLatin1Char(' ');
    return field;
}

bool BreaksARecord(const QString &text)
{
    return std::any_of(text.begin(), text.end(), breaksARecord);
}
