#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>

// The Krung Thai Bank transfer file POST.TRF: a header, one detail record per
// transfer and a trailer, every record of the same length in the Thai code
// page and ended by CR LF.  Written from the pay records and from the KTB
// Online list alike; the callers choose which transfers go in.

// What sets one file apart from another.
struct PostTrfLayout
{
    int recordLength = 128;
    char transferKind = ' ';     // header: blank the same day, "9" the next
    char transactionCode = 'C';  // details: "C", or "D" for SALARY_140
};

// The layout of the window's choices: "ONE DAY" / "TWO DAY" and "SALARY_130",
// "SALARY_130_POSTDATE" or "SALARY_140".
PostTrfLayout PostTrfLayoutOf(const QString &method, const QString &dataLayout);

class PostTrfWriter
{
public:
    // officeAccount is the office's account as typed or stored, which must
    // pass bankfield::OfficeAccountDigits (std::invalid_argument otherwise);
    // officeName System/Bank Name; transferDate the day the money moves.
    PostTrfWriter(const PostTrfLayout &layout, const QString &officeAccount, const QString &officeName,
                  TDateTime transferDate);

    // Adds a detail record: account is ten digits (dashes and blanks are
    // dropped first), amount above 0 and within the amount field once rounded
    // to the satang; the trailer's sum adds the rounded amounts.  A transfer
    // that breaks these, or would carry the sum past the trailer's field, is
    // not added: false.
    bool addDetail(const QString &account, Currency amount, const QString &name);

    int count() const { return m_count; }
    Currency sum() const { return m_sum; }

    // The whole file: header, details and trailer.
    QByteArray finish() const;

private:
    QByteArray record(QByteArray body) const;

    PostTrfLayout m_layout;
    QByteArray m_officeAccount;
    QByteArray m_header;
    QByteArray m_details;
    int m_count = 0;
    Currency m_sum;
};
