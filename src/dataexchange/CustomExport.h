#pragma once

#include "foundation/workbook/Workbook.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

class TDatFrm;

// The custom Excel export: one sheet "Data", the pairing lines' titles in row
// 0 with each column's width by code, then one row per person of the person
// list (data.SalTbl, as the print window narrowed it) who is payable, or
// every person when everybody is set.  The list is walked with its controls
// off and left on its first row however the walk ends.
workbook::Workbook CustomExportWorkbook(TDatFrm &data, const QStringList &pairingLines, bool everybody,
                                        const BatchProgress &progress = {});

// The workbook above written in the Excel 97-2003 format to path, under a
// temporary name renamed when complete.
void WriteCustomExport(TDatFrm &data, const QStringList &pairingLines, bool everybody, const QString &path,
                       const BatchProgress &progress = {});

// `บันทึก "<path>" เสร็จแล้ว`
QString CustomExportDoneText(const QString &path);
