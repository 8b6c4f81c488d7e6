#pragma once

#include "banking/KtoRow.h"
#include "foundation/reading/BoxKind.h"
#include "foundation/Currency.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Dataset;
class Field;
}

// The amount cell as the totals and exports take it: strictly, through
// ReadTypedAmount ("12,345.67"); 0 for a cell that cannot be read, which
// AmountCellRefusal names before anything is written.  The grid and the list
// file take the cell by its declaration (KtoCellDeclaration).
Currency RowAmount(const TransferRow &row);
// Why the amount cell of a row (counted from 0) is not an amount of at most two
// decimals: "รายการที่ 2 ช่อง "จำนวนเงิน" "1e3" ไม่ใช่จำนวนเงิน …".  Empty
// when it is one.
QString AmountCellRefusal(const TransferRow &row, int index);
// A cell of the list as the officer is told where it is: "รายการที่ 2 ช่อง
// "ชื่อบัญชีผู้รับเงิน"" (the row counted from 0).
QString KtoCellPlace(int index, int column);
// The refusal of a typed cell holding "|", naming the cell.
QString BarCellRefusal(int index, int column);
// The sum of every row's amount; none when it is beyond what a Currency holds
// (ten rows of 99,999,999,999,999.99), which must never wrap round to a
// negative total.
std::optional<Currency> RowsTotal(const TransferRows &rows);
// The total as the window shows it: "###,###,###,##0.00", or that it is
// beyond what the window can show.
QString RowsTotalText(const TransferRows &rows);
// What stands for a total beyond what an amount holds, in the window and on the report.
QString TooLargeTotalText();
// "###,###,###,##0.00", as the list shows amounts and its total.
QString KtoMoneyText(Currency amount);

// True when the row's bank is Krung Thai's 006 (in Arabic or Thai digits).
bool IsKrungThaiRow(const TransferRow &row);

// What a cell of the list holds, wherever its text comes from (typed into the
// grid, read back from a list file, checked before an export): the bank a
// bank's code, the account an account (Krung Thai's ten digits in a row whose
// bank is Krung Thai's 006, another bank's in any other row), the amount an
// amount, the citizen ID a citizen ID; the other cells free text.
BoxDeclaration KtoCellDeclaration(int column, const QString &bank);
// A cell's text read by its declaration in a row of bank: what the row keeps
// is the value read (Arabic digits, an account with its dashes, an amount as
// the list shows it, KtoCellText), or problem says why not.
TypedValue ReadKtoCell(int column, const QString &bank, const QString &text);
// What the row keeps of a cell read by ReadKtoCell.
QString KtoCellText(int column, const TypedValue &read);
// The first cell of row whose text its declaration refuses, in column order
// (the bank before the account it rules): its column and the problem; none
// when every cell reads.
struct KtoCellRefusal
{
    int column = 0;
    QString problem;
};
std::optional<KtoCellRefusal> RefusedKtoCell(const TransferRow &row);

// Reads transfer rows from the current row of a person dataset (TB_SALARY with
// the pay calculation); the fields are looked up once.
class TransferRowReader
{
public:
    explicit TransferRowReader(db::Dataset &persons);

    // AddTransferRow's row: the bank code from BANKCODE ("006" when blank), the
    // account without its blanks (a bank "034" account padded with "0" to 16
    // characters), FullName, P_TOTAL3, PID, EMAIL, TELPHONE and ID; the two
    // reference cells empty.  The bank, account, amount and citizen ID are
    // the values their cells read (KtoCellText), as a saved list reads them
    // back; one its cell refuses is kept as stored, and the save names it.
    TransferRow read() const;
    Currency net() const;
    // Neither kept only for tax certification nor suspended (TDatFrm.IsPayable).
    bool payable() const;

private:
    db::Dataset &m_persons;
    db::Field &m_bankCode, &m_bid, &m_fullName, &m_net, &m_pid, &m_email, &m_telephone, &m_id;
};

// " อยู่ในรายการโอนแล้ว ไม่ได้เพิ่มซ้ำ": what the search tells of a person the list pays already.
QString AlreadyListedText();

// The two choices of "เพิ่มข้อมูลทุกคน".
enum class AddEverybody { WithTransferOnly, All };

// "select * from TB_SALARY order by NAME": everybody of the office, whatever
// the print window's scope.
QString EverybodyStatement();

// The persons a list already pays, so that none is added twice: a row pays
// the person of its CODE, or, a row without one (typed, or read from an older
// list file), the person of its citizen ID.  Each row of a list is a transfer
// of its own, so a person on two rows would be paid twice.
class ListedPersons
{
public:
    explicit ListedPersons(const TransferRows &rows);
    // True when row (as TransferRowReader reads a person) pays a person already listed.
    bool holds(const TransferRow &row) const;
    void add(const TransferRow &row);

private:
    QSet<QString> m_codes;
    QSet<QString> m_pids;
};

// Appends every payable person of the open dataset that rows do not list yet
// (ListedPersons), first to last (with WithTransferOnly only those whose net
// pay is above 0); step runs once per person.  Persons kept for tax
// certification or suspended are never added: no transfer carries them.  The
// number of rows added.
int AppendPersons(db::Dataset &persons, AddEverybody choice, TransferRows &rows, const std::function<void()> &step);

// The list file ".lst": a line per row, the ten cells joined by "|", UTF-8,
// CR LF after every line.  Every cell reads back as it was: one holding "|"
// (a name as the person record has it) or beginning with a double quote is
// written between double quotes (DelimitedField), which lists of plain cells
// never needed.  A cell holding a line break, tab, line or paragraph separator
// or another control character could not come back as it was, and a row
// whose bank, account, amount or citizen ID its cell refuses
// (RefusedKtoCell) would not be read back at all: the save is refused with a
// ConvertError naming the row and the cell, before anything is written.
// step runs once per row.
QByteArray ListFileBytes(const TransferRows &rows, const std::function<void()> &step = {});
// A list file as read: its rows, and the lines it did not take.
struct ListFileContents
{
    TransferRows rows;
    // Empty, or the message list (TMesFrm) of the lines not taken: a line of
    // more than ten fields, whose cells cannot be told apart from cells moved
    // by a "|" written without quotes, and a line whose bank, account, amount
    // or citizen ID its cell would refuse (RefusedKtoCell).
    QStringList listed;
};

// The rows of a list file: each line's fields (SplitDelimitedFields, so a
// quoted cell is its content) fill the cells from the first on; a short line
// leaves later cells empty; a line of more than ten fields or with a cell that
// is not what it holds is listed, not taken; the declared cells of the rows
// taken keep the values read (KtoCellText); a blank line is no row.  A byte-order mark is taken only at the start
// of the file: a later line's first cell beginning with U+FEFF keeps it.  A
// line that is not UTF-8 (a list saved in the Thai code page), or a cell
// holding a carriage return, a line or paragraph separator or another control
// character, throws ConvertError naming the line (and the cell): such a cell
// would reach the bank's files as a broken record.  step runs once per line.
ListFileContents ReadListFile(const QByteArray &bytes, const std::function<void()> &step = {});
