#pragma once

#include "banking/KtbOnlineFile.h"
#include "banking/KtoRows.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What the KTB Online list writes besides its text file and its list file:
// POST.TRF and the Excel list.

// POST.TRF from the list: every row with an account (dashes removed) in
// order.  Refused, naming the row: an amount cell that cannot be read, an
// amount of 0 or less (a negative one would put "-" among the amount digits),
// a bank other than 006, an account KtbOnlineAccount does not take.
std::optional<ListRefusal> CheckPostTrfRows(const TransferRows &rows);

struct ListPostTrfRequest
{
    QString officeAccount;  // "โอนจากบัญชีเลขที่" as typed
    QString officeName;     // System/Bank Name
    TDateTime transferDate = 0;
};

// The file of rows that passed CheckPostTrfRows: 128-byte records, the header's
// transfer kind "9", the details' code "C", each account as KtbOnlineAccount
// gives it.  An office account that is not ten digits is refused (row -1).  A row the writer refuses all the
// same (an amount or a sum too large for its field) is returned as the refusal
// and no bytes come back.
struct ListPostTrf
{
    QByteArray bytes;
    std::optional<ListRefusal> refusal;
};
ListPostTrf PostTrfFromRows(const TransferRows &rows, const ListPostTrfRequest &request,
                            const std::function<void()> &step = {});

// The Excel 97-2003 list, sheet "Data": row 2 the bank's nine headings, the
// rows from sheet row 3, the amount a number; saved to path only when complete.
void WriteKtoExcelList(const TransferRows &rows, const QString &path, const std::function<void()> &step = {});
