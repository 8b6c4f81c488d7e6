#pragma once

#include "foundation/reading/BoxKind.h"
#include "foundation/ValueRefusal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Dataset;
}

// The check every file that pays, deducts or reports tax for a person makes
// before it asks the officer anything: each person's stored codes read as
// their boxes read them (CodeRules), and every person whose code does not
// read named at once, each with what to fix.  A file that met them one by one
// would cost the officer a run for every old ID, and one that wrote them
// would file a tax, a debt or a payment under nobody or somebody else.

// A column a file carries and the rule its box reads it by.  A blank code the
// file cannot go without is one that does not read (blankAllowed false).
struct StoredCodeColumn
{
    QString column;
    CodeRule rule;
};

// The person whose stored code does not read: named as every window names
// him (PersonNameText: the citizen ID only when it reads as one or holds
// something to show), the column and the rule's problem, which says what to fix.
struct UnreadCode
{
    RefusedPerson person;
    QString column;
    QString problem;
};

// The person of a stored PID and name as UnreadCode names him: the PID left
// out when it holds nothing to see (blanks, marks nobody sees).
RefusedPerson StoredCodePerson(const QString &pid, const QString &name);

// What a walk looks at besides the codes.
struct StoredCodeWalk
{
    std::vector<StoredCodeColumn> columns;
    // The row's person is carried by the file; every row when empty.
    std::function<bool()> carries;
    QString pidColumn = QStringLiteral("PID");
    QString nameColumn = QStringLiteral("NAME");
};

// Every code of rows (from the first row to the end, where carries) that does
// not read, in the rows' order and, within a row, the columns' order; rows
// are back on their row afterwards, their controls having heard nothing.
// None of a closed dataset.
std::vector<UnreadCode> UnreadStoredCodes(db::Dataset &rows, const StoredCodeWalk &walk);

// The line a person gets: "เลขประชาชน 310050012345 สมชาย ใจดี เลขประชาชน
// "310050012345" ต้องมี 13 หลัก"; "สมชาย ใจดี ยังไม่ได้ระบุเลขประชาชน".
QString UnreadCodeLine(const UnreadCode &unread);

// The one refusal of a file refused whole: a line for every person, then
// "ไม่สามารถสร้างแฟ้ม <file> ได้ โปรดกลับไปแก้ไขก่อน".  Empty for nobody.
QString UnreadCodesRefusal(const std::vector<UnreadCode> &unread, const QString &file);
// The same for a printed form that totals such a file: "ไม่สามารถพิมพ์<form> ได้ …",
// so that the form never totals what the file would not send.
QString UnreadCodesPrintRefusal(const std::vector<UnreadCode> &unread, const QString &form);

// The message list (MessageList) of a file that goes on without what does
// not read: name, citizen ID as stored, and the problem with what the file
// does with the person (outcome of the column, e.g. "ไม่ได้ส่งลงแฟ้ม").
QStringList UnreadCodesMessageList(const std::vector<UnreadCode> &unread,
                                   const std::function<QString(const UnreadCode &)> &outcome);
