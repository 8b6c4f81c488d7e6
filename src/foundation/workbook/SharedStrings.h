#pragma once

#include "foundation/workbook/BiffRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace workbook::biff {

// The shared string table of an Excel 97-2003 workbook: the SST record and the
// CONTINUE records after it.  A string may run over any number of them; where its
// characters go on, the record starts with a flags byte of its own, while formatting
// runs and phonetic data simply go on.  Both are skipped.  `next` is the offset of the
// record after the SST and moves past the CONTINUE records used.  Throws WorkbookError
// when a string goes beyond the table.
std::vector<QString> ReadSharedStrings(const QByteArray &stream, const Record &sst, qsizetype &next);

} // namespace workbook::biff
