#pragma once

#include "deductions/ReductionReportParts.h"
#include "foundation/workbook/Workbook.h"

#include <functional>

class TDatFrm;

// The reduction menu's two workbooks: the persons below the protected share
// by the amounts sent (low transfer) and what each payable person can still
// have deducted (deductible limit).

struct ReductionWorkbookSettings
{
    Currency rate;
    QString company;
    std::function<QString(const QString &)> districtName;
    std::function<QString(const QString &, const QString &)> schoolName;
};

struct LowTransferFiguresOfSent
{
    Currency fixedIncome, flagged, deductions, remaining, limit;
};
// Fixed income and deductions from the stored columns, every expense column
// with what was sent before any reduction.
LowTransferFiguresOfSent LowTransferSentFigures(const ReductionPersonRow &row, Currency rate);

// Rows in DCODE, SCODE, PID order; sheet "Data" + the rate.
workbook::Workbook LowTransferWorkbook(const std::vector<ReductionPersonRow> &rows,
                                       const ReductionWorkbookSettings &s, const BatchProgress &progress = {});
// Rows in DCODE, SCODE, ITEMNUM order; sheet "Data".
workbook::Workbook DeductibleLimitWorkbook(const std::vector<ReductionPersonRow> &rows,
                                           const ReductionWorkbookSettings &s, const BatchProgress &progress = {});

// Each over every person of TB_SALARY, SalTbl reopened on its own statement
// and given back however the writing ends; the file written whole or not at all.
void WriteLowTransferWorkbook(TDatFrm &data, const QString &path, const BatchProgress &progress = {});
void WriteDeductibleLimitWorkbook(TDatFrm &data, const QString &path, const BatchProgress &progress = {});
