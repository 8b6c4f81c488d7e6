#pragma once

#include "banking/BankFields.h"
#include "banking/TransferPerson.h"
#include "foundation/Currency.h"

#include <QString>
#include <QStringList>

// The month's net-pay transfer to Krung Thai Bank from the pay records: who
// is transferred, who is listed as a problem, and the totals the window shows.
// The calculation and the file writer decide with the same rule, so the file's
// sum can differ from the calculated total only when the data or the filter
// changed in between.

// How one person stands in the transfer.
enum class KtbStatus {
    Reserved,     // kept for tax certification or pay suspended
    FilteredOut,  // the account does not begin with the branch filter
    BadAccount,   // not exactly ten digits once dashes and blanks are gone
    Oversized,    // the amount does not fit the file's amount or total field
    Transfer,
    Zero,
    Negative,
};

// The amount field of a detail record and the total of the trailer, in digits.
inline constexpr int KtbAmountDigits = 10;
inline constexpr int KtbTotalDigits = 13;

// The filter of the window's "เฉพาะสาขา": the person takes part when the
// trimmed filter is empty or the digits of his account (AccountDigits) begin
// with it.
bool KtbFilterMatches(const QString &bid, const QString &filter);

// The person's status; runningTotal is the sum of the transfers before him,
// so that a person who would carry the total past its field is refused too.
KtbStatus KtbStatusOf(const TransferPerson &person, const QString &filter, Currency runningTotal);

// The calculation of the window's "คำนวณ" over the persons in order.
class KtbCalculation
{
public:
    explicit KtbCalculation(const QString &filter = QString());

    void add(const TransferPerson &person);

    int TransferCount = 0;
    Currency CheckTotal;
    int Reserved = 0;   // counted whatever the filter says
    int Errors = 0;     // every listed person
    int Negatives = 0;
    int Oversized = 0;
    // The message-list text: two header lines, then one row per problem.
    QStringList ProblemList = NewProblemList();

    // Saving (and printing) stays off while a negative or an amount too large
    // for the file was found.
    bool SaveAllowed() const { return Negatives == 0 && Oversized == 0; }

private:
    QString m_filter;
};

// The texts of the window's result labels.
QString KtbCountText(int count);           // "###,###,##0"
QString KtbTotalText(Currency total);      // "###,###,###,##0.00"
QString KtbErrorText(int errors, int negatives); // "2 (ติดลบ 1)"

// "ตรวจสอบยอดรวมไม่ตรงกัน …": the file's sum and the calculated total disagree.
QString KtbMismatchText(Currency fileSum, Currency checkTotal);
