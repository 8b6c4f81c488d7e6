#pragma once

#include "registers/DirectPayReportSupport.h"
#include "registers/ReportScope.h"

// A dataset of the main window (SalTbl, SumTbl) reopened on a report's own
// statement; its statement, current row and controls come back when the
// report or workbook ends, also when it fails midway.
class ReductionReportGuard
{
public:
    ReductionReportGuard(db::Dataset &dataset, const QString &statement)
        : m_kept(dataset, ReportFilter{statement, {}})
    {
    }

private:
    KeptPersonList m_kept;
};
