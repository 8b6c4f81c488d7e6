/*
 * Gathers the persons and the particulars of one cover letter in a modal window. Execute empties
 * the list, fills the boxes from the stored particulars and waits in exec, while the list buttons
 * add persons through a search window or delete them. Printing only notes the answer and closes;
 * Letter then reads the controls directly, so it has to be called before the next Execute fills
 * them again. The row count of the grid decides whether print and delete can be pressed.
 */
#include "taxdocs/gui/P216Unt.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/Utility.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "payrecords/gui/FinUnt.h"
#include "taxdocs/gui/LetterDialogParts.h"
#include "taxdocs/gui/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

TP216Frm *P216Frm = nullptr;

namespace {

TDatFrm &DataModule() {
  if (!DatFrm)
    throw std::logic_error(
        "the cover letter of form 5110 needs the data module");
  return *DatFrm;
}

QPushButton *ListButton(QWidget *parent, const char *name, const QString &text,
                        int glyph) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // In a dialog Qt makes push buttons auto-default, so Enter could press one. The officer ends a
  // cell edit with Enter, which must not add or delete a person.
  button->setAutoDefault(false);
  button->setFixedSize(90, 30);
  SetGlyph(glyph, button);
  return button;
}

} // namespace

TP216Frm::TP216Frm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("P216Frm"));
  setWindowTitle(QStringLiteral("หนังสือนำส่ง แบบ 5110"));
  SetLetterDialogFrame(this);

  Panel1 = new HeadingPanel(
      QStringLiteral("รายชื่อผู้ย้ายโอนไปหน่วยปลายทางเดียวกันคราวเดียวกัน .-"), 13, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  MGrid = CreateTextGrid(Panel1, "MGrid",
                         {QStringLiteral("ชื่อผู้ย้ายโอน"), QStringLiteral("ตำแหน่ง"),
                          QStringLiteral("สังกัด (หน่วยย่อย)")});
  for (int c = 0; c < 3; ++c)
    MGrid->setColumnWidth(c, 260);
  MGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  MGrid->setFixedSize(3 * 260 + 24, 180);
  SpeedButton3 = ListButton(Panel1, "SpeedButton3", QStringLiteral("เพิ่ม"), 1);
  SpeedButton4 = ListButton(Panel1, "SpeedButton4", QStringLiteral("ลบ"), 11);
  auto *hint = new QLabel(
      QStringLiteral("คลิ๊กที่แถวที่ต้องการแก้ไขแล้วพิมพ์ข้อความ  กด Enter เมื่อแก้ไขเสร็จ"),
      Panel1);
  hint->setObjectName(QStringLiteral("Label1"));
  auto *list = new QVBoxLayout(Panel1);
  list->setContentsMargins(16, 34, 16, 12);
  list->addWidget(MGrid);
  auto *listButtons = new QHBoxLayout;
  listButtons->addWidget(hint);
  listButtons->addStretch();
  listButtons->addWidget(SpeedButton3);
  listButtons->addWidget(SpeedButton4);
  list->addLayout(listButtons);

  Panel2 =
      new HeadingPanel(QStringLiteral("รายละเอียดในหนังสือนำส่ง .-"), 14, this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Edit6 = CreateLetterEdit(Panel2, "Edit6", 220);
  Date1 = new TPlioDateTimePicker(Panel2);
  Date1->setObjectName(QStringLiteral("Date1"));
  Date1->setMinimumWidth(150);
  Edit1 = CreateLetterEdit(Panel2, "Edit1");
  Edit2 = CreateLetterEdit(Panel2, "Edit2");
  Edit3 = CreateLetterEdit(Panel2, "Edit3");
  Edit7 = CreateLetterEdit(Panel2, "Edit7", 50);
  Edit7->setAlignment(Qt::AlignCenter);
  Edit4 = CreateLetterEdit(Panel2, "Edit4", 220);
  Edit5 = CreateLetterEdit(Panel2, "Edit5", 220);
  // All seven are free text, the number of copies too, so the print button closes the window
  // without reading or refusing any of them.
  DeclareTextBoxes({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7});
  auto *details = new QGridLayout(Panel2);
  details->setContentsMargins(16, 34, 16, 12);
  details->addWidget(
      CreateBoxCaption(Panel2, QStringLiteral("ที่หนังสือนำส่ง"), Edit6), 0, 0);
  details->addWidget(Edit6, 0, 1);
  details->addWidget(
      CreateBoxCaption(Panel2, QStringLiteral("หนังสือลงวันที่"), Date1), 0, 2);
  details->addWidget(Date1, 0, 3, Qt::AlignLeft);
  details->addWidget(CreateBoxCaption(Panel2, QStringLiteral("เรียน"), Edit1), 1,
                     0);
  details->addWidget(Edit1, 1, 1, 1, 3);
  details->addWidget(
      CreateBoxCaption(Panel2, QStringLiteral("ไปเบิกจ่ายทาง"), Edit2), 2, 0);
  details->addWidget(Edit2, 2, 1, 1, 3);
  details->addWidget(
      CreateBoxCaption(Panel2, QStringLiteral("ชื่อเจ้าของหนังสือ"), Edit3), 3, 0);
  details->addWidget(Edit3, 3, 1, 1, 3);
  details->addWidget(CreateBoxCaption(Panel2, QStringLiteral("แนบคำสั่ง"), Edit7),
                     4, 0);
  auto *copies = new QHBoxLayout;
  copies->addWidget(Edit7);
  copies->addWidget(new QLabel(QStringLiteral("ชุด"), Panel2));
  copies->addStretch();
  details->addLayout(copies, 4, 1);
  details->addWidget(CreateBoxCaption(Panel2, QStringLiteral("โทรศัพท์"), Edit4),
                     5, 0);
  details->addWidget(Edit4, 5, 1);
  details->addWidget(CreateBoxCaption(Panel2, QStringLiteral("โทรสาร"), Edit5),
                     5, 2);
  details->addWidget(Edit5, 5, 3, Qt::AlignLeft);
  details->setColumnStretch(1, 1);
  details->setColumnStretch(3, 1);

  const PrintCancelStrip strip = CreatePrintCancelStrip(
      this, QStringLiteral("Panel3"), QStringLiteral("SpeedButton1"),
      QStringLiteral("SpeedButton2"));
  SpeedButton1 = strip.print;
  SpeedButton2 = strip.cancel;

  StackLetterPanels(this, Panel1, Panel2, strip.strip);
  FormCreate();
}

void TP216Frm::FormCreate() {
  connect(SpeedButton1, &QPushButton::clicked, this,
          [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QPushButton::clicked, this,
          [this] { SpeedButton2Click(); });
  connect(SpeedButton3, &QPushButton::clicked, this,
          [this] { SpeedButton3Click(); });
  connect(SpeedButton4, &QPushButton::clicked, this,
          [this] { SpeedButton4Click(); });
  // Enter in the copies' box is left alone: it is the last box before the
  // numbers of the telephone and the fax, which the officer rarely changes.
  MoveFocusOnEnter(this, {Date1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6});
  // Fixes the size the finished layouts ask for, which is why the constructor calls FormCreate
  // last.
  setFixedSize(sizeHint());
}

bool TP216Frm::Execute() {
  TDatFrm &data = DataModule();
  // The cancel button and the title bar leave m_answer alone, so this reset is what makes them
  // count as "not printed" after an earlier print.
  m_answer = 2;
  MGrid->setRowCount(0);
  Date1->SetDate(Today());
  const LetterSignals kept = ReadLetterSignals(data.Config());
  Edit1->setText(kept.refer);
  Edit2->setText(kept.to);
  Edit3->setText(kept.owner);
  Edit4->setText(kept.telephone);
  Edit5->setText(kept.fax);
  // The book number and the copies start afresh each time and are not among the texts stored after
  // printing, so a change to them holds for this letter only.
  Edit6->setText(CfgBookNumber);
  Edit7->setText(QStringLiteral("1"));
  EnableListButtons();
  CentreOnScreen(this);
  exec();
  if (m_answer != 1)
    return false;
  // The texts go by position, in the order Execute filled Edit1 to Edit5 and Letter uses too; a
  // swap would store one under another's name.
  WriteLetterSignals(data.Config(), data.ZConnect,
                     {Edit1->text(), Edit2->text(), Edit3->text(),
                      Edit4->text(), Edit5->text()});
  return true;
}

QString TP216Frm::cell(int row, int column) const {
  return GridText(MGrid, row, column);
}

// Works after the window has closed, since closing only hides it and the controls keep their
// contents. Rows are taken in grid order and as they stand, with the officer's edits; the office
// texts are those current at the time of the call.
Form5110Letter TP216Frm::Letter() const {
  Form5110Letter letter;
  letter.bookNumber = Edit6->text();
  letter.date = Date1->Date();
  letter.orderCopies = Edit7->text();
  for (int r = 0; r < MGrid->rowCount(); ++r)
    letter.persons.push_back({cell(r, 0), cell(r, 1), cell(r, 2)});
  letter.particulars = {Edit1->text(), Edit2->text(), Edit3->text(),
                        Edit4->text(), Edit5->text()};
  letter.office = CurrentOfficeTexts();
  return letter;
}

// The column order, name, position, sub-unit, must match the order in which Letter reads the
// cells.
void TP216Frm::AppendPerson(const LetterPerson &person) {
  AppendGridRow(MGrid, {person.name, person.position, person.subUnit});
}

// Nothing watches the grid itself, so this has to be called after each change of the row count, as
// Execute and both list buttons do.
void TP216Frm::EnableListButtons() {
  const bool persons = MGrid->rowCount() > 0;
  SpeedButton1->setEnabled(persons);
  SpeedButton4->setEnabled(persons);
}

void TP216Frm::SpeedButton1Click() {
  m_answer = 1;
  close();
}

void TP216Frm::SpeedButton2Click() { close(); }

void TP216Frm::SpeedButton3Click() {
  TDatFrm &data = DataModule();
  QString dCode, sCode, lCode;
  std::int64_t id = 0;
  bool chosen = false;
  {
    // The block destroys the search window before the person is looked up. Of what the search
    // fills in, only the id is used further.
    TFinFrm search(this);
    chosen = search.Execute(dCode, sCode, lCode, id);
  }
  if (chosen) {
    // When no person comes back for the id, the list stays as it was.
    if (const std::optional<LetterPerson> person =
            LetterPersonOf(data.ZConnect, id))
      AppendPerson(*person);
  }
  EnableListButtons();
}

void TP216Frm::SpeedButton4Click() {
  const int row = MGrid->currentRow();
  // Stops when the list is empty, no row is current or the name cell is blank, since the question
  // below quotes the name.
  if (MGrid->rowCount() == 0 || row < 0 || cell(row, 0).isEmpty())
    return;
  if (!ConfirmBox(this, QStringLiteral("ต้องการลบ \"") + cell(row, 0) +
                            QStringLiteral("\" ใช่หรือไม่ ?")))
    return;
  MGrid->removeRow(row);
  // Deleting the last person turns print and delete off again.
  EnableListButtons();
}
