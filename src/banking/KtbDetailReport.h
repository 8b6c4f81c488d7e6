#pragma once

#include "banking/KtoRows.h"
#include "banking/TransferLetter.h"
#include "foundation/ThaiDate.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class TPrintControl;
struct ReportRun;

// Krung Thai Bank's "DETAIL REPORT": of the persons of code 3's second choice
// and of the KTB Online list (code 218).  Both share the page head and the
// closing lines; pages are numbered by the dispatcher.

// The bank's logo "ktb.jpg" of the program's folder; a null picture when the
// file is missing or unreadable, and the reports print without it.
QImage LoadKtbLogo(const QString &appDir);

// What the page head shows besides the office's name.
struct KtbDetailHead
{
    QImage logo;
    TDateTime today = 0;          // "วันที่ : ", short form
    TDateTime effectiveDate = 0;  // "วันที่รายการมีผล :    " day/month/year
    QString kindText;             // after "ประเภทรายการ :     "
};

// The page head both reports print on every page, with the column headings of
// five columns (1.2 in four times and 2.7 in).
void PrintKtbDetailHeading(TPrintControl &printer, const KtbDetailHead &head);
// The KTB Online list's head: the transfer date and the kind's report text.
void PrintKtbOnlineHeading(TPrintControl &printer, const QImage &logo, TDateTime today, TDateTime transferDate,
                           int kind);

// Code 3, second choice: the persons of the letter (LetterPersons), "006" and
// the name without the title in the reference column.
void PrintKtbDetailReport(TPrintControl &printer, const std::vector<TransferLetterPerson> &persons,
                          const KtbDetailHead &head);
void PrintKtbDetailReport(ReportRun &run, const QString &prefix);

// What the KTB Online list window shows when its print button is pressed.
struct KtbOnlineReportInput
{
    TransferRows rows;
    TDateTime transferDate = 0;
    int kind = 0;           // position in the kinds' list
    // "รวมเป็นเงินโอน" as the window shows it: the sum of the rows, nothing when
    // it is beyond what an amount holds.
    std::optional<Currency> total;
};

// Code 218: one line per list row in order; the total is the one shown.
void PrintKtbOnlineReport(TPrintControl &printer, const KtbOnlineReportInput &input, const QImage &logo,
                          TDateTime today);
void PrintKtbOnlineReport(ReportRun &run, const KtbOnlineReportInput &input);
