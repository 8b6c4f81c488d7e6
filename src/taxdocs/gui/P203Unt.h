#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/Form5110.h"
#include "taxdocs/gui/LetterDialogParts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class HeadingPanel;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TDBText;

// Form 5110's texts, filled from the main window's person and the settings
// and edited by the officer before report code 203 prints them.  Created at
// start and kept for the whole run; each Execute fills every control again.
class TP203Frm : public QDialog {
  Q_OBJECT

public:
  explicit TP203Frm(QWidget *parent = nullptr);

  // Fills the controls and shows the window.  True only when it was closed
  // with "พิมพ์", which stores the three codes as read and the source office
  // for the next form; closed otherwise, nothing is stored.
  bool Execute();

  // The form to print: the boxes as "พิมพ์" read them (none before).
  Form5110 Form() const;
  QMenu *APop() const { return m_apop; }

  void BitBtn1Click();
  void BitBtn2Click();
  // The two choice boxes always hold opposite states; each one's box of
  // text is open only while it is ticked.
  void CheckBox1Change();
  void CheckBox2Change();
  void CheckBox3Change();
  // The grid's menu at the mouse: add an income column, delete the row.
  void SgDblClick();
  // Adds the income column of the item's tag with the person's amount.
  void MenuItem2Click(QAction *item);
  void MenuItem12Click();

  // Today's date; tests set it.
  std::function<TDateTime()> Today = CurrentDate;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void CreateMenu();
  void AppendRow(const ExtraPayRow &row);
  QLineEdit *edit(int n) const {
    return m_edits[static_cast<std::size_t>(n - 1)];
  }

  HeadingPanel *Panel1 = nullptr;
  HeadingPanel *Panel2 = nullptr;
  std::array<QLineEdit *, 22> m_edits{};
  TDBText *DBText1 = nullptr;
  QTableWidget *Sg = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  QCheckBox *CheckBox2 = nullptr;
  QCheckBox *CheckBox3 = nullptr;
  QPushButton *BitBtn1 = nullptr;
  QPushButton *BitBtn2 = nullptr;
  Currency m_tax;  // Edit8 as "พิมพ์" read it
  Currency m_fund; // Edit19 as "พิมพ์" read it
  QMenu *m_apop = nullptr;
  QMenu *MenuItem1 = nullptr;
  std::array<QAction *, 9> m_addItems{};
  QAction *MenuItem12 = nullptr;
  int m_answer = 2;
  // What Execute read that the officer does not edit: PID, SAVRATE, the office.
  Form5110 m_filled;
  // The amounts "พิมพ์" read; the form prints these.
  std::optional<LetterAmounts> m_read;
  // Edit1..Edit22 as "พิมพ์" read them, a free text as typed.
  std::array<QString, 22> m_typed{};
};

// The window while the program runs; null before and after.
extern TP203Frm *P203Frm;
