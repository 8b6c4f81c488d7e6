// The salary certificate (code 202): what its window shows for the main
// window's person, the letter it prints from what the officer left there,
// and the recorded page.

#include "taxdocs/SalaryCertificate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

#include "LetterTestSupport.h"

namespace {

using namespace lettertest;

// Opens the window of report 202 for a stored person, works in it as the officer would, and
// compares the printed letter with the expected Thai text. A test stores a person, puts the main
// window on that id, then prints with a callback that runs while the window is open. What came out
// is read afterwards from shown and pages(), which fill up across runs, so a test that prints
// repeatedly clears shown or compares its size before and after. Runs that end in a refusal or a
// cancel skip certify, because they have to answer a message box or leave by another button.
class SalaryCertificateTest : public LetterTest {
protected:
  // Prints code 202 for the person; action works in the window first, then
  // "พิมพ์".
  void certify(std::int64_t id,
               const std::function<void(QDialog *)> &action = {}) {
    // The letter is about the person the main window stands on, so this must come before the
    // print.
    mainWindowOn(id);
    printWith(202, [action](QDialog *w) {
      // Calling an empty std::function throws, and the default argument is an empty one.
      if (action)
        action(w);
      press(w, "BitBtn1");
    });
  }

  const QString office = u("โรงเรียนบ้านหนองบัว");
};

TEST_F(SalaryCertificateTest,
       LevelAndSalaryComeFromTheClaimBasisOnlyWhenItIsAboveZero) {
  struct Case {
    Currency salary2;
    const char *level;
    Currency salary;
  };
  // Zero and minus 100 both leave the record's own level and 25,000; only an amount above zero
  // switches level and salary, and it switches the two together.
  const Case cases[] = {
      {Currency(), "ค.ศ.2", Currency::baht(25000)},
      {Currency::fromRaw(265005000), "ค.ศ.3", Currency::fromRaw(265005000)},
      {-Currency::baht(100), "ค.ศ.2", Currency::baht(25000)}};
  int item = 0;
  for (const Case &c : cases) {
    mainWindowOn(
        person(++item, changed(teacher(), {{u("SALARY2"), c.salary2}})));
    // Built straight from the table's current row with no window involved, so mainWindowOn has to
    // have moved the row first.
    const SalaryCertificate letter = SalaryCertificateOf(module->SalTbl, today);
    EXPECT_EQ(letter.level, u(c.level)) << c.salary2;
    EXPECT_EQ(letter.salary, c.salary) << c.salary2;
    EXPECT_EQ(letter.name, u("นายสมชาย ใจดี"));
    EXPECT_EQ(letter.position, u("ครู"));
    EXPECT_EQ(letter.day, u("10"));
    // The month is a number counted from 1, while day and year are text ready for their boxes; the
    // window's month list counts from 0, so 4 is its index 3.
    EXPECT_EQ(letter.month, 4);
    EXPECT_EQ(letter.year, u("2568"));
  }
}

TEST_F(SalaryCertificateTest, TheTitleNamesTheStaffType) {
  // The word follows the leading code, not the text after the dots: a bare "3" still gives
  // ลูกจ้างประจำ, and "9..อื่น" gives the general ลูกจ้าง rather than its own wording. An empty
  // type gets that same word.
  const std::pair<const char *, const char *> cases[] = {
      {"1..ข้าราชการ", "ข้าราชการ"},
      {"2..พนักงานราชการ", "พนักงานราชการ"},
      {"3", "ลูกจ้างประจำ"},
      {"4..ลูกจ้างชั่วคราว", "ลูกจ้าง"},
      {"", "ลูกจ้าง"},
      {"9..อื่น", "ลูกจ้าง"}};
  for (const auto &[type, word] : cases)
    EXPECT_EQ(SalaryCertificateTitle(u(type)), u("หนังสือรับรองเงินเดือน") + u(word))
        << type;

  // One type is also printed, to show that the page carries the title the function returns.
  certify(person(1, changed(teacher(), {{u("PTYPE"), u("2..พนักงานราชการ")}})));
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(textsOn(pages()[0], u("หนังสือรับรองเงินเดือนพนักงานราชการ")), 1);
}

TEST_F(SalaryCertificateTest,
       WithoutAnExtraPayColumnTheLetterVouchesForTheOfficeAndMinistry) {
  // Both start at values the checks below reject, so the test fails if the callback never ran.
  int rows = -1;
  bool canCertifyExtraPay = true;
  certify(person(1, teacher()), [&](QDialog *w) {
    rows = childOf<QTableWidget>(w, "Sg")->rowCount();
    canCertifyExtraPay = childOf<QCheckBox>(w, "Cb")->isEnabled();
    // The box holds the bare number; the thousands comma and the two decimals appear only in the
    // letter, as 25,000.00.
    EXPECT_EQ(editOf(w, "Edit4")->text(), u("25000"));
    keepPicture(w, u("P202Frm-plain"));
  });
  EXPECT_EQ(rows, 0) << "the title row only";
  EXPECT_FALSE(canCertifyExtraPay);
  // The order counts: the confirmation is asked before the window opens, and pressing print asks
  // nothing more.
  EXPECT_EQ(officer.asked, (std::vector<QString>{
                               u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                               u("dialog: TP202Frm")}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].orientation, poPortrait);
  EXPECT_FALSE(shown[0].pageNumbers);
  ASSERT_EQ(pages().size(), 1u);
  // The whole body is a single box text compared exactly, so the indent of 17 blanks and each
  // four-blank gap are part of what is checked.
  EXPECT_EQ(
      boxTextsOf(pages()[0]),
      QStringList{QString(17, QLatin1Char(' ')) +
                  u("หนังสือฉบับนี้ให้ไว้เพื่อรับรองว่า นายสมชาย ใจดี    "
                    "ปัจจุบันรับราชการในตำแหน่ง ครู    "
                    "รับเงินเดือนในระดับ ค.ศ.2    ขั้น 25,000.00 บาท    สังกัด ") +
                  office + u("    กระทรวงศึกษาธิการ    จริงทุกประการ")});
  EXPECT_EQ(textsOn(pages()[0], u("ที่    ศธ 04123/")), 1);
  EXPECT_EQ(textsOn(pages()[0], office), 1);
  EXPECT_EQ(textsOn(pages()[0], CfgAddress), 1);
  EXPECT_EQ(textsOn(pages()[0], u("ลงชื่อ")), 1);
  // Sixty blanks between the brackets leave room for the signer's name to be written by hand.
  EXPECT_EQ(
      textsOn(pages()[0], u("(") + QString(60, QLatin1Char(' ')) + u(")")), 1);
}

TEST_F(SalaryCertificateTest,
       TheExtraPayListLeavesOutZeroAmountsThatStillHaveTheirRow) {
  flagIncome(3, u("เงินวิทยฐานะ"));
  flagIncome(5, u("ค่าตอบแทนพิเศษ"));
  flagIncome(11, u("เงินเดือนครึ่งแรก")); // the first-half salary never counts
  // Column 11 is flagged like the other two and then has TaxReserve turned off; it must still get
  // no row, which the two-row grid below confirms.
  IncomeColumns[11].TaxReserve = false;
  const std::int64_t id =
      person(1, changed(teacher(), {{u("REC3"), Currency::baht(3500)}}));
  QStringList grid;
  certify(id, [&grid](QDialog *w) {
    auto *sg = childOf<QTableWidget>(w, "Sg");
    // The rows hold data from index 0 on, since the titles are not counted: two pay columns make
    // two rows.
    for (int r = 0; r < sg->rowCount(); ++r)
      grid << sg->item(r, 0)->text() + u("|") + sg->item(r, 1)->text();
    EXPECT_FALSE(sg->isEnabled())
        << "the officer reads the grid, never edits it";
    auto *cb = childOf<QCheckBox>(w, "Cb");
    EXPECT_TRUE(cb->isEnabled());
    EXPECT_FALSE(cb->isChecked());
    EXPECT_FALSE(childOf<QWidget>(w, "Panel2")->isEnabled());
    // click() does nothing on a disabled button, so this step relies on Cb being enabled, as
    // checked above.
    cb->click();
    EXPECT_TRUE(childOf<QWidget>(w, "Panel2")->isEnabled());
    keepPicture(w, u("P202Frm"));
  });
  // REC5 has no amount, so its row is there with an empty cell rather than 0.00.
  EXPECT_EQ(grid, (QStringList{u("เงินวิทยฐานะ|3,500.00"), u("ค่าตอบแทนพิเศษ|")}));
  ASSERT_EQ(pages().size(), 1u);
  const TMetaFile &page = pages()[0];
  ASSERT_EQ(boxTextsOf(page).size(), 1);
  // With the list certified the sentence stops at the pointer to it, and the office and ministry
  // move to a closing line of their own, checked last.
  EXPECT_TRUE(boxTextsOf(page)[0].endsWith(
      u("ขั้น 25,000.00 บาท    และเงินเพิ่มตามรายละเอียดต่อไปนี้")));
  EXPECT_EQ(textsOn(page, u("-    เงินวิทยฐานะ")), 1);
  EXPECT_EQ(textsOn(page, u("3,500.00 บาท")), 1);
  EXPECT_EQ(textsOn(page, u("-    ค่าตอบแทนพิเศษ")), 0);
  EXPECT_EQ(textsOn(page, u("สังกัด    ") + office +
                              u("    กระทรวงศึกษาธิการ    จริงทุกประการ")),
            1);
}

// The day and year boxes hold a day and a year: what the letter prints is
// what they read, in Arabic digits, blank left for the pen; a text that is
// neither is refused naming the box, nothing printed.
TEST_F(SalaryCertificateTest, TheDateLineIsTheChosenMonthWithTheDayAndYearRead) {
  certify(person(1, teacher()), [](QDialog *w) {
    EXPECT_EQ(editOf(w, "Edit5")->text(), u("10"));
    EXPECT_EQ(childOf<QComboBox>(w, "MCombo")->currentText(), u("เมษายน"));
    EXPECT_EQ(editOf(w, "Edit6")->text(), u("2568"));
    editOf(w, "Edit5")->setText(u("๑"));
    // The list counts from 0, so index 11 is ธันวาคม.
    childOf<QComboBox>(w, "MCombo")->setCurrentIndex(11);
    editOf(w, "Edit6")->setText(u("๒๕๙๙\u200B"));
  });
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(textsOn(pages()[0],
                    u("ให้ไว้    ณ    วันที่    1    เดือน  ธันวาคม    พ.ศ.    2599")),
            1);

  // Without this the first letter would still be counted among the pages below.
  shown.clear();
  certify(person(2, teacher()), [](QDialog *w) {
    editOf(w, "Edit5")->setText(QString());
    editOf(w, "Edit6")->setText(QString());
  });
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(textsOn(pages()[0],
                    u("ให้ไว้    ณ    วันที่        เดือน  เมษายน    พ.ศ.    ")),
            1);

  const std::int64_t id = person(3, teacher());
  // Each text breaks one rule: a character that is no digit, a year of two digits, a year with a
  // fraction, a day beyond the longest month, a day with a fraction.
  const std::pair<const char *, const char *> refused[] = {
      {"Edit6", "2,5x"}, {"Edit6", "67"}, {"Edit6", "2568.5"}, {"Edit5", "32"}, {"Edit5", "1.5"}};
  for (const auto &[box, typed] : refused) {
    SCOPED_TRACE(typed);
    const std::size_t previews = shown.size();
    QString said;
    mainWindowOn(id);
    // The init captures copy the two names because C++17 does not let a lambda capture structured
    // bindings directly.
    printWith(202, [&, box = box, typed = typed](QDialog *w) {
      editOf(w, box)->setText(u(typed));
      // The answer is set up before the press, because the message box is modal and would
      // otherwise hold the press up with nobody to close it.
      modal::answerBox(&said);
      press(w, "BitBtn1");
      EXPECT_EQ(w->focusWidget(), editOf(w, box));
      press(w, "BitBtn2");
    });
    EXPECT_TRUE(said.contains(u("\"") + u(typed) + u("\""))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(u("ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง"))) << said.toStdString();
    EXPECT_EQ(shown.size(), previews) << "nothing printed";
  }
}

// The day must be one of the chosen month's: of the year typed (29
// February 2567 is one, of 2568 none), of some year while the year is left
// for the pen.  A day the month does not have is refused naming the day's
// box, nothing printed.
TEST_F(SalaryCertificateTest, ADayTheMonthDoesNotHaveIsRefused) {
  const std::int64_t id = person(1, teacher());
  // Years are Buddhist-era, 543 ahead: 2567 is 2024, a leap year, so day 29 of month 2 prints,
  // while 2568 is 2025 and refuses it. With no year typed 29 passes but 30 does not, and the
  // message then names the month alone. Thai digits come back in Arabic ones, ๓๑ as 31.
  const struct Case {
    const char *day;
    int month;
    const char *year;
    const char *printed; // empty: refused
    const char *problem;
  } cases[] = {
      {"30", 2, "2568", "", "วันที่ 30 ไม่มีในเดือนกุมภาพันธ์ 2568"},
      {"29", 2, "๒๕๖๘", "", "วันที่ 29 ไม่มีในเดือนกุมภาพันธ์ 2568"},
      {"๓๑", 4, "2568", "", "วันที่ 31 ไม่มีในเดือนเมษายน 2568"},
      {"30", 2, "", "", "วันที่ 30 ไม่มีในเดือนกุมภาพันธ์"},
      {"29", 2, "2567",
       "ให้ไว้    ณ    วันที่    29    เดือน  กุมภาพันธ์    พ.ศ.    2567", ""},
      {"29", 2, "", "ให้ไว้    ณ    วันที่    29    เดือน  กุมภาพันธ์    พ.ศ.    ",
       ""},
      {"31", 12, "2568",
       "ให้ไว้    ณ    วันที่    31    เดือน  ธันวาคม    พ.ศ.    2568", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.day) + "/" + std::to_string(c.month) + "/" +
                 c.year);
    shown.clear();
    QString said;
    mainWindowOn(id);
    printWith(202, [&](QDialog *w) {
      typeInto(editOf(w, "Edit5"), u(c.day));
      childOf<QComboBox>(w, "MCombo")->setCurrentIndex(c.month - 1);
      typeInto(editOf(w, "Edit6"), u(c.year));
      // An empty string starts with its terminating zero, so this is true only for the rows that
      // print.
      if (*c.printed) {
        press(w, "BitBtn1");
        return;
      }
      modal::answerBox(&said);
      press(w, "BitBtn1");
      // The focus goes to the day even when the year typed is what rules that day out.
      EXPECT_EQ(w->focusWidget(), editOf(w, "Edit5"));
      press(w, "BitBtn2");
    });
    if (!*c.printed) {
      // Compared whole, so the order is fixed too: the person, the box, the problem, then what to
      // do.
      EXPECT_EQ(said, u("เลขประชาชน 3100100123456 นายสมชาย ใจดี ช่อง \"ให้ไว้ ณ วันที่\" ") +
                          u(c.problem) +
                          u(" ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง"));
      EXPECT_TRUE(shown.empty()) << "nothing printed";
      continue;
    }
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(textsOn(pages()[0], u(c.printed)), 1);
  }
}

