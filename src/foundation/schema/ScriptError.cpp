#include "foundation/schema/ScriptError.h"

namespace schema {

ScriptError::ScriptError(const QString &baseName, const QString &detail)
    : std::runtime_error(messageFor(baseName).toStdString())
    , m_message(messageFor(baseName))
    , m_detail(detail)
{
}

QString ScriptError::messageFor(const QString &baseName)
{
    return QStringLiteral("Create table %1 error!").arg(baseName);
}

} // namespace schema
