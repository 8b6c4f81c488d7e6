#pragma once

#include "foundation/Currency.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace db {

// Database errors fall into a few categories, so that windows can show one Thai
// message per category while the engine's own text stays available for details.
enum class ErrorCategory {
    Connection,   // the file cannot be opened or created, the engine is missing
    Syntax,       // a statement or a name the engine does not accept
    Constraint,   // key, not-null, check or unique violation
    Conflict,     // lock conflict or deadlock with another transaction
    Conversion,   // a value that does not fit its column
    Io,           // disk full, file damaged or unreadable
    Usage,        // our own misuse: unknown field, dataset not open, wrong state
    Other,
};

class DbError : public std::runtime_error
{
public:
    DbError(ErrorCategory category, const QString &message, long sqlCode = 0, long gdsCode = 0);
    ErrorCategory category() const { return m_category; }
    QString message() const { return m_message; }
    long sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // The Thai text a window shows for this error's category, or the one the
    // error was given (a value refused before it went to the engine names the
    // person and the column).
    QString userText() const;
    void setUserText(const QString &text) { m_userText = text; }
    // userText() and, after the separator, the engine's own words; userText()
    // alone when the error was given its text, which says all there is to say.
    QString textWithDetail(const QString &separator) const;

    // Every code of the engine's error, not only the first, and the system's
    // error number it reported (0 when none): what tells a file another process
    // holds, or a full disk, from a damaged one.
    const std::vector<long> &engineCodes() const { return m_engineCodes; }
    int systemError() const { return m_systemError; }
    bool hasEngineCode(long code) const;
    // The engine could not attach because another process has the file open.
    bool fileHeldElsewhere() const;
    // The file can be read but not written: the engine refuses to attach it
    // ("no permission for read-write access"), the database is marked
    // read-only, or the system answered that its disk or share is mounted
    // read-only.
    bool fileUnwritable() const;
    void setEngineCodes(std::vector<long> codes, int systemError);

private:
    ErrorCategory m_category;
    QString m_message;
    long m_sqlCode;
    long m_gdsCode;
    std::vector<long> m_engineCodes;
    int m_systemError = 0;
    QString m_userText;
};

// One column value as it travels between the program and the engine.
// Exact numbers with a scale (NUMERIC/DECIMAL) arrive as Currency, never as double.
using Value = std::variant<std::monostate, std::int64_t, Currency, double, QString>;

inline bool isNull(const Value &v) { return std::holds_alternative<std::monostate>(v); }

// Positional "?" parameters of a statement, in order.
using Params = std::vector<Value>;

// How a column's values are held and read. DATE and TIME columns arrive as ISO text;
// BOOLEAN as 0/1.
enum class FieldType {
    Integer,    // SMALLINT, INTEGER, BIGINT without a scale
    Currency,   // NUMERIC/DECIMAL: exact, rescaled to four decimals
    Float,      // DOUBLE PRECISION, FLOAT
    Text,       // CHAR, VARCHAR, BLOB text, dates as text
};

} // namespace db
