/*
 * Builds the Thai messages about how many persons a batch changes; PersonsChangedText chooses
 * between the other two, treating a negative count like 0.
 */
#include "payrecords/BatchCounts.h"

QString PersonsCountText(std::int64_t persons)
{
    return QStringLiteral("จำนวน ") + QString::number(persons) + QStringLiteral(" ราย");
}

QString NothingChangedText(const QString &why)
{
    return why + QStringLiteral(" (0 ราย) ไม่มีการเปลี่ยนแปลง");
}

QString PersonsChangedText(const QString &done, std::int64_t changed, const QString &whyNone)
{
    return changed > 0 ? done + QLatin1Char(' ') + PersonsCountText(changed) : NothingChangedText(whyNone);
}
