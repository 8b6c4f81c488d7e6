// A value a statement compares is a condition, never a write: whatever its
// column holds, the engine compares the value as it was given, so that every
// run of one statement finds the rows an exact comparison finds.

#include "foundation/db/ColumnValueError.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ParamTargets.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include "DbTestSupport.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using db::Value;
using Ids = std::vector<std::int64_t>;

Currency amount(const char *text)
{
    return *Currency::fromProgramText(text);
}

Value text(const char *s)
{
    return QString::fromUtf8(s);
}

// I is an INTEGER, N a DECIMAL(8,2) (a 32-bit count of satang), S a VARCHAR(5).
class ComparedValues : public dbtest::FreshDbTest
{
protected:
    void SetUp() override
    {
        createDatabase(QStringLiteral("compared.fdb"));
        conn.execute(QStringLiteral("create table T (ID integer not null primary key, I integer, "
                                    "N decimal(8,2), S varchar(5), M integer default 0)"));
        conn.execute(QStringLiteral("insert into T (ID, I, N, S) values (1, 2, 2.50, 'ab')"));
        conn.execute(QStringLiteral("insert into T (ID, I, N, S) values (2, 3, 3.00, 'abcde')"));
        conn.execute(QStringLiteral("insert into T (ID, I, N, S) values (3, 7, -1.25, 'b')"));
    }

    Ids ids(const QString &sql, const db::Params &params = {})
    {
        Ids found;
        for (const auto &row : conn.fetchAll(sql, params))
            found.push_back(std::get<std::int64_t>(row[0]));
        return found;
    }

    // The rows one run of the statement finds.
    static Ids found(db::Statement &search, const db::Params &values)
    {
        Ids rows;
        search.execute(values);
        while (search.next())
            rows.push_back(search.integerValue(0));
        return rows;
    }
};

const Value TooLarge(std::int64_t{50000000000});     // beyond an INTEGER
const Value TooSmall(std::int64_t{-50000000000});
const Value Beyond(amount("30000000"));              // beyond a DECIMAL(8,2)
const Ids All{1, 2, 3}, None{};
// Longer than a VARCHAR parameter takes: compared as a text blob.
const Value Page(QString(9000, QLatin1Char('a')));

struct Trial
{
    db::Params values;
    Ids found;
};

// One statement object, run again and again: each run is judged against the
// statement as written, never against the cast an earlier run needed.
TEST_F(ComparedValues, EachRunOfOneStatementFindsWhatAnExactComparisonFinds)
{
    struct Search
    {
        const char *condition;
        std::vector<Trial> runs;
    };
    const Search searches[] = {
        {"I = ?", {{{TooLarge}, None}, {{amount("2.5")}, None}, {{std::int64_t{3}}, {2}}, {{2.5}, None},
                   {{amount("3")}, {2}}}},
        {"I < ?", {{{amount("2.5")}, {1}}, {{TooLarge}, All}, {{amount("2.0001")}, {1}}, {{2.00001}, {1}}}},
        {"N = ?", {{{Beyond}, None}, {{amount("2.501")}, None}, {{amount("2.5")}, {1}}, {{2.5000001}, None}}},
        {"N < ?", {{{amount("2.501")}, {1, 3}}, {{Beyond}, All}, {{amount("-1.2501")}, None}}},
        {"S = ?", {{{text("abcdef")}, None}, {{text("ab")}, {1}}, {{text("abcdefgh")}, None}, {{text("abcde  ")}, {2}}}},
        {"S < ?", {{{text("abcdef")}, {1, 2}}, {{text("abcdd999")}, {1}}, {{Page}, None}, {{text("c")}, All}}},
        {"S > ?", {{{Page}, All}, {{text("abcdef")}, {3}}}},
        // A too-large value, then a fraction, then a long text, each in its own
        // place of one statement, the others holding what their columns hold.
        {"I = ? or N < ? or S = ?",
         {{{TooLarge, amount("0"), text("zz")}, {3}},
          {{amount("2.5"), amount("2.501"), text("zz")}, {1, 3}},
          {{std::int64_t{3}, amount("-2"), text("abcdefgh")}, {2}},
          {{std::int64_t{7}, amount("-2"), text("b")}, {3}}}},
    };
    for (const Search &s : searches) {
        SCOPED_TRACE(s.condition);
        db::Statement search(conn, QStringLiteral("select ID from T where %1 order by ID").arg(QLatin1String(s.condition)));
        int run = 0;
        for (const Trial &r : s.runs) {
            SCOPED_TRACE(run++);
            EXPECT_EQ(found(search, r.values), r.found);
        }
        EXPECT_EQ(search.sql(), QStringLiteral("select ID from T where %1 order by ID").arg(QLatin1String(s.condition)));
    }
}

