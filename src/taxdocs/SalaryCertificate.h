#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "taxdocs/LetterParts.h"

#include <QString>

#include <vector>

class TPrintControl;
namespace db {
class Dataset;
}

// The salary certificate ("หนังสือรับรองเงินเดือน") of one person, report
// code 202: the person's post, level and salary and, on request, the extra
// pay, in a one-page letter of the office.

// What the letter prints: the texts as the officer left them in the dialog
// and the amounts as it read them.
struct SalaryCertificate {
  QString name;     // "ชื่อ - นามสกุล"
  QString position; // "ตำแหน่ง"
  QString level;    // "ระดับ"
  Currency salary;  // "อัตรา"; 0 prints no amount
  QString day;      // "ให้ไว้ ณ วันที่", as read (Arabic digits), blank for the pen
  int month = 1;    // 1..12, the month chosen in the list
  QString year;     // "พ.ศ.", as read (Arabic digits), blank for the pen
  bool withExtraPay = false; // "รับรองเงินจ่ายเพิ่มด้วย"
  // One per income column that counts for the tax reserve; a row of 0 is
  // left out of the list.
  std::vector<ExtraPayRow> extraPay;
  QString staffType; // the person's PTYPE
  OfficeTexts office;
};

// Why the letter's date cannot be printed: a day the month does not have in
// that Buddhist-era year ("30 กุมภาพันธ์ 2568"), or in any year while the year
// is left blank (0); empty when it has it or the day is blank (0).
QString LetterDayProblem(int day, int month, int year);

// The letter as the dialog first shows it for the current person of a
// dataset over TB_SALARY with the pay calculation on it, dated today.  The
// level and salary are the claim basis (PATH2, SALARY2) when SALARY2 is above
// 0; an extra-pay amount below 0 counts as 0, which the list leaves out.
SalaryCertificate SalaryCertificateOf(const db::Dataset &person,
                                      TDateTime today);

// "หนังสือรับรองเงินเดือน" followed by the word of the staff type.
QString SalaryCertificateTitle(const QString &staffType);

// The body's paragraph without its indent: with the extra pay it ends
// announcing the list, else with the office and the ministry.
QString SalaryCertificateParagraph(const SalaryCertificate &letter);

// The page on the open page of printer; the emblem from appDir when it is
// there.
void PrintSalaryCertificate(TPrintControl &printer, const QString &appDir,
                            const SalaryCertificate &letter);
