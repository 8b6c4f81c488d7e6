/*
 * Connects report codes to the functions that print the banking reports, and connects the print
 * buttons of two bank windows to those codes. A button handler first stores what its window shows
 * in a function-local static, then asks the print window to print by code. The provider registered
 * for the report reads that stored copy, so storing must come before printing.
 */
#include "banking/gui/BankingReports.h"

#include "banking/DirectPayReports.h"
#include "banking/TransferLetter.h"
#include "banking/gui/SljUnt.h"
#include "banking/gui/KtbUnt.h"
#include "banking/gui/KtoUnt.h"
#include "foundation/Globals.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"
#include "registers/gui/PrnUnt.h"

namespace {

// Code 3: the account prefix first, then for the letter its addressee; a
// cancelled box keeps its default and printing goes on.
void AskTransferLetter(ReportRun &run, ReportPrompts &prompts)
{
    const QString prefix = prompts.textPrompt(LetterPrefixCaption(), LetterPrefixPrompt(), QString(), BoxKind::Text);
    // The choice counts from 0, so 1 is the detail report, which has no addressee to ask for.
    if (run.answers.letter == 1) {
        PrintKtbDetailReport(run, prefix);
        return;
    }
    const QString addressee =
        prompts.textPrompt(LetterAddresseeCaption(), LetterAddresseePrompt(), LetterAddresseeDefault(), BoxKind::Text);
    PrintTransferLetter(run, prefix, addressee);
}

// What the window whose print button started the run showed when it was pressed.
KtbControlSheet &pressedControlSheet()
{
    // Returned by reference, so the button handler writes the same object that the provider later
    // copies.
    static KtbControlSheet sheet;
    return sheet;
}

KtbOnlineReportInput &pressedOnlineList()
{
    static KtbOnlineReportInput input;
    return input;
}

} // namespace

void RegisterBankingReports(ReportCodes &codes, ReportPrompts &prompts, std::function<KtbControlSheet()> control,
                            std::function<KtbOnlineReportInput()> online, std::function<TDateTime()> today)
{
    // Holds prompts by reference, so prompts must live as long as codes can run this report.
    codes.provide(3, [&prompts, today](ReportRun &run) {
        run.today = today();
        AskTransferLetter(run, prompts);
    });
    codes.provide(211, [control](ReportRun &run) {
        KtbControlSheet sheet = control();
        // TKtbFrm::ControlSheet leaves company unset, so it is filled in on this copy.
        sheet.company = CfgCompany;
        PrintKtbControlReport(run.printer, sheet);
    });
    codes.provide(218, [online, today](ReportRun &run) {
        run.today = today();
        PrintKtbOnlineReport(run, online());
    });
}

void RegisterBankingReports(ReportCodes &codes)
{
    RegisterBankingReports(
        codes, *PrnFrm, [] { return pressedControlSheet(); }, [] { return pressedOnlineList(); });
    // SljFrm is tested when the report runs, not at registration, so the window may be created
    // later; without it the default choices apply.
    RegisterDirectPayReports(
        codes, *PrnFrm, [] { return SljFrm ? SljFrm->Choices() : DirectPayChoices(); },
        [] { return DateTimeOf(QDateTime::currentDateTime()); });
    TKtbFrm::SetPrintHandler([](TKtbFrm &window) {
        pressedControlSheet() = window.ControlSheet();
        PrnFrm->PrintByCode(11);
    });
    TKtoFrm::SetPrintHandler([](TKtoFrm &window) {
        pressedOnlineList() = window.OnlineReport();
        PrnFrm->PrintByCode(18);
        // Emptied after printing, so the list does not stay behind for a later run.
        pressedOnlineList() = {};
    });
}
