// Form 5110, the last-pay certificate (code 203): what its window fills in
// from the person and the settings, its grid menu and choice boxes, the
// settings it keeps however it closes, the sums and boxes of the page, and
// the recorded page.

#include "taxdocs/Form5110.h"

#include "foundation/gui/DBControls.h"

#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>

#include "LetterTestSupport.h"

namespace {

using namespace lettertest;

// Tests reach the form by two routes. formWith and draw build a Form5110 in memory and print it
// without a window, which suits sums and layout; printWith and printedWith open the window of code
// 203 and press its buttons, which suits what the boxes read and refuse. Both routes depend on the
// fixed date set in SetUp.
class Form5110Test : public LetterTest {
protected:
  void SetUp() override {
    LetterTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the fixture would go on half built.
    if (HasFatalFailure())
      return;
    // The year is of the Buddhist era, 2567 - 543 = 2024. December makes the day after the pay
    // period fall in the next year, 1 January 2568, so the period texts below cross a year's end.
    today = EncodeDateBE(2567, 12, 10);
  }

  // Gives each row as "caption|amount", so that one list comparison checks order, captions and
  // amounts together. Both cells of a row must hold an item, as item() is null for a cell without
  // one.
  static QStringList gridOf(QDialog *w) {
    auto *sg = childOf<QTableWidget>(w, "Sg");
    QStringList rows;
    for (int r = 0; r < sg->rowCount(); ++r)
      rows << sg->item(r, 0)->text() + u("|") + sg->item(r, 1)->text();
    return rows;
  }

  // A form of the teacher with the given extra pay, as the officer left it.
  Form5110 formWith(std::vector<ExtraPayRow> rows) {
    mainWindowOn(person(1, teacher()));
    Form5110 form =
        Form5110Of(module->SalTbl, ReadForm5110Codes(module->Config()), today);
    // Replaces the rows the person's own columns gave; salary, rate and dates still come from the
    // person and today.
    form.extraPay = std::move(rows);
    return form;
  }

  // The form drawn on a page of its own, as the dispatcher hands it over.
  TMetaFile draw(const Form5110 &form) {
    TPrintControl printer(a4At600());
    printer.SetAutoPaging(false);
    printer.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    printer.BeginDoc();
    PrintForm5110(printer, form);
    // Returned as a copy, because the printer that owns the page ends with this function.
    return *printer.PageMetaFile(1);
  }

  // The page's n-th paragraph.
  static QString paragraph(const TMetaFile &page, int n) {
    // value() gives an empty text when the page has fewer paragraphs, so a missing one fails the
    // caller's comparison instead of reading past the list.
    return boxTextsOf(page).value(n - 1);
  }

