/*
 * Shows the salary certificate's values for the current person, lets the officer change them and
 * checks them before printing. Execute fills the window from SalTbl and returns true only after
 * the print button has accepted everything. BitBtn1Click keeps the checked amounts, day and year
 * in m_read, m_dayRead and m_yearRead. Certificate then builds the letter from these and the other
 * boxes, so it should be called after Execute has returned true.
 */
#include "taxdocs/gui/P202Unt.h"

#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/UiUtil.h"
#include "taxdocs/gui/LetterDialogParts.h"
#include "taxdocs/gui/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

TP202Frm *P202Frm = nullptr;

TP202Frm::TP202Frm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("P202Frm"));
  setWindowTitle(QStringLiteral("หนังสือรับรองเงินเดือน . . ."));
  SetLetterDialogFrame(this);

  Panel1 =
      new HeadingPanel(QStringLiteral("รายละเอียดการรับรองข้อมูล .-"), 13, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Edit1 = CreateLetterEdit(Panel1, "Edit1");
  Edit2 = CreateLetterEdit(Panel1, "Edit2");
  Edit3 = CreateLetterEdit(Panel1, "Edit3", 150);
  Edit4 = CreateLetterEdit(Panel1, "Edit4", 120);
  Edit4->setAlignment(Qt::AlignRight);
  Edit5 = CreateLetterEdit(Panel1, "Edit5", 60);
  MCombo = new QComboBox(Panel1);
  MCombo->setObjectName(QStringLiteral("MCombo"));
  MCombo->setMinimumWidth(130);
  Edit6 = CreateLetterEdit(Panel1, "Edit6", 70);
  DeclareTextBoxes({Edit1, Edit2, Edit3});
  DeclareAmountBox(Edit4, AmountRule{});
  // The letter's day and year may be left blank for the pen; what is typed
  // is a day and a year, printed as read.
  CountRule day = DayOfMonthRule();
  day.blankAllowed = true;
  DeclareCountBox(Edit5, day);
  DeclareYearBox(Edit6, true);
  Cb = new QCheckBox(QStringLiteral("รับรองเงินจ่ายเพิ่มด้วย"), Panel1);
  Cb->setObjectName(QStringLiteral("Cb"));

  auto *fields = new QGridLayout(Panel1);
  fields->setContentsMargins(16, 34, 16, 12);
  fields->setHorizontalSpacing(8);
  fields->addWidget(
      CreateBoxCaption(Panel1, QStringLiteral("ชื่อ - นามสกุล"), Edit1), 0, 0);
  fields->addWidget(Edit1, 0, 1, 1, 5);
  fields->addWidget(CreateBoxCaption(Panel1, QStringLiteral("ตำแหน่ง"), Edit2),
                    1, 0);
  fields->addWidget(Edit2, 1, 1, 1, 5);
  fields->addWidget(CreateBoxCaption(Panel1, QStringLiteral("ระดับ"), Edit3), 2,
                    0);
  fields->addWidget(Edit3, 2, 1);
  fields->addWidget(CreateBoxCaption(Panel1, QStringLiteral("อัตรา"), Edit4), 2,
                    2, Qt::AlignRight);
  fields->addWidget(Edit4, 2, 3);
  fields->addWidget(new QLabel(QStringLiteral("บาท"), Panel1), 2, 4);
  fields->addWidget(
      CreateBoxCaption(Panel1, QStringLiteral("ให้ไว้ ณ วันที่"), Edit5), 3, 0);
  // The date boxes have a row layout of their own, so their widths do not disturb the columns of
  // the fields above.
  auto *date = new QHBoxLayout;
  date->setSpacing(8);
  date->addWidget(Edit5);
  date->addWidget(CreateBoxCaption(Panel1, QStringLiteral("เดือน"), MCombo));
  date->addWidget(MCombo);
  date->addWidget(CreateBoxCaption(Panel1, QStringLiteral("พ.ศ."), Edit6));
  date->addWidget(Edit6);
  date->addStretch();
  fields->addLayout(date, 3, 1, 1, 5);
  fields->addWidget(Cb, 4, 1, 1, 5);
  fields->setColumnStretch(5, 1);

  Panel2 = new HeadingPanel(QStringLiteral("การรับเงินเพิ่ม .-"), 14, this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Sg = CreateTextGrid(Panel2, "Sg",
                      {QStringLiteral("ชื่อเงินเพิ่ม"), QStringLiteral("จำนวนเงิน")});
  Sg->setColumnWidth(0, 300);
  Sg->horizontalHeader()->setStretchLastSection(true);
  // The cells are not edited in place. Their texts come from FillGrid and are read back as amounts
  // when the letter is printed.
  Sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Sg->setMinimumHeight(200);
  auto *gridBox = new QVBoxLayout(Panel2);
  gridBox->setContentsMargins(16, 34, 16, 12);
  gridBox->addWidget(Sg);

  const PrintCancelStrip strip = CreatePrintCancelStrip(
      this, QStringLiteral("Panel3"), QStringLiteral("BitBtn1"),
      QStringLiteral("BitBtn2"));
  BitBtn1 = strip.print;
  BitBtn2 = strip.cancel;

  StackLetterPanels(this, Panel1, Panel2, strip.strip);
  resize(560, 520);
  FormCreate();
}

void TP202Frm::FormCreate() {
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(Cb, &QCheckBox::toggled, this, [this] { CbChange(); });
  MoveFocusOnEnter(this, {Edit1, Edit2, Edit3, Edit4, Edit5, MCombo, Edit6});
  // Fixes the window at the larger of its size hint and the size set above, width and height
  // apart: a hint of 600 by 480 against 560 by 520 gives 600 by 520. The panels must already be
  // stacked for the hint to count them.
  setFixedSize(sizeHint().expandedTo(size()));
}

bool TP202Frm::Execute() {
  if (!DatFrm)
    throw std::logic_error("the salary certificate needs the data module");
  // 2 means not printed. It is set before showing, so closing the window from its title bar gives
  // the same answer as the cancel button.
  m_answer = 2;
  // Drops what an earlier showing read, so Certificate cannot mix one person's amounts or date
  // with another's.
  m_read.reset();
  m_dayRead.clear();
  m_yearRead.clear();
  // Kept whole, not just copied into the boxes, because Certificate starts from it.
  m_filled = SalaryCertificateOf(DatFrm->SalTbl, Today());
  Edit1->setText(m_filled.name);
  Edit2->setText(m_filled.position);
  Edit3->setText(m_filled.level);
  // A plain number, as the officer types one.
  Edit4->setText(FormatFloat(QStringLiteral("0.####"), m_filled.salary));
  FillGrid(m_filled.extraPay);
  Cb->setChecked(false);
  // Must follow FillGrid, since it goes by the number of rows. A person with no extra pay cannot
  // have the box ticked.
  Cb->setEnabled(Sg->rowCount() > 0);
  Sg->setEnabled(false);
  Edit5->setText(m_filled.day);
  FillMonthCombo(MCombo, m_filled.month);
  Edit6->setText(m_filled.year);
  // Called directly because setChecked(false) on a box already unticked sends no signal, and the
  // panel would keep its former state.
  CbChange();
  Edit1->setFocus();
  CentreOnScreen(this);
  exec();
  return m_answer == 1;
}

// Clears the grid first, so a second showing does not add to the rows of the first. Amounts are
// written with two decimals, 1500 as "1,500.00", and it is this text that ReadLetterAmounts later
// turns back into a number. A blank cell comes back as 0.
void TP202Frm::FillGrid(const std::vector<ExtraPayRow> &rows) {
  Sg->setRowCount(0);
  for (const ExtraPayRow &row : rows) {
    // An amount of 0 is an empty cell: the list leaves it out.
    const int r = AppendGridRow(
        Sg, {row.caption,
             row.amount > Currency()
                 ? FormatFloat(QStringLiteral("###,###,##0.00"), row.amount)
                 : QString()});
    // The item exists because the call above gave texts for both columns.
    Sg->item(r, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

// Starts from the filled letter so that values without a box are kept, then lays the boxes over
// it. Day, year and amounts come from the last accepted reading, not from the text in the boxes.
// Without a reading the salary is zero and there is no extra pay.
SalaryCertificate TP202Frm::Certificate() const {
  SalaryCertificate letter = m_filled;
  letter.name = Edit1->text();
  letter.position = Edit2->text();
  letter.level = Edit3->text();
  letter.day = m_dayRead;
  // The list counts from 0 and the letter from 1: the first month, index 0, becomes 1.
  letter.month = MCombo->currentIndex() + 1;
  letter.year = m_yearRead;
  letter.withExtraPay = Cb->isChecked();
  letter.salary = m_read ? m_read->salary : Currency();
  letter.extraPay = m_read ? m_read->extraPay : std::vector<ExtraPayRow>();
  return letter;
}

// Checks in a fixed order: amounts, day, year, then the day against the month. Each failure
// returns with the window open and m_answer still 2, so only a press that passes them all lets
// Execute return true.
void TP202Frm::BitBtn1Click() {
  const db::Dataset &person = DatFrm->SalTbl;
  // Refusals name the person by PID and by the name now in the box, which the officer may have
  // changed.
  const RefusedPerson named{person.field(QStringLiteral("PID")).asString(), Edit1->text()};
  // With the box unticked the grid is passed as null, so its cells are neither read nor able to
  // stop the printing. m_read may stay filled when a later check fails; the next press replaces
  // it.
  m_read = ReadLetterAmounts(Edit4, Cb->isChecked() ? Sg : nullptr, named);
  if (!m_read)
    return;
  const QString deed = QStringLiteral("พิมพ์");
  const std::optional<TypedValue> day = ReadTypedBox(Edit5, named, deed);
  if (!day)
    return;
  const std::optional<TypedValue> year = ReadTypedBox(Edit6, named, deed);
  if (!year)
    return;
  // The day must be one of the month's: of that year when it is given, of
  // some year (29 February) while it is left for the pen.
  const int month = MCombo->currentIndex() + 1;
  // A blank day or year is passed as 0. Day 30 with the second month and no year goes in as 30, 2,
  // 0.
  const QString missing =
      LetterDayProblem(day->blank ? 0 : int(day->number), month, year->blank ? 0 : int(year->number));
  // An empty text means there is no problem. A refusal goes to the day box, even though the month
  // or year may be what the officer wants to change.
  if (!missing.isEmpty()) {
    RefuseBoxValue(Edit5, ValueRefusalText(named, DeclaredCaption(Edit5), 0, missing, deed));
    return;
  }
  // Stored together after the last check, so the letter gets a day and year that were accepted as
  // a pair.
  m_dayRead = day->text;
  m_yearRead = year->text;
  m_answer = 1;
  // close() ends exec() with the rejected result even for printing, which is why the answer
  // travels in m_answer.
  close();
}

void TP202Frm::BitBtn2Click() {
  m_answer = 2;
  close();
}

// Disabling the panel disables the grid inside it as well, so the list looks inactive while extra
// pay is left out of the letter.
void TP202Frm::CbChange() { Panel2->setEnabled(Cb->isChecked()); }
