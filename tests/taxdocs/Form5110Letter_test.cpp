// The cover letter of forms 5110 (code 216): the list of persons its window
// builds through the person search, the particulars it keeps only when it
// prints, the counts and lines of the letter, and the recorded page.

#include "taxdocs/Form5110Letter.h"

#include "foundation/gui/DBGrid.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "LetterTestSupport.h"

namespace {

using namespace lettertest;

class Form5110LetterTest : public LetterTest {
protected:
  void SetUp() override {
    LetterTest::SetUp();
    if (HasFatalFailure())
      return;
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', "
                     "'01', 'โรงเรียนบ้านหนองบัว')"));
  }

  // Persons named "ครู<n> ย้ายไป" in sub-unit 01, positions "ครู".
  void movers(int count) {
    for (int n = 1; n <= count; ++n)
      person(n, changed(teacher(),
                        {{u("PID"),
                          u("31001001234%1").arg(n, 2, 10, QLatin1Char('0'))},
                         {u("NAME"), u("ครู%1 ย้ายไป").arg(n)}}));
  }

  // "เพิ่ม": the person search finds name and chooses it.
  static void add(QDialog *w, const QString &name) {
    modal::onNext(
        [name](QWidget *search) {
          typeInto(childOf<QLineEdit>(search, "Edit1"), name);
          childOf<QAbstractButton>(search, "BitBtn1")->click();
        },
        [](QWidget *s) { return s->objectName() == u("FinFrm"); });
    press(w, "SpeedButton3");
  }

  static void typeInto(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->setText(text);
  }

  static QStringList names(QDialog *w) {
    auto *grid = childOf<QTableWidget>(w, "MGrid");
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
      rows << grid->item(r, 0)->text() + u("|") + grid->item(r, 1)->text() +
                  u("|") + grid->item(r, 2)->text();
    return rows;
  }

  static bool canPrint(QDialog *w) {
    return childOf<QPushButton>(w, "SpeedButton1")->isEnabled();
  }

  // The texts of all pages that start with prefix after the indent of blanks.
  QStringList numberedLines() const {
    QStringList lines;
    for (const TMetaFile &page : pages())
      for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text.trimmed().size() > 0 &&
            op.text.startsWith(u(" ")) && op.text.trimmed().at(0).isDigit())
          lines << op.text.trimmed();
    return lines;
  }

  // The paragraph of the letter's body, without its indent.
  QString body() const {
    for (const QString &text : boxTextsOf(pages().at(0)))
      if (text.contains(u("ด้วย  ")))
        return text.trimmed();
    return QString();
  }

  Form5110Letter letterOf(int persons) {
    Form5110Letter letter;
    letter.bookNumber = u("ศธ 04123/999");
    letter.date = today;
    letter.orderCopies = u("1");
    for (int n = 1; n <= persons; ++n)
      letter.persons.push_back(
          {u("นายครู%1 ย้ายไป").arg(n), u("ครู"), u("โรงเรียนบ้านหนองบัว")});
    letter.particulars = ReadLetterSignals(module->Config());
    letter.office = CurrentOfficeTexts();
    return letter;
  }
};

TEST_F(Form5110LetterTest,
       TheListIsBuiltThroughTheSearchAndDeletingMovesTheLaterRowsUp) {
  movers(3);
  mainWindowOn(person(9, teacher()));
  printWith(216, [this](QDialog *w) {
    EXPECT_TRUE(names(w).isEmpty());
    EXPECT_FALSE(canPrint(w)) << "never a letter without persons";
    EXPECT_FALSE(childOf<QPushButton>(w, "SpeedButton4")->isEnabled());
    for (const char *name : {"ครู1", "ครู2", "ครู3"})
      add(w, u(name));
    EXPECT_EQ(names(w), (QStringList{u("นายครู1 ย้ายไป|ครู|โรงเรียนบ้านหนองบัว"),
                                     u("นายครู2 ย้ายไป|ครู|โรงเรียนบ้านหนองบัว"),
                                     u("นายครู3 ย้ายไป|ครู|โรงเรียนบ้านหนองบัว")}));
    EXPECT_TRUE(canPrint(w));
    EXPECT_FALSE(module->ZQuery.isOpen()) << "the search gives its query back";
    keepPicture(w, u("P216Frm"));

    auto *grid = childOf<QTableWidget>(w, "MGrid");
    grid->setCurrentCell(1, 0);
    QString asked;
    modal::answerBox(&asked, QMessageBox::No);
    press(w, "SpeedButton4");
    EXPECT_EQ(asked, u("ต้องการลบ \"นายครู2 ย้ายไป\" ใช่หรือไม่ ?"));
    EXPECT_EQ(names(w).size(), 3);
    modal::answerBox(&asked, QMessageBox::Yes);
    press(w, "SpeedButton4");
    EXPECT_EQ(names(w), (QStringList{u("นายครู1 ย้ายไป|ครู|โรงเรียนบ้านหนองบัว"),
                                     u("นายครู3 ย้ายไป|ครู|โรงเรียนบ้านหนองบัว")}));

    // A search closed without a choice adds nothing.
    modal::onNext(
        [](QWidget *s) { childOf<QAbstractButton>(s, "BitBtn2")->click(); },
        [](QWidget *s) { return s->objectName() == u("FinFrm"); });
    press(w, "SpeedButton3");
    EXPECT_EQ(names(w).size(), 2);

    for (int row : {1, 0}) {
      grid->setCurrentCell(row, 0);
      modal::answerBox(nullptr, QMessageBox::Yes);
      press(w, "SpeedButton4");
    }
    EXPECT_TRUE(names(w).isEmpty());
    EXPECT_FALSE(canPrint(w));
    press(w, "SpeedButton2");
  });
  EXPECT_TRUE(shown.empty());
}

