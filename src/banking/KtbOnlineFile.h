#pragma once

#include "banking/KtoRows.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The KTB Online text file of the transfer list: Krung Thai Bank's corporate
// online batch of credit transfers.  One header and one detail per list row,
// every record 498 bytes of the Thai code page ended by CR LF, no trailer.

// One transfer kind of the window's "ประเภท" list.
struct KtbOnlineKind
{
    const char *item;       // the list's text
    const char *code;       // the two digits of every detail
    const char *reportText; // what the detail report prints ("02 - เงินเดือน")
};
// The twelve kinds in list order.
const KtbOnlineKind *KtbOnlineKinds();
inline constexpr int KtbOnlineKindCount = 12;
// The kind at a list position; the first for a position outside the list.
const KtbOnlineKind &KtbOnlineKindAt(int position);

struct KtbOnlineRequest
{
    QString ownAccount;     // "โอนจากบัญชีเลขที่" as typed
    QString description;    // "รายการโอนเงิน"
    TDateTime transferDate = 0;
    int kind = 0;           // list position
};

// A list row that stops an export, and why; row -1 when the window's own
// account is at fault.
struct ListRefusal
{
    int row = -1;
    QString message;
};

// ddmmyyyy of the transfer date, the year of the Christian era.
QByteArray KtbOnlineDate(TDateTime date);
// The proposed file name: the date + ".txt".
QString KtbOnlineFileName(TDateTime date);

// The account as the file carries it: dashes and blanks removed; ten ASCII
// digits, or the last ten of thirteen (bank code and account, as the column
// inquiry hands them over).  Empty for anything else.
QString KtbOnlineAccount(const QString &cell);

// The first reason not to write the file, or none: the own account not ten
// digits; then, row by row, a bank other than 006 (the layout names Krung Thai
// as the receiving bank), an account the bank could not credit, an amount
// below 1.00 baht.
std::optional<ListRefusal> CheckKtbOnlineRows(const TransferRows &rows, const KtbOnlineRequest &request);

// The file's bytes.  The header's count and total are those of the details
// written, so an amount edited after the window's last recount is counted as
// it is written.  The rows must have passed CheckKtbOnlineRows; a row that
// would not fit its record throws std::logic_error.
QByteArray KtbOnlineFileBytes(const TransferRows &rows, const KtbOnlineRequest &request,
                              const std::function<void()> &step = {});

// "เขียนข้อมูลลงไฟล์ "<path>" เสร็จแล้ว".
QString KtbOnlineDoneText(const QString &path);

// The texts of the refusals the list's exports share.
QString NotKrungThaiText(int row, const QString &name);
QString AccountNotTenDigitsText(int row, const QString &name);
QString NoTransferAmountText(const QString &name);
