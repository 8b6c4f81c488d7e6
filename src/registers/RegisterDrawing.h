#pragma once

#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/PayRegisterRows.h"
#include "registers/RegisterHead.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"
#include "registers/SubUnitNames.h"

#include <vector>

// What both layouts of the pay register keep while they draw one run: the
// page, the rows, the head, the names of the sub-units, the paging mode, the
// progress window and the sizes of the headings' captions.
class RegisterDrawing
{
protected:
    static constexpr int BodySize = 12;

    RegisterDrawing(ReportRun &run, const std::vector<PayRegisterRow> &rows, const QString &progressTitle,
                    int steps)
        : run(run)
        , printer(run.printer)
        , rows(rows)
        , heading(RegisterHeadingOf(run))
        , names(run.data)
        , continuous(run.reportOption == 1)
        , progress(progressTitle, steps)
    {
    }

    void bodyFont() { printer.SetFont(CfgPrintFont, BodySize, 0, Qt::black); }

    // The sub-unit being printed, with the scope line of its heads.
    struct SubUnit
    {
        QString dCode;
        QString sCode;
        QString scopeText;

        bool differs(const PayRegisterRow &row) const { return row.dCode != dCode || row.sCode != sCode; }
    };
    SubUnit subUnitOf(const PayRegisterRow &row)
    {
        return {row.dCode, row.sCode, names.scopeText(row.dCode, row.sCode)};
    }
    // The first row's, or none for an empty scope.
    SubUnit firstSubUnit() { return rows.empty() ? SubUnit() : subUnitOf(rows.front()); }

    ReportRun &run;
    TPrintControl &printer;
    const std::vector<PayRegisterRow> &rows;
    RegisterHeading heading;
    SubUnitNames names;
    // reportOption 1: sub-units follow each other on the same page.
    bool continuous;
    ReportProgress progress;
    FittedTexts captions;
    FittedHeads heads;
};
