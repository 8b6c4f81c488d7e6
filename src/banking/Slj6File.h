#pragma once

#include "foundation/reading/BoxKind.h"
#include "foundation/StrUtil.h"

#include <QString>
#include <QStringList>

// "slj6.dat" beside the program: the department's paying units (ten-digit
// code, "#", name) after the header line "#NT_1" and its provinces (four-digit
// code, "#", name) after "#NT_2".  UTF-8, one entry a line, CR LF (LF alone is
// read too); a byte-order mark in front is read past and written back.  A
// section runs from a header line (its first two characters "#N") to the next.

QString Slj6FileName();

struct Slj6Lists
{
    QStringList units;
    QStringList provinces;
};

// The entries of both lists as read, empty lines included; the province list
// ends at the next header line.  A missing file gives empty lists.
Slj6Lists ReadSlj6Lists(const QString &path);

// What a box of the direct-pay window shows: the remembered text, then the
// first entry that begins with the office's code (every entry begins with an
// empty code), with its index; -1 and the remembered text when none does.
struct Slj6Choice
{
    QString text;
    int index = -1;
};
Slj6Choice ChooseSlj6Entry(const QStringList &entries, const QString &remembered, const QString &code);

// What the user adds: a paying unit to the second section or a province to the third.
enum class Slj6Kind { PayingUnit, Province };

struct Slj6KindTexts
{
    QString title;      // "เพิ่มหน่วยงานผู้เบิก", "เพิ่มจังหวัด"
    QString codePrompt; // "ใส่รหัสหน่วยผู้เบิก (10 หลัก)", "ใส่รหัสจังหวัด (4 หลัก)"
    QString namePrompt; // "ใส่ชื่อหน่วยผู้เบิก", "ใส่ชื่อจังหวัด"
    int codeLength = 0; // 10, 4
};
Slj6KindTexts Slj6Texts(Slj6Kind kind);

// The rule of the kind's code: PayingUnitCodeRule (10 digits) or
// ProvinceCodeRule (4 digits).
CodeRule Slj6CodeRule(Slj6Kind kind, bool blankAllowed);

// An entry as typed or remembered ("๑๒๓๔๕๖๗๘๙๐#ชื่อ"): its code, the text
// before the first "#", read by rule; the name after it as typed.  The entry
// read (text) is the code's Arabic digits, then "#" and the name when the text
// had a "#"; problem says why the code is none (the caller names the box).
TypedValue ReadSlj6Entry(const QString &typed, const CodeRule &rule);

// The refusal of a typed code of the wrong length (a cancelled box gives an
// empty one); empty when the length is right.  Digits are not checked.
QString Slj6CodeRefusal(Slj6Kind kind, const QString &code);

// Adds code + "#" + name to its section of the file, which is read into four
// sections (lines before the first header and from a fifth header on are
// dropped), the section sorted without regard to case, and written anew under
// a temporary name that replaces the file when complete.  A missing header of
// the first three sections is written as "#N", "#NT_1", "#NT_2", so that a file
// made from nothing lists its entries.  Returns the new entry.
QString AddSlj6Entry(const QString &path, Slj6Kind kind, const QString &code, const QString &name);

// Whether a downloaded file is a whole list that can replace the one in use:
// under 1 MiB, UTF-8 throughout (a byte-order mark allowed), its last line
// ended; a header line first, "#NT_1" the second header and "#NT_2" the third,
// at most one more after them, the first and the fourth neither "#NT_1" nor
// "#NT_2"; every paying unit ten digits, "#" and a name, every province four
// digits, "#" and a name (empty lines aside), at least one of each.  A file cut
// inside a line fails one of these; one cut at a line's end is told by
// Slj6ShorterListQuestion.
bool IsSlj6File(const QString &path);

// The paying units and provinces a list holds (empty lines aside).
struct Slj6Counts
{
    int units = 0;
    int provinces = 0;
};
Slj6Counts CountSlj6Entries(const QString &path);
// The question that keeps a download holding fewer paying units or fewer
// provinces than the list in use out until the officer agrees, both counts
// shown; empty when the download holds as many of both.
QString Slj6ShorterListQuestion(const Slj6Counts &inUse, const Slj6Counts &downloaded);
// `แฟ้ม "slj6.dat" ที่ดาวน์โหลดมาไม่ถูกต้อง`.
QString Slj6DownloadRefusedText();

// The paying unit's code of an entry ("1234567890#สพป.ทดสอบ"): the trimmed
// text before "#", fit for a file name.
QString PayingUnitFileCode(const QString &entry);
