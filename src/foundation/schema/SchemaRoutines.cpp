/*
 * Builds and inspects the program's tables through DDL text and system table queries. A table goes
 * by its word, the part after "TB_", from which the names of its generator and its trigger are
 * derived; the two together number new rows. CreateTablesFromScript parses the table script and
 * sends each table that does not exist yet through CreateTable, which ends in CreateAutoId.
 * CreateMissingTable does the same for one table, but also completes the numbering of a table
 * already there. The connection is the caller's throughout.
 */
#include "foundation/schema/SchemaRoutines.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/schema/ScriptError.h"
#include "foundation/schema/TableScript.h"

#include <QFile>
#include <QRegularExpression>

namespace schema {

namespace {

// Names are pasted into DDL, so anything but a plain identifier is refused
// rather than sent to the engine.
const QString &requireName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!re.match(name).hasMatch())
        throw db::DbError(db::ErrorCategory::Usage, QStringLiteral("not a plain name: \"%1\"").arg(name));
    // Handed back so that the check can sit inside the expression that builds the statement.
    return name;
}

// A table's word follows "TB_", "GEN_" or "TR_", so it may start with a digit.
const QString &requireWord(const QString &word)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!re.match(word).hasMatch())
        throw db::DbError(db::ErrorCategory::Usage, QStringLiteral("not a plain table word: \"%1\"").arg(word));
    return word;
}

// Checks name and type together as one definition, but returns the type alone, because AddFields
// writes the name itself.
const QString &requireColumn(const QString &name, const QString &type)
{
    requireName(name);
    if (!IsPlainColumnDefinition(name + QLatin1Char(' ') + type))
        throw db::DbError(db::ErrorCategory::Usage, QStringLiteral("not a plain column type: \"%1\"").arg(type));
    return type;
}

