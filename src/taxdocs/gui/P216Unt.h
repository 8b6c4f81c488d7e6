#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/Form5110Letter.h"

#include <QDialog>

#include <functional>

class HeadingPanel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TPlioDateTimePicker;

// The cover letter of forms 5110: the persons who move to the same office at
// the same time and the letter's particulars, before report code 216 prints
// it.  Created at start and kept for the whole run; each Execute starts with
// an empty list.
class TP216Frm : public QDialog {
  Q_OBJECT

public:
  explicit TP216Frm(QWidget *parent = nullptr);

  // Empties the list, fills the particulars and shows the window; when it
  // was closed with "พิมพ์" the five particulars the office keeps are stored
  // and the answer is true.
  bool Execute();

  // The letter as the controls hold it now.
  Form5110Letter Letter() const;

  // "พิมพ์", "ยกเลิก", "เพิ่ม" (a person through the search), "ลบ" (the row).
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();

  // Today's date; tests set it.
  std::function<TDateTime()> Today = CurrentDate;

private:
  void FormCreate();
  void AppendPerson(const LetterPerson &person);
  // Print and delete only while the list has persons.
  void EnableListButtons();
  QString cell(int row, int column) const;

  HeadingPanel *Panel1 = nullptr;
  HeadingPanel *Panel2 = nullptr;
  QTableWidget *MGrid = nullptr;
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QLineEdit *Edit3 = nullptr;
  QLineEdit *Edit4 = nullptr;
  QLineEdit *Edit5 = nullptr;
  QLineEdit *Edit6 = nullptr;
  QLineEdit *Edit7 = nullptr;
  TPlioDateTimePicker *Date1 = nullptr;
  QPushButton *SpeedButton1 = nullptr;
  QPushButton *SpeedButton2 = nullptr;
  QPushButton *SpeedButton3 = nullptr;
  QPushButton *SpeedButton4 = nullptr;
  int m_answer = 2;
};

// The window while the program runs; null before and after.
extern TP216Frm *P216Frm;
