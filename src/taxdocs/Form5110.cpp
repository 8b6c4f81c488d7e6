#include "taxdocs/Form5110.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "printengine/PrintControl.h"
#include "registers/ReportHelpers.h"
#include "taxdocs/RowFields.h"

#include <functional>

namespace {

const QString Sector = QStringLiteral("5110");
const QString AmountPattern = QStringLiteral("###,###,##0.00");

QString FullDate(int year, int month, int day) {
  return ThaiDateText(false, EncodeDateBE(static_cast<std::uint16_t>(year),
                                          static_cast<std::uint16_t>(month),
                                          static_cast<std::uint16_t>(day)));
}

// A row of the list: the number, the caption and the amount; a row without
// a caption is a dotted blank for the officer's pen.  Answers the lines the
// row takes.
int WriteExtraPayRow(TPrintControl &printer, int number,
                     const ExtraPayRow &row) {
  if (row.caption.trimmed().isEmpty())
    return WriteCaptionAndAmount(printer,
                                 QString::number(number) +
                                     QStringLiteral(".") +
                                     QString(5, QLatin1Char(' ')) +
                                     QString(63, QLatin1Char('.')),
                                 QStringLiteral("...................บาท"));
  return WriteCaptionAndAmount(
      printer, QString::number(number) + QStringLiteral(".    ") + row.caption,
      ReportMoney(row.amount) + QStringLiteral("  บาท"));
}

} // namespace

Form5110Codes ReadForm5110Codes(TConfig &config) {
  return {config.ReadString(Sector, QStringLiteral("Area"), QString()),
          config.ReadString(Sector, QStringLiteral("Units"), QString()),
          config.ReadString(Sector, QStringLiteral("Payment"), QString()),
          config.ReadString(Sector, QStringLiteral("Krung"),
                            QStringLiteral("สำนักงานคลังจังหวัด"))};
}

void WriteForm5110Codes(TConfig &config, db::Connection &connection,
                        const Form5110Codes &codes) {
  WriteSettingsTogether(config, connection, Sector,
                        {{QStringLiteral("Area"), codes.area},
                         {QStringLiteral("Units"), codes.units},
                         {QStringLiteral("Payment"), codes.payment},
                         {QStringLiteral("Krung"), codes.krung}});
}

QString Form5110AmountText(Currency amount) {
  return FormatFloat(AmountPattern, amount);
}

QString Form5110SalaryText(Currency salary) {
  // A salary with satang keeps every decimal it has: the box is read back as
  // it shows.
  const bool whole = salary.rounded(0) == salary;
  return FormatFloat(whole ? QStringLiteral("###,###,##0")
                           : QStringLiteral("###,###,##0.00##"),
                     salary);
}

LastPayPeriod LastPayPeriodOf(TDateTime today) {
  std::uint16_t year = 0, month = 0, day = 0;
  DecodeThaiDate(today, year, month, day);
  const TDateTime first = EncodeDateBE(year, month, 1);
  LastPayPeriod period;
  period.month =
      ThaiMonthName(month, false) + QLatin1Char(' ') + QString::number(year);
  period.from = ThaiDateText(false, first);
  period.to = FullDate(year, month, DaysInMonthOf(first));
  period.next =
      month == 12 ? FullDate(year + 1, 1, 1) : FullDate(year, month + 1, 1);
  return period;
}

Form5110 Form5110Of(const db::Dataset &person, const Form5110Codes &codes,
                    TDateTime today) {
  Form5110 form;
  form.bookNumber = CfgBookNumber;
  form.date = ThaiDateText(false, today);
  form.name = RowText(person, "FullName");
  form.position = ItemText(RowText(person, "POSIT"));
  form.positionNumber = RowText(person, "NOPOSIT");
  // Any amount of the claim basis counts here, a negative one too.
  const bool claimBasis = !RowMoney(person, "SALARY2").isZero();
  form.level = RowText(person, claimBasis ? "PATH2" : "PATH1");
  form.salary = RowMoney(person, claimBasis ? "SALARY2" : "SALARY1");
  form.tax = RowMoney(person, "PAY1");
  form.budget = CfgCompany;
  for (int n = 2; n <= 11; ++n) {
    if (IncomeColumns[n].TaxReserve)
      form.extraPay.push_back(
          {IncomeColumns[n].Caption,
           person.field(QStringLiteral("REC%1").arg(n)).asCurrency()});
  }
  const Currency backPay = RowMoney(person, "P_SALADD");
  if (!backPay.isZero())
    form.extraPay.push_back({QStringLiteral("เงินตกเบิก"), backPay});
  form.orderDate = form.date;
  const LastPayPeriod period = LastPayPeriodOf(today);
  form.lastMonth = period.month;
  form.periodFrom = period.from;
  form.periodTo = period.to;
  form.startDate = period.next;
  form.transferPost = false;
  form.newPost = true;
  form.savRate = RowMoney(person, "SAVRATE");
  form.fundMember = form.savRate > Currency();
  form.fundAmount = RowMoney(person, "P_KBK");
  form.codes = codes;
  form.pid = RowText(person, "PID");
  form.company = CfgCompany;
  return form;
}

