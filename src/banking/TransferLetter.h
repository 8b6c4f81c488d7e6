#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QString>

#include <functional>
#include <vector>

class TPrintControl;
struct ReportRun;

namespace db {
class Dataset;
}

// Report code 3: the bank transfer letter in the Comptroller General's
// Department's form (first choice) and Krung Thai Bank's detail report of the
// same persons (second choice, KtbDetailReport.h).

// One person the letter lists.
struct TransferLetterPerson
{
    QString fullName; // FullName: title and name
    QString name;     // NAME, without the title
    QString account;  // BID with every "-" removed
    Currency amount;  // P_TOTAL3
};

// The persons of both documents, in the dataset's order: payable, a net
// transfer above 0 and an account (dashes removed) beginning with prefix (an
// empty prefix takes everybody).  step runs once per person of the dataset.
std::vector<TransferLetterPerson> LetterPersons(db::Dataset &persons, const QString &prefix,
                                        const std::function<void()> &step = {});

// The two input boxes' defaults and captions.
QString LetterPrefixCaption();     // "ระบุรหัสธนาคาร"
QString LetterPrefixPrompt();
QString LetterAddresseeCaption();  // "ระบุผู้จัดการธนาคาร"
QString LetterAddresseePrompt();   // "เรียน"
QString LetterAddresseeDefault();

// The letter's page head: the full letter head on the first page (and on a
// page after one that could list nobody), the one-line continued head on the
// others, then the column headings.  The month and year are the pay date's.
// Returns the Y where the table starts.
float PrintLetterHeading(TPrintControl &printer, bool continued, const QString &addressee, TDateTime payDate);

// The letter of persons: the table in columns of 1.0, 2.5, 2.0 and 1.8 in
// with its rules, the total in Thai words and figures, and the eight lines of
// signatures, moved to a page of their own when they do not fit.
void PrintTransferLetter(TPrintControl &printer, const std::vector<TransferLetterPerson> &persons, const QString &addressee,
                         TDateTime payDate);

// The run of code 3's first choice: the persons of the print window's scope
// in run.data.SalTbl under the progress window "หนังสือส่งธนาคาร", then the
// letter.
void PrintTransferLetter(ReportRun &run, const QString &prefix, const QString &addressee);
