/*
 * Runs the modal window for form 5110, from filling its boxes to handing over the texts to print.
 * Execute builds a Form5110 from the salary table, the stored codes and the date, spreads it over
 * the boxes, the grid and the check boxes, and waits in exec. BitBtn1Click reads the boxes by
 * their declared kinds and keeps the results in members only when none is refused. Form lays those
 * results over what Execute read, so it has to be called after a print that went through and
 * before the next Execute clears them.
 */
#include "taxdocs/gui/P203Unt.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "taxdocs/gui/LetterDialogParts.h"
#include "taxdocs/gui/WindowParts.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <iterator>
#include <stdexcept>

TP203Frm *P203Frm = nullptr;

namespace {

// The boxes "พิมพ์" reads by their kinds besides the amounts, in the order
// the officer meets them: the dates, then the codes.
constexpr int DateBoxes[] = {11, 13, 14, 18};
// Box numbers count from one, as edit(n) takes them. The constructor loops over DateBoxes itself
// but declares these three one by one, so a code box added here needs its own DeclareCodeBox
// there.
constexpr int CodeBoxes[] = {20, 21, 22};

// Looked up at each use and not kept in the window; the constructor does not call it, so only
// filling, printing and adding an income need the data module.
TDatFrm &DataModule() {
  if (!DatFrm)
    throw std::logic_error("form 5110 needs the data module");
  return *DatFrm;
}

} // namespace

