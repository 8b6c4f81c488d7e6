#pragma once

#include "dataexchange/StaffImport.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TExcel;

// New pay records from a workbook, one per sheet row, all placed in one chosen unit, sub-unit and plan with
// one staff type.  The import menu opens it.
class TAppFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TAppFrm(QWidget *parent = nullptr);
    ~TAppFrm() override;

    // Fills the lists, empties the settings, shows the window modally and lets the workbook go.
    void Execute();

    void SpeedButton1Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // What the file button does once a file is chosen.
    void OpenWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    QFileDialog *OpenDialog() const { return m_od; }

private:
    void FormCreate();
    // The sheet's columns and rows as typed; nothing when a box is refused
    // (told, the focus back on it).
    std::optional<StaffSheet> TypedLayout();
    void AddRecords(const StaffSheet &layout);

    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QFileDialog *m_od = nullptr;
    std::unique_ptr<TExcel> m_excel;
};
