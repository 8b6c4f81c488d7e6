#pragma once

// Reports 219 to 226 run through the dispatcher on a real database with the
// pay calculation, the pages kept as the preview was shown them.

#include "ReductionTestSupport.h"

#include "deductions/ConsolidatedReports.h"
#include "deductions/ReductionReportParts.h"
#include "deductions/gui/ReductionReports.h"
#include "registers/ReportDispatcher.h"

#include "../registers/ReportTestSupport.h"

namespace reductiontest {

class ReductionReportTest : public ReductionTest
{
protected:
    void SetUp() override
    {
        ReductionTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterReductionReports(codes);
        dispatcher = std::make_unique<ReportDispatcher>(codes, prompts);
        dispatcher->Data = module.get();
        dispatcher->Today = [] { return EncodeDateBE(2568, 1, 31); };
        CfgCompany = u("สำนักงานทดสอบ");
        ReportOption = 0;
    }
    void TearDown() override
    {
        dispatcher.reset();
        ReductionTest::TearDown();
    }

    // The worked office of the reduction run: A with PAY9 300 and PAY12 1,000
    // (rows 600 and 400), after a largest-first run at 30 %.
    std::int64_t workedOffice()
    {
        setting("Discount", "6", u("9"));
        setting("Discount", "7", u("12"));
        setting("Discount", "9", u("6"));
        setting("Discount", "12", u("7"));
        const std::int64_t a = person("1111111111111", "เอ", "20000", "13200",
                                      {{"PAY9", money("300")}, {"PAY12", money("1000")}});
        row(a, 12, "600");
        row(a, 12, "400");
        ReductionAnswers answers = percent("30");
        answers.largestFirst = true;
        run(answers);
        module->RefreshSalTbl();
        return a;
    }

    std::vector<ReductionPersonRow> rows()
    {
        module->SalTbl.close();
        module->SalTbl.setSql(AllPersonsStatement());
        module->SalTbl.open();
        return ReadReductionRows(module->SalTbl, PaySettings::FromGlobals(5));
    }

    QStringList texts(std::size_t page) { return reporttest::textsOf(services.shown.at(0).recorded.at(page)); }
    QStringList allTexts()
    {
        QStringList t;
        for (const TMetaFile &page : services.shown.at(0).recorded)
            t << reporttest::textsOf(page);
        return t;
    }

    // Codes 224 to 226 on 31 January 2568, group n read from "ส่งหัก<n>.xls", sheet "Sheet<n>".
    static ConsolidatedReportSettings consolidatedSettings()
    {
        ConsolidatedReportSettings s;
        s.company = CfgCompany;
        s.today = EncodeDateBE(2568, 1, 31);
        s.groupSheetName = [](std::int64_t gid, QString &f, QString &sh) {
            f = u("ส่งหัก") + QString::number(gid) + u(".xls");
            sh = u("Sheet") + QString::number(gid);
        };
        return s;
    }

    // The pages of the first preview.
    const std::vector<TMetaFile> &pages() const { return services.shown.at(0).recorded; }

    reporttest::RecordingPrintServices services;
    ReportCodes codes;
    reporttest::ScriptedPrompts prompts;
    std::unique_ptr<ReportDispatcher> dispatcher;
    PrintWindowChoice choice;
};

} // namespace reductiontest
