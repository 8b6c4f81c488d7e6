#pragma once

#include <QString>

#include <vector>

namespace db {

// The column a statement's "?" parameter is written into or compared with, read
// from the statement's own text: the engine describes a parameter's type but not
// its column.  A parameter that is a whole value of "insert into T (…) values
// (…)" (also "update or insert"), a whole assignment of "update T set C = ?" (or
// "C = coalesce(?, …)", which stores the value when there is one) or
// one side of "C = ?" in the condition of an update or a delete, and a whole
// assignment of a merge's "when matched then update set", has its table and
// column; any other (inside an expression, a select, an execute block) has
// neither.  Names are as the engine keeps them: unquoted in upper case.
struct ParamTarget
{
    QString table;
    QString column;
    bool condition = false;   // compared in the WHERE, not written
};

// One entry per "?" of the text, in order.
std::vector<ParamTarget> FindParamTargets(const QString &sql);

// Where each "?" of the text stands (quoted texts and comments skipped), in order.
std::vector<qsizetype> ParamPositions(const QString &sql);

} // namespace db