// A number as a combo shows it: "1234.5", not "1234.5000".
QString numberText(const Currency &amount)
{
    QString text = QString::fromStdString(amount.toString());
    // The loop stops at the point, so "100.0000" becomes "100." and then "100"; zeros before the
    // point are kept.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// NULL becomes an empty text. A double is cut to 15 significant digits, so 0.30000000000000004
// shows as "0.3".
QString valueText(const db::Value &value)
{
    struct Visitor
    {
        QString operator()(std::monostate) const { return QString(); }
        QString operator()(std::int64_t v) const { return QString::number(v); }
        QString operator()(const Currency &v) const { return numberText(v); }
        QString operator()(double v) const { return QString::number(v, 'g', 15); }
        QString operator()(const QString &v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

QString generatorName(const QString &word)
{
    return QStringLiteral("GEN_%1_ID").arg(word);
}

// Only the first three characters count: PERSON gives TR_PER, while its generator is
// GEN_PERSON_ID.
QString triggerName(const QString &word)
{
    return QStringLiteral("TR_%1").arg(word.left(3));
}

// A row inserted with an ID of its own keeps it and does not move the generator. The trigger names
// the generator, so the generator has to be created first.
void createTrigger(db::Connection &conn, const QString &word)
{
    conn.execute(QStringLiteral("CREATE TRIGGER %1 FOR TB_%2 ACTIVE BEFORE INSERT POSITION 0"
                                " AS BEGIN if (NEW.ID is NULL) then NEW.ID = GEN_ID(%3, 1); END;")
                     .arg(triggerName(word), word, generatorName(word)));
}

} // namespace

// Cuts at the first underscore only: "tb_tax_year" gives "TAX_YEAR". A word that itself holds an
// underscore must therefore come with its prefix, as a bare "TAX_YEAR" would give "YEAR".
QString TableWord(const QString &name)
{
    const QString upper = name.toUpper();
    const qsizetype bar = upper.indexOf(QLatin1Char('_'));
    return bar < 0 ? upper : upper.mid(bar + 1);
}

// For a table just made: the generator starts at 0, so the first row gets ID 1.
void CreateAutoId(db::Connection &conn, const QString &word)
{
    requireWord(word);
    conn.execute(QStringLiteral("CREATE GENERATOR %1;").arg(generatorName(word)));
    conn.execute(QStringLiteral("SET GENERATOR %1 TO 0;").arg(generatorName(word)));
    createTrigger(conn, word);
}

// For a table that may already hold rows. A missing generator starts at the highest ID, so after
// 57 the next row gets 58; an empty table gives NULL and starts at 0. A generator that exists
// keeps its value. The trigger is checked separately, so numbering left half made is completed on
// the next call.
void EnsureAutoId(db::Connection &conn, const QString &word)
{
    requireWord(word);
    if (!conn.generatorExists(generatorName(word))) {
        const db::Value top = conn.scalar(QStringLiteral("SELECT MAX(ID) FROM TB_%1").arg(word));
        const std::int64_t start = db::isNull(top) ? 0 : std::get<std::int64_t>(top);
        conn.execute(QStringLiteral("CREATE GENERATOR %1;").arg(generatorName(word)));
        conn.execute(QStringLiteral("SET GENERATOR %1 TO %2;").arg(generatorName(word)).arg(start));
    }
    if (!conn.triggerExists(triggerName(word)))
        createTrigger(conn, word);
}

void CreateTable(db::Connection &conn, const QString &name, const QString &columns)
{
    // Must be a copy: requireWord returns a reference to the temporary from TableWord, which is
    // gone after this statement.
    const QString word = requireWord(TableWord(name));
    conn.execute(QStringLiteral("CREATE TABLE TB_%1 (%2)").arg(word, columns));
    CreateAutoId(conn, word);
}

void CreateMissingTable(db::Connection &conn, const QString &name, const QString &columns)
{
    // The columns of an existing table are not compared with the list; only its generator and
    // trigger are made up.
    if (TableExists(conn, QStringLiteral("TB_") + requireWord(TableWord(name))))
        EnsureAutoId(conn, TableWord(name));
    else
        CreateTable(conn, name, columns);
}

bool TableExists(db::Connection &conn, const QString &name)
{
    // Firebird stores unquoted names in upper case and this compares with the stored name, so name
    // has to be given in upper case.
    return !db::isNull(conn.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                                   {db::Value(name)}));
}

bool FieldExists(db::Connection &conn, const QString &table, const QString &field)
{
    // The columns come from the description of the result, not from a row, so an empty table
    // answers as well. The comparison with field is case-sensitive.
    db::Statement query = conn.query(QStringLiteral("SELECT FIRST 1 * FROM %1").arg(requireName(table)));
    bool found = false;
    for (int i = 0; i < query.columnCount() && !found; ++i)
        found = query.column(i).name == field;
    query.close();
    return found;
}

void AddField(db::Connection &conn, const QString &table, const QString &field, const QString &type)
{
    AddFields(conn, table, {{field, type}});
}

// Sends one ALTER TABLE for all columns, so a column the engine refuses keeps the others out too.
// Every definition is checked before anything is sent.
void AddFields(db::Connection &conn, const QString &table, const QList<ColumnDef> &columns)
{
    if (columns.isEmpty())
        return;
    QStringList adds;
    for (const ColumnDef &c : columns)
        adds << QStringLiteral("ADD %1 %2").arg(c.first, requireColumn(c.first, c.second));
    conn.execute(QStringLiteral("ALTER TABLE %1 %2").arg(requireName(table), adds.join(QStringLiteral(", "))));
}

std::int64_t GeneratorValue(db::Connection &conn, const QString &name)
{
    // Takes the table's name, not the generator's. A step of 0 reads the value without using up a
    // number.
    const QString word = requireWord(TableWord(name));
    db::Statement query = conn.query(QStringLiteral("SELECT GEN_ID(GEN_%1_ID, 0) FROM RDB$DATABASE").arg(word));
    std::int64_t value = 0;
    if (query.next())
        value = query.integerValue(query.columnIndex(QStringLiteral("GEN_ID")));
    query.close();
    return value;
}

void RunSql(db::Connection &conn, const QString &sql)
{
    conn.execute(sql);
}

QStringList ComboItemsFromSql(db::Connection &conn, const QString &sql, const QStringList &fieldNames,
                              const db::Params &params)
{
    db::Statement query = conn.query(sql, params);
    // Fields are looked up before the first row is read, so a wrong name throws even when the
    // query finds nothing.
    QList<int> columns;
    for (const QString &name : fieldNames) {
        const int index = query.columnIndex(name);
        if (index < 0)
            throw db::DbError(db::ErrorCategory::Usage, QStringLiteral("no field \"%1\" in: %2").arg(name, sql));
        columns << index;
    }
    QStringList items;
    while (query.next()) {
        QStringList parts;
        for (int index : columns)
            parts << valueText(query.value(index));
        // A row with 5 and "ABC" gives "5..ABC". A NULL leaves its part empty, as in "5..", so the
        // number of separators stays the same.
        items << parts.join(QStringLiteral(".."));
    }
    return items;
}

void CreateTablesFromScript(db::Connection &conn, const QString &folder, const QString &baseName,
                            const Progress &progress)
{
    QFile file(folder + QLatin1Char('/') + baseName + QStringLiteral(".inc"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        throw ScriptError(baseName, file.fileName() + QStringLiteral(": ") + file.errorString());
    const TableScript script = ParseTableScript(QString::fromUtf8(file.readAll()), baseName);
    file.close();

    // Sets the progress back to 0 on every way out, a throw included. It runs in a destructor, so
    // a progress hook that throws here would end the program.
    struct EndOfRun
    {
        const Progress &progress;
        int max;
        ~EndOfRun()
        {
            if (progress)
                progress(0, max);
        }
    } end{progress, script.lineCount};

    qsizetype next = 0;
    for (int line = 0; line < script.lineCount; ++line) {
        if (progress)
            progress(line + 1, script.lineCount);
        // A table is made when the loop reaches its last line: endLine 4 is made just after
        // progress shows 5. This relies on the tables being in script order, with no two ending on
        // the same line.
        if (next < script.tables.size() && script.tables[next].endLine == line) {
            const ScriptTable &table = script.tables[next++];
            const QString name = QStringLiteral("TB_") + table.word;
            // A table that exists is left as it is, whatever the script lists for it.
            try {
                if (!TableExists(conn, name))
                    CreateTable(conn, name, table.columns);
            } catch (const db::DbError &e) {
                // A disk that fills is no fault of the script's.
                if (e.systemError() != 0)
                    throw;
                // An error without a system number, such as a column type the engine rejects, is
                // put down to the script and names the table.
                throw ScriptError::tableRefused(name, e.message());
            }
        }
    }
}

} // namespace schema
