#pragma once

#include "banking/DirectPaySettings.h"

#include "foundation/Currency.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DirectPayPrompts;
class TConfig;
class TDatFrm;
struct ReportScope;
namespace db {
class Dataset;
}
namespace workbook {
class Workbook;
}

// The DEBT files: per payable person one row for every ticked DEBT item whose
// amount is above 0 (citizen ID, name, debt code, creditor code and name,
// amount), as the text file "DEBT.txt" (comma-separated, Windows-874, CR LF)
// or the workbook "DEBT.xls".

// A row of the debt grid with its tick.
struct DebtGridRow
{
    DebtRow row;
    bool ticked = false;
};

// What an export sends for one ticked row: the item number (0 for the
// separator line, which carries nothing), the debt code cut to 5 after
// padding, the creditor's code and name.
struct DebtItem
{
    int item = 0;
    QString debtCode;
    QString creditorCode;
    QString creditorName;
};
QList<DebtItem> DebtExportItems(const QList<DebtGridRow> &grid);
// A debt code or a creditor's code as the files and the list carry it: its
// Thai digits as Arabic ones (the department reads "๑๒๓๔๕" as no code), a line
// break or other control character as a blank; letters, which a creditor's
// code may hold, as typed.
QString DebtCodeText(const QString &stored);
// What the officer is told when no DEBT row is ticked.
QString NoDebtItemTickedText();

// The name as the department's debt files carry it: FullName trimmed, its
// first word, one blank and the rest without leading blanks; a name without a
// blank becomes a blank followed by the whole name.
QString DebtNameText(const QString &fullName);

// One row of either file.
struct DebtFileRow
{
    QString pid;  // without "-", padded to 13
    QString name; // DebtNameText
    DebtItem item;
    Currency amount;
};

// The rows of a person query (SalTbl's fields) from its first row, or the
// refusal naming the first payable person who would get a row and whose PID
// is blank or no citizen ID (LoanCitizenId, for file: the command names them
// all before it asks anything): the department could
// credit the debt to nobody, so nothing may be written.
struct DebtFileRows
{
    QList<DebtFileRow> rows;
    std::optional<QString> refusal;
};
DebtFileRows BuildDebtRows(db::Dataset &persons, TConfig &config, const QList<DebtItem> &items,
                           const std::function<void()> &step = {}, const QString &file = QStringLiteral("DEBT.txt"));

// DEBT.txt: six cells a row, every one in Windows-874 (AgencyFileBytes: a
// character the code page cannot hold refuses the file); the name and the
// creditor's name cut to 50 and 100 bytes, the codes as DebtCodeText reads
// them; a cell quoted with '"' when it holds a comma, a quote, a line break or
// outer blanks.
QByteArray DebtText(const QList<DebtFileRow> &rows);
// DEBT.xls: sheet "ข้อมูล", the office in rows 1 to 3, headings in row 4, a row
// from row 5 with A counting rows, then "รวมทั้งสิ้น" and the sum.
workbook::Workbook DebtWorkbook(const QList<DebtFileRow> &rows);

// "สร้างไฟล์ DEBT.txt" (asWorkbook false) and "ส่งไป MS Excel" (true) of the debt
// page: the grid's refusals, every payable person with a debt to send whose
// citizen ID does not read named at once (DirectPayIdRefusal), the question,
// the save dialog, the sort chooser, the file under a temporary name, the message.
void MakeDebtFile(TDatFrm &dm, const ReportScope &scope, const QString &staffTypeText,
                  const QList<DebtGridRow> &grid, bool asWorkbook, DirectPayPrompts &prompts);
