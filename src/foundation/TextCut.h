#pragma once

#include <QString>

// Text cut to a column's length.  A VARCHAR column counts characters (code
// points), where a QString counts UTF-16 halves: an emoji is two of them.

// The characters of a text as the column counts them.
qsizetype CharacterCount(const QString &text);

// The first count characters of text: a pair of halves at the cut is kept
// whole or left out, never split into a half the column would store as "?".
QString LeftCharacters(const QString &text, qsizetype count);
