#pragma once

#include "banking/KtbOnlineFile.h"
#include "banking/KtoRows.h"
#include "foundation/StoredCodeCheck.h"

#include <optional>
#include <vector>


// The codes of the KTB Online list checked for every row at once before a
// file of the list asks for its name: a transfer file that stopped at the
// first row the bank could not credit would cost the officer a run for every
// such row, and one that left a row out would not pay its person.  A file is
// refused whole while a row's code does not read; the rows are named in one
// message (UnreadCodesRefusal), each with the cell to fix.

// The list's files, each carrying its own codes.
enum class KtoFile {
    OnlineText, // the bank (006), a Krung Thai account (KtbOnlineAccount) and the citizen ID read
    PostTrf,    // the bank (006) and a Krung Thai account
    ExcelList,  // the bank's code, the account of its bank and the citizen ID read
};

// The name the refusal gives the file.
QString KtoFileName(KtoFile file);

// Every code of the rows that the file carries and that does not read, in the
// rows' order, a row's cells from the bank on; the person named by the row's
// citizen ID (when it holds one) and name, the problem naming the row and cell
// ("รายการที่ 2 ช่อง "เลขบัญชี" เลขบัญชี "12345" ต้องมี 10 หลัก").  A row without
// an account is one: the file would not pay its person.
struct UnreadListCode
{
    int row = 0; // counted from 0
    UnreadCode code;
};
std::vector<UnreadListCode> UnreadListCodes(const TransferRows &rows, KtoFile file);

// The one refusal naming them all, with the first such row (where the window
// puts the officer to fix it in place); none when every code reads.
std::optional<ListRefusal> ListCodesRefusal(const TransferRows &rows, KtoFile file);
