#pragma once

#include <QString>

// The text of one field of a record in a file for a bank or an agency.  Their
// readers take a line break for the end of a record and a tab or other control
// character for a separator or garbage, so a name typed or pasted with one
// would split its record or move every later field.  Each line break
// character (CR, LF, the Unicode line and paragraph separators), tab or other
// control character becomes one blank, so the text keeps its length; a
// fixed-width field then cuts or pads it to its width as always.
QString FieldText(const QString &text);

// True when FieldText would change the text: it holds a line break, a line or
// paragraph separator, a tab or another control character.
bool BreaksARecord(const QString &text);
