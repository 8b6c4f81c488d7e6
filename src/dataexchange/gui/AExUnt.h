#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TExcel;
class TPlioDateTimePicker;

// Back-pay entries from a workbook: each sheet row names a person by citizen ID with the old and new level
// and rate and the period, which may be cut at 1 April and 1 October.  The main window's back-pay menu opens
// it.
class TAExFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TAExFrm(QWidget *parent = nullptr);
    ~TAExFrm() override;

    // Empties the settings, shows the window modally and lets the workbook go.
    void Execute();
    void SetFileOpen(bool open);

    void SpeedButton1Click();
    void ComboBox1Change();
    void SpeedButton3Click();
    void SpeedButton2Click();

    // What the file button does once a file is chosen.
    void OpenWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    QFileDialog *OpenDialog() const { return m_od; }

private:
    void FormCreate();
    void BuildEntries(int firstRow, int lastRow);

    QFrame *Panel1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit10 = nullptr;
    TPlioDateTimePicker *FDate1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QFileDialog *m_od = nullptr;
    std::unique_ptr<TExcel> m_excel;
};
