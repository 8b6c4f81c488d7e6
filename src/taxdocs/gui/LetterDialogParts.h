#pragma once

#include "foundation/ValueRefusal.h"
#include "taxdocs/LetterParts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// What the parameter dialogs of the office's letters share (the salary
// certificate, form 5110 and its cover letter).

// A fixed border, only the system menu (and its close box).
void SetLetterDialogFrame(QDialog *window);

// The bottom strip with the flat buttons "พิมพ์" (picture 24) and "ยกเลิก"
// (picture 29) at its right.  Neither becomes the default button, so Enter in
// a box never prints.
struct PrintCancelStrip {
  QFrame *strip = nullptr;
  QPushButton *print = nullptr;
  QPushButton *cancel = nullptr;
};
PrintCancelStrip CreatePrintCancelStrip(QDialog *window,
                                        const QString &stripName,
                                        const QString &printName,
                                        const QString &cancelName);

// A named edit with room for the marks above and below Thai letters.
QLineEdit *CreateLetterEdit(QWidget *parent, const char *name, int width = 0);

// A caption for a box, named after the box it tells.
QLabel *CreateBoxCaption(QWidget *parent, const QString &text,
                         QWidget *box = nullptr);

// A grid of text rows under a title row of titles (the table's header), no
// row numbers, one row selected at a time.
QTableWidget *CreateTextGrid(QWidget *parent, const char *name,
                             const QStringList &titles);

// The three panels of a letter's window one under the other: top, client
// (which takes what height there is) and the button strip.
void StackLetterPanels(QDialog *window, QWidget *top, QWidget *client,
                       QWidget *strip);

// The text of a cell; empty where the cell has no item.
QString GridText(const QTableWidget *grid, int row, int column);
// A row of texts at the end of the grid; its index.
int AppendGridRow(QTableWidget *grid, const QStringList &texts);

// The letter's salary box and the amounts of its extra-pay grid, read as every
// box reads an amount before anything is printed: a text that is no amount
// ("1.5e3", "1,23") or a negative one would otherwise print on the official
// letter, and Arabic and Thai digits read alike ("๑๘,๐๐๐.๐๐" is 18,000.00).
// The salary must be given; an extra-pay cell left blank is 0.  A refused
// one is told naming the person and the box (its caption, or the grid's
// title and row), in words that say the letter cannot be printed, and gets
// the focus; nothing is returned.  extraPay is null when the letter prints no
// extra pay; its rows are then none.
struct LetterAmounts {
  Currency salary;
  std::vector<ExtraPayRow> extraPay; // caption (column 0) and amount read
};
std::optional<LetterAmounts> ReadLetterAmounts(QLineEdit *salary,
                                               QTableWidget *extraPay,
                                               const RefusedPerson &person);

// An amount box of a letter (the salary, a monthly tax, a fund
// contribution) read by its declaration and refused as the salary box is,
// named by its declared caption.
std::optional<Currency> ReadLetterAmount(QLineEdit *box,
                                         const RefusedPerson &person);
