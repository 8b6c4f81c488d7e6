#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "taxdocs/LetterParts.h"

#include <QString>

#include <vector>

class TConfig;
class TPrintControl;
namespace db {
class Connection;
class Dataset;
} // namespace db

// Form 5110, "หนังสือรับรองการจ่ายเงินเดือนครั้งสุดท้าย": the last-pay
// certificate an office gives a civil servant who moves to another
// disbursing office, report code 203.

// The codes and the source office the form keeps between runs, sector "5110".
struct Form5110Codes {
  QString area;    // "Area": "รหัสเขตท้องที่"
  QString units;   // "Units": "รหัสหน่วยงาน"
  QString payment; // "Payment": "รหัสหน่วยเบิก"
  QString
      krung; // "Krung": where the pay came from, "สำนักงานคลังจังหวัด" by default
};
Form5110Codes ReadForm5110Codes(TConfig &config);
// All of them or none.
void WriteForm5110Codes(TConfig &config, db::Connection &connection,
                        const Form5110Codes &codes);

// What the form prints: the texts as the officer left them in the dialog,
// the salary and the extra-pay rows as it read them, the boxes, and the
// person's PID and SAVRATE.
struct Form5110 {
  QString bookNumber;     // "เลขหนังสือที่"
  QString date;           // "ลงวันที่"
  QString name;           // "ชื่อ - นามสกุล"
  QString position;       // "ตำแหน่ง"
  QString positionNumber; // "เลขตำแหน่ง"
  QString level;          // "ระดับ"
  Currency salary; // "ขั้น", printed by Form5110SalaryText
  Currency tax;    // the monthly tax, as "พิมพ์" read it (Form5110AmountText)
  QString budget; // "งบประมาณของ"
  std::vector<ExtraPayRow> extraPay;
  QString order;     // "ตามคำสั่ง"
  QString orderDate; // its "ลงวันที่"
  QString lastMonth; // "เบิกครั้งสุดท้ายเดือน"
  QString periodFrom; // "ตั้งแต่วันที่"
  QString periodTo;   // "ถึงวันที่"
  bool transferPost = false; // "โอนอัตราไปตั้งจ่ายทาง"
  QString transferTo;
  bool newPost =
      true; // "ขาดจากอัตราเดิมไปตั้งจ่ายใหม่"; always the opposite of transferPost
  QString newOffice;
  QString startDate; // "ตั้งแต่วันที่" of the new office
  bool fundMember = false; // "เป็นสมาชิก กบข.  หักจ่ายเดือนละ"
  Currency fundAmount; // as "พิมพ์" read it (Form5110AmountText)
  Form5110Codes codes;
  QString pid;
  Currency savRate;
  QString company; // System/Company: the office that certifies
};

// The salary as the form writes it, in its box and on the page: whole baht
// without satang ("25,000"), else with them ("26,500.50"), never rounded.
QString Form5110SalaryText(Currency salary);

// The monthly tax and the fund contribution as the form writes them, in
// their boxes and on the page: "###,###,##0.00" ("450.00").
QString Form5110AmountText(Currency amount);

// The form as the dialog first shows it for the current person of a
// dataset over TB_SALARY with the pay calculation on it, dated today, with
// the codes the settings keep.  Any SALARY2 other than 0 makes the claim
// basis (PATH2, SALARY2) the salary; the extra pay is every income column
// that counts for the tax reserve, then the back pay of the month when it is
// not 0.
Form5110 Form5110Of(const db::Dataset &person, const Form5110Codes &codes,
                    TDateTime today);

// The month's last-pay period: the month's name and year, its first and
// last day, and the first day of the next month.
struct LastPayPeriod {
  QString month;
  QString from;
  QString to;
  QString next;
};
LastPayPeriod LastPayPeriodOf(TDateTime today);

// The sums of the second paragraph: the extra pay, the salary with it, and
// the captions joined by ", " ("-" when there are none).  Every row counts,
// one with an empty caption too.
struct Form5110Sums {
  Currency total;
  Currency net;
  QString list;
};
Form5110Sums Form5110SumsOf(const Form5110 &form);

// The first and second paragraphs without their indent.
QString Form5110FirstParagraph(const Form5110 &form);
QString Form5110SecondParagraph(const Form5110 &form, const Form5110Sums &sums);

// The page on the open page of printer.
void PrintForm5110(TPrintControl &printer, const Form5110 &form);
