/*
 * Builds the common pieces of the letter dialogs and reads their amounts before printing. The
 * creation helpers return named widgets that each dialog places itself, and StackLetterPanels sets
 * the finished panels one under the other. ReadLetterAmounts takes the salary through
 * ReadLetterAmount and then goes down the extra-pay grid, stopping at the first refused value, so
 * a caller gets either a complete set or nothing.
 */
#include "taxdocs/gui/LetterDialogParts.h"

#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "foundation/workbook/SheetAmount.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

void SetLetterDialogFrame(QDialog *window) {
  // CustomizeWindowHint switches off the default title bar parts, so only those listed appear and
  // there is no minimise or maximise button. Call it before the window is shown, since changing
  // the flags of a visible window hides it.
  window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

PrintCancelStrip CreatePrintCancelStrip(QDialog *window,
                                        const QString &stripName,
                                        const QString &printName,
                                        const QString &cancelName) {
  PrintCancelStrip s;
  s.strip = CreateButtonStrip(window, stripName, 38);
  s.strip->setFixedHeight(38);
  s.print = CreateStripButton(s.strip, printName, QStringLiteral("พิมพ์"), 0);
  s.cancel = CreateStripButton(s.strip, cancelName, QStringLiteral("ยกเลิก"), 0);
  SetGlyph(24, s.print);
  SetGlyph(29, s.cancel);
  auto *buttons = new QHBoxLayout(s.strip);
  buttons->setContentsMargins(8, 4, 8, 4);
  // The stretch takes the spare width and pushes both buttons to the right edge.
  buttons->addStretch();
  for (QPushButton *button : {s.print, s.cancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFixedSize(90, 30);
    buttons->addWidget(button);
  }
  return s;
}

QLineEdit *CreateLetterEdit(QWidget *parent, const char *name, int width) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMinimumHeight(edit->fontMetrics().height() + 10);
  // A width of 0 leaves the edit free to grow with its layout.
  if (width > 0)
    edit->setFixedWidth(width);
  return edit;
}

QLabel *CreateBoxCaption(QWidget *parent, const QString &text, QWidget *box) {
  auto *label = new QLabel(text, parent);
  if (box) {
    // A box named Edit1 gets the caption LabelEdit1, so the box must have its object name before
    // this call.
    label->setObjectName(QStringLiteral("Label") + box->objectName());
    label->setBuddy(box);
  }
  return label;
}

QTableWidget *CreateTextGrid(QWidget *parent, const char *name,
                             const QStringList &titles) {
  // Starts with no rows and one column for each title; AppendGridRow adds the rows.
  auto *grid = new QTableWidget(0, static_cast<int>(titles.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels(titles);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() +
                                                10);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  return grid;
}

void StackLetterPanels(QDialog *window, QWidget *top, QWidget *client,
                       QWidget *strip) {
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(client, 1);
  layout->addWidget(strip);
}

QString GridText(const QTableWidget *grid, int row, int column) {
  // The table returns null for a cell that was never given an item, which is read here as empty
  // text.
  const QTableWidgetItem *item = grid->item(row, column);
  return item ? item->text() : QString();
}

int AppendGridRow(QTableWidget *grid, const QStringList &texts) {
  // The count before the insertion is the index of the new row: with 3 rows the new one is row 3.
  const int row = grid->rowCount();
  grid->insertRow(row);
  // The table takes ownership of the items. With fewer texts than columns the remaining cells get
  // no item, and GridText reads those as empty.
  for (int c = 0; c < texts.size(); ++c)
    grid->setItem(row, c, new QTableWidgetItem(texts.at(c)));
  return row;
}

namespace {

// What the letters say of a value they refuse: nothing is saved, the letter
// is not printed.
void RefuseForPrinting(QWidget *box, const RefusedPerson &person,
                       const QString &caption, int row,
                       const QString &problem) {
  ErrorBox(box->window(), ValueRefusalText(person, caption, row, problem,
                                           QStringLiteral("พิมพ์")));
  box->setFocus();
}

} // namespace

std::optional<Currency> ReadLetterAmount(QLineEdit *box,
                                         const RefusedPerson &person) {
  // An empty result means the box was refused. It is passed on as it is, and the caller only has
  // to stop.
  const std::optional<TypedValue> typed =
      ReadTypedBox(box, person, QStringLiteral("พิมพ์"));
  if (!typed)
    return std::nullopt;
  return typed->amount;
}

std::optional<LetterAmounts> ReadLetterAmounts(QLineEdit *salary,
                                               QTableWidget *extraPay,
                                               const RefusedPerson &person) {
  LetterAmounts read;
  // The salary is read first, so when both it and a grid cell are wrong the user hears of the
  // salary alone.
  const std::optional<Currency> typed = ReadLetterAmount(salary, person);
  if (!typed)
    return std::nullopt;
  read.salary = *typed;
  AmountRule cell;
  // Grid cells may be blank, unlike the salary, so they are read with a rule of their own.
  cell.blankAllowed = true;
  // The title of column 1 names the cell in a refusal. It stays null when there is no grid or no
  // title, and the caption is then empty.
  const QTableWidgetItem *title =
      extraPay ? extraPay->horizontalHeaderItem(1) : nullptr;
  // The null test is in the loop condition, so without a grid the loop is skipped and the result
  // holds the salary with no rows.
  for (int r = 0; extraPay && r < extraPay->rowCount(); ++r) {
    const BoxAmount amount = ReadBoxAmount(GridText(extraPay, r, 1), cell);
    if (!amount.problem.isEmpty()) {
      // Moves to the faulty cell before the message, so the user can see which row is meant. Rows
      // are told counting from 1: index 0 is row 1.
      extraPay->setCurrentCell(r, 1);
      RefuseForPrinting(extraPay, person, title ? title->text() : QString(),
                        r + 1, amount.problem);
      return std::nullopt;
    }
    // Blank rows are added too, so the result has one entry for each grid row, in grid order.
    read.extraPay.push_back({GridText(extraPay, r, 0), amount.amount});
  }
  return read;
}