// The condition of an update or a delete compares, whatever its operator: a
// value beyond what the column holds, or with more decimals than it keeps, is
// compared as it is and never refused as a save.
TEST_F(ComparedValues, EveryOperatorInTheConditionOfAnUpdateOrADeleteCompares)
{
    struct Condition
    {
        const char *condition;
        std::vector<Trial> runs;
    };
    const Condition conditions[] = {
        {"I = ?", {{{TooLarge}, None}, {{amount("2.5")}, None}, {{std::int64_t{2}}, {1}}}},
        {"I <> ?", {{{TooLarge}, All}, {{amount("2.5")}, All}}},
        {"I != ?", {{{TooLarge}, All}, {{amount("3")}, {1, 3}}, {{amount("2.5")}, All}}},
        {"I < ?", {{{TooLarge}, All}, {{amount("2.5")}, {1}}}},
        {"I > ?", {{{TooSmall}, All}, {{amount("2.5")}, {2, 3}}, {{TooLarge}, None}}},
        {"I <= ?", {{{amount("2.5")}, {1}}, {{TooSmall}, None}}},
        {"I >= ?", {{{amount("2.5")}, {2, 3}}, {{TooLarge}, None}}},
        {"I in (?, ?)", {{{TooLarge, std::int64_t{3}}, {2}}, {{amount("2.5"), std::int64_t{7}}, {3}}}},
        {"I not in (?, ?)", {{{TooLarge, amount("2.5")}, All}}},
        {"I between ? and ?", {{{amount("2.5"), TooLarge}, {2, 3}}, {{TooSmall, amount("6.99")}, {1, 2}}}},
        {"not I = ?", {{{amount("2.5")}, All}, {{TooLarge}, All}, {{std::int64_t{3}}, {1, 3}}}},
        {"N = ?", {{{amount("2.501")}, None}, {{Beyond}, None}}},
        {"N > ?", {{{amount("2.501")}, {2}}, {{Beyond}, None}}},
        {"? > N", {{{amount("2.501")}, {1, 3}}, {{Beyond}, All}}},
        {"S = ?", {{{text("abcdef")}, None}, {{text("ab")}, {1}}}},
        {"S <> ?", {{{text("abcdefgh")}, All}}},
        {"S > ?", {{{text("abcdef")}, {3}}}},
        {"S between ? and ?", {{{text("abcdef"), text("bbbbbbbbb")}, {3}}}},
        {"S in (?, ?)", {{{text("abcdefgh"), text("b")}, {3}}}},
    };
    for (const Condition &c : conditions) {
        SCOPED_TRACE(c.condition);
        const QString where = QString::fromUtf8(c.condition);
        db::Statement update(conn, QStringLiteral("update T set M = M + 1 where ") + where);
        db::Statement remove(conn, QStringLiteral("delete from T where ") + where);
        int run = 0;
        for (const Trial &r : c.runs) {
            SCOPED_TRACE(run++);
            {
                db::Transaction undone(conn);
                EXPECT_NO_THROW(update.execute(r.values));
                EXPECT_EQ(update.rowsAffected(), static_cast<std::int64_t>(r.found.size()));
                EXPECT_EQ(ids(QStringLiteral("select ID from T where M > 0 order by ID")), r.found);
            }
            {
                db::Transaction undone(conn);
                EXPECT_NO_THROW(remove.execute(r.values));
                EXPECT_EQ(remove.rowsAffected(), static_cast<std::int64_t>(r.found.size()));
                Ids kept;
                std::set_difference(All.begin(), All.end(), r.found.begin(), r.found.end(), std::back_inserter(kept));
                EXPECT_EQ(ids(QStringLiteral("select ID from T order by ID")), kept);
            }
        }
    }
    EXPECT_EQ(ids(QStringLiteral("select ID from T where M = 0 order by ID")), All) << "every change was undone";
}

