#pragma once

#include "foundation/workbook/BiffRecords.h"

#include <QByteArray>
#include <QString>

namespace workbook::biff {

// Whether a worksheet's record holds the bytes its kind does: a cell's, a
// row's, the extent's and the EOF of their fixed sizes, a column's of 11 or
// 12, a run of cells as many whole cells as its columns say, a text as many
// bytes as its count says (or going on in a CONTINUE record), a formula its
// tokens.  A record whose size field is damaged swallows the records after
// it, or ends inside its own data: read on, it gives rows that are not the
// sheet's, or loses them without a word.  Empty when the record fits; else
// why, naming the cell, or the record after the row last begun (damage::).
// `stream` holds the record, to look at the one after it.
QString RecordShapeDamage(const QByteArray &stream, const Record &rec, bool biff8, long long lastRow);

// The same for a record of the globals (the workbook's settings, fonts,
// formats, cell formats, styles and sheets): one whose size was damaged is
// read in place of the records it swallows, and a merge would save it so.
bool GlobalsRecordFits(const Record &rec, bool biff8);

} // namespace workbook::biff
