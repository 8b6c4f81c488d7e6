#pragma once

#include "foundation/ThaiDate.h"
#include "registers/ReportScope.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class TDatFrm;
class TPrintControl;
struct MessageList;

// The answers of the dispatcher's choosers for one run; -1 where the code did
// not ask.  The first option of a chooser is answer 0, the second answer 1.
struct ReportAnswers
{
    int layout = -1; // code 0: 0 the three-sheet register, 1 the one-sheet register
    int letter = -1; // code 3: 0 the Comptroller General's letter, 1 Krung Thai's detail report
    int tax = -1;    // code 5: 0 the whole year, 1 the current month
    int form = -1;   // code 6: 0 withholding certificates, 1 PND 1k
    int part = -1;   // code 6 with form 1: 0 the cover, 1 the attachment
};

// Everything a report routine receives.  The routine draws on printer from the
// open first page on, starts its further pages itself (printer.NewPage()) and
// returns with the document still open: the dispatcher ends the document, which
// previews or prints the pages, and frees the printer.
struct ReportRun
{
    int code = 0;
    TPrintControl &printer;
    // The data module.  For codes below 200 data.SalTbl holds the persons of the
    // print window's scope in unit, sub-unit, plan and item order, on the first
    // row; for codes from 200 on it is as the calling window left it.
    TDatFrm &data;
    ReportAnswers answers;
    // ReportOption and ReportOption2 as they stood when the routine was called.
    int reportOption = 0;
    int reportOption2 = 0;
    // The pay date, or the chosen month (codes 7, 212..214), and the voucher
    // number of codes 0, 2 and 12; both keep their values of earlier runs
    // where this code does not ask for them.
    TDateTime reportDate = 0;
    QString voucherNumber;
    // Code 10: the register items its dialog chose.
    QStringList items;
    // The print window's scope, for headings (ScopeHeaderText).
    ReportScope scope;
    // Code 206: the message list whose print button started the run; null otherwise.
    const MessageList *messageList = nullptr;
    // The day the run prints on: headings that name the pay month's year read it.
    TDateTime today = CurrentDate();
    // Set by a routine that found nothing to print and has told the officer
    // so itself (the pay history's slip): the run ends there, without a
    // preview of an empty page and without sending one to the printer.  A
    // routine that leaves the telling to the dispatcher raises NothingToPrint.
    bool nothingToPrint = false;
};

// Raised by a report routine that finds nobody to list, before it draws
// anything: the dispatcher tells the officer why, in the report's own words,
// and ends the run with no preview of an empty page and nothing sent to the
// printer.  A routine called outside the dispatcher passes it on to its caller.
class NothingToPrint : public std::runtime_error
{
public:
    explicit NothingToPrint(const QString &reason)
        : std::runtime_error(reason.toStdString())
        , m_reason(reason)
    {
    }
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Raised where the officer cancels a question of a report run, the
// dispatcher's or the routine's own: the run ends there, silently, with
// nothing drawn, no preview (and so no PDF) and nothing sent to the printer.
// A routine asks its questions before it draws anything.
class ReportCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "report run cancelled"; }
};

// Ends the run as a cancelled question does when the officer did not go on
// (a chooser or date prompt cancelled, a dialog closed, a No).
inline void EndRunUnless(bool goOn)
{
    if (!goOn)
        throw ReportCancelled();
}

// The one routine of a report code.
using ReportRoutine = std::function<void(ReportRun &run)>;

// The parameter dialog of a code: true to go on printing, false to stop.  Code
// 10's dialog puts the chosen register items into items; the others leave it.
using ReportDialog = std::function<bool(QStringList &items)>;
// A report's check that the dispatcher makes before it asks anything: the
// refusal that ends the run (shown as an error, nothing asked, nothing drawn),
// or empty when the run goes on.  A report that would refuse its data only
// after the officer had answered its questions would waste every answer.
using ReportCheck = std::function<QString(TDatFrm &data, const ReportScope &scope)>;