// V is a VARCHAR(6) and C a CHAR(6), which the engine keeps padded with
// blanks, holding the same texts.
class ComparedTexts : public ComparedValues
{
protected:
    void SetUp() override
    {
        ComparedValues::SetUp();
        conn.execute(QStringLiteral("create table W (ID integer not null primary key, V varchar(6), C char(6), "
                                    "M integer default 0)"));
        const char *rows[] = {"abcdef", "abc", "abc ", "xabcde", "ab c", "กขคงจฉ"};
        std::int64_t id = 0;
        for (const char *row : rows)
            conn.execute(QStringLiteral("insert into W (ID, V, C) values (?, ?, ?)"), {++id, text(row), text(row)});
    }

    static QString literal(QString value) { return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
};

// A blank past what the column holds is part of the text sought: only "=",
// "<>" and "in" pad the shorter side with blanks, while "starting with",
// "like" and "containing" take the text as it is.  Every operator, through
// one statement run again and again (a search and an update), finds what the
// same condition finds with the text written into it.
TEST_F(ComparedTexts, EveryOperatorFindsWhatTheTextSaysAtUnderAndOverTheColumnsLength)
{
    const char *operators[] = {"= ", "<> ", "starting with ", "like ", "containing ", "in ('none', "};
    const char *texts[] = {"abcdef", "abcdef ", "abcdef  ", "abc", "abc ", "abc   ", "abc    ",
                           "abcdefg", "abcde% ", "ab%", "กขคงจฉ", "กขคงจฉ ", "กขค "};
    for (const char *column : {"V", "C"}) {
        for (const char *op : operators) {
            const auto condition = [&](const QString &value) {
                QString c = QLatin1String(column) + QLatin1Char(' ') + QString::fromUtf8(op) + value;
                return op[0] == 'i' ? c + QLatin1Char(')') : c;
            };
            SCOPED_TRACE(condition(QStringLiteral("?")).toStdString());
            const QString written = QStringLiteral("select ID from W where %1 order by ID").arg(condition(QStringLiteral("?")));
            db::Statement search(conn, written);
            db::Statement update(conn, QStringLiteral("update W set M = M + 1 where ") + condition(QStringLiteral("?")));
            for (const char *t : texts) {
                const QString value = QString::fromUtf8(t);
                SCOPED_TRACE(literal(value).toStdString());
                const Ids exact = ids(QStringLiteral("select ID from W where %1 order by ID").arg(condition(literal(value))));
                EXPECT_EQ(found(search, {value}), exact);
                db::Transaction undone(conn);
                update.execute({value});
                EXPECT_EQ(update.rowsAffected(), static_cast<std::int64_t>(exact.size()));
            }
            EXPECT_EQ(search.sql(), written);
        }
    }
    // What an exact reading finds, written out for the texts a blank takes past
    // the six characters.
    const std::pair<const char *, Ids> readings[] = {
        {"V = 'abcdef '", {1}},          {"V starting with 'abcdef '", None}, {"V like 'abcdef '", None},
        {"V containing 'abcdef '", None}, {"V in ('abcdef ')", {1}},          {"C starting with 'abc    '", None},
        {"C like 'abcde% '", None},      {"V starting with 'กขคงจฉ '", None}, {"C = 'abc    '", {2, 3}},
    };
    for (const auto &[condition, rows] : readings)
        EXPECT_EQ(ids(QStringLiteral("select ID from W where %1 order by ID").arg(QString::fromUtf8(condition))), rows)
            << condition;
}

// A mark inside a literal or a comment is no parameter: a value cast where the
// statement compares it leaves the literals as they were written.
TEST_F(ComparedValues, MarksInsideLiteralsAndCommentsAreLeftAlone)
{
    db::Statement update(conn, QStringLiteral("update T set S = q'{it's?}', M = char_length('a''?b') /* ? */ "
                                              "where I > ? -- and I < ?\n and S <> Q'!?''!'"));
    ASSERT_EQ(update.parameterCount(), 1);
    for (const auto &[value, changed] : {std::pair{TooLarge, None}, std::pair{Value(amount("2.5")), Ids{2, 3}}}) {
        db::Transaction undone(conn);
        update.execute({value});
        EXPECT_EQ(ids(QStringLiteral("select ID from T where S = ? and M = 4 order by ID"), {text("it's?")}), changed);
    }
}

// How each "?" of a statement counts: written into a column ("T.A"),
// compared with a column that names the row ("T.ID?"), compared ("?"), or
// neither ("-"): inside an expression of a value, judged by its type alone.
TEST(ParamTargets, EveryComparedParameterIsACondition)
{
    const auto roles = [](const char *sql) {
        QStringList out;
        for (const db::ParamTarget &t : db::FindParamTargets(QString::fromUtf8(sql))) {
            if (!t.column.isEmpty())
                out << t.table + QLatin1Char('.') + t.column + (t.condition ? QStringLiteral("?") : QString());
            else
                out << (t.condition ? QStringLiteral("?") : QStringLiteral("-"));
        }
        return out.join(QLatin1Char(' ')).toStdString();
    };
    const std::pair<const char *, const char *> cases[] = {
        {"update T set A = ? where B > ? and C <> ? and D != ? and E < ? and F <= ? and G >= ? and ID = ?",
         "T.A ? ? ? ? ? ? T.ID?"},
        {"update T set A = ? where B in (?, ?) and C between ? and ? and not D = ? and ? < E", "T.A ? ? ? ? ? ?"},
        {"delete from T where B > ? or C not in (?, ?) or D like ? or E containing ? or F starting with ?",
         "? ? ? ? ? ?"},
        {"delete from T where (ID = ?) returning ID", "T.ID?"},
        {"update T set A = iif(B > ?, 1, 2), C = ?, D = D + ? where ID = ?", "? T.C - T.ID?"},
        {"update T set A = case when B = ? then ? else ? end, C = ?, D = case ? when 1 then ? end "
         "where X = case ? when 1 then ? end and Y = ?",
         "? - - T.C ? - ? ? T.Y?"},
        {"update T set A = (select max(X) from U where U.Y = ?) where ID = ?", "? T.ID?"},
        {"insert into T (A, B) values (?, (select X from U where Y = ? and Z < ?))", "T.A ? ?"},
        {"merge into T using (select ? as X from RDB$DATABASE) S on T.ID = S.X and T.A > ? "
         "when matched and T.B <> ? then update set A = ? when not matched then insert (ID) values (?)",
         "- ? ? T.A -"},
        {"update T set A = q'{it's ?}', B = ? where C = 'x''?' and D = ? and E = Q'<?'>' -- F = ?", "T.B T.D?"},
        {"update T set A = ? /* where B = ? */ where C = \"?\"", "T.A"},
        {"select A from T where B = ? and C in (select D from U where E > ?)", "? ?"},
        {"execute block (X integer = ?) as begin end", "-"},
    };
    for (const auto &[sql, expected] : cases)
        EXPECT_EQ(roles(sql), expected) << sql;
}

} // namespace
