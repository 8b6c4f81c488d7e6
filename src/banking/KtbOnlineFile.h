#pragma once

#include "banking/KtoRows.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The account as the list's files carry it: the ten digits of an account
// TransferAccountRule takes (Thai digits as Arabic, dashes and blanks
// dropped), or of thirteen digits that are Krung Thai's code "006" followed by
// the ten-digit account (the column inquiry hands accounts over so).  Empty
// for anything else: thirteen other digits are a citizen ID typed into the
// account cell or another bank's code, and their last ten would pay a stranger.
QString KtbOnlineAccount(const QString &cell);

// A row's mobile number as the file carries it: the ten digits of
// MobileNumberRule (Thai digits as Arabic, dashes dropped), empty for an
// empty cell; problem says why a cell holding something is no mobile number.
// The bank only sends its notice of the transfer there: the file then leaves
// the field blank, pays the row all the same and the row is listed
// (UnsentMobileLines), never a text the bank would read as another number.
TypedValue KtbOnlineMobile(const QString &cell);
// The rows whose mobile number the file leaves blank, as rows of the message
// list of ContactWriteBack::skipped ("<CODE>|<citizen ID>|<why>"); empty for none.
QStringList UnsentMobileLines(const TransferRows &rows);

// The window's own account ("โอนจากบัญชีเลขที่") refused, naming the box, when
// it is not ten digits (bankfield::OfficeAccountDigits).
std::optional<ListRefusal> OwnAccountRefusal(const QString &typed);

// The first amount cell of the list that is not an amount of at most two
// decimals, naming its row and cell.
std::optional<ListRefusal> CheckListAmounts(const TransferRows &rows);

// The first reason not to write the file, or none: the own account not ten
// digits; then, row by row, an amount cell that cannot be read, an amount
// below 1.00 baht, a total up to the row that the header's field cannot hold,
// a bank other than 006 (the layout names Krung Thai as the receiving bank),
// an account the bank could not credit, a citizen ID that is none
// (CitizenIdRule): the file carries the 13 digits read.
std::optional<ListRefusal> CheckKtbOnlineRows(const TransferRows &rows, const KtbOnlineRequest &request);

// The file's bytes.  The header's count and total are those of the details
// written, each amount as its record carries it, so an amount edited after
// the window's last recount is counted as it is written.  The rows must have passed CheckKtbOnlineRows; a row that
// would not fit its record throws std::logic_error.
QByteArray KtbOnlineFileBytes(const TransferRows &rows, const KtbOnlineRequest &request,
                              const std::function<void()> &step = {});

// "เขียนข้อมูลลงไฟล์ "<path>" เสร็จแล้ว".
QString KtbOnlineDoneText(const QString &path);

// The texts of the refusals the list's exports share.
QString NotKrungThaiText(int row, const QString &name);
// Names the row, the account cell and what it holds.
QString AccountNotTenDigitsText(int row, const TransferRow &cells);
QString NoTransferAmountText(const QString &name);
// Names the row and what its cell's reading found wrong.
QString RowCellRefusedText(int row, const QString &name, const QString &problem);
// Names the row at which the batch's total outgrows the header.
QString TotalTooLargeText(int row, const QString &name);
