#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The lines of a text file another system wrote (the column import's text
// files, "Payroll.dat", the Department's withholding file, the register
// files): every reader of such a file takes its lines here, so that a byte
// the file's encoding has no character for is named with its line, never
// dropped or read as a letter of another encoding.

struct OutsideLine
{
    // The line; a byte the file's encoding cannot read stands as U+FFFD.
    QString text;
    // Why the line cannot be read as the file wrote it (the byte, in hex, and
    // where it stands), for the reader to list with the line; empty when it can.
    QString problem;
};

struct OutsideLines
{
    QString encoding; // "UTF-8", "UTF-16", "UTF-32" or "Windows-874"
    std::vector<OutsideLine> lines; // in file order: line n at n - 1
};

// CR LF, LF and CR alone each end a line; a break at the very end opens no
// further line.  A byte-order mark names the encoding (UTF-8, UTF-16 or
// UTF-32) and is dropped.  Without one the lines decide: the file is UTF-8
// when more of its lines beyond ASCII read as UTF-8 than read only as
// Windows-874 (a line neither reads has no say), and Windows-874 otherwise.  In a UTF-8 file a line that is no UTF-8 has a
// problem naming its first such byte; in a Windows-874 file a line with a byte
// the code page leaves unassigned (0x81-0x84, 0x86-0x90, 0x98-0x9F, 0xDB-0xDE,
// 0xFC-0xFF) has one, and so does a line of Thai written in UTF-8, which the
// code page would read as other letters.  UTF-16 or UTF-32 with a byte its
// encoding cannot read throws std::runtime_error with a Thai text naming the
// encoding and the line.
OutsideLines ReadOutsideLines(const QByteArray &bytes);

// The first line (from 1) with a problem, 0 for none.
int FirstUnreadableLine(const OutsideLines &file);