TP203Frm::TP203Frm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("P203Frm"));
  setWindowTitle(QStringLiteral("หนังสือโอนอัตรา แบบ 5110 . . ."));
  SetLetterDialogFrame(this);

  Panel1 =
      new HeadingPanel(QStringLiteral("รายละเอียดการรับรองเงินเดือน .-"), 13, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new HeadingPanel(QStringLiteral("รายละเอียดการย้ายไป .-"), 14, this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  // Boxes 1 to 9 go to the upper panel, 10 to 22 to the lower one; n = 10 gives "Edit10" on
  // Panel2, kept at index 9.
  for (int n = 1; n <= 22; ++n) {
    const QByteArray name = "Edit" + QByteArray::number(n);
    m_edits[static_cast<std::size_t>(n - 1)] =
        CreateLetterEdit(n <= 9 ? Panel1 : Panel2, name.constData());
  }
  for (int n : {7, 8, 19})
    edit(n)->setAlignment(Qt::AlignRight);
  for (int n : {20, 21, 22}) {
    edit(n)->setAlignment(Qt::AlignCenter);
    edit(n)->setFixedWidth(90);
  }
  for (int n : {7, 8, 19})
    edit(n)->setFixedWidth(110);
  // The salary, the tax and the fund's deduction are amounts; the order's
  // date, the last pay's period and the start at the new office are dates
  // (left blank, a line for the pen); the three codes of the Comptroller
  // General are digits.  The rest is printed as written: the letter's own
  // date among them, whose day offices leave blank to be written in when
  // the letter is signed, and the last month paid, a month with its year.
  for (int n = 1; n <= 22; ++n)
    DeclareTextBox(edit(n));
  // The special kinds have to follow the loop that declares every box as text; run before it, they
  // would be declared as text again.
  DeclareAmountBox(edit(7), AmountRule{});
  DeclareAmountBox(edit(8), AmountRule{}, QStringLiteral("ภาษี"));
  DeclareAmountBox(edit(19), AmountRule{},
                   QStringLiteral("เป็นสมาชิก กบข.  หักจ่ายเดือนละ"));
  for (int n : DateBoxes)
    DeclareBox(edit(n), BoxKind::Date, BlankAllowedRule());
  DeclareCodeBox(edit(20), DigitCode(QStringLiteral("รหัสเขตท้องที่"), 1, 10));
  DeclareCodeBox(edit(21), DigitCode(QStringLiteral("รหัสหน่วยงาน"), 1, 10));
  DeclareCodeBox(edit(22), DigitCode(QStringLiteral("รหัสหน่วยเบิก"), 1, 10));
  DBText1 = new TDBText(Panel1);
  DBText1->setObjectName(QStringLiteral("DBText1"));
  DBText1->SetDataField(QStringLiteral("PID"));
  DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DBText1->setMinimumWidth(130);
  Sg = CreateTextGrid(
      Panel1, "Sg",
      {QStringLiteral("ประเภทเงินเพิ่ม"), QStringLiteral("จำนวนเงิน")});
  Sg->setColumnWidth(0, 380);
  Sg->horizontalHeader()->setStretchLastSection(true);
  // The double click is left out of the edit triggers because it opens the grid's menu instead of
  // a cell editor.
  Sg->setEditTriggers(QAbstractItemView::SelectedClicked |
                      QAbstractItemView::EditKeyPressed |
                      QAbstractItemView::AnyKeyPressed);
  Sg->setFixedHeight(150);
  // Qt sends a table's mouse events to its viewport, so a filter on Sg itself would not see the
  // double click.
  Sg->viewport()->installEventFilter(this);
  CheckBox1 = new QCheckBox(QStringLiteral("โอนอัตราไปตั้งจ่ายทาง"), Panel2);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QStringLiteral("ขาดจากอัตราเดิมไปตั้งจ่ายใหม่"), Panel2);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox3 =
      new QCheckBox(QStringLiteral("เป็นสมาชิก กบข.  หักจ่ายเดือนละ"), Panel2);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));

  const auto caption = [](QWidget *panel, const char *text, QLineEdit *box) {
    return CreateBoxCaption(panel, QString::fromUtf8(text), box);
  };
  auto *top = new QGridLayout(Panel1);
  top->setContentsMargins(16, 34, 16, 12);
  top->addWidget(caption(Panel1, "เลขหนังสือที่", edit(1)), 0, 0);
  top->addWidget(edit(1), 0, 1);
  top->addWidget(caption(Panel1, "ลงวันที่", edit(2)), 0, 2);
  auto *dated = new QHBoxLayout;
  dated->addWidget(edit(2));
  dated->addWidget(DBText1);
  top->addLayout(dated, 0, 3);
  top->addWidget(caption(Panel1, "ชื่อ - นามสกุล", edit(3)), 1, 0);
  top->addWidget(edit(3), 1, 1, 1, 3);
  top->addWidget(caption(Panel1, "ตำแหน่ง", edit(4)), 2, 0);
  top->addWidget(edit(4), 2, 1);
  top->addWidget(caption(Panel1, "เลขตำแหน่ง", edit(5)), 2, 2);
  top->addWidget(edit(5), 2, 3);
  top->addWidget(caption(Panel1, "ระดับ", edit(6)), 3, 0);
  top->addWidget(edit(6), 3, 1);
  top->addWidget(caption(Panel1, "ขั้น", edit(7)), 3, 2);
  auto *pay = new QHBoxLayout;
  pay->addWidget(edit(7));
  pay->addWidget(new QLabel(QStringLiteral("บาท    ภาษี"), Panel1));
  pay->addWidget(edit(8));
  pay->addWidget(new QLabel(QStringLiteral("บาท"), Panel1));
  pay->addStretch();
  top->addLayout(pay, 3, 3);
  top->addWidget(caption(Panel1, "งบประมาณของ", edit(9)), 4, 0);
  top->addWidget(edit(9), 4, 1, 1, 3);
  auto *gridCaption = new QLabel(
      QStringLiteral("ประเภทเงินเพิ่ม .- (ดับเบิ้ลคลิ๊กที่ตารางด้านล่างเพื่อเรียกเมนู)"),
      Panel1);
  gridCaption->setObjectName(QStringLiteral("LabelSg"));
  top->addWidget(gridCaption, 5, 0, 1, 4);
  top->addWidget(Sg, 6, 0, 1, 4);
  top->setColumnStretch(1, 1);
  top->setColumnStretch(3, 1);

  auto *moving = new QGridLayout(Panel2);
  moving->setContentsMargins(16, 34, 16, 12);
  moving->addWidget(caption(Panel2, "ตามคำสั่ง", edit(10)), 0, 0);
  moving->addWidget(edit(10), 0, 1);
  moving->addWidget(caption(Panel2, "ลงวันที่", edit(11)), 0, 2);
  moving->addWidget(edit(11), 0, 3);
  moving->addWidget(caption(Panel2, "เบิกครั้งสุดท้ายเดือน", edit(12)), 1, 0);
  moving->addWidget(edit(12), 1, 1);
  moving->addWidget(caption(Panel2, "ตั้งแต่วันที่", edit(13)), 2, 0);
  moving->addWidget(edit(13), 2, 1);
  moving->addWidget(caption(Panel2, "ถึงวันที่", edit(14)), 2, 2);
  moving->addWidget(edit(14), 2, 3);
  moving->addWidget(caption(Panel2, "จาก", edit(15)), 3, 0);
  moving->addWidget(edit(15), 3, 1, 1, 3);
  moving->addWidget(CheckBox1, 4, 0);
  moving->addWidget(edit(16), 4, 1, 1, 3);
  moving->addWidget(CheckBox2, 5, 0);
  moving->addWidget(edit(17), 5, 1, 1, 3);
  moving->addWidget(caption(Panel2, "ตั้งแต่วันที่", edit(18)), 6, 0);
  moving->addWidget(edit(18), 6, 1);
  moving->addWidget(CheckBox3, 7, 0);
  auto *fund = new QHBoxLayout;
  fund->addWidget(edit(19));
  fund->addWidget(new QLabel(QStringLiteral("บาท"), Panel2));
  fund->addStretch();
  moving->addLayout(fund, 7, 1);
  auto *codes = new QHBoxLayout;
  codes->addWidget(caption(Panel2, "รหัสเขตท้องที่", edit(20)));
  codes->addWidget(edit(20));
  codes->addSpacing(12);
  codes->addWidget(caption(Panel2, "รหัสหน่วยงาน", edit(21)));
  codes->addWidget(edit(21));
  codes->addSpacing(12);
  codes->addWidget(caption(Panel2, "รหัสหน่วยเบิก", edit(22)));
  codes->addWidget(edit(22));
  codes->addStretch();
  moving->addLayout(codes, 8, 0, 1, 4);
  moving->setColumnStretch(1, 1);
  moving->setColumnStretch(3, 1);

  const PrintCancelStrip strip = CreatePrintCancelStrip(
      this, QStringLiteral("Panel3"), QStringLiteral("BitBtn1"),
      QStringLiteral("BitBtn2"));
  BitBtn1 = strip.print;
  BitBtn2 = strip.cancel;

  StackLetterPanels(this, Panel1, Panel2, strip.strip);
  // Sets a least width only: FormCreate fixes the larger of this size and the layout's hint, so a
  // hint of 700 by 640 gives 760 by 640. It has to come before FormCreate.
  resize(760, 0);
  CreateMenu();
  FormCreate();
}