TEST_F(Form5110LetterTest,
       TheCountsAreTheListsRowsEvenWhenTheOfficerEmptiedOne) {
  movers(3);
  mainWindowOn(person(9, teacher()));
  printWith(216, [](QDialog *w) {
    for (const char *name : {"ครู1", "ครู2", "ครู3"})
      add(w, u(name));
    auto *grid = childOf<QTableWidget>(w, "MGrid");
    for (int c = 0; c < 3; ++c)
      grid->item(1, c)->setText(QString());
    grid->item(2, 1)->setText(u("ครูชำนาญการ"));
    press(w, "SpeedButton1");
  });
  ASSERT_EQ(pages().size(), 1u);
  const TMetaFile &page = pages()[0];
  EXPECT_EQ(textsOn(page, u("จำนวน  3  ฉบับ")), 1);
  EXPECT_TRUE(
      body().contains(u("ของข้าราชการในสังกัด  จำนวน  3  ราย  เพื่อเป็นหลักฐาน")))
      << body().toStdString();
  EXPECT_EQ(numberedLines(), (QStringList{u("1.  นายครู1 ย้ายไป"), u("2."),
                                          u("3.  นายครู3 ย้ายไป")}));
  EXPECT_EQ(textsOn(page, u("ตำแหน่งครูชำนาญการ   โรงเรียนบ้านหนองบัว")), 1);
  EXPECT_EQ(textsOn(page, u("ตำแหน่ง   ")), 1) << "the emptied row";
}

