#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <initializer_list>
#include <utility>

class TPrintControl;
struct ReportScope;

// Pieces the claim forms and the tax, fund and rate summaries share.

// The staff-type code of the print window's list: "0" for everybody, "1" to
// "4" for one kind of staff.
QString StaffTypeCode(const ReportScope &scope);

// True while a row of lines lines still fits above the page's foot: its last
// line passes HasRoomForLine.  One line is HasRoomForLine itself.
bool HasRoomForLines(const TPrintControl &printer, int lines);

// A name split at its first blank, both parts trimmed; without a blank the
// first part is empty and the rest is the whole name.
struct NameParts
{
    QString first;
    QString rest;
};
NameParts SplitAtFirstBlank(const QString &name);

// A whole amount with thousands separators, 0 written "0": "###,###,##0".
QString WholeAmount(Currency amount);
// A count with thousands separators: "###,##0".
QString ClaimCountText(int count);
// The shortest decimal text of an amount: 2.5 gives "2.5", 3 gives "3".
QString ShortestDecimal(Currency amount);

// Texts centred in their columns on the current line: {column, text} each.
void WriteColumnsCentered(TPrintControl &printer, std::initializer_list<std::pair<int, QString>> cells);

// Text centred over columns first..last of the current table row.
void WriteColumnsCenter(TPrintControl &printer, int first, int last, const QString &text);

// A rule along the current Y from the left edge of column first to the right
// edge of column last.
void RuleAcross(TPrintControl &printer, int first, int last);
