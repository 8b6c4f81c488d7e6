#include "foundation/db/ParamTargets.h"

#include <algorithm>

namespace db {

namespace {

struct Token
{
    enum Kind { Name, Param, Symbol, Other } kind;
    QString text;   // names in the engine's case; symbols as written
    qsizetype at = 0;   // where it starts in the statement's text
};

bool nameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool namePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The text between a quote at i and the one that closes it, a doubled quote
// read as one; i moves past the closing quote.
QString quotedText(const QString &sql, qsizetype &i)
{
    const QChar quote = sql.at(i);
    QString text;
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote)
                ++i;
            else
                break;
        }
        text += sql.at(i);
    }
    ++i;
    return text;
}

// A literal in the engine's other quoting, q'<text>' with a delimiter of the
// writer's choice around text that may hold quotes: "q'{it's}'", "Q'!a'b!'".
// i is at the q; it moves past the literal.
void qQuoted(const QString &sql, qsizetype &i)
{
    const QChar open = sql.at(i + 2);
    QChar close = open;
    switch (open.unicode()) {
    case u'(': close = u')'; break;
    case u'{': close = u'}'; break;
    case u'[': close = u']'; break;
    case u'<': close = u'>'; break;
    default: break;
    }
    const qsizetype end = sql.indexOf(QString(close) + QLatin1Char('\''), i + 3);
    i = end < 0 ? sql.size() : end + 2;
}

std::vector<Token> tokens(const QString &sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            quotedText(sql, i);
            out.push_back({Token::Other, {}, i});
        } else if (c == u'"') {
            out.push_back({Token::Name, quotedText(sql, i), i});
        } else if ((c == u'q' || c == u'Q') && i + 2 < n && sql.at(i + 1) == u'\'') {
            qQuoted(sql, i);
            out.push_back({Token::Other, {}, i});
        } else if (nameStart(c)) {
            const qsizetype start = i;
            while (i < n && namePart(sql.at(i)))
                ++i;
            out.push_back({Token::Name, sql.mid(start, i - start).toUpper(), start});
        } else if (c == u'?') {
            out.push_back({Token::Param, {}, i});
            ++i;
        } else if (c.isDigit()) {
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'.'))
                ++i;
            out.push_back({Token::Other, {}, i});
        } else {
            ++i;
            out.push_back({Token::Symbol, QString(c), i});
        }
    }
    return out;
}

class Reader
{
public:
    explicit Reader(const QString &sql)
        : m_tokens(tokens(sql))
        , m_assigning(m_tokens.size(), false)
    {
        for (const Token &t : m_tokens)
            if (t.kind == Token::Param)
                ++m_params;
    }

    std::vector<ParamTarget> read()
    {
        std::vector<ParamTarget> targets(static_cast<std::size_t>(m_params));
        if (word(0, "INSERT") && word(1, "INTO"))
            insert(2, targets);
        else if (word(0, "UPDATE") && word(1, "OR") && word(2, "INSERT") && word(3, "INTO"))
            insert(4, targets);
        else if (word(0, "UPDATE"))
            update(targets);
        else if (word(0, "MERGE") && word(1, "INTO") && name(2))
            merge(targets);
        else if (word(0, "DELETE") && word(1, "FROM") && name(2))
            condition(m_tokens[2].text, find(3, "WHERE"), targets);
        // The parameters of an execute block or a procedure are its inputs.
        if (!word(0, "EXECUTE"))
            comparisons(targets);
        return targets;
    }

private:
    bool word(std::size_t at, const char *w) const
    {
        return at < m_tokens.size() && m_tokens[at].kind == Token::Name && m_tokens[at].text == QLatin1String(w);
    }
    bool symbol(std::size_t at, char s) const
    {
        return at < m_tokens.size() && m_tokens[at].kind == Token::Symbol && m_tokens[at].text == QLatin1Char(s);
    }
    bool name(std::size_t at) const { return at < m_tokens.size() && m_tokens[at].kind == Token::Name; }
    bool param(std::size_t at) const { return at < m_tokens.size() && m_tokens[at].kind == Token::Param; }

    // The number of the parameter at a token: the parameters before it.
    int paramNumber(std::size_t at) const
    {
        int k = 0;
        for (std::size_t i = 0; i < at; ++i)
            if (m_tokens[i].kind == Token::Param)
                ++k;
        return k;
    }

    // The first token from `from` on that is the word at parenthesis depth 0.
    std::size_t find(std::size_t from, const char *w) const
    {
        int depth = 0;
        for (std::size_t i = from; i < m_tokens.size(); ++i) {
            if (symbol(i, '('))
                ++depth;
            else if (symbol(i, ')'))
                --depth;
            else if (depth == 0 && word(i, w))
                return i;
        }
        return m_tokens.size();
    }

