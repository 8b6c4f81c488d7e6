#pragma once

#include "registers/ReportRun.h"

#include <QObject>
#include <QString>

#include <map>
#include <vector>

// What the dispatcher asks before a report, in the order an entry lists them.
enum class ReportStep {
    Confirm,       // "ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"
    Layout,        // code 0: the three-sheet or one-sheet register → answers.layout
    Signer,        // slips: signer block or not → ReportOption; the signer's settings on answer 0
    Voucher,       // the voucher number of the register headings
    Letter,        // code 3: the letter's style → answers.letter
    PayDate,       // day, month and year of payment → reportDate
    Tax,           // code 5: the whole year or the month → answers.tax
    TaxForms,      // code 6: the form, its options and the four form pictures
    Dialog,        // the entry's parameter dialog (dialogName); false stops
    Month,         // month and year → reportDate
    SubUnitPaging, // new page or continuous at a change of sub-unit → ReportOption
    // A report that prints everybody's web password is confirmed as such first.
    ConfirmPasswords,
};

// Which way the paper turns.
enum class ReportOrientation {
    Portrait,
    Landscape,
    LandscapeForWholeYear,       // code 5: landscape for the tax answer 0
    LandscapeForPnd1kAttachment, // code 6: landscape for the form answer 1 with part 1
};

// One report code: what is asked, how the page is set up, and, once provided,
// the routine that draws it.
struct ReportCodeEntry
{
    int code = 0;
    std::vector<ReportStep> steps;
    ReportOrientation orientation = ReportOrientation::Portrait;
    bool pageNumbers = true;
    // Krung Thai's style of code 3 numbers its pages "Page: " for the letter answer 1.
    bool pageCaptionByLetter = false;
    // The parameter dialog the Dialog step runs ("TP10Frm"); empty when none.
    QString dialogName;

    ReportRoutine routine;
    ReportDialog dialog;
    // Made before the first question; none for most codes.
    ReportCheck check;

    bool landscape(const ReportAnswers &answers) const;
    // "หน้า", or "Page: " for Krung Thai's detail report.
    QString pageCaption(const ReportAnswers &answers) const;
};

// The report codes the dispatcher knows: codes 0..14 of the print window's list
// and 201..232 started from other windows.  A code is known from the start with
// its questions and page set-up, and becomes available once its area provides
// the routine:
//
//     void RegisterTaxdocsReports(ReportCodes &codes)
//     {
//         codes.provide(204, PrintForm4111);
//         codes.provide(202, PrintSalaryCertificate, [](QStringList &) { return P202Frm->Execute(); });
//     }
//
// A code whose entry names a parameter dialog is provided together with the
// dialog; a code that is not in the table is added whole with add().  A code
// is provided once: a second routine for it is a programming error and throws
// std::logic_error, as do a missing or unwanted dialog and an unknown code.
class ReportCodes : public QObject
{
    Q_OBJECT

public:
    // The table of codes with none of them provided.
    explicit ReportCodes(QObject *parent = nullptr);

    void provide(int code, ReportRoutine routine);
    void provide(int code, ReportRoutine routine, ReportDialog dialog);
    // The check a provided code makes before its questions (ReportCheck).
    void checkFirst(int code, ReportCheck check);
    // A new code: its questions, page set-up, routine and (when it names one) dialog.
    void add(ReportCodeEntry entry);

    // True once the code has its routine.
    bool available(int code) const;
    // The entry of a known code, provided or not; null for an unknown code.
    const ReportCodeEntry *find(int code) const;
    // Every known code in ascending order.
    std::vector<int> codes() const;

signals:
    // A code became available.
    void changed();

private:
    ReportCodeEntry &known(int code);

    std::map<int, ReportCodeEntry> m_entries;
};
