#pragma once

#include "foundation/workbook/Workbook.h"
#include "registers/CustomValues.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDatFrm;
struct ReportScope;

// The custom register as an Excel workbook: one sheet "Data"; row 0
// "บัญชีสรุปรายการหักเงิน" and row 1 the office, each centred over columns
// 0..n merged (n columns, remarks in column n); row 2 the headings, centred;
// the rows from row 3, each column as its cell kind says (amounts as numbers
// "###,###,###,##0.00" with 0 written, back months as money texts, the running
// number, the IDs, the co-operative and contract numbers centred); then a
// row of the columns' totals that are not 0, without a label.
workbook::Workbook CustomRegisterWorkbook(const std::vector<CustomColumn> &columns, const std::vector<CustomRow> &rows,
                                          const QString &office);

// The Excel send of the designer: the persons of the print window's scope in
// data.SalTbl who pass the row test of the chosen lines, under the progress
// "ส่งข้อมูลไป Excel", written in the Excel 97-2003 format to path under a
// temporary name and renamed.  Whether it succeeds or fails, the person list
// is left on the scope, on its first row, with its controls on as before.
void SendCustomRegister(TDatFrm &data, const ReportScope &scope, const QStringList &lines, const QString &path);

// `สร้างไฟล์ "<path>" เสร็จแล้ว`: the message once the workbook is written.
QString CustomRegisterSentText(const QString &path);
