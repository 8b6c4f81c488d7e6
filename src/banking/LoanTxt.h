#pragma once

#include "banking/DirectPaySettings.h"

#include "foundation/workbook/CsvDocument.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DirectPayPrompts;
class TConfig;
namespace db {
class Dataset;
}
class TDatFrm;
struct ReportScope;

// LOAN.TXT, the month's loans ("ข้อมูลหนี้รายเดือน"): per payable person one
// row of 22 fields for every ten LOAN items (citizen ID, name, ten pairs of
// debt code and amount, the last row's spare pairs 0 and 0), comma-separated,
// a field quoted when it holds the delimiter, a quote, a line break or outer
// blanks; Windows-874, CR LF.

// The pairs a row carries.
inline constexpr int LoanPairsPerRow = 10;

// The citizen ID the department's debt files carry for a person's stored PID
// (FileCitizenId); refusal is set, naming the person by PID and NAME, when
// PID is blank or no citizen ID (ReadStoredCitizenId of file): the
// department could credit the debt to nobody.
QString LoanCitizenId(const QString &pid, const QString &name, std::optional<QString> &refusal,
                      const QString &file);

// The rows of a person query (SalTbl's fields) from its first row, or the
// refusal naming the first payable person whose PID is blank or no citizen ID
// (LoanCitizenId): then the rows are not all there and nothing may be written.
// One walk does both, as every row costs its pay calculation.
struct LoanTxtRows
{
    workbook::CsvDocument document;
    std::optional<QString> refusal;
};
LoanTxtRows BuildLoanTxt(db::Dataset &persons, TConfig &config, const QList<LoanItem> &items,
                         const std::function<void()> &step = {});

// The whole command of the menu item "ข้อมูลหนี้รายเดือน (LOAN.TXT)" for the
// LOAN items as the window lists them and the staff type's text: the refusal
// without items, every payable person whose citizen ID does not read named at
// once (DirectPayIdRefusal), the question, the save dialog, the language
// warning, the sort chooser, the file under a temporary name, the message.
void MakeLoanTxt(TDatFrm &dm, const ReportScope &scope, const QString &staffTypeText, const QList<LoanItem> &items,
                 DirectPayPrompts &prompts);
