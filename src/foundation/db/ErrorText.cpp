#include "foundation/db/ErrorText.h"

#include <QDebug>

namespace db {

QString ShownText(const DbError &error)
{
    const QString shown = error.userText();
    if (!error.message().isEmpty() && error.message() != shown)
        qWarning().noquote() << "database error:" << error.message();
    return shown;
}

} // namespace db
