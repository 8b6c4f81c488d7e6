#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/SalaryCertificate.h"
#include "taxdocs/gui/LetterDialogParts.h"

#include <QDialog>

#include <functional>
#include <optional>

class HeadingPanel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The salary certificate's texts, checked and edited by the officer before
// report code 202 prints them for the main window's person.  Created at start
// and kept for the whole run; each Execute fills every control again.
class TP202Frm : public QDialog {
  Q_OBJECT

public:
  explicit TP202Frm(QWidget *parent = nullptr);

  // Fills the controls from the current person of the data module's person
  // list and today's date and shows the window; true only when it was closed
  // with "พิมพ์".
  bool Execute();

  // The letter to print: the texts as the controls hold them, the salary,
  // the extra pay, the day and the year as "พิมพ์" read them (none before).
  SalaryCertificate Certificate() const;

  void BitBtn1Click();
  void BitBtn2Click();
  // The extra-pay grid can be used only while the extra pay is certified.
  void CbChange();

  // Today's date; tests set it.
  std::function<TDateTime()> Today = CurrentDate;

private:
  void FormCreate();
  void FillGrid(const std::vector<ExtraPayRow> &rows);

  HeadingPanel *Panel1 = nullptr;
  HeadingPanel *Panel2 = nullptr;
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QLineEdit *Edit3 = nullptr;
  QLineEdit *Edit4 = nullptr;
  QLineEdit *Edit5 = nullptr;
  QComboBox *MCombo = nullptr;
  QLineEdit *Edit6 = nullptr;
  QCheckBox *Cb = nullptr;
  QTableWidget *Sg = nullptr;
  QPushButton *BitBtn1 = nullptr;
  QPushButton *BitBtn2 = nullptr;
  // How the window was closed: 1 print, 2 anything else.
  int m_answer = 2;
  // What Execute read that the officer does not edit: the staff type and the
  // office.
  SalaryCertificate m_filled;
  // The amounts "พิมพ์" read; the letter prints these.
  std::optional<LetterAmounts> m_read;
  // The day and year as read when the letter was asked for, Arabic digits;
  // empty before.
  QString m_dayRead, m_yearRead;
};

// The window while the program runs; null before and after.
extern TP202Frm *P202Frm;