void TP203Frm::CreateMenu() {
  m_apop = new QMenu(this);
  m_apop->setObjectName(QStringLiteral("APop"));
  MenuItem1 = m_apop->addMenu(QStringLiteral("เพิ่มรายการ"));
  MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
  // The tag ties an item to its income: tag 2 is MenuItem2, kept at index 0, and stands for
  // IncomeColumns[2] and field REC2. The items have no text until Execute gives them their
  // captions.
  for (int tag = 2; tag <= 10; ++tag) {
    QAction *item = MenuItem1->addAction(QString());
    item->setObjectName(QStringLiteral("MenuItem%1").arg(tag));
    item->setData(tag);
    connect(item, &QAction::triggered, this,
            [this, item] { MenuItem2Click(item); });
    m_addItems[static_cast<std::size_t>(tag - 2)] = item;
  }
  m_apop->addSeparator()->setObjectName(QStringLiteral("MenuItem11"));
  MenuItem12 = m_apop->addAction(QStringLiteral("ลบ ?"));
  MenuItem12->setObjectName(QStringLiteral("MenuItem12"));
  connect(MenuItem12, &QAction::triggered, this, [this] { MenuItem12Click(); });
}

void TP203Frm::FormCreate() {
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // toggled is sent for setChecked in code as well as for the officer's click, so these handlers
  // also run while Execute fills the window.
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Change(); });
  connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Change(); });
  QList<QWidget *> entered(m_edits.begin(), m_edits.end());
  entered << CheckBox1 << CheckBox2 << CheckBox3;
  MoveFocusOnEnter(this, entered);
  setFixedSize(sizeHint().expandedTo(size()));
}

