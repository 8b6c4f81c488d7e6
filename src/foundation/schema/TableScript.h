#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

// One table of the table script, ready for CreateTable.
struct ScriptTable
{
    QString word;    // upper case; the table is "TB_" + word
    QString columns; // "ID INTEGER NOT NULL PRIMARY KEY, " + the script's definitions
    int endLine = 0; // index of the "#E" line that completes it
};

// The table script read into the tables it defines, in script order.
// lineCount is the number of lines the progress display walks through.
struct TableScript
{
    QList<ScriptTable> tables;
    int lineCount = 0;
};

// The column text every script table starts with; a script never defines ID.
inline constexpr char16_t ScriptKeyColumn[] = u"ID INTEGER NOT NULL PRIMARY KEY, ";

// Reads the table script format:
//   "#N" + word   starts table TB_<WORD>
//   "#E"          ends it (ignored while no word or no definition was seen)
//   empty line    ignored
//   other line    one column definition; a line not ending in "," gets ", "
// The file lies beside the program and its lines go straight into CREATE TABLE,
// so a line must be a plain "NAME TYPE[(n[,m])] [CHARACTER SET x]" definition;
// anything else, or a table word that is not a plain name, throws ScriptError
// before any table is made.  The same table may appear twice: whether it exists
// is the caller's test when the table's "#E" is reached.
TableScript ParseTableScript(const QString &text, const QString &baseName);

// The script text split into lines as the file holds them (CR LF, LF or CR).
QStringList ScriptLines(const QString &text);

// True for a column definition the script may hold (trimmed line, with or
// without a final comma).
bool IsPlainColumnDefinition(const QString &line);

} // namespace schema