Form5110Sums Form5110SumsOf(const Form5110 &form) {
  Form5110Sums sums;
  for (const ExtraPayRow &row : form.extraPay) {
    sums.total += row.amount;
    sums.list = AppendComma(sums.list, row.caption);
  }
  if (sums.list.isEmpty())
    sums.list = QStringLiteral("-");
  sums.net = form.salary + sums.total;
  return sums;
}

QString Form5110FirstParagraph(const Form5110 &form) {
  return QStringLiteral("หนังสือฉบับนี้แสดงว่า ") + form.name +
         QStringLiteral("    ตำแหน่ง ") + form.position +
         QStringLiteral("    เลขประจำตำแหน่งที่ ") + form.positionNumber +
         QStringLiteral("    รับเงินเดือนจากงบประมาณของ ") + form.budget +
         QStringLiteral("    ระดับ/ชั้น/ยศ ") + form.level +
         QStringLiteral("    ขั้น ") + Form5110SalaryText(form.salary) +
         QStringLiteral(" บาท     และมีเงินเพิ่มซึ่งเบิกจ่ายจากงบประมาณรายจ่าย  "
                        "หมวดเงินเดือน    ประเภท");
}

QString Form5110SecondParagraph(const Form5110 &form,
                                const Form5110Sums &sums) {
  return QStringLiteral("จะต้องไปรับราชการตามคำสั่งที่ ") + form.order +
         QStringLiteral("  ลงวันที่ ") + form.orderDate +
         QStringLiteral("  ได้เบิกเงินเดือนครั้งสุดท้าย  ประจำเดือน ") + form.lastMonth +
         QStringLiteral("  ตั้งแต่วันที่ ") + form.periodFrom +
         QStringLiteral("  ถึงวันที่ ") + form.periodTo +
         QStringLiteral("  เป็นเงินเดือน ") + Form5110SalaryText(form.salary) +
         QStringLiteral(" บาท   และเงินเพิ่มประเภทดังกล่าวข้างต้น รวมเป็นเงิน ") +
         ReportMoney(sums.total) + QStringLiteral(" บาท  คงรับทั้งสิ้นเป็นเงิน  ") +
         ReportMoney(sums.net) + QStringLiteral(" บาท จาก ") +
         form.codes.krung +
         QStringLiteral("แล้ว และได้บันทึกหลักฐานการจ่ายเงินเดือนว่า เงินเดือนอัตรานี้") +
         QStringLiteral("และเงินเพิ่มประเภท ") + sums.list;
}