// The letter's salary is read as every amount is read: text that is no
// amount, a negative one or one with a decimal too many is refused naming
// the person and "อัตรา", nothing printed, the window left open on the box.
TEST_F(SalaryCertificateTest, ASalaryThatIsNoAmountIsRefusedBeforePrinting) {
  const std::int64_t id = person(1, teacher());
  // These cover words, an exponent, a minus sign, a comma that does not mark thousands and a third
  // decimal. A lone blank is refused too, unlike "0", which the next test accepts.
  const char *const refused[] = {"ไม่ทราบ", "1.5e3", "-5", "1,23", "1.005", " "};
  for (const char *typed : refused) {
    SCOPED_TRACE(typed);
    const std::size_t previews = shown.size();
    QString said;
    bool stayed = false;
    mainWindowOn(id);
    printWith(202, [&](QDialog *w) {
      editOf(w, "Edit4")->setText(u(typed));
      modal::answerBox(&said);
      press(w, "BitBtn1");
      // Read before BitBtn2 closes the window; a refusal must leave it open for the officer to
      // correct the box.
      stayed = w->isVisible();
      EXPECT_EQ(w->focusWidget(), editOf(w, "Edit4"));
      press(w, "BitBtn2");
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(said.startsWith(u("เลขประชาชน "))) << said.toStdString();
    EXPECT_TRUE(said.contains(u("ช่อง \"อัตรา\""))) << said.toStdString();
    // Nothing is saved here: the letter is what cannot be made.
    EXPECT_TRUE(said.endsWith(u("ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง")))
        << said.toStdString();
    EXPECT_EQ(shown.size(), previews) << "nothing printed";
  }
}

// What the letter prints is the amount the box read, in every way the
// officer may write it: Thai digits as every other box takes them, blanks
// and invisible characters pasted at its edges.
TEST_F(SalaryCertificateTest, TheLetterPrintsTheSalaryTheBoxRead) {
  const std::int64_t id = person(1, teacher());
  // The amount is rewritten, not copied: "18,000.5" gains its second decimal and Thai digits turn
  // Arabic. "0" is accepted, but the letter leaves the amount blank.
  const std::pair<const char *, const char *> cases[] = {
      {"๑๘,๐๐๐.๐๐", "18,000.00"},
      {"๑๘๐๐๐", "18,000.00"},
      {"18,000.5", "18,000.50"},
      {" 18000 ", "18,000.00"},
      {"\u200B18000\u00A0", "18,000.00"},
      {"0", ""}};
  for (const auto &[typed, printed] : cases) {
    SCOPED_TRACE(typed);
    shown.clear();
    certify(id, [typed = typed](QDialog *w) {
      editOf(w, "Edit4")->setText(QString::fromUtf8(typed));
    });
    ASSERT_EQ(pages().size(), 1u);
    const QStringList boxes = boxTextsOf(pages()[0]);
    ASSERT_EQ(boxes.size(), 1);
    // The words on both sides are part of the match, so for "0" the two blanks must meet with
    // nothing in between.
    EXPECT_TRUE(boxes[0].contains(u("    ขั้น ") + u(printed) + u(" บาท    สังกัด")))
        << boxes[0].toStdString();
  }
}

// The extra pay printed is what the grid's cells read, Thai digits too; a
// cell of 0 or left blank is left out of the list.
TEST_F(SalaryCertificateTest, AnExtraPayRowInThaiDigitsIsPrinted) {
  flagIncome(3, u("เงินวิทยฐานะ"));
  flagIncome(5, u("ค่าตอบแทนพิเศษ"));
  flagIncome(6, u("ค่าครองชีพ"));
  const std::int64_t id =
      person(1, changed(teacher(), {{u("REC3"), Currency::baht(3500)},
                                    {u("REC6"), Currency::baht(1000)}}));
  certify(id, [](QDialog *w) {
    childOf<QCheckBox>(w, "Cb")->click();
    auto *sg = childOf<QTableWidget>(w, "Sg");
    // Setting an item's text from code works although the grid is closed to the officer. Row 0
    // keeps its stored 3,500 but in Thai digits, row 1 stays blank because REC5 has no amount, and
    // row 2 goes from 1,000 to zero.
    sg->item(0, 1)->setText(u("๓,๕๐๐.๐๐"));
    sg->item(2, 1)->setText(u("๐"));
  });
  ASSERT_EQ(pages().size(), 1u);
  const TMetaFile &page = pages()[0];
  EXPECT_EQ(textsOn(page, u("-    เงินวิทยฐานะ")), 1);
  EXPECT_EQ(textsOn(page, u("3,500.00 บาท")), 1);
  EXPECT_EQ(textsOn(page, u("-    ค่าตอบแทนพิเศษ")), 0);
  EXPECT_EQ(textsOn(page, u("-    ค่าครองชีพ")), 0);
}

TEST_F(SalaryCertificateTest,
       EachRunStartsFromThePersonAgainAndOnlyPrintPrints) {
  const std::int64_t id = person(1, teacher());
  mainWindowOn(id);
  printWith(202, [](QDialog *w) {
    editOf(w, "Edit1")->setText(u("คนอื่น"));
    press(w, "BitBtn2");
  });
  EXPECT_TRUE(shown.empty());
  // The main window has not moved, so the name typed in the cancelled run would show here if the
  // window kept it.
  printWith(202, [](QDialog *w) {
    EXPECT_EQ(editOf(w, "Edit1")->text(), u("นายสมชาย ใจดี"));
    w->close();
  });
  EXPECT_TRUE(shown.empty()) << "the close box is no print";
  EXPECT_EQ(ReportOption, 0);
}

TEST_F(SalaryCertificateTest, TheEmblemIsDrawnWhenThereIsOne) {
  // Counts the page's picture operations; each comparison adds 1 or 0.
  const auto images = [](const TMetaFile &page) {
    int n = 0;
    for (const TDrawOp &op : page.Ops())
      n += op.kind == TDrawOp::Image;
    return n;
  };
  const std::int64_t id = person(1, teacher());
  certify(id);
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(images(pages()[0]), 0) << "no krut.jpg: the letter goes without it";

  const QString emblem = QDir(module->AppDir()).filePath(u("krut.jpg"));
  // A krut.jpg that exists but cannot be read as a picture is an error that passes out through
  // certify, unlike an absent one, which the letter does without.
  ASSERT_TRUE(reporttest::writeFile(emblem, u("no picture").toUtf8()));
  shown.clear();
  EXPECT_THROW(certify(id), std::runtime_error);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SalaryCertificateTest, RecordedPage) {
  // A real picture is written first, so the recorded page includes the emblem.
  ASSERT_TRUE(reporttest::writeFile(
      QDir(module->AppDir()).filePath(u("krut.jpg")), standInJpeg(300, 300)));
  flagIncome(3, u("เงินวิทยฐานะ"));
  flagIncome(4, u("ค่าตอบแทนรายเดือน"));
  const std::int64_t id =
      person(1, changed(teacher(), {{u("REC3"), Currency::baht(3500)},
                                    {u("REC4"), Currency::baht(3500)}}));
  expectGoldenPage(u("salary-certificate"), [&] {
    // Ticking Cb puts the extra pay list on the page; its two rows share one amount, and only
    // their names tell them apart.
    certify(id, [](QDialog *w) { childOf<QCheckBox>(w, "Cb")->click(); });
  });
}

} // namespace
