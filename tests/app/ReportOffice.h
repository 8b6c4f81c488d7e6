#pragma once

// A small office on which every report of the areas' real routines runs
// through the dispatcher with a scripted officer: three persons, the office's
// settings, the tax forms' pictures beside the program, one LOAN and one DEBT
// item of the direct-pay window, the pension check's rows and one imported
// withholding certificate.

#include "banking/DirectPayReports.h"
#include "dataexchange/gui/DataExchangeReports.h"
#include "foundation/Globals.h"
#include "payrecords/PayInstall.h"
#include "registers/FormPictures.h"
#include "taxdocs/gui/TaxdocsReports.h"
#include "tools/DemoOffice.h"

#include "registers/ReportTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace reportoffice {

using reporttest::u;

class ReportOffice : public reporttest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallPayCalculation(*module);
        const auto today = [] { return EncodeDateBE(2568, 1, 31); };
        RegisterTaxdocsReports(codes, prompts, today, [] { return ContractorDetails{}; });
        RegisterDirectPayReports(codes, prompts, [this] { return choices; }, today);
        RegisterDataExchangeReports(codes, prompts);

        TConfig &config = module->Config();
        demo::AddOffice(conn(), config);
        demo::AddPersons(conn(), 3, true);
        LoadSettings(config);
        module->RefreshSalTbl();
        // The tax forms' pictures are beside the program: nothing to fetch.
        for (const QString &name : FormPictureNames())
            ASSERT_TRUE(reporttest::writeFile(QDir(module->AppDir()).filePath(name), reporttest::jpegBytes()));
        // What the direct-pay window holds: one LOAN and one DEBT item.
        choices.monthText = u("มกราคม");
        choices.month = 1;
        choices.year = 2568;
        // The PND 1k cover's year prompt is given a year; every other prompt
        // is left with what it proposes.
        prompts.typing = [](const QString &, const QString &, const QString &, BoxKind kind, const BoxRule &) {
            return kind == BoxKind::Year ? std::optional<QString>(u("2567")) : std::nullopt;
        };
        choices.items.append({6, u("สหกรณ์ออมทรัพย์ครู"), u("20001")});
        choices.debtItems.append({6, u("30001"), u("400001"), u("สหกรณ์ออมทรัพย์ครู")});
        // The pension check's rows, open as the check leaves them.
        conn().execute(u("insert into TB_CHECKTB (SALID, SALPID, SALNAME, SALMONEY, EXCROW, EXCPID, EXCMONEY) "
                         "select ID, PID, NAME, SALARY1, ID + 4, PID, SALARY1 - 100 from TB_SALARY"));
        module->ChkTbl.close();
        module->ChkTbl.setSql(u("select * from TB_CHECKTB order by SALPID"));
        module->ChkTbl.open();
        // The withholding window's rows, one certificate to print.
        conn().execute(u("insert into TB_TAXTB (ID, XYEAR, ITEMNUM, OWNNAME, OWNTAX, PUBID, PUBTAX, PUBNAME, TAXYEAR, "
                         "MONEY, TAX, MONEYINP) values (1, 2567, 1, ?, '0994000123456', '3100100123456', "
                         "'1234567890', ?, '2567', 240000, 2400, 3600)"),
                       {u("กรมบัญชีกลาง"), u("นายมานะ มีนา")});
        module->TaxTbl.close();
        module->TaxTbl.open();
    }

    DirectPayChoices choices;
};


} // namespace reportoffice