namespace {

// The form's first line, on its first page and again on every page it
// continues onto; the body's font after it.
void PrintForm5110Heading(TPrintControl &printer) {
  printer.SetFont(CfgPrintFont, 16, 0);
  printer.WriteRight(QStringLiteral("แบบ   5110"));
  printer.SetFont(CfgPrintFont, 16, fsBold);
  printer.WriteCenter(QStringLiteral("หนังสือรับรองการจ่ายเงินเดือนครั้งสุดท้าย"));
  printer.NewLines(2);
  printer.SetFont(CfgPrintFont, 14, 0);
}

// What the form says of the person's fund at its foot, under "หมายเหตุ":
// one block, never divided between pages.
void PrintForm5110Remark(TPrintControl &printer, const Form5110 &form) {
  printer.SetFont(CfgPrintFont, 14, fsBold);
  printer.WriteAt(QStringLiteral("หมายเหตุ    ข้าราชการรายนี้"), 1.0f,
                  printer.GetY());
  printer.NewLine();
  printer.SetFont(CfgPrintFont, 14, 0);
  printer.DrawCheckBox(QStringLiteral("เป็นสมาชิกกองทุน กบข."), form.fundMember,
                       1.5f, printer.GetY());
  printer.DrawCheckBox(QStringLiteral("ไม่เป็นสมาชิกกองทุน กบข."), !form.fundMember,
                       4.0f, printer.GetY());
  printer.NewLine();
  printer.DrawCheckBox(QStringLiteral("สะสม"), form.savRate > Currency(), 1.7f,
                       printer.GetY());
  printer.DrawCheckBox(QStringLiteral("ไม่สะสม"), form.savRate.isZero(), 3.0f,
                       printer.GetY());
  printer.NewLine();
  // Thirteen digits after a fixed label: it cannot reach the right margin.
  printer.WriteAt(QStringLiteral("เลขประจำตัวประชาชน    ") + form.pid, 1.5f,
                  printer.GetY());
  printer.NewLine();
  printer.NewLines(WriteToRightLimit(
      printer,
      QStringLiteral("หักเงินสะสมเข้ากองทุน กบข. ครั้งสุดท้ายเดือน  ") +
          form.lastMonth + QStringLiteral("    เป็นเงิน    ") +
          Form5110AmountText(form.fundAmount) + QStringLiteral("  บาท"),
      1.5f, 2));
  WriteToRightLimit(printer,
                    QStringLiteral("รหัสเขตท้องที่  ") + form.codes.area +
                        QStringLiteral("    รหัสหน่วยงาน  ") + form.codes.units +
                        QStringLiteral("    รหัสหน่วยเบิก  ") + form.codes.payment,
                    1.5f, 2);
}

} // namespace

void PrintForm5110(TPrintControl &printer, const Form5110 &form) {
  PrintForm5110Heading(printer);
  // Each part of the form goes whole onto the page it starts on: one that
  // would reach below the foot (long typed texts, many rows of extra pay)
  // starts a further page under the form's first line.
  const auto continued = [&printer] {
    printer.NewPage();
    PrintForm5110Heading(printer);
  };
  const auto block = [&](const std::function<void()> &draw) {
    printer.KeepOnPage(draw, continued);
  };

  printer.NewLines(WriteBesideOffice(printer, QStringLiteral("หนังสือเลขที่    "),
                                     form.bookNumber, 1.0f, form.company, 2));
  HalfLineDown(printer);
  printer.NewLines(
      WriteToRightLimit(printer, QStringLiteral("วันที่    ") + form.date, 4.0f));
  HalfLineDown(printer);

  block([&] { WriteIndentedParagraph(printer, 15, Form5110FirstParagraph(form)); });
  printer.NewLine();

  int number = 0;
  for (const ExtraPayRow &row : form.extraPay) {
    ++number;
    block([&] {
      printer.SetColumns({1.8f, 3.0f, 1.0f});
      printer.NewLines(WriteExtraPayRow(printer, number, row));
    });
  }

  printer.SetY(printer.GetY() + printer.LineHeight());
  block([&] {
    WriteIndentedParagraph(printer, 15,
                           Form5110SecondParagraph(form, Form5110SumsOf(form)));
  });
  printer.NewLine();

  block([&] {
    printer.NewLines(DrawFittedCheckBox(
        printer, QStringLiteral("โอนอัตราไปตั้งจ่ายทาง    ") + form.transferTo,
        form.transferPost, 2.2f, 2));
  });
  block([&] {
    printer.NewLines(DrawFittedCheckBox(
        printer,
        QStringLiteral("ขาดจากอัตราเงินเดือนเดิมและให้ไปเบิกจ่าย ณ สำนักเบิกใหม่") +
            form.newOffice.trimmed(),
        form.newPost, 2.2f, 2));
  });
  block([&] {
    printer.NewLines(WriteToRightLimit(
        printer,
        QStringLiteral("ตั้งแต่วันที่  ") + form.startDate +
            QStringLiteral("   เป็นต้นไป   ได้หักภาษีเงินได้ ณ ที่จ่ายไว้เดือนละ    ") +
            Form5110AmountText(form.tax) + QStringLiteral("  บาท"),
        2.45f, 2));
  });
  printer.NewLines(2);

  block([&] { WriteHandSignerLines(printer, 3.7f, 4.0f, 47, 3.5f); });
  printer.NewLines(2);

  block([&] { PrintForm5110Remark(printer, form); });
}
