#pragma once

#include "foundation/reading/BoxKind.h"
#include "foundation/Currency.h"

#include <QString>

#include <optional>

// The small texts the direct-pay files share: amounts as the Comptroller
// General's Department reads them, names split or rebuilt.  Fields are cut
// to size by LeftCharacters (foundation/TextCut).

// The amount in satang without a point: "########0.00" with the "." removed
// (123.45 gives "12345", 0 gives "000", -5 gives "-500").
QString SatangText(Currency amount);

// "###########0.00", cut before the "." for a whole number of baht
// (1500 baht gives "1500", 1234.5 gives "1234.50").
QString DebtAmountText(Currency amount);

// An amount of LOAN.TXT: a whole number of baht as "#######0" (1500), any other
// amount as "#########0.00" (1234.50); 0 gives "0".
QString LoanAmountText(Currency amount);

// A full name rebuilt as its first word, one blank and the rest: the
// department's files keep exactly one blank after the title and first name
// ("นายสมชาย    ใจดี" gives "นายสมชาย ใจดี").  Blanks inside the rest stay.
QString RebuiltName(const QString &fullName);

// NAME split at its first blank into first name and surname, each trimmed; a
// name without a blank is all surname.
struct NameParts
{
    QString first;
    QString last;
};
NameParts SplitName(const QString &name);

// A stored PID as the direct-pay files carry it: the 13 digits CitizenIdRule
// reads (Thai digits as Arabic, the card's dashes dropped).  A PID that is no
// citizen ID (12 digits, letters) and one not given (blank, or nothing but
// marks nobody sees: U+200B, U+FEFF) are refused with problem alike, never
// padded into another person's number nor written as 13 zeros: the
// department would pay or deduct under nobody.
TypedValue FileCitizenId(const QString &pid);
// What a printed list shows for a stored PID read by FileCitizenId: the ID
// the files carry, or the PID as stored when it is no citizen ID.
QString PrintedCitizenId(const TypedValue &read, const QString &pid);
// A person's stored PID read once for a file: the reading (FileCitizenId),
// and when it is no citizen ID the refusal of file naming the person
// (UnreadCodesRefusal): "เลขประชาชน 310050012345 สมชาย ใจดี เลขประชาชน
// "310050012345" ต้องมี 13 หลัก" and "ไม่สามารถสร้างแฟ้ม LOAN.TXT ได้ โปรดกลับไปแก้ไขก่อน"
// on the next line.  The commands name every such person before they ask
// anything (DirectPayIdRefusal); this is the walk's own guard.
struct StoredCitizenId
{
    TypedValue read;
    std::optional<QString> refusal;
};
StoredCitizenId ReadStoredCitizenId(const QString &pid, const QString &name, const QString &file);
