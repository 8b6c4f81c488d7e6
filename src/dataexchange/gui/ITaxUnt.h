#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class Currency;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDatFrm;
class TExcel;
struct PensionLayout;

// The new pension payment system's workbook: one kind of amount per run is
// written into one column of the pay rows, matched by citizen ID, or compared
// with the program's amounts of that column and printed (report 228).
class TITaxFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TITaxFrm(QWidget *parent = nullptr);
    ~TITaxFrm() override;

    // Fills the lists, selects the kind chosen last with its settings and shows
    // the window modally; afterwards the workbook and ChkTbl are let go.
    void Execute();

    // One person's amount (ReadPensionAmount), his detail rows looked for
    // above the next row with an order number in the column of Edit5 or a
    // citizen ID in the column of Edit6.
    Currency ReadAmount(int detailColumn, int amountColumn, int detail, int row);
    void SetWorkbookOpen(bool open);

    void Panel1Resize();
    void SpeedButton1Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    // Enter moves on to the next control (true: used up).
    bool ComboBox1KeyPress(int key);
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton3Click();

    // What the open button does once a file is chosen.
    void OpenWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    QFileDialog *OpenDialog() const { return m_od; }
    // Report 228 through the print window; tests put their own dispatcher here.
    std::function<void(int code)> PrintByCode;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FillTargets();
    void LoadKind(int kind);
    // The settings as typed, the rows and the spacing each read once as a
    // count; nothing when a box is refused (told, the focus back on it).
    std::optional<PensionLayout> TypedLayout(const QString &deed);
    QString TargetLine() const;
    TDatFrm &data() const;

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QFrame *Panel1 = nullptr;
    QFileDialog *m_od = nullptr;

    int m_kind = 1;
    std::unique_ptr<TExcel> m_excel;
};
