#pragma once

#include "banking/DirectPaySettings.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DirectPayPrompts;
class TDatFrm;
struct ReportScope;

namespace workbook {
class CsvDocument;
}

// LOAN.TXT, the month's loans ("ข้อมูลหนี้รายเดือน"): per payable person one
// row of 22 fields for every ten LOAN items (citizen ID, name, ten pairs of
// debt code and amount, the last row's spare pairs 0 and 0), comma-separated,
// a field quoted when it holds the delimiter, a quote, a line break or outer
// blanks; Windows-874, CR LF.

// The pairs a row carries.
inline constexpr int LoanPairsPerRow = 10;

// The first payable person of the list, from its first row, whose PID is
// blank: their full name; nothing when every payable person has one.
std::optional<QString> FirstPayableWithoutPid(TDatFrm &dm);

// `รายการของ "<fullName>" ยังไม่ได้กำหนดเลขประชาชน โปรดกลับไปแก้ไขก่อน`.
QString MissingPidText(const QString &fullName);

// The rows of the data module's person list from its first row.
workbook::CsvDocument LoanTxtDocument(TDatFrm &dm, const QList<LoanItem> &items,
                                      const std::function<void()> &step = {});

// The whole command of the menu item "ข้อมูลหนี้รายเดือน (LOAN.TXT)" for the
// LOAN items as the window lists them and the staff type's text: the refusal
// without items, the question, the save dialog, the language warning, the sort
// chooser, the citizen-ID check, the file under a temporary name, the message.
// The person list is put back however it ends.
void MakeLoanTxt(TDatFrm &dm, const ReportScope &scope, const QString &staffTypeText, const QList<LoanItem> &items,
                 DirectPayPrompts &prompts);
