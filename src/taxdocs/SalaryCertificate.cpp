/*
 * Builds and prints a salary letter for one person. SalaryCertificateOf fills the letter from a
 * dataset row, LetterDayProblem checks a date, and PrintSalaryCertificate draws from the filled
 * letter without going back to the dataset. The office sentence has one of two places: it ends the
 * paragraph or, with extra pay, follows the list. Printing works down the open page from the
 * current position, so the order of the calls sets the layout.
 */
#include "taxdocs/SalaryCertificate.h"

#include "foundation/Globals.h"
#include "foundation/reading/MonthDays.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "printengine/PrintControl.h"
#include "registers/ReportHelpers.h"
#include "taxdocs/RowFields.h"

#include <algorithm>
#include <functional>

namespace {

const QString Blanks4 = QStringLiteral("    ");

QString IncomeColumnName(int n) { return QStringLiteral("REC%1").arg(n); }

// "สังกัด", the office and the ministry, "จริงทุกประการ": how the letter vouches.
// Inside the paragraph one blank follows "สังกัด", on its own line after the
// extra-pay list four do.
QString OfficeSentence(const OfficeTexts &office, const QString &gap) {
  return QStringLiteral("สังกัด") + gap + office.company +
         QStringLiteral("    กระทรวง") + office.ministry +
         QStringLiteral("    จริงทุกประการ");
}

} // namespace

QString LetterDayProblem(int day, int month, int year) {
  // The month range is tested before DaysInMonthBE() is asked, so it gets only 1 to 12; a month
  // outside that passes without a message. Day 30, month 2, year 2568 exceeds 28 and gets one.
  if (day <= 0 || month < 1 || month > 12 || day <= DaysInMonthBE(month, year))
    return {};
  QString problem = QStringLiteral("วันที่ %1 ไม่มีในเดือน%2").arg(day).arg(ThaiMonthName(month, false));
  if (year > 0)
    problem += QStringLiteral(" %1").arg(year);
  return problem;
}

SalaryCertificate SalaryCertificateOf(const db::Dataset &person,
                                      TDateTime today) {
  SalaryCertificate letter;
  letter.name = RowText(person, "FullName");
  letter.position = ItemText(RowText(person, "POSIT"));
  // One test picks both level and salary, so the letter cannot pair the level of one basis with
  // the salary of the other.
  const bool claimBasis = RowMoney(person, "SALARY2") > Currency();
  letter.level = RowText(person, claimBasis ? "PATH2" : "PATH1");
  letter.salary = RowMoney(person, claimBasis ? "SALARY2" : "SALARY1");
  // n is both the index in IncomeColumns and the number in the REC name. Rows of 0 stay in
  // extraPay and are dropped only at printing.
  for (int n = 2; n <= 11; ++n) {
    if (!IncomeColumns[n].TaxReserve)
      continue;
    const Currency amount = person.field(IncomeColumnName(n)).asCurrency();
    letter.extraPay.push_back(
        {IncomeColumns[n].Caption, std::max(amount, Currency())});
  }
  std::uint16_t year = 0, month = 0, day = 0;
  DecodeThaiDate(today, year, month, day);
  letter.day = QString::number(day);
  letter.month = month;
  letter.year = QString::number(year);
  letter.staffType = RowText(person, "PTYPE");
  letter.office = CurrentOfficeTexts();
  return letter;
}

QString SalaryCertificateTitle(const QString &staffType) {
  const QString code = ItemCode(staffType);
  // Stays for an empty code or one other than 1, 2 and 3.
  QString word = QStringLiteral("ลูกจ้าง");
  if (code == QLatin1String("1"))
    word = QStringLiteral("ข้าราชการ");
  else if (code == QLatin1String("2"))
    word = QStringLiteral("พนักงานราชการ");
  else if (code == QLatin1String("3"))
    word = QStringLiteral("ลูกจ้างประจำ");
  return QStringLiteral("หนังสือรับรองเงินเดือน") + word;
}

