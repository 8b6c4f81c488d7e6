#pragma once

#include "deductions/DebtLists.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Workbook.h"

#include <optional>

// The two workbooks handed back to the creditors from the debt lines: one
// sheet per debt type, and one block per person on the sheet "Data".

// Today's full Thai month name, the separator and the Buddhist-era year.
QString DebtMonthText(TDateTime today, const QString &separator = QStringLiteral(" "));

// A type's sheet name: the characters a sheet name cannot hold dropped (the
// workbook then shortens it and makes it unique).
QString DebtSheetName(const QString &type);

struct DebtTypeExport
{
    QString bankCode;          // the accounts' leading characters to keep; empty keeps all
    bool accountOrder = true;  // lines in account order (the code filters) or as read
    QString company;
    QString monthText;
};

// One sheet per type of the lines (read in TID order): headings, a row per
// line, the type's total row.  None when there are no lines.
std::optional<workbook::Workbook> DebtTypeWorkbook(const std::vector<DebtLine> &lines, const DebtTypeExport &choice,
                                                   const BatchProgress &progress = {});

// The sheet "Data" over lines read in PID, TID order: a person's citizen ID
// and name on the first of its rows, its deducted sum and what stays owed on
// the last when something was deducted.
workbook::Workbook DebtPersonWorkbook(const std::vector<DebtLine> &lines, const QString &company,
                                      const QString &monthText, const BatchProgress &progress = {});

// The name a chosen file is written under: a ".xlsx" name gets ".xls", as the
// workbook is Excel 97-2003.
QString DebtWorkbookPath(const QString &chosen);
