#pragma once

#include <QChar>
#include <QString>

// Small text routines shared by every window: joining lists, zero padding,
// the code and text parts of combo items ("1..ข้าราชการ") and tokens.
// None of them keeps state.

// Text without the blanks and control characters (code 32 and below) at both ends.
QString TrimBlanks(const QString &text);

// Whether every character is ASCII, i.e. the text is the same bytes in every
// code page a file of ours may be written in.
bool IsAsciiText(QStringView text);

// List + ", " + Item, or Item alone when List is empty.
QString AppendComma(const QString &list, const QString &item);

// Text with every occurrence of ch deleted ("1,234.50" without ',' for amounts).
QString RemoveChar(const QString &text, QChar ch);

// Text trimmed of blanks and control characters, then "0" prepended up to
// width characters; a longer text comes back unchanged.
QString PadLeftZeros(const QString &text, int width);

// The decimal value with "0" prepended up to width characters.  A negative
// value keeps its '-' behind the zeros: (-5, 4) gives "00-5".
QString IntToStrZero(int value, int width);

// The trimmed part before the first '.' of a combo item ("1..ข้าราชการ" gives "1").
QString ItemCode(const QString &text);

// The text part of a combo item: while the first '.' is followed at once by a
// second one, everything up to and including the second is dropped.
// "01..a..b" gives "b"; "a.b" stays "a.b".  The rest is not trimmed.
QString ItemText(const QString &text);

// The part of text before the first separator; text loses that part and the
// separator.  Without a separator the whole text is returned and text is emptied.
QString NextToken(QString &text, QChar separator);

// Every blank replaced by "%20".
QString UrlSpaces(const QString &text);

// A part of a proposed file name that comes from typed or stored text (an
// account, a branch, a year, a code): without control characters, path
// separators and the characters Windows file names cannot hold, so that the
// name stays one file in the folder the save dialog shows.
QString FileNamePart(const QString &text);