QString SalaryCertificateParagraph(const SalaryCertificate &letter) {
  QString text = QStringLiteral("หนังสือฉบับนี้ให้ไว้เพื่อรับรองว่า ") + letter.name +
                 QStringLiteral("    ปัจจุบันรับราชการในตำแหน่ง ") +
                 letter.position + QStringLiteral("    รับเงินเดือนในระดับ ") +
                 letter.level + QStringLiteral("    ขั้น ") +
                 ReportMoney(letter.salary) +
                 QStringLiteral(" บาท");
  // Ends here because PrintSalaryCertificate() writes the office sentence itself after the list;
  // adding it here too would print it twice.
  if (letter.withExtraPay)
    return text + QStringLiteral("    และเงินเพิ่มตามรายละเอียดต่อไปนี้");
  return text + Blanks4 + OfficeSentence(letter.office, QStringLiteral(" "));
}

void PrintSalaryCertificate(TPrintControl &printer, const QString &appDir,
                            const SalaryCertificate &letter) {
  if (const std::optional<QImage> emblem = LetterEmblem(appDir))
    DrawLetterEmblem(printer, *emblem, printer.TopMargin());

  // Counted from the top margin, so the text starts at the same height with or without the emblem.
  printer.SetY(printer.TopMargin() + 0.75f);
  printer.SetFont(CfgPrintFont, 14, 0);
  // The helper returns how many lines it used, and NewLines() moves past them.
  printer.NewLines(WriteBesideOffice(printer, QStringLiteral("ที่") + Blanks4,
                                     letter.office.bookNumber, 1.0f,
                                     letter.office.company, 2));
  printer.NewLines(WriteToRightLimit(printer, letter.office.address,
                                     printer.LeftMargin(), 2, 1));
  HalfLineDown(printer);

  printer.SaveFont();
  printer.SetFont(CfgPrintFont, 16, fsBold);
  printer.SetColumns({0.5f, 6.8f});
  printer.WriteColumnCenter(2, SalaryCertificateTitle(letter.staffType));
  printer.NewLine();
  printer.RestoreFont();
  HalfLineDown(printer);

  WriteIndentedParagraph(printer, 17, SalaryCertificateParagraph(letter));
  printer.NewLine();

  // Each row of extra pay, the sentence after them and the date with the
  // signature go whole onto the page they start on; one that would reach
  // below the foot (long captions, every column counted) goes on at the top
  // of a further page.
  const auto continued = [&printer] { printer.NewPage(); };
  const auto block = [&](const std::function<void()> &draw) {
    printer.KeepOnPage(draw, continued);
  };
  if (letter.withExtraPay) {
    for (const ExtraPayRow &row : letter.extraPay) {
      const Currency amount = row.amount;
      if (amount.isZero())
        continue;
      block([&] {
        printer.SetColumns({1.3f, 3.0f, 1.0f});
        printer.NewLines(WriteCaptionAndAmount(
            printer, QStringLiteral("-") + Blanks4 + row.caption,
            ReportMoney(amount) + QStringLiteral(" บาท")));
      });
    }
    // Set again because a list with only zero rows never reaches the SetColumns() in the loop, and
    // ColumnLeft(2) below must be the left edge of the caption column, after the 1.3 of column 1.
    printer.SetColumns({1.3f, 3.0f, 1.0f});
    printer.NewLine();
    // The sentence spans the page from the list's caption column.
    block([&] {
      printer.NewLines(WriteToRightLimit(printer,
                                         OfficeSentence(letter.office, Blanks4),
                                         printer.ColumnLeft(2), 3));
    });
    // Takes back one line, so the two lines added next leave the date one line further down than
    // the sentence's end, not two.
    printer.SetY(printer.GetY() - printer.LineHeight());
  }

  printer.NewLines(2);
  // Date and signature share one block, so a page break cannot part them. An empty day or year
  // leaves only the blanks around it.
  block([&] {
    WriteToRightLimit(printer,
                      QStringLiteral("ให้ไว้    ณ    วันที่    ") + letter.day +
                          QStringLiteral("    เดือน  ") +
                          ThaiMonthName(letter.month, false) +
                          QStringLiteral("    พ.ศ.    ") + letter.year,
                      3.0f);
    printer.NewLines(2);
    WriteHandSignerLines(printer, 4.0f, 4.25f, 60, 3.85f);
  });
}
