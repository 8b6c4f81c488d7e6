#include "foundation/db/RowVersions.h"

#include <QRegularExpression>

namespace db::detail {

namespace {

const QString RecordVersion = QStringLiteral("RDB$RECORD_VERSION");

QString whereClause(const SingleTableSelect &select)
{
    return select.condition.isEmpty() ? QString() : QStringLiteral(" where ") + select.condition;
}

} // namespace

std::optional<SingleTableSelect> singleTableSelect(const QString &sql)
{
    static const QRegularExpression plain(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_$]*)\\s*(?:\\bwhere\\b(.*))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Anything that could change which rows come, or their order, or hide text.
    static const QRegularExpression unsafe(
        QStringLiteral("\\b(order|group|having|union|join|plan|rows|first|skip|for|with|into|returning|select)\\b|;|--|/\\*|\""),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plain.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    const QString condition = m.captured(2).trimmed();
    if (m.capturedLength(2) > 0 && condition.isEmpty())
        return std::nullopt;
    if (unsafe.match(condition).hasMatch())
        return std::nullopt;
    return SingleTableSelect{m.captured(1), condition};
}

QString versionedSelect(const SingleTableSelect &select)
{
    return QStringLiteral("select ") + select.table + QStringLiteral(".*, ") + select.table + QLatin1Char('.')
           + RecordVersion + QStringLiteral(" from ") + select.table + whereClause(select);
}

QString versionsOnly(const SingleTableSelect &select, const QString &idColumn)
{
    return QStringLiteral("select ") + idColumn + QStringLiteral(", ") + RecordVersion + QStringLiteral(" from ")
           + select.table + whereClause(select);
}

QString versionedRange(const SingleTableSelect &select, const QString &idColumn)
{
    const QString range = idColumn + QStringLiteral(" between ? and ?");
    return versionedSelect({select.table, QString()}) + QStringLiteral(" where ")
           + (select.condition.isEmpty() ? range : QLatin1Char('(') + select.condition + QStringLiteral(") and ") + range);
}

} // namespace db::detail
