#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <vector>

class TDatFrm;
class TPrintControl;

// Look-ups and page arithmetic the report routines share.  None of them moves
// the person dataset.

// The position of the current person of data.SalTbl: the name part of POSIT
// when it is written as code, two dots and name; otherwise the name of the
// position whose PCODE it is, or POSIT itself when there is none.
QString PositionName(TDatFrm &data);
// The name of a unit, and of a sub-unit of a unit; empty for an empty code or
// a code without a row.
QString DistrictName(TDatFrm &data, const QString &dCode);
QString SchoolName(TDatFrm &data, const QString &dCode, const QString &sCode);

// The width of each of n equal columns sharing what is left between the
// margins beside fixed columns of total width fixed (inches).
float ColumnWidth(const TPrintControl &printer, int n, float fixed);
// The widths of a table, each made narrower in proportion where together
// they are wider than the room between the margins, so that the table's
// right rule and its last column stay on the paper.
std::vector<float> WidthsWithinPage(const TPrintControl &printer, std::vector<float> widths);
// True while a table row still fits above the page's foot: the current Y is
// above the bottom limit less the top margin, one line and 0.2 in, which
// leaves room for the carried totals.
bool HasRoomForLine(const TPrintControl &printer);

// An amount as reports print it: "###,###,###,##0.00", nothing for 0, a
// negative amount in parentheses.
QString ReportMoney(Currency amount);
