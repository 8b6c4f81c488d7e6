/*
 * Turns Firebird's system tables into plain strings, lists and maps that a test can compare with
 * literals. Rows come from the connection as variants; text() and number() unpack them,
 * declaration() builds a column's SQL form from them, and readSchema() groups those by table.
 * Lists are sorted so that comparisons do not hang on the order the engine returns. The remaining
 * helpers fill and list the folders that tests work in.
 */
#pragma once

// Reading a database's tables back from Firebird's own system tables, so that the
// schema tests do not rely on the catalogue code they help to check.

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <ostream>

#include "support/TestSupport.h"

// googletest looks for PrintTo in the namespace of the printed type, which for QString is the
// global one, so this stays outside schematest. It makes a failed comparison show readable text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace schematest {

using TableColumns = QMap<QString, QStringList>;

// System table names come padded with blanks, which are cut off here. Null or a value of another
// type gives an empty string.
inline QString text(const db::Value &v)
{
    if (const auto *s = std::get_if<QString>(&v))
        return s->trimmed();
    return QString();
}

// Null gives 0, the same as a stored zero; declaration() relies on this for columns without a sub
// type, precision or scale.
inline int number(const db::Value &v)
{
    if (const auto *n = std::get_if<std::int64_t>(&v))
        return int(*n);
    return 0;
}

// "NAME TYPE" of one column as SQL declares it, read from RDB$FIELDS.
inline QString declaration(const std::vector<db::Value> &row)
{
    // The indexes follow the SELECT list in readSchema(), so the two must change together.
    const QString name = text(row[0]);
    const int type = number(row[1]);
    const int subType = number(row[2]);
    const int precision = number(row[3]);
    // Firebird stores the scale as a negative power of ten: -2 means two decimals.
    const int scale = -number(row[4]);
    const int length = number(row[5]);
    const QString charset = text(row[6]);
    QString decl;
    // Exact decimals are stored as integers and told apart by scale or sub type. DECIMAL(8,2) has
    // type 8, sub type 2, precision 8 and scale -2; DECIMAL(8,0) has no scale but still its sub
    // type. A plain INTEGER has neither and goes to the switch.
    if ((type == 7 || type == 8 || type == 16) && (scale > 0 || subType != 0)) {
        decl = QStringLiteral("%1(%2,%3)")
                   .arg(subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                   .arg(precision)
                   .arg(scale);
    } else {
        switch (type) {
        case 7: decl = QStringLiteral("SMALLINT"); break;
        case 8: decl = QStringLiteral("INTEGER"); break;
        case 16: decl = QStringLiteral("BIGINT"); break;
        case 10: decl = QStringLiteral("FLOAT"); break;
        case 27: decl = QStringLiteral("DOUBLE PRECISION"); break;
        case 12: decl = QStringLiteral("DATE"); break;
        case 35: decl = QStringLiteral("TIMESTAMP"); break;
        case 14: decl = QStringLiteral("CHAR(%1)").arg(length); break;
        case 37: decl = QStringLiteral("VARCHAR(%1)").arg(length); break;
        case 261: decl = QStringLiteral("BLOB SUB_TYPE %1").arg(subType); break;
        // A type not listed stays visible by number, such as TYPE99, so a comparison fails with a
        // clue.
        default: decl = QStringLiteral("TYPE%1").arg(type);
        }
        // UTF8 is taken as the norm and left out, so such a column reads simply VARCHAR(5).
        if ((type == 14 || type == 37 || type == 261) && charset != u"UTF8")
            decl += QStringLiteral(" CHARACTER SET ") + charset;
    }
    return name + QLatin1Char(' ') + decl;
}

// Every user table with its columns in their order.
inline TableColumns readSchema(db::Connection &conn)
{
    // Types live in RDB$FIELDS, reached through each column's field source. The character set
    // needs a LEFT JOIN, or numeric columns, which have none, would vanish. The system flag may be
    // null, hence COALESCE, and a view is known by its VIEW_BLR.
    const db::Rows rows = conn.fetchAll(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_PRECISION, "
        "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, CS.RDB$CHARACTER_SET_NAME, RF.RDB$RELATION_NAME "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
        "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
    // The map sorts tables by name, while each list keeps the position order of the query.
    TableColumns schema;
    for (const auto &row : rows)
        schema[text(row[7])] << declaration(row);
    return schema;
}

inline QStringList names(db::Connection &conn, const QString &sql)
{
    QStringList list;
    for (const auto &row : conn.fetchAll(sql))
        list << text(row[0]);
    // The queries passed in here have no ORDER BY, so sorting is what makes the result repeatable.
    list.sort();
    return list;
}

inline QStringList generators(db::Connection &conn)
{
    return names(conn, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

// Trigger name and table, "TR_SAL TB_SALARY".
inline QStringList triggers(db::Connection &conn)
{
    // Trimmed in SQL because the padding of the trigger name would end up inside the joined text,
    // where text() does not reach.
    return names(conn, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) || ' ' || TRIM(RDB$RELATION_NAME) "
                                      "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

// The record format number of every table; it grows with each ALTER TABLE.
inline QMap<QString, int> formats(db::Connection &conn)
{
    QMap<QString, int> map;
    for (const auto &row : conn.fetchAll(QStringLiteral(
             "SELECT RDB$RELATION_NAME, RDB$FORMAT FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        map[text(row[0])] = number(row[1]);
    // Comparing a map taken before a step with one taken after shows which tables the step
    // altered.
    return map;
}

// A program folder holding the built template and table script.
inline void copyProgramFiles(const QString &folder, bool withScript = true)
{
    const QDir bin(testsupport::binDir());
    // QFile::copy does not overwrite, so the folder must not hold these files yet.
    QFile::copy(bin.filePath(QStringLiteral("KORVANE.FD_")), QDir(folder).filePath(QStringLiteral("KORVANE.FD_")));
    if (withScript)
        QFile::copy(bin.filePath(QStringLiteral("KORVANE.inc")), QDir(folder).filePath(QStringLiteral("KORVANE.inc")));
}

// A program folder with the built template and a table script of the test's own.
inline void copyProgramFilesWithScript(const QString &folder, const QByteArray &script)
{
    // Without the built script, the bytes written below are the folder's only KORVANE.inc.
    copyProgramFiles(folder, false);
    QFile file(QDir(folder).filePath(QStringLiteral("KORVANE.inc")));
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
}

inline QStringList folderEntries(const QString &folder)
{
    // Hidden files are included so that leftovers show up; subfolders are not listed.
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

} // namespace schematest