  // The form of the current person printed with text in box, typed key by
  // key or put there whole: the page's texts joined by "|", or what refused
  // it when refused (the window is then left on the box, nothing printed).
  QString printedWith(const char *box, const QString &text, bool refused,
                      bool typed = true) {
    // Lets a test call this in a loop: the pages looked at below are those of this printing alone.
    shown.clear();
    QString said;
    printWith(203, [&](QDialog *w) {
      if (typed)
        typeInto(editOf(w, box), text);
      else
        editOf(w, box)->setText(text);
      // The answer has to be set up before the press, because the message box is modal and the
      // press does not return until it is closed.
      if (refused)
        modal::answerBox(&said);
      press(w, "BitBtn1");
      // A window still open here means the printing was refused. The focus must be on the box at
      // fault, and the window is then closed by hand so that printWith can return.
      if (w->isVisible()) {
        EXPECT_EQ(w->focusWidget(), editOf(w, box));
        press(w, "BitBtn2");
      }
    });
    if (refused) {
      EXPECT_TRUE(shown.empty()) << "nothing printed";
      return said;
    }
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value; hence the separate check for no pages in the return.
    EXPECT_EQ(pages().size(), 1u);
    return pages().empty() ? QString()
                           : reporttest::textsOf(pages()[0]).join(u("|"));
  }
};

TEST_F(
    Form5110Test,
    TheWindowFillsThePeriodFromTodayAndTheSalaryFromTheClaimBasisWheneverItIsNotZero) {
  // SALARY2 decides both boxes at once: at zero the level is ค.ศ.2 with 25,000, at anything else
  // ค.ศ.3 with SALARY2 itself. The -500 case shows that the test is "not zero" and not "above
  // zero". A raw Currency counts ten-thousandths of a baht, so 265005000 is 26,500.50.
  struct Case {
    Currency salary2;
    const char *level;
    const char *salary;
  };
  // A salary with satang shows them: "26,501" would be a salary nobody has.
  const Case cases[] = {{Currency(), "ค.ศ.2", "25,000"},
                        {Currency::baht(30000), "ค.ศ.3", "30,000"},
                        {Currency::fromRaw(265005000), "ค.ศ.3", "26,500.50"},
                        {-Currency::baht(500), "ค.ศ.3", "-500"}};
  // Gives each case a person of its own number; the main window is moved to that person before the
  // form is opened.
  int item = 0;
  for (const Case &c : cases) {
    mainWindowOn(
        person(++item, changed(teacher(), {{u("SALARY2"), c.salary2}})));
    printWith(203, [&c](QDialog *w) {
      EXPECT_EQ(editOf(w, "Edit6")->text(), u(c.level)) << c.salary2;
      EXPECT_EQ(editOf(w, "Edit7")->text(), u(c.salary)) << c.salary2;
      press(w, "BitBtn2");
    });
  }
  // The main window still stands on the last case's person. Edit6 and Edit7 are left out of this
  // table because they depend on SALARY2, which the loop above has covered.
  printWith(203, [this](QDialog *w) {
    const std::pair<const char *, const char *> filled[] = {
        {"Edit1", "ศธ 04123/"},
        {"Edit2", "10  ธันวาคม  2567"},
        {"Edit3", "นายสมชาย ใจดี"},
        {"Edit4", "ครู"},
        {"Edit5", "1234"},
        {"Edit8", "350.00"},
        {"Edit9", "โรงเรียนบ้านหนองบัว"},
        {"Edit10", ""},
        {"Edit11", "10  ธันวาคม  2567"},
        {"Edit12", "ธันวาคม 2567"},
        {"Edit13", "1  ธันวาคม  2567"},
        {"Edit14", "31  ธันวาคม  2567"},
        {"Edit15", "สำนักงานคลังจังหวัด"},
        {"Edit16", ""},
        {"Edit17", ""},
        {"Edit18", "1  มกราคม  2568"},
        {"Edit19", "750.00"},
        {"Edit20", ""}};
    for (const auto &[name, text] : filled)
      EXPECT_EQ(editOf(w, name)->text(), u(text)) << name;
    EXPECT_EQ(childOf<TDBText>(w, "DBText1")->text(), u("3100100123456"));
    // The opening state of the two choices: CheckBox2 is ticked, so Edit17 is open and Edit16
    // closed.
    EXPECT_FALSE(childOf<QCheckBox>(w, "CheckBox1")->isChecked());
    EXPECT_TRUE(childOf<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_FALSE(editOf(w, "Edit16")->isEnabled());
    EXPECT_TRUE(editOf(w, "Edit17")->isEnabled());
    EXPECT_TRUE(childOf<QCheckBox>(w, "CheckBox3")->isChecked())
        << "a fund rate above 0";
    EXPECT_TRUE(editOf(w, "Edit19")->isEnabled());
    press(w, "BitBtn2");
  });
  // Every window so far was left by BitBtn2, so nothing may have been printed.
  EXPECT_TRUE(shown.empty());

  // 2567 is 2024, a leap year, so February must end on the 29th; a fixed 28 or a month of 30 days
  // would fail here.
  const LastPayPeriod february = LastPayPeriodOf(EncodeDateBE(2567, 2, 29));
  EXPECT_EQ(february.month, u("กุมภาพันธ์ 2567"));
  EXPECT_EQ(february.from, u("1  กุมภาพันธ์  2567"));
  EXPECT_EQ(february.to, u("29  กุมภาพันธ์  2567"));
  EXPECT_EQ(february.next, u("1  มีนาคม  2567"));
}

TEST_F(Form5110Test,
       TheGridTakesTheFlaggedColumnsAndTheBackPayAndItsMenuAddsAndDeletes) {
  // Columns 3 and 6 are flagged and column 5 is not. Column 6 has no amount set here and is still
  // listed, at 0.00, while column 5 has an amount and stays out until the menu adds it. The back
  // pay comes last, as 1,200.00.
  flagIncome(3, u("เงินวิทยฐานะ"));
  flagIncome(6, u("ค่าครองชีพ"));
  const std::int64_t id = person(
      1, join({changed(teacher(), {{u("REC3"), Currency::baht(3500)},
                                   {u("REC5"), Currency::fromRaw(12345000)}}),
               everyMonth(4, Currency::baht(1200))}));
  mainWindowOn(id);
  printWith(203, [](QDialog *w) {
    EXPECT_EQ(gridOf(w),
              (QStringList{u("เงินวิทยฐานะ|3,500.00"), u("ค่าครองชีพ|0.00"),
                           u("เงินตกเบิก|1,200.00")}));
    // printWith hands over a plain QDialog; the cast is needed to reach the popup menu and the
    // double-click handler.
    auto *window = static_cast<TP203Frm *>(w);
    auto *five = window->APop()->findChild<QAction *>(u("MenuItem5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->text(), u("ช่องที่ 5"));
    // The new row goes to the end and takes the person's amount of that column: raw 12345000 is
    // 1,234.50. Column 5 was given no caption, so the row is named by its number.
    five->trigger();
    EXPECT_EQ(gridOf(w).value(3), u("ช่องที่ 5|1,234.50"));
    keepPicture(w, u("P203Frm"));

    auto *sg = childOf<QTableWidget>(w, "Sg");
    // The delete entry works on the current row, so the row is chosen before the double-click that
    // puts its caption into the menu.
    sg->setCurrentCell(1, 0);
    window->SgDblClick();
    QMenu *menu = window->APop();
    menu->hide();
    auto *remove = menu->findChild<QAction *>(u("MenuItem12"));
    EXPECT_EQ(remove->text(), u("ลบรายการ \"ค่าครองชีพ\""));
    EXPECT_TRUE(remove->isEnabled());
    QString asked;
    // Each answer serves one question, so it is set again before the second trigger. After No all
    // four rows remain; after Yes only the chosen row goes, and the row added from the menu keeps
    // its place at the end.
    modal::answerBox(&asked, QMessageBox::No);
    remove->trigger();
    EXPECT_EQ(asked, u("ต้องการลบรายการ \"ค่าครองชีพ\" ใช่หรือไม่ ?"));
    EXPECT_EQ(gridOf(w).size(), 4) << "No leaves the grid";
    modal::answerBox(&asked, QMessageBox::Yes);
    remove->trigger();
    EXPECT_EQ(gridOf(w),
              (QStringList{u("เงินวิทยฐานะ|3,500.00"), u("เงินตกเบิก|1,200.00"),
                           u("ช่องที่ 5|1,234.50")}));

    // Without rows there is nothing to delete: the same menu entry loses the caption it quoted and
    // is disabled. The pointer taken earlier is still good, since the entry is relabelled and not
    // made anew.
    sg->setRowCount(0);
    window->SgDblClick();
    menu->hide();
    EXPECT_EQ(remove->text(), u("ลบ ?"));
    EXPECT_FALSE(remove->isEnabled());
    press(w, "BitBtn2");
  });
}

TEST_F(Form5110Test, TheTwoChoiceBoxesAlwaysHoldOppositeStates) {
  mainWindowOn(person(1, teacher()));
  printWith(203, [](QDialog *w) {
    auto *transfer = childOf<QCheckBox>(w, "CheckBox1");
    auto *newPost = childOf<QCheckBox>(w, "CheckBox2");
    // Clicking a box twice running also unticks a ticked one, which must tick the other. From
    // CheckBox2 ticked, the five clicks leave the tick on CheckBox1, CheckBox2, CheckBox1,
    // CheckBox2 and CheckBox1.
    for (QCheckBox *box : {transfer, transfer, newPost, newPost, transfer}) {
      box->click();
      EXPECT_NE(transfer->isChecked(), newPost->isChecked());
      EXPECT_EQ(editOf(w, "Edit16")->isEnabled(), transfer->isChecked());
      EXPECT_EQ(editOf(w, "Edit17")->isEnabled(), newPost->isChecked());
    }
    auto *fund = childOf<QCheckBox>(w, "CheckBox3");
    // CheckBox3 opens ticked for this teacher, so one click unticks it and must close the amount
    // box.
    fund->click();
    EXPECT_FALSE(editOf(w, "Edit19")->isEnabled());
    press(w, "BitBtn2");
  });
}

// The three codes are read as digits when the form is printed ("๔๑๐๑" is
// 4101) and kept for the next form with the source office only then: a
// cancelled form prints and keeps nothing, and a code that is no code is
// refused naming its box, nothing printed or kept.
TEST_F(Form5110Test, TheCodesAreReadAndKeptOnlyWhenPrinted) {
  mainWindowOn(person(1, teacher()));
  // Only the area code varies between the calls; the other texts are good each time, so a refusal
  // can come only from Edit20.
  const auto typeCodes = [](QDialog *w, const char *area) {
    typeInto(editOf(w, "Edit15"), u("สำนักงานคลังจังหวัดอุดรธานี"));
    typeInto(editOf(w, "Edit20"), u(area));
    typeInto(editOf(w, "Edit21"), u("04123"));
    typeInto(editOf(w, "Edit22"), u("๐๔๑๒๓๐๐๐๐๐"));
  };
  printWith(203, [&](QDialog *w) {
    typeCodes(w, "๔๑๐๑");
    press(w, "BitBtn2");
  });
  EXPECT_TRUE(shown.empty());
  for (const char *item : {"Krung", "Area", "Units", "Payment"})
    EXPECT_EQ(setting("5110", item), u("<none>")) << item;

  QString said;
  bool stayed = false;
  printWith(203, [&](QDialog *w) {
    // The cancelled window left nothing behind: the next one opens with the default office and no
    // area code.
    EXPECT_EQ(editOf(w, "Edit15")->text(), u("สำนักงานคลังจังหวัด"));
    EXPECT_EQ(editOf(w, "Edit20")->text(), QString());
    typeCodes(w, "ab");
    modal::answerBox(&said);
    press(w, "BitBtn1");
    // Noted before BitBtn2 closes the window, as afterwards it would be hidden in either case.
    stayed = w->isVisible();
    EXPECT_EQ(w->focusWidget(), editOf(w, "Edit20"));
    press(w, "BitBtn2");
  });
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(said, u("ข้อมูลในช่อง \"รหัสเขตท้องที่\" รหัสเขตท้องที่ \"ab\" ต้องเป็นตัวเลขเท่านั้น "
                    "ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง"));
  EXPECT_EQ(setting("5110", "Area"), u("<none>"));

  // The codes are kept as texts of digits and not as numbers: ๐๔๑๒๓๐๐๐๐๐ becomes 0412300000 with
  // its leading zero, both on the page and in the settings.
  printWith(203, [&](QDialog *w) {
    typeCodes(w, "๔๑๐๑");
    press(w, "BitBtn1");
  });
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(
      textsOn(
          pages()[0],
          u("รหัสเขตท้องที่  4101    รหัสหน่วยงาน  04123    รหัสหน่วยเบิก  0412300000")),
      1);
  EXPECT_EQ(setting("5110", "Krung"), u("สำนักงานคลังจังหวัดอุดรธานี"));
  EXPECT_EQ(setting("5110", "Area"), u("4101"));
  EXPECT_EQ(setting("5110", "Units"), u("04123"));
  EXPECT_EQ(setting("5110", "Payment"), u("0412300000"));
  // What was kept is offered by the next window, already in Arabic digits.
  printWith(203, [](QDialog *w) {
    EXPECT_EQ(editOf(w, "Edit15")->text(), u("สำนักงานคลังจังหวัดอุดรธานี"));
    EXPECT_EQ(editOf(w, "Edit20")->text(), u("4101"));
    EXPECT_EQ(editOf(w, "Edit22")->text(), u("0412300000"));
    press(w, "BitBtn2");
  });
}

// The order's date, the last pay's period and the start at the new office
// are dates: printed as read (Thai digits made Arabic), blank left for the
// pen; a text that is no date, or a day the month does not have, is refused
// naming the box, nothing printed.
TEST_F(Form5110Test, TheDateBoxesAreReadAsDates) {
  // Accepted dates keep the form they were typed in, with only the digits changed and outer spaces
  // dropped: "๑ ม.ค. ๒๕๖๘" prints as "1 ม.ค. 2568". The printed texts include the words around the
  // date, to show that it landed in the right place. The last three rows fail for different
  // reasons: a day not in the calendar, a lone year, and 2024, a year of the common era.
  const struct Case {
    const char *box;
    const char *typed;
    const char *printed; // what the page holds; empty: refused
    const char *refusal;
  } cases[] = {
      {"Edit11", "๑๕ ธันวาคม ๒๕๖๗", "  ลงวันที่ 15 ธันวาคม 2567  ได้เบิก", ""},
      {"Edit13", " 1/12/2567 ", "  ตั้งแต่วันที่ 1/12/2567  ถึงวันที่ ", ""},
      {"Edit14", "", "  ถึงวันที่   เป็นเงินเดือน ", ""},
      {"Edit18", "๑ ม.ค. ๒๕๖๘", "ตั้งแต่วันที่  1 ม.ค. 2568   เป็นต้นไป", ""},
      {"Edit18", "30 กุมภาพันธ์ 2568", "",
       "ช่อง \"ตั้งแต่วันที่\" วันที่ \"30 กุมภาพันธ์ 2568\" ไม่มีในปฏิทิน"},
      {"Edit11", "2567", "", "ช่อง \"ลงวันที่\" \"2567\" ไม่ใช่วันที่"},
      {"Edit14", "31 ธันวาคม 2024", "", "ช่อง \"ถึงวันที่\" ปี 2024 ในวันที่"},
  };
  mainWindowOn(person(1, teacher()));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    // An empty printed text begins with the terminating zero, so !*c.printed is true just for the
    // rows that must be refused.
    const QString result = printedWith(c.box, u(c.typed), !*c.printed);
    if (!*c.printed) {
      // Only the start and the end of the message are compared, because the table holds just the
      // opening words of each reason.
      EXPECT_TRUE(result.startsWith(u("เลขประชาชน 3100100123456 นายสมชาย ใจดี ") + u(c.refusal)))
          << result.toStdString();
      EXPECT_TRUE(result.endsWith(u("ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง")));
      continue;
    }
    EXPECT_TRUE(result.contains(u(c.printed))) << result.toStdString();
  }
}

TEST_F(Form5110Test, TheSumsOfTheExtraPay) {
  const Form5110 form =
      formWith({{u("เงินวิทยฐานะ"), Currency::baht(1500)},
                {u("ค่าตอบแทน"), Currency::baht(2000)}});
  // 1,500 + 2,000 = 3,500 of extra pay, and with the salary of 25,000 a net of 28,500. The
  // captions are joined by ", " in row order. The page drawn next must show these same figures.
  const Form5110Sums sums = Form5110SumsOf(form);
  EXPECT_EQ(sums.total, Currency::baht(3500));
  EXPECT_EQ(sums.net, Currency::baht(28500));
  EXPECT_EQ(sums.list, u("เงินวิทยฐานะ, ค่าตอบแทน"));
  const TMetaFile page = draw(form);
  EXPECT_EQ(textsOn(page, u("1.    เงินวิทยฐานะ")), 1);
  EXPECT_EQ(textsOn(page, u("1,500.00  บาท")), 1);
  EXPECT_EQ(textsOn(page, u("2.    ค่าตอบแทน")), 1);
  const QString second = paragraph(page, 2);
  EXPECT_TRUE(second.contains(
      u("  เป็นเงินเดือน 25,000 บาท   และเงินเพิ่มประเภทดังกล่าวข้างต้น รวมเป็นเงิน "
        "3,500.00 บาท  "
        "คงรับทั้งสิ้นเป็นเงิน  28,500.00 บาท จาก สำนักงานคลังจังหวัดแล้ว")))
      << second.toStdString();
  EXPECT_TRUE(
      second.endsWith(u("เงินเดือนอัตรานี้และเงินเพิ่มประเภท เงินวิทยฐานะ, ค่าตอบแทน")));
  // The paragraph's indent is made of 15 spaces in the text itself.
  EXPECT_TRUE(second.startsWith(QString(15, QLatin1Char(' ')) +
                                u("จะต้องไปรับราชการตามคำสั่งที่ ")));
}

TEST_F(Form5110Test, AnEmptyGridAndABlankCaption) {
  // With no extra pay the total is left blank and not printed as 0.00, the list of kinds becomes
  // "-", and the net is the salary alone. No dotted line for an amount may appear.
  const TMetaFile empty = draw(formWith({}));
  const QString second = paragraph(empty, 2);
  EXPECT_TRUE(
      second.contains(u("รวมเป็นเงิน  บาท  คงรับทั้งสิ้นเป็นเงิน  25,000.00 บาท")))
      << second.toStdString();
  EXPECT_TRUE(second.endsWith(u("และเงินเพิ่มประเภท -")));
  EXPECT_EQ(textsOn(empty, u("...................บาท")), 0);

  // A caption of spaces turns its line into dots, for the caption and for the amount, yet its 700
  // is still summed: 25,000 + 700 = 25,700. In the list the two spaces stay as they are, which
  // leaves three spaces before the comma.
  const TMetaFile blank = draw(formWith(
      {{u("  "), Currency::baht(700)}, {u("ค่าเช่าบ้าน"), Currency()}}));
  EXPECT_EQ(textsOn(blank, u("1.     ") + QString(63, QLatin1Char('.'))), 1);
  EXPECT_EQ(textsOn(blank, u("...................บาท")), 1);
  EXPECT_EQ(textsOn(blank, u("2.    ค่าเช่าบ้าน")), 1);
  EXPECT_EQ(textsOn(blank, u("  บาท")), 1) << "an amount of 0 prints as nothing";
  EXPECT_TRUE(paragraph(blank, 2).contains(
      u("รวมเป็นเงิน 700.00 บาท  คงรับทั้งสิ้นเป็นเงิน  25,700.00 บาท")))
      << "the blank line still counts";
  EXPECT_TRUE(paragraph(blank, 2).endsWith(u("และเงินเพิ่มประเภท   , ค่าเช่าบ้าน")));
}

// The form prints the salary and the extra pay its boxes read, Thai digits
// as every other box takes them: the sums are those amounts, and a row in
// Thai digits is printed, never dropped.
TEST_F(Form5110Test, TheFormPrintsAndTotalsTheAmountsItsBoxesRead) {
  flagIncome(3, u("เงินวิทยฐานะ"));
  flagIncome(4, u("ค่าตอบแทนรายเดือน"));
  mainWindowOn(person(1, teacher()));
  printWith(203, [](QDialog *w) {
    // The rows exist because their columns are flagged. The no-break space before the second
    // amount and the space after it must be dropped in reading. Expected sums: 3,500.00 + 1,200.50
    // = 4,700.50, and with 18,000 a net of 22,700.50.
    editOf(w, "Edit7")->setText(u("๑๘,๐๐๐.๐๐"));
    auto *sg = childOf<QTableWidget>(w, "Sg");
    sg->item(0, 1)->setText(u("๓,๕๐๐.๐๐"));
    sg->item(1, 1)->setText(u("\u00A0๑,๒๐๐.๕๐ "));
    press(w, "BitBtn1");
  });
  ASSERT_EQ(pages().size(), 1u);
  const TMetaFile &page = pages()[0];
  // A whole salary prints without satang, as 18,000, while the totals always carry two decimals.
  EXPECT_TRUE(paragraph(page, 1).contains(u("    ขั้น 18,000 บาท     ")))
      << paragraph(page, 1).toStdString();
  EXPECT_EQ(textsOn(page, u("1.    เงินวิทยฐานะ")), 1);
  EXPECT_EQ(textsOn(page, u("3,500.00  บาท")), 1);
  EXPECT_EQ(textsOn(page, u("2.    ค่าตอบแทนรายเดือน")), 1);
  EXPECT_EQ(textsOn(page, u("1,200.50  บาท")), 1);
  EXPECT_TRUE(paragraph(page, 2).contains(
      u("  เป็นเงินเดือน 18,000 บาท   และเงินเพิ่มประเภทดังกล่าวข้างต้น รวมเป็นเงิน "
        "4,700.50 บาท  คงรับทั้งสิ้นเป็นเงิน  22,700.50 บาท จาก ")))
      << paragraph(page, 2).toStdString();
}

// A cell that is no amount is refused before anything is printed, in words
// that say the form cannot be printed (nothing is saved).
TEST_F(Form5110Test, AnExtraPayCellThatIsNoAmountIsRefusedBeforePrinting) {
  flagIncome(3, u("เงินวิทยฐานะ"));
  mainWindowOn(person(1, teacher()));
  QString said;
  bool stayed = false;
  printWith(203, [&](QDialog *w) {
    // A misplaced comma is refused and not read as 123. The message counts rows from 1, so grid
    // row 0 is named as row 1.
    childOf<QTableWidget>(w, "Sg")->item(0, 1)->setText(u("1,23"));
    modal::answerBox(&said);
    press(w, "BitBtn1");
    stayed = w->isVisible();
    press(w, "BitBtn2");
  });
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(said, u("เลขประชาชน 3100100123456 นายสมชาย ใจดี ช่อง \"จำนวนเงิน\" แถวที่ 1 "
                    "\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง"));
}

// The monthly tax (Edit8) and the fund's amount (Edit19) are read as the
// salary box is: a text that is no amount is refused before anything is
// printed, and what is printed is the amount read, never the text as typed.
TEST_F(Form5110Test, TheTaxAndFundBoxesAreReadAsTheSalaryBoxIs) {
  // Spaces and the zero-width U+200B around a number are dropped, and the amount gets two
  // decimals. "1.5e3" is refused although a floating-point parser would take it, and "1.005" is
  // refused, not rounded, because satang have two places.
  const struct Case {
    const char *box;
    const char *caption;
    const char *typed;
    const char *printed; // empty: refused
    const char *problem;
  } cases[] = {
      {"Edit8", "ภาษี", "๔๕๐", "450.00", ""},
      {"Edit19", "เป็นสมาชิก กบข.  หักจ่ายเดือนละ", "๔๕๐", "450.00", ""},
      {"Edit8", "ภาษี", " 1,250.5\u200B", "1,250.50", ""},
      {"Edit8", "ภาษี", "1,23", "", "\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
      {"Edit19", "เป็นสมาชิก กบข.  หักจ่ายเดือนละ", "1,23", "",
       "\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
      {"Edit8", "ภาษี", "1.5e3", "", "\"1.5e3\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
      {"Edit19", "เป็นสมาชิก กบข.  หักจ่ายเดือนละ", "1.005", "",
       "จำนวนเงิน \"1.005\" มีทศนิยมเกิน 2 ตำแหน่ง"},
      {"Edit8", "ภาษี", "-5", "", "จำนวนเงินติดลบ"},
  };
  mainWindowOn(person(1, teacher()));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    // The text is put in whole, so that it reaches the check at printing just as it stands in the
    // table, whatever the box does with single keys.
    const QString page = printedWith(c.box, u(c.typed), !*c.printed, false);
    if (!*c.printed) {
      EXPECT_EQ(page, u("เลขประชาชน 3100100123456 นายสมชาย ใจดี ช่อง \"") +
                          u(c.caption) + u("\" ") + u(c.problem) +
                          u(" ไม่สามารถพิมพ์ได้ กรุณาแก้ไขแล้วพิมพ์อีกครั้ง"));
      continue;
    }
    const QString amount = u(c.printed) + u("  บาท");
    // Both boxes print 450.00 in the same style, so the words before the amount tell which of the
    // two places was filled.
    EXPECT_TRUE(std::string(c.box) == "Edit8"
                    ? page.contains(u("เดือนละ    ") + amount)
                    : page.contains(u("เป็นเงิน    ") + amount))
        << page.toStdString();
    // trimmed() leaves U+200B in place, since it doesn't count as white space. Without it
    // "1,250.5" would be found inside the correct "1,250.50".
    EXPECT_FALSE(page.contains(u(c.typed).trimmed())) << page.toStdString();
  }
}

TEST_F(Form5110Test, TheFundBoxesFollowTheBoxAndTheRate) {
  struct Case {
    Currency rate;
    bool saving;
    bool notSaving;
  };
  // A rate above 0 ticks saving and a rate of 0 ticks not saving; a negative rate ticks neither.
  const Case cases[] = {{Currency::baht(3), true, false},
                        {Currency(), false, true},
                        {-Currency::baht(1), false, false}};
  for (const Case &c : cases) {
    Form5110 form = formWith({});
    form.savRate = c.rate;
    // Membership is a field of its own beside the rate, so it has to be set as well. Its two boxes
    // follow it alone, and exactly one of them is ticked in each case.
    form.fundMember = c.rate > Currency();
    const TMetaFile page = draw(form);
    EXPECT_EQ(ticked(page, u("สะสม")), c.saving) << c.rate;
    EXPECT_EQ(ticked(page, u("ไม่สะสม")), c.notSaving) << c.rate;
    EXPECT_EQ(ticked(page, u("เป็นสมาชิกกองทุน กบข.")), form.fundMember) << c.rate;
    EXPECT_EQ(ticked(page, u("ไม่เป็นสมาชิกกองทุน กบข.")), !form.fundMember)
        << c.rate;
  }
}

TEST_F(Form5110Test, RecordedPage) {
  // Covers two captioned columns of equal amount and a flagged column with no caption. The date
  // fixed in SetUp keeps the page the same from run to run.
  flagIncome(3, u("เงินวิทยฐานะ"));
  flagIncome(4, u("ค่าตอบแทนรายเดือน"));
  flagIncome(7, QString());
  const std::int64_t id =
      person(1, changed(teacher(), {{u("REC3"), Currency::baht(3500)},
                                    {u("REC4"), Currency::baht(3500)}}));
  mainWindowOn(id);
  expectGoldenPage(u("form5110"), [&] {
    printWith(203, [](QDialog *w) {
      editOf(w, "Edit10")->setText(u("123/2567"));
      // Ticking CheckBox1 also unticks CheckBox2 and opens Edit16, so the page is recorded with
      // the choice opposite to the one the window starts with.
      childOf<QCheckBox>(w, "CheckBox1")->click();
      editOf(w, "Edit16")
          ->setText(u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาขอนแก่น เขต 1"));
      editOf(w, "Edit20")->setText(u("4101"));
      editOf(w, "Edit21")->setText(u("04123"));
      editOf(w, "Edit22")->setText(u("0412300000"));
      press(w, "BitBtn1");
    });
  });
}

} // namespace
