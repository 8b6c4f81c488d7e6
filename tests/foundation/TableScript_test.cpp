/*
 * Checks how a table script becomes a list of tables: "#N" with a word names one, the lines after
 * it define columns, and "#E" closes it. ParseTableScript joins the definitions behind a fixed key
 * column and returns them with a line count, or throws ScriptError. IsPlainColumnDefinition judges
 * a single line, and the refused lines are put through both functions so that they agree. The last
 * test parses the script in the data folder.
 */
#include "foundation/schema/ScriptError.h"
#include "foundation/schema/TableScript.h"

#include <QFile>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using schema::ParseTableScript;
using schema::ScriptError;

namespace {

QString key(const char *columns)
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, ") + QString::fromUtf8(columns);
}

TEST(TableScript, JoinsDefinitionsAndAddsKey)
{
    struct Case
    {
        const char *script;
        const char *columns;
    };
    // LF, CR LF and a lone CR all end a line, and the closing "#E" needs no line end. Blanks
    // inside a definition are kept, as DECIMAL(10, 2) shows.
    const Case cases[] = {
        {"#NA\nX INTEGER\nY VARCHAR(2)\n#E\n", "X INTEGER, Y VARCHAR(2)"},
        // A definition ending in a comma is taken as it is: the next one follows
        // without a blank, and a last definition may end in a comma or not.
        {"#NA\nX INTEGER,\nY VARCHAR(2),\n#E\n", "X INTEGER,Y VARCHAR(2)"},
        {"#NA\nX INTEGER,\nY VARCHAR(2)\n#E", "X INTEGER,Y VARCHAR(2)"},
        // Blanks around lines, CR LF, empty lines and the word after a blank.
        {"  #N a \r\n\r\n\tX INTEGER  \r\n   \r\nY NUMERIC(15,2)\r\n #E \r\n", "X INTEGER, Y NUMERIC(15,2)"},
        {"#NA\rX DECIMAL(10, 2)\rY VARCHAR(5) CHARACTER SET NONE\r#E", "X DECIMAL(10, 2), Y VARCHAR(5) CHARACTER SET NONE"},
    };
    for (const Case &c : cases) {
        const auto script = ParseTableScript(QString::fromUtf8(c.script), QStringLiteral("KORVANE"));
        ASSERT_EQ(script.tables.size(), 1) << c.script;
        // The row with "#N a" expects "A" too: the blank after "#N" is skipped and the word is put
        // in upper case.
        EXPECT_EQ(script.tables[0].word, QStringLiteral("A")) << c.script;
        EXPECT_EQ(script.tables[0].columns, key(c.columns)) << c.script;
    }
}

TEST(TableScript, EndWithoutWordOrDefinitionsForgetsNothing)
{
    // The first "#E" has a word but no definitions, so the word waits; the third
    // has definitions but no word, so they wait for the next table.
    const auto script = ParseTableScript(
        QStringLiteral("#NA\n#E\nX INTEGER\n#E\nY INTEGER\n#E\n#NB\nZ INTEGER\n#E\n#E\n"),
        QStringLiteral("KORVANE"));
    ASSERT_EQ(script.tables.size(), 2);
    EXPECT_EQ(script.tables[0].word, QStringLiteral("A"));
    EXPECT_EQ(script.tables[0].columns, key("X INTEGER"));
    EXPECT_EQ(script.tables[0].endLine, 3);
    EXPECT_EQ(script.tables[1].word, QStringLiteral("B"));
    EXPECT_EQ(script.tables[1].columns, key("Y INTEGER, Z INTEGER"));
    EXPECT_EQ(script.tables[1].endLine, 8);
    // The line break after the last "#E" does not start an eleventh line.
    EXPECT_EQ(script.lineCount, 10);
}

TEST(TableScript, UnfinishedTableIsNotMade)
{
    const auto script = ParseTableScript(QStringLiteral("#NA\nX INTEGER\n"), QStringLiteral("KORVANE"));
    // A table comes into being at its "#E", so definitions still open when the text ends are
    // dropped without an error, though their lines are counted.
    EXPECT_TRUE(script.tables.isEmpty());
    EXPECT_EQ(script.lineCount, 2);
    EXPECT_EQ(ParseTableScript(QString(), QStringLiteral("KORVANE")).lineCount, 0);
}

