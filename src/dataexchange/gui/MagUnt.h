#pragma once

#include "dataexchange/ItemPivot.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TExcel;

// Turns a workbook whose rows list items as groups of cells (name, amount and optionally back pay) into one
// column per item, shown in XGrid and sent to a new Excel 97-2003 workbook.  The import menu opens it.
class TMagFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TMagFrm(QWidget *parent = nullptr);
    ~TMagFrm() override;

    // No file open, then the window modally.
    void Execute();
    void SetFileOpen(bool open);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // What the file button does once a file is chosen, and the send once the save dialog has named the file.
    void OpenWorkbook(const QString &fileName);
    void SaveWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    QFileDialog *OpenDialog() const { return m_od; }
    QFileDialog *SaveDialog() const { return m_sd; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void ShowTable();

    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTableWidget *XGrid = nullptr;
    QFileDialog *m_od = nullptr;
    QFileDialog *m_sd = nullptr;
    std::unique_ptr<TExcel> m_excel;
    PivotTable m_table;
};