    // "(a, b, …)" from `at`: the items' first tokens and the token past ")".
    std::vector<std::pair<std::size_t, std::size_t>> list(std::size_t at, std::size_t *past) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> items;
        *past = m_tokens.size();
        if (!symbol(at, '('))
            return items;
        int depth = 0;
        std::size_t start = at + 1;
        for (std::size_t i = at + 1; i < m_tokens.size(); ++i) {
            if (symbol(i, '(')) {
                ++depth;
            } else if (symbol(i, ')')) {
                if (depth == 0) {
                    items.emplace_back(start, i);
                    *past = i + 1;
                    return items;
                }
                --depth;
            } else if (depth == 0 && symbol(i, ',')) {
                items.emplace_back(start, i);
                start = i + 1;
            }
        }
        return {};
    }

    void insert(std::size_t at, std::vector<ParamTarget> &targets) const
    {
        if (!name(at))
            return;
        const QString table = m_tokens[at].text;
        std::size_t past = 0;
        const auto columns = list(at + 1, &past);
        if (columns.empty() || !word(past, "VALUES"))
            return;
        std::size_t end = 0;
        const auto values = list(past + 1, &end);
        if (values.size() != columns.size())
            return;
        for (std::size_t k = 0; k < values.size(); ++k) {
            const auto [first, last] = values[k];
            const auto [cFirst, cLast] = columns[k];
            if (last == first + 1 && param(first) && cLast == cFirst + 1 && name(cFirst))
                targets[static_cast<std::size_t>(paramNumber(first))] = {table, m_tokens[cFirst].text, false};
        }
    }

    // A column as written: NAME or ALIAS.NAME; the token past it, or 0 when none.
    std::size_t column(std::size_t at, QString *out) const
    {
        if (!name(at))
            return 0;
        if (symbol(at + 1, '.') && name(at + 2)) {
            *out = m_tokens[at + 2].text;
            return at + 3;
        }
        *out = m_tokens[at].text;
        return at + 1;
    }

    void update(std::vector<ParamTarget> &targets)
    {
        if (!name(1))
            return;
        const QString table = m_tokens[1].text;
        const std::size_t set = find(2, "SET");
        if (set > 4)
            return;
        const std::size_t where = find(set + 1, "WHERE");
        assignments(table, set + 1, std::min(where, find(set + 1, "RETURNING")), targets);
        condition(table, where, targets);
    }

    // "merge into T … when matched then update set C = ?, …": the assignments.
    void merge(std::vector<ParamTarget> &targets)
    {
        for (std::size_t at = find(3, "UPDATE"); at < m_tokens.size(); at = find(at + 1, "UPDATE")) {
            if (!word(at + 1, "SET"))
                continue;
            const std::size_t end = std::min({find(at + 2, "WHEN"), find(at + 2, "DELETE"), find(at + 2, "RETURNING")});
            assignments(m_tokens[2].text, at + 2, end, targets);
        }
    }

    // "C = ?, …" from start to end, each whole value (or "coalesce(?, …)") into C.
    void assignments(const QString &table, std::size_t from, std::size_t end, std::vector<ParamTarget> &targets)
    {
        int depth = 0;
        std::size_t start = from;
        for (std::size_t i = from; i <= end; ++i) {
            if (i < end && symbol(i, '('))
                ++depth;
            else if (i < end && symbol(i, ')'))
                --depth;
            if (i == end || (depth == 0 && symbol(i, ','))) {
                QString col;
                const std::size_t eq = column(start, &col);
                if (eq && symbol(eq, '='))
                    m_assigning[eq] = true;
                if (eq && symbol(eq, '=') && param(eq + 1) && eq + 2 == i)
                    targets[static_cast<std::size_t>(paramNumber(eq + 1))] = {table, col, false};
                // "C = coalesce(?, C)": the value, when there is one, is what is stored.
                else if (eq && symbol(eq, '=') && word(eq + 1, "COALESCE") && symbol(eq + 2, '(') && param(eq + 3)
                         && symbol(eq + 4, ',') && symbol(i - 1, ')'))
                    targets[static_cast<std::size_t>(paramNumber(eq + 3))] = {table, col, false};
                start = i + 1;
            }
        }
    }

    // "C = ?" and "? = C" in a condition, with nothing else on that side.
    void condition(const QString &table, std::size_t where, std::vector<ParamTarget> &targets) const
    {
        const auto ends = [this](std::size_t i) {
            return i >= m_tokens.size() || word(i, "AND") || word(i, "OR") || word(i, "RETURNING") || symbol(i, ')');
        };
        const auto starts = [this](std::size_t i) {
            return word(i, "WHERE") || word(i, "AND") || word(i, "OR") || symbol(i, '(');
        };
        for (std::size_t i = where + 1; i < m_tokens.size(); ++i) {
            if (!starts(i - 1))
                continue;
            QString col;
            if (const std::size_t eq = column(i, &col); eq && symbol(eq, '=') && param(eq + 1) && ends(eq + 2)) {
                targets[static_cast<std::size_t>(paramNumber(eq + 1))] = {table, col, true};
                continue;
            }
            if (!param(i) || !symbol(i + 1, '='))
                continue;
            if (const std::size_t past = column(i + 2, &col); past && ends(past))
                targets[static_cast<std::size_t>(paramNumber(i))] = {table, col, true};
        }
    }

    // Every parameter the statement compares rather than writes: any in a
    // condition (WHERE, HAVING, ON, WHEN … THEN, an IN list, at any depth),
    // and elsewhere any operand of a comparison, of BETWEEN or of LIKE.
    void comparisons(std::vector<ParamTarget> &targets) const
    {
        // A level of parentheses or of a CASE: whether its text compares, and
        // whether it did where it began (what a THEN or a GROUP BY returns to).
        struct Level
        {
            bool base;
            bool compares;
            bool betweenAnd = false;   // the next AND is a BETWEEN's
        };
        std::vector<Level> levels{{false, false}};
        std::size_t k = 0;
        for (std::size_t i = 0; i < m_tokens.size(); ++i) {
            if (param(i)) {
                ParamTarget &t = targets[k++];
                const bool written = !t.column.isEmpty() && !t.condition;
                if (!written && (levels.back().compares || operand(i)))
                    t.condition = true;
                continue;
            }
            if (symbol(i, '(') || word(i, "CASE")) {
                const bool list = symbol(i, '(') && i > 0 && word(i - 1, "IN");
                const bool compares = levels.back().compares || list;
                levels.push_back({compares, compares});
            } else if ((symbol(i, ')') || word(i, "END")) && levels.size() > 1) {
                levels.pop_back();
            } else if (word(i, "WHERE") || word(i, "HAVING") || word(i, "ON") || word(i, "WHEN")) {
                levels.back().compares = true;
            } else if (word(i, "THEN") || word(i, "ELSE") || word(i, "GROUP") || word(i, "ORDER")
                       || word(i, "ROWS") || word(i, "PLAN") || word(i, "RETURNING") || word(i, "UNION")
                       || word(i, "JOIN") || word(i, "FOR") || word(i, "FETCH") || word(i, "OFFSET")) {
                levels.back().compares = levels.back().base;
            } else if (word(i, "BETWEEN")) {
                levels.back().betweenAnd = true;
            } else if (word(i, "AND") && levels.back().betweenAnd) {
                levels.back().betweenAnd = false;
                if (param(i + 1))
                    targets[k].condition = true;
            }
        }
    }

    // A parameter next to a comparison: "C < ?", "? <> C", "C = ?" where the
    // "=" assigns nothing, "BETWEEN ?", "LIKE ?", "STARTING WITH ?", "CASE ?"
    // (compared with each WHEN).
    bool operand(std::size_t at) const
    {
        if (at > 0 && (symbol(at - 1, '<') || symbol(at - 1, '>') || (symbol(at - 1, '=') && !m_assigning[at - 1])))
            return true;
        if (symbol(at + 1, '=') || symbol(at + 1, '<') || symbol(at + 1, '>') || symbol(at + 1, '!')
            || symbol(at + 1, '^') || symbol(at + 1, '~'))
            return true;
        if (at == 0)
            return false;
        return word(at - 1, "BETWEEN") || word(at - 1, "LIKE") || word(at - 1, "CONTAINING") || word(at - 1, "CASE")
               || (at > 1 && word(at - 1, "WITH") && word(at - 2, "STARTING"));
    }

    std::vector<Token> m_tokens;
    // The "=" of each assignment of an update or a merge.
    std::vector<bool> m_assigning;
    int m_params = 0;
};

} // namespace

std::vector<ParamTarget> FindParamTargets(const QString &sql)
{
    return Reader(sql).read();
}

std::vector<qsizetype> ParamPositions(const QString &sql)
{
    std::vector<qsizetype> positions;
    for (const Token &t : tokens(sql))
        if (t.kind == Token::Param)
            positions.push_back(t.at);
    return positions;
}

} // namespace db
