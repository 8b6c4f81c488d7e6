#pragma once

#include "foundation/ThaiDate.h"
#include "registers/ReportScope.h"

#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class ReportCodes;
struct ReportCodeEntry;
class ReportPrompts;
class TDatFrm;
struct MessageList;

// Per code, set by the dispatcher's questions or by the calling window before
// PrintByCode: the sub-unit paging of codes 0 and 222, the signer block of
// slips, the fund certification of code 6, the staff type of form 4111 (204),
// the rows of code 217 and the menu of code 231.  Back to 0 whenever a run ends.
extern int ReportOption;
// Code 6: 0 the ordinary PND 1k form, 1 the special one; code 231: 1 with the
// signature picture.  Kept across runs.
extern int ReportOption2;

// What the print window's controls say at the moment of printing.
struct PrintWindowChoice
{
    ReportScope scope;
    bool preview = true;                 // "ดูภาพก่อนพิมพ์"; else "พิมพ์โดยตรง"
    QString paperName = QStringLiteral("A4"); // PCombo, remembered in Printer/Paper
};

// The report dispatcher: every printed report passes through PrintReport.  It
// makes the code's check (ReportCheck) and asks its questions, sets up a print control, narrows the person list
// to the print window's scope for codes below 200, calls the code's routine
// and ends the document (preview or printer).
class ReportDispatcher
{
public:
    ReportDispatcher(ReportCodes &codes, ReportPrompts &prompts);

    // Code -1 stands for no report chosen.  A code not provided prints nothing.
    // An exception of a routine ends the run without a preview and passes on;
    // a routine that finds nobody to list (NothingToPrint) ends it the same
    // way after its reason is shown here, and one that has said so itself
    // sets ReportRun::nothingToPrint.  A question cancelled, the dispatcher's
    // or the routine's own (ReportCancelled), ends it silently, with nothing
    // drawn, shown or sent to the printer.
    void PrintReport(int code, const PrintWindowChoice &choice);
    // PrintReport(code + 200): the reports started from other windows.
    void PrintByCode(int code, const PrintWindowChoice &choice);

    // The pay date or the chosen month, and the voucher number; both keep
    // their last values across runs.
    TDateTime ReportDate = 0;
    QString VoucherNumber;
    // The message list that code 206 prints; set by its caller for the run.
    const MessageList *MessageListSource = nullptr;

    // The data module of the runs; the program's DatFrm unless set.
    TDatFrm *Data = nullptr;
    // Owner of each run's print control.
    QObject *Owner = nullptr;
    // Today, for the date questions.
    std::function<TDateTime()> Today = CurrentDate;

private:
    void run(const ReportCodeEntry &entry, const PrintWindowChoice &choice);

    ReportCodes &m_codes;
    ReportPrompts &m_prompts;
};

// The date a month question keeps: today's day in the chosen month, or the
// month's last day when it has no such day (31 with April gives 30 April).
// year is Buddhist era.
TDateTime MonthPromptDate(std::uint16_t year, std::uint16_t month, int day);

// The print job's title: a fixed, neutral text.
QString ReportJobTitle();
