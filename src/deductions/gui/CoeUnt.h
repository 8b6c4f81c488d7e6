#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TExcel;

// "อ่านระเบียนสหกรณ์จาก Excel": reads the cooperative records of one expense
// column from a sheet.  The whole sheet is read before anything is written,
// and the register is rebuilt in one transaction.
class TCoeFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCoeFrm(QWidget *parent = nullptr);
    ~TCoeFrm() override;

    // Resets the window and shows it modally; a workbook still open afterwards is let go.
    void Execute();

    void SpeedButton1Click();
    void ESheetChange();
    void SpeedButton2Click();
    void SpeedButton3Click();
    bool ComboBox1KeyPress(int key);

    // What the open button does once a file is chosen.
    void OpenWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    QFileDialog *OpenDialog() const { return m_od; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void CloseWorkbook();

    QLabel *EFile = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QComboBox *ESheet = nullptr;
    QComboBox *ComboBox1 = nullptr;
    // Columns: citizen ID, member number, capital, debt, deposit, fee; rows: first, last.
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QFileDialog *m_od = nullptr;

    std::unique_ptr<TExcel> m_excel;
};
