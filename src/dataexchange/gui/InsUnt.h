#pragma once

#include "dataexchange/ContractImport.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TDatFrm;
class TExcel;

// Contract numbers of the expense columns: one typed for the current person, or
// many read from a sheet, which also sets the column's amount in the pay rows.
// The main window's contract list opens it for a new contract (-1) or the
// contract it shows.
class TInsFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TInsFrm(QWidget *parent = nullptr);
    ~TInsFrm() override;

    // Fills the window for a new contract (id -1) or the TB_INSURE row id and
    // shows it modally; a workbook still open afterwards is let go.
    void Execute(std::int64_t id);

    void UpdateControls();
    void CheckBox1Change();
    void CheckBox2Change();
    void BitBtn3Click();
    void ESheetChange();
    // Enter in the text fields moves on to the next control (true: used up).
    bool Edit1KeyPress(int key);
    void BitBtn1Click();
    void BitBtn2Click();

    // What the open button does once a file is chosen.
    void OpenWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    QFileDialog *OpenDialog() const { return m_od; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void CloseWorkbook();
    void SaveTyped(int column);
    // The sheet's rows and columns as typed; nothing when a row box is refused
    // (told, the focus back on it).
    std::optional<ContractSheet> TypedSheet();
    void SaveFromWorkbook(int column, const std::optional<ContractSheet> &layout);
    TDatFrm &data() const;

    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *EFile = nullptr;
    QComboBox *ESheet = nullptr;
    QComboBox *PCombo = nullptr;
    QFileDialog *m_od = nullptr;

    std::int64_t m_id = -1;
    std::unique_ptr<TExcel> m_excel;
};