TEST_F(Form5110LetterTest,
       PrintingStoresTheFiveParticularsAndCancellingKeepsThem) {
  movers(1);
  mainWindowOn(person(9, teacher()));
  const char *const edits[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
  printWith(216, [&edits](QDialog *w) {
    const char *const defaults[] = {
        "ผู้อำนวยการสำนักงานเขตพื้นที่การศึกษา", "สำนักงานเขตพื้นที่การศึกษา",
        "กลุ่มบริหารการเงินและสินทรัพย์", "000-0000000", "000-0000000"};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(editOf(w, edits[i])->text(), u(defaults[i])) << edits[i];
    EXPECT_EQ(editOf(w, "Edit6")->text(), u("ศธ 04123/"));
    EXPECT_EQ(editOf(w, "Edit7")->text(), u("1"));
    add(w, u("ครู1"));
    for (const char *name : edits)
      editOf(w, name)->setText(u("ยกเลิก ") + u(name));
    press(w, "SpeedButton2");
  });
  EXPECT_TRUE(shown.empty());
  for (const char *item : {"Refer", "To", "Owner", "Telephone", "Fax"})
    EXPECT_EQ(setting("Signal", item), u("<none>")) << item;

  const char *const typed[] = {"ผู้อำนวยการสำนักงานเขตพื้นที่การศึกษาขอนแก่น เขต 1",
                               "สำนักงานเขตพื้นที่การศึกษาขอนแก่น เขต 1",
                               "กลุ่มบริหารงานการเงิน", "042-123456", "042-654321"};
  printWith(216, [&](QDialog *w) {
    EXPECT_EQ(editOf(w, "Edit1")->text(), u("ผู้อำนวยการสำนักงานเขตพื้นที่การศึกษา"))
        << "the cancelled texts are gone";
    add(w, u("ครู1"));
    for (int i = 0; i < 5; ++i)
      editOf(w, edits[i])->setText(u(typed[i]));
    editOf(w, "Edit6")->setText(u("ศธ 04123/777"));
    editOf(w, "Edit7")->setText(u("2"));
    press(w, "SpeedButton1");
  });
  const char *const items[] = {"Refer", "To", "Owner", "Telephone", "Fax"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(setting("Signal", items[i]), u(typed[i])) << items[i];
  ASSERT_EQ(pages().size(), 1u);
  const TMetaFile &page = pages()[0];
  EXPECT_EQ(numberedLines(), QStringList{u("1.  นายครู1 ย้ายไป")});
  EXPECT_EQ(
      textsOn(page, u("เรียน    ผู้อำนวยการสำนักงานเขตพื้นที่การศึกษาขอนแก่น เขต 1")), 1);
  EXPECT_TRUE(
      body().endsWith(u("เบิกจ่ายเงินเดือนที่สำนักงานเขตพื้นที่การศึกษาขอนแก่น เขต 1  คือ")));
  EXPECT_EQ(textsOn(page, u("ที่  ศธ 04123/777")), 1);
  EXPECT_EQ(textsOn(page, u("10  เมษายน  2568")), 1);
  EXPECT_EQ(textsOn(page, u("จำนวน  1  ฉบับ")), 1);
  EXPECT_EQ(textsOn(page, u("จำนวน  2  ฉบับ")), 1);
  EXPECT_EQ(textsOn(page, u("กลุ่มบริหารงานการเงิน")), 1);
  EXPECT_EQ(textsOn(page, u("โทรศัพท์  042-123456")), 1);
  EXPECT_EQ(textsOn(page, u("โทรสาร  042-654321")), 1);

  // The next run starts from what was printed, and a cancelled change leaves
  // the stored particulars as they were.
  printWith(216, [&](QDialog *w) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(editOf(w, edits[i])->text(), u(typed[i]));
    EXPECT_TRUE(names(w).isEmpty());
    add(w, u("ครู1"));
    for (const char *name : edits)
      editOf(w, name)->setText(u("ยกเลิก ") + u(name));
    press(w, "SpeedButton2");
  });
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(setting("Signal", items[i]), u(typed[i])) << items[i];
}

TEST_F(Form5110LetterTest,
       ALongListGoesOnOverThePagesAndTheClosingStaysWithTheSigner) {
  TPrintControl printer(a4At600());
  printer.SetAutoPaging(false);
  printer.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
  printer.BeginDoc();
  PrintForm5110Letter(printer, module->AppDir(), letterOf(40));
  ASSERT_EQ(printer.PageCount(), 2);
  QStringList numbered;
  int closing = 0;
  for (int p = 1; p <= 2; ++p) {
    const TMetaFile &page = *printer.PageMetaFile(p);
    for (const TDrawOp &op : page.Ops()) {
      if (op.kind != TDrawOp::Text)
        continue;
      EXPECT_LT(op.p1.y(), px(11.69 - 0.5))
          << "page " << p << ": " << op.text.toStdString();
      if (op.text.trimmed().startsWith(u("จึงเรียน")))
        closing = p;
      if (op.text.contains(u(" ย้ายไป")))
        numbered << op.text.trimmed().section(QLatin1Char('.'), 0, 0);
    }
  }
  QStringList expected;
  for (int n = 1; n <= 40; ++n)
    expected << QString::number(n);
  EXPECT_EQ(numbered, expected);
  EXPECT_EQ(closing, 2);
  EXPECT_EQ(textsOn(*printer.PageMetaFile(2), u("โทรสาร  000-0000000")), 1);
}

TEST_F(Form5110LetterTest, RecordedPage) {
  ASSERT_TRUE(reporttest::writeFile(
      QDir(module->AppDir()).filePath(u("krut.jpg")), standInJpeg(300, 300)));
  movers(2);
  mainWindowOn(person(9, teacher()));
  expectGoldenPage(u("form5110-letter"), [&] {
    printWith(216, [](QDialog *w) {
      add(w, u("ครู1"));
      add(w, u("ครู2"));
      editOf(w, "Edit6")->setText(u("ศธ 04123/1234"));
      press(w, "SpeedButton1");
    });
  });
}

} // namespace
