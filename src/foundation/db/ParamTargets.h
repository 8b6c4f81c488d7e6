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
//
// A parameter the statement compares is a condition, whatever the statement:
// any in a WHERE, HAVING or ON, between WHEN and THEN, or in an IN list (at any
// depth, a sub-select's included), and anywhere an operand of a comparison
// ("<", ">", "<>", "!=", "=" that assigns nothing, ...), of BETWEEN, LIKE,
// CONTAINING or STARTING WITH, and the value a simple CASE compares.  Only "C = ?" and "? = C" of an update's or a
// delete's condition name their column (the row the statement writes).
struct ParamTarget
{
    QString table;
    QString column;
    bool condition = false;   // compared, never written
};

// One entry per "?" of the text, in order.
std::vector<ParamTarget> FindParamTargets(const QString &sql);

// Where each "?" of the text stands, in order: none inside a quoted text
// ('…' with doubled quotes, q'{…}' with a delimiter of its own), a quoted name
// or a comment.
std::vector<qsizetype> ParamPositions(const QString &sql);

} // namespace db
