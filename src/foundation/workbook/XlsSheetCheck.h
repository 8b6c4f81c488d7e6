#pragma once

#include <QByteArray>
#include <QString>

namespace workbook::biff {

// One worksheet's records of an Excel 97-2003 stream, looked over before a
// merge writes anything, so that a damaged sheet is refused naming where it
// is damaged and is never saved.
struct XlsSheetRecords
{
    qsizetype end = -1; // after the EOF closing the sheet, charts inside it counted
    QString damage;     // why the sheet cannot be kept for sure (damage::), empty when sound
};

// The sheet whose BOF is at `begin`, which must end by `limit` (the next
// sheet's start or the stream's end).  Refused: records cut short or running
// past the limit, no EOF before it (a file cut short), and a cell of a shared
// formula, an array formula or a data table that names a cell keeping no
// formula, or no record of that formula reaching it, which Excel takes for a
// damaged file.  The edited sheet, whose cell table is laid out again, has
// its cells, rows, extent and column widths read too.
XlsSheetRecords CheckXlsSheet(const QByteArray &stream, qsizetype begin, qsizetype limit, bool edited);

} // namespace workbook::biff