TEST(TableScript, AcceptsEveryPlainType)
{
    // Case does not matter, blanks may surround the length, and one trailing comma is allowed.
    // CHAR and DECIMAL may stand without a length; VARCHAR may not, as the next test shows.
    const char *lines[] = {
        "A INTEGER",        "A SMALLINT",           "A BIGINT",
        "A VARCHAR(13)",    "A varchar ( 150 ) ,",  "A CHAR",
        "A CHAR(3)",        "A DECIMAL",            "A DECIMAL(8,2)",
        "A NUMERIC(15,2),", "A NUMERIC(9)",         "A DOUBLE PRECISION",
        "A FLOAT",          "A DATE",               "A TIMESTAMP",
        "A BLOB SUB_TYPE TEXT",
        "COMMENT VARCHAR(1000) CHARACTER SET UNICODE_FSS",
        "A_1 BLOB SUB_TYPE TEXT CHARACTER SET UTF8",
    };
    for (const char *line : lines)
        EXPECT_TRUE(schema::IsPlainColumnDefinition(QString::fromUtf8(line))) << line;
}

TEST(TableScript, RefusesAnythingButAPlainColumn)
{
    // A default, a constraint, a second column or a further statement after the type is refused,
    // which keeps a script line to one column. ID is refused as well, since the parser already
    // puts a column of that name first. Markers count only in their exact form: "#e" and "#EE" are
    // errors, not ends of a table.
    const char *lines[] = {
        "X INTEGER); DROP TABLE TB_SALARY; --",
        "X INTEGER DEFAULT 0",
        "X INTEGER NOT NULL",
        "X COMPUTED BY (1)",
        "X VARCHAR",
        "X VARCHAR(10,2)",
        "X INTEGER(5)",
        "X INTEGER,,",
        "X DECIMAL(8,2) CHARACTER SET UTF8",
        "X VARCHAR(8) CHARACTER SET UTF8 COLLATE UNICODE",
        "X TEXT",
        "\"X\" INTEGER",
        "1X INTEGER",
        "X",
        "X INTEGER, Y INTEGER",
        "ID INTEGER",
        "#X",
        "#e",
        "#EE",
        "-- comment",
    };
    for (const char *line : lines) {
        EXPECT_FALSE(schema::IsPlainColumnDefinition(QString::fromUtf8(line))) << line;
        // Puts the refused line fifth, behind a complete table, so the error has to give its place
        // in the whole script and not within its own table.
        const QString text = QStringLiteral("#NA\nB INTEGER\n#E\n#NC\n") + QString::fromUtf8(line)
                             + QStringLiteral("\n#E\n");
        // Written out instead of EXPECT_THROW because the message and the detail of the error are
        // checked as well.
        try {
            ParseTableScript(text, QStringLiteral("KORVANE"));
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError &e) {
            // The message carries the script name passed as second argument; the position is found
            // only in the detail.
            EXPECT_EQ(e.message(), QStringLiteral("Create table KORVANE error!"));
            EXPECT_TRUE(e.detail().startsWith(QStringLiteral("line 5:"))) << e.detail().toStdString();
        }
    }
}

TEST(TableScript, RefusesAWordThatIsNotAName)
{
    // The definitions that follow are valid, so the word alone must cause the error: a semicolon,
    // a bracket or a blank inside it is enough.
    for (const char *line : {"#NA;B", "#NTB_X (Y INTEGER)", "#NSAL ARY"}) {
        const QString text = QString::fromUtf8(line) + QStringLiteral("\nX INTEGER\n#E\n");
        EXPECT_THROW(ParseTableScript(text, QStringLiteral("BASE")), ScriptError) << line;
    }
}

TEST(TableScript, ShippedScriptDefinesTheBaseTables)
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/data/KORVANE.inc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto script = ParseTableScript(QString::fromUtf8(file.readAll()), QStringLiteral("KORVANE"));
    QStringList words;
    for (const auto &t : script.tables)
        words << t.word;
    // Order counts in this comparison, so adding, removing or moving a table in KORVANE.inc needs
    // the same change here.
    EXPECT_EQ(words, (QStringList{QStringLiteral("DISTRICT"), QStringLiteral("SCHOOL"), QStringLiteral("PLAN"),
                                  QStringLiteral("POSITION"), QStringLiteral("PATHRATE"), QStringLiteral("RATE"),
                                  QStringLiteral("SALARY"), QStringLiteral("C1CARD"), QStringLiteral("C2CARD"),
                                  QStringLiteral("BACKPAY"), QStringLiteral("INSURE"), QStringLiteral("DEBT")}));
}

} // namespace