bool TP203Frm::Execute() {
  TDatFrm &data = DataModule();
  // The window outlives each call, so the last answer must go first; otherwise closing it by the
  // title bar after an earlier print would count as a print again.
  m_answer = 2;
  m_read.reset();
  m_typed = {};
  m_filled = Form5110Of(data.SalTbl, ReadForm5110Codes(data.Config()), Today());
  for (QAction *item : m_addItems)
    item->setText(IncomeColumns[item->data().toInt()].Caption);
  DBText1->SetDataSource(&data.SalSrc);
  const Form5110 &f = m_filled;
  // The position in the list is the box number less one, in the same order as the table in Form.
  // Boxes 16 and 17, the destinations, start empty for each person.
  const QString texts[] = {
      f.bookNumber,     f.date,         f.name,        f.position,
      f.positionNumber, f.level, Form5110SalaryText(f.salary), Form5110AmountText(f.tax),
      f.budget,         f.order,        f.orderDate,   f.lastMonth,
      f.periodFrom,     f.periodTo,     f.codes.krung, QString(),
      QString(),        f.startDate,    Form5110AmountText(f.fundAmount),  f.codes.area,
      f.codes.units,    f.codes.payment};
  for (int n = 1; n <= 22; ++n)
    edit(n)->setText(texts[n - 1]);
  Sg->setRowCount(0);
  for (const ExtraPayRow &row : f.extraPay)
    AppendRow(row);
  // Starts with the second choice ticked, so box 17 is open and 16 closed. setChecked sends no
  // signal when the state stays the same, so the handlers are also called by hand below; without
  // that, a box could keep the wrong state, as 17 would after being closed here.
  CheckBox1->setChecked(false);
  CheckBox2->setChecked(true);
  edit(16)->setEnabled(false);
  edit(17)->setEnabled(false);
  CheckBox3->setChecked(f.fundMember);
  CheckBox3Change();
  CheckBox2Change();
  edit(1)->setFocus();
  CentreOnScreen(this);
  exec();
  if (m_answer != 1)
    return false;
  // Kept for the next form only as printed: the codes as "พิมพ์" read them.
  const Form5110 printed = Form();
  WriteForm5110Codes(data.Config(), data.ZConnect, printed.codes);
  return true;
}

// Serves both the first filling and the menu. The amount goes in as text, 1234.5 as 1,234.50, and
// is read back from the grid at print.
void TP203Frm::AppendRow(const ExtraPayRow &row) {
  const int r = AppendGridRow(
      Sg, {row.caption,
           FormatFloat(QStringLiteral("###,###,##0.00"), row.amount)});
  QTableWidgetItem *caption = Sg->item(r, 0);
  // Clears the editable flag alone: the caption can still be selected, which the menu's delete
  // entry relies on.
  caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
  Sg->item(r, 1)->setTextAlignment(Qt::AlignCenter);
}

Form5110 TP203Frm::Form() const {
  Form5110 f = m_filled;
  // Every box is printed as "พิมพ์" read it: the free texts as typed, the
  // dates and codes in Arabic digits; Edit7, the salary, Edit8, the tax, and
  // Edit19, the fund's amount, as amounts.
  QString *texts[] = {
      &f.bookNumber,     &f.date,         &f.name,        &f.position,
      &f.positionNumber, &f.level,        nullptr,        nullptr,
      &f.budget,         &f.order,        &f.orderDate,   &f.lastMonth,
      &f.periodFrom,     &f.periodTo,     &f.codes.krung, &f.transferTo,
      &f.newOffice,      &f.startDate,    nullptr,        &f.codes.area,
      &f.codes.units,    &f.codes.payment};
  // The null places are boxes 7, 8 and 19, whose amounts are set below from the values already
  // read, not from text.
  for (int n = 1; n <= 22; ++n)
    if (texts[n - 1])
      *texts[n - 1] = m_typed[static_cast<std::size_t>(n - 1)];
  // m_read also vouches for m_tax and m_fund, which are not cleared by Execute and may still hold
  // an earlier form's amounts. The check boxes further down are read from the window as it is now.
  f.salary = m_read ? m_read->salary : Currency();
  f.tax = m_read ? m_tax : Currency();
  f.fundAmount = m_read ? m_fund : Currency();
  f.extraPay = m_read ? m_read->extraPay : std::vector<ExtraPayRow>();
  f.transferPost = CheckBox1->isChecked();
  f.newPost = CheckBox2->isChecked();
  f.fundMember = CheckBox3->isChecked();
  return f;
}

