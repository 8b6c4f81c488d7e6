#pragma once

#include <QString>

#include <stdexcept>

namespace schema {

// The table script could not be used: it is missing or holds a line that is not
// a plain column definition.  message() is what the user sees
// ("Create table KORVANE error!"); detail() says which line was refused.
class ScriptError : public std::runtime_error
{
public:
    ScriptError(const QString &baseName, const QString &detail = QString());
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }

    // "Create table %s error!" with the script's base name.
    static QString messageFor(const QString &baseName);

    // The engine refused one of the script's tables while a new database was
    // being made: a Thai message that names the table, the engine's own text as
    // the detail.
    static ScriptError tableRefused(const QString &table, const QString &engineText);
    static QString tableRefusedText(const QString &table);

private:
    struct Message
    {
        QString text;
    };
    ScriptError(const Message &message, const QString &detail);

    QString m_message;
    QString m_detail;
};

} // namespace schema
