/*
 * Turns the text of a table script into column texts for CREATE TABLE without touching a database.
 * ParseTableScript() walks the lines once, gathering a word and its definitions until "#E"
 * completes the table. Each definition must match a closed list of types, and the first bad line
 * throws, so the caller gets the whole script or nothing.
 */
#include "foundation/schema/TableScript.h"

#include "foundation/StrUtil.h"

#include "foundation/schema/ScriptError.h"

#include <QRegularExpression>

namespace schema {

namespace {

// Anchored at both ends, so the whole line must be one definition: "PRICE DECIMAL(8,2)," matches,
// "PRICE DECIMAL(8,2) NOT NULL" does not.
const QRegularExpression &columnPattern()
{
    // Only the engine's plain types; no constraint, default, COMPUTED BY or
    // anything else that could carry a second statement or change other objects.
    static const QRegularExpression re(QStringLiteral(
        R"(^(?<name>[A-Z][A-Z0-9_]*)\s+)"
        R"((?:)"
        R"(INTEGER|SMALLINT|BIGINT|FLOAT|DATE|TIMESTAMP|DOUBLE\s+PRECISION)"
        R"(|(?:DECIMAL|NUMERIC)(?:\s*\(\s*\d{1,2}\s*(?:,\s*\d{1,2}\s*)?\))?)"
        R"(|(?:VARCHAR\s*\(\s*\d{1,5}\s*\)|CHAR(?:\s*\(\s*\d{1,5}\s*\))?|BLOB\s+SUB_TYPE\s+TEXT))"
        R"((?:\s+CHARACTER\s+SET\s+[A-Z][A-Z0-9_]*)?)"
        R"())"
        R"(\s*,?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// An empty word passes too: "#N" alone leaves word empty, and the next "#E" is ignored.
const QRegularExpression &wordPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*$"));
    return re;
}

} // namespace

QStringList ScriptLines(const QString &text)
{
    QString normal = text;
    if (normal.startsWith(QChar(0xFEFF)))
        normal.remove(0, 1);
    // CR LF must go first, or each would become two line breaks and shift the line numbers in
    // error messages.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    if (normal.endsWith(QLatin1Char('\n')) || normal.isEmpty())
        lines.removeLast();
    return lines;
}

bool IsPlainColumnDefinition(const QString &line)
{
    const QRegularExpressionMatch m = columnPattern().match(line);
    // ID is put in front of every table's columns by the program itself.
    return m.hasMatch() && m.captured(u"name").compare(u"ID", Qt::CaseInsensitive) != 0;
}

TableScript ParseTableScript(const QString &text, const QString &baseName)
{
    TableScript script;
    const QStringList lines = ScriptLines(text);
    script.lineCount = int(lines.size());

    QString word;
    QString definitions;
    for (int i = 0; i < script.lineCount; ++i) {
        const QString line = TrimBlanks(lines.at(i));
        if (line.isEmpty())
            continue;
        if (line == u"#E") {
            if (word.isEmpty() || definitions.isEmpty())
                continue;
            // The last definition leaves a comma that CREATE TABLE would refuse: "A DATE, B DATE,
            // " becomes "A DATE, B DATE".
            QString columns = TrimBlanks(definitions);
            if (columns.endsWith(QLatin1Char(',')))
                columns.chop(1);
            script.tables.append({word, QString::fromUtf16(ScriptKeyColumn) + columns, i});
            word.clear();
            definitions.clear();
        } else if (line.startsWith(u"#N")) {
            const QString name = TrimBlanks(line.mid(2));
            if (!wordPattern().match(name).hasMatch())
                throw ScriptError(baseName, QStringLiteral("line %1: %2").arg(i + 1).arg(line));
            word = name.toUpper();
        } else {
            if (!IsPlainColumnDefinition(line))
                throw ScriptError(baseName, QStringLiteral("line %1: %2").arg(i + 1).arg(line));
            definitions += line.endsWith(QLatin1Char(',')) ? line : line + QStringLiteral(", ");
        }
    }
    // Tables are added only at "#E", so definitions after the last one make no table.
    return script;
}

} // namespace schema
