#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Workbook.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <optional>
#include <vector>

class TDatFrm;
namespace db {
class Connection;
}

// The workbooks sent back to the creditors after the consolidated deductions
// were read and lowered: per expense column from the pay records, per expense
// column from the consolidated rows, and per source file and sheet.  Captions
// are ExpenseCaptions; money is a number of baht shown "###,###,###,##0.00".

// What the headings say.
struct CreditorHeadings
{
    QString company;          // CfgCompany
    Currency discountRate;    // CfgDiscountRate
    int payMonth = 1;         // the working month
    TDateTime today = 0;
};

// The order of the consolidated rows within a sheet.
enum class CreditorRowOrder { ByPid, ByImport };

// The name a sheet gets: the text without "[", "]", ":", "*", "?", "/" and "\".
QString CreditorSheetName(const QString &text);

// The save dialog's name for an Excel 97-2003 file: ".xlsx" becomes ".xls".
QString XlsFileName(const QString &chosen);

// Per expense column from the pay records: column tag, or every column 6..34
// with a caption when tag is 0.  A column without a person whose requested
// amount is above 0 gets no sheet.  Every person is a progress step.
workbook::Workbook PayRecordColumnWorkbook(TDatFrm &data, int tag, const CreditorHeadings &headings,
                                           const BatchProgress &progress = {});

// One sheet per expense column of TB_SUMARYTB; nothing when the table is empty.
std::optional<workbook::Workbook> ConsolidatedTypeWorkbook(db::Connection &connection, CreditorRowOrder order,
                                                           const CreditorHeadings &headings,
                                                           const BatchProgress &progress = {});

// One workbook per source file (FILENAME order), one sheet per source sheet.
std::vector<workbook::Workbook> ConsolidatedSourceWorkbooks(db::Connection &connection, CreditorRowOrder order,
                                                            const CreditorHeadings &headings,
                                                            const BatchProgress &progress = {});

// The chosen name without its suffix, then "_": "/x/result.xlsx" gives "/x/result_".
QString SourceWorkbookBase(const QString &chosen);

// Writes the workbooks as base + 1 + ".xls", base + 2 + ".xls", … (each to a
// temporary name, renamed when complete); returns the names written.
QStringList SaveSourceWorkbooks(const std::vector<workbook::Workbook> &books, const QString &chosen);
