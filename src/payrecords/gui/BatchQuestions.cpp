/*
 * Puts the texts of BatchCounts into the message and question boxes a batch shows before and after
 * its work.
 */
#include "payrecords/gui/BatchQuestions.h"

#include "foundation/gui/DialogParts.h"
#include "payrecords/BatchCounts.h"

bool TellNobodyToChange(QWidget *owner, std::int64_t persons, const QString &nobody)
{
    // Only a count of exactly 0 shows the box; otherwise the caller goes on to its question.
    if (persons != 0)
        return false;
    InfoBox(owner, NothingChangedText(nobody));
    return true;
}

bool ConfirmPersons(QWidget *owner, const QString &before, std::int64_t persons, const QString &after)
{
    return ConfirmBox(owner, before + QLatin1Char(' ') + PersonsCountText(persons) + after);
}

void TellPersonsChanged(QWidget *owner, const QString &done, std::int64_t changed, const QString &nobody)
{
    InfoBox(owner, PersonsChangedText(done, changed, nobody));
}
