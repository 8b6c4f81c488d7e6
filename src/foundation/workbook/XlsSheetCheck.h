#pragma once

#include <QByteArray>
#include <QString>

namespace workbook::biff {

// One worksheet's records of an Excel 5-2003 stream, looked over before they
// are read or a merge writes anything, so that a damaged sheet is refused
// naming where it is damaged: never read as rows it does not hold, never
// saved.
struct XlsSheetRecords
{
    qsizetype end = -1; // after the EOF closing the sheet, charts inside it counted
    QString damage;     // why the sheet cannot be kept for sure (damage::), empty when sound
};

// What the sheet is looked over for: reading its cells (the reader takes the
// results a formula keeps); keeping it as it is in a saved book, whose
// formulas Excel must find; laying out its cell table again (the edited
// sheet: its rows, extent and column widths read too).
enum class SheetUse { Read, Kept, Edited };

// The sheet whose BOF is at `begin`, which must end by `limit` (the next
// sheet's start or the stream's end).  Refused: a record cut short, running
// past the limit or not of its kind's size (RecordShapeDamage: one whose size
// was damaged swallows the records after it), no EOF before the limit (a
// stream cut short), bytes after the EOF that are neither zeros nor whole
// substreams (the records before were not read where they lie); and, for a
// sheet kept, a cell of a shared formula, an array formula or a data table
// that names a cell keeping no formula, or no record of that formula reaching
// it, which Excel takes for a damaged file.
XlsSheetRecords CheckXlsSheet(const QByteArray &stream, qsizetype begin, qsizetype limit, SheetUse use,
                              bool biff8 = true);

// Whether the bytes from `from` to `limit` are what may lie between two
// sheets: zeros, or substreams each from its BOF to its EOF.
bool SoundBetweenSheets(const QByteArray &stream, qsizetype from, qsizetype limit);

} // namespace workbook::biff