void TP203Frm::BitBtn1Click() {
  const db::Dataset &person = DataModule().SalTbl;
  const RefusedPerson whom{person.field(QStringLiteral("PID")).asString(),
                           edit(3)->text()};
  std::array<QString, 22> typed{};
  // First pass over all the boxes; the dates and codes are then replaced by their read form. The
  // texts of 7, 8 and 19 are gathered too, but Form skips them.
  for (int n = 1; n <= 22; ++n)
    typed[static_cast<std::size_t>(n - 1)] =
        ReadDeclaredText(edit(n), TypedTextOf(edit(n))).text;
  // A date or a code read in place of what was typed; the codes are the
  // office's, not the person's.
  const auto read = [&](int n, const RefusedPerson &named) {
    const std::optional<TypedValue> value =
        ReadTypedBox(edit(n), named, QStringLiteral("พิมพ์"));
    if (value)
      typed[static_cast<std::size_t>(n - 1)] = value->text;
    return value.has_value();
  };
  std::optional<Currency> tax, fund;
  // In the order of the window; the fund's amount is printed whether its box
  // is open or not.
  m_read = ReadLetterAmounts(edit(7), Sg, whom);
  // The chain stops at the first refused box, and the boxes after it are not read. The amounts are
  // tested for being present, not for their value, so a tax of 0 goes through. The codes are read
  // with an empty person.
  const bool taken =
      m_read && (tax = ReadLetterAmount(edit(8), whom)) &&
      std::all_of(std::begin(DateBoxes), std::end(DateBoxes),
                  [&](int n) { return read(n, whom); }) &&
      (fund = ReadLetterAmount(edit(19), whom)) &&
      std::all_of(std::begin(CodeBoxes), std::end(CodeBoxes),
                  [&](int n) { return read(n, {}); });
  if (!taken) {
    // The salary and grid may have been read before a later box was refused; dropping them keeps
    // Form from giving half a form. The window stays open for the correction.
    m_read.reset();
    return;
  }
  m_typed = typed;
  m_tax = *tax;
  m_fund = *fund;
  // close() ends exec with the same result for either button, so the choice travels in m_answer,
  // which Execute tests afterwards.
  m_answer = 1;
  close();
}

void TP203Frm::BitBtn2Click() {
  m_answer = 2;
  close();
}

// Setting the other box sends its toggled and runs CheckBox2Change, which sets this box to the
// state it already has; that sends no signal, so the exchange ends there. Ticking 1 unticks 2,
// opens box 16 and closes 17; unticking 1 ticks 2, so one of them stays ticked.
void TP203Frm::CheckBox1Change() {
  CheckBox2->setChecked(!CheckBox1->isChecked());
  edit(16)->setEnabled(CheckBox1->isChecked());
  edit(17)->setEnabled(CheckBox2->isChecked());
}

void TP203Frm::CheckBox2Change() {
  CheckBox1->setChecked(!CheckBox2->isChecked());
  edit(16)->setEnabled(CheckBox1->isChecked());
  edit(17)->setEnabled(CheckBox2->isChecked());
}

void TP203Frm::CheckBox3Change() {
  edit(19)->setEnabled(CheckBox3->isChecked());
}

bool TP203Frm::eventFilter(QObject *watched, QEvent *event) {
  // A double click anywhere on the grid, below its rows too, so that an
  // empty grid can be given rows.
  if (watched == Sg->viewport() &&
      event->type() == QEvent::MouseButtonDblClick) {
    // Returning true ends the event here, so the table does not handle the double click as well.
    SgDblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TP203Frm::SgDblClick() {
  // The menu goes by the current row, which need not lie under the mouse when the click falls
  // below the rows.
  const int row = Sg->currentRow();
  QString caption;
  if (Sg->rowCount() > 0 && row >= 0) {
    caption = GridText(Sg, row, 0);
    MenuItem12->setText(QStringLiteral("ลบรายการ \"") + caption +
                        QStringLiteral("\""));
  } else {
    MenuItem12->setText(QStringLiteral("ลบ ?"));
  }
  // With no row, or a row without a caption, there is nothing to name in the question, so the
  // delete entry is greyed; adding stays possible.
  MenuItem12->setEnabled(!caption.trimmed().isEmpty());
  m_apop->popup(QCursor::pos());
}

// One handler for the nine items: tag 3 adds IncomeColumns[3]'s caption with REC3 of the current
// salary record. It does not look for a row of the same income already in the grid.
void TP203Frm::MenuItem2Click(QAction *item) {
  const int n = item->data().toInt();
  const Currency amount =
      DataModule().SalTbl.field(QStringLiteral("REC%1").arg(n)).asCurrency();
  AppendRow({IncomeColumns[n].Caption, amount});
}

void TP203Frm::MenuItem12Click() {
  const int row = Sg->currentRow();
  if (row < 0 || row >= Sg->rowCount())
    return;
  // The question repeats the entry's text, which SgDblClick has just set from the same current
  // row.
  if (!ConfirmBox(this, QStringLiteral("ต้องการ") + MenuItem12->text() +
                            QStringLiteral(" ใช่หรือไม่ ?")))
    return;
  Sg->removeRow(row);
}
