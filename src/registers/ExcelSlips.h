#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Workbook.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class SlipColumns;
class TConfig;
class TDatFrm;
namespace db {
class Dataset;
}

// The month's pay of each sub-unit as an Excel 97-2003 workbook that the office
// hands to the sub-unit in place of printed slips: heading rows, one row per
// paid person with every income and expense, the totals and the transfer date.

// Columns 4..51 of a person's row: the salary, REC2..REC10, back pay, total
// income, expense columns 1..34, total expenses and the net transfer.
inline constexpr int ExcelSlipAmounts = 48;

struct ExcelSlipRow
{
    QString pid;
    QString fullName;
    QString bid;
    std::array<Currency, ExcelSlipAmounts> amounts{};
    // The parts of expense columns 6..34 held back from this month.
    OneBased<Currency, 34> withheld;
};

// The row of the current person of a walk.
ExcelSlipRow ExcelSlipRowOf(const SlipColumns &person);

// The unit and sub-unit a workbook is for: the codes name the file, the names head the sheet.
struct ExcelSlipSection
{
    QString unitCode;
    QString subUnitCode;
    QString unitName;
    QString subUnitName;
};

// The workbook of one sub-unit: a sheet named by the short month and the year
// of the pay date ("ม.ค.2567"), heading rows 0..5, rows from 6, amounts as
// numbers "###,###,###,##0.00" (0 an empty cell), the withheld parts as
// ("ลด" + caption, amount) pairs from column 52 in the deduction order
// (expense columns by place) when sendWithheld, the totals row and the
// transfer date.
workbook::Workbook ExcelSlipWorkbook(const ExcelSlipSection &section, const std::vector<ExcelSlipRow> &rows,
                                     TDateTime payDate, bool sendWithheld, const std::vector<int> &deductionOrder);

// The expense columns of places 6..34 of the deduction order (settings Discount/6..34).
std::vector<int> SlipDeductionOrder(TConfig &config);

// folder + "D" + the pay date's Buddhist-era year in two digits and month in two digits.
QString ExcelSlipPrefix(const QString &folder, TDateTime payDate);
// A code as part of a file name: / \ : * ? " < > |, control characters and
// leading dots become "_", so that no code reaches outside the folder.
QString FileNameSafeCode(const QString &code);
// prefix + unit code + sub-unit code + ".xls", the codes made safe.
QString ExcelSlipFileName(const QString &prefix, const QString &unitCode, const QString &subUnitCode);

// What the officer chose for a run.
struct ExcelSlipOptions
{
    TDateTime payDate = 0;
    bool sendWithheld = false;
    QString folder;
};

// One workbook per unit and sub-unit of the paid persons of persons (a dataset
// over TB_SALARY with the pay calculation on it, in unit and sub-unit order),
// walked from its first row; a sub-unit without a paid person gets none.  The
// progress is retitled "บันทึกสลิ๊ป Excel " + unit + "-" + sub-unit at each.
// Returns the files written.
QStringList WriteExcelSlips(TDatFrm &data, db::Dataset &persons, const ExcelSlipOptions &options,
                            const BatchProgress &progress = {});
