#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class HeadingPanel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDBGrid;
class TExcel;

// "รวมรายจ่ายก่อนนำเข้า . . .": gathers the creditors' debt lists into
// TB_SAVING, allocates them against each person's remaining pay, posts the
// deductible sums into one expense column, and sends the lines to Excel or to
// the printed lists 209 and 210.  The main window makes it for each use.
class TOsmFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TOsmFrm(QWidget *parent = nullptr);
    ~TOsmFrm() override;

    // The workbook chosen in the open dialog, opened as the open button does.
    void OpenWorkbook(const QString &fileName);
    bool WorkbookOpen() const { return m_excel != nullptr; }

    // Runs the save dialog; returns the chosen name, empty when cancelled.
    // Tests put their own chooser here.
    std::function<QString()> ChooseSaveName;
    // The bank-code prompt of the per-type workbook; false when cancelled.
    std::function<bool(QString &code)> AskBankCode;
    // Prints report 200 + n through the print window.
    std::function<void(int n)> PrintByCode;

    void SpeedButton1Click();
    void ESheetChange();
    void BitBtn3Click();
    void BitBtn2Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem7Click(int tag);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormCloseQuery();
    void CloseWorkbook();
    void setTypeText(const QString &name);
    void RefreshLines();
    bool PostGridEdit();

    HeadingPanel *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ESheet = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    HeadingPanel *Panel2 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    HeadingPanel *Panel3 = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    std::unique_ptr<TExcel> m_excel;
    bool m_reload = true;
};
