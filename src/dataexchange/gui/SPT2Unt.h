#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class PairingLists;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TExcel;

// The merge into a workbook the office keeps: chosen merge fields of each
// person are written into the sheet rows that name the person's citizen ID,
// and the workbook is saved beside the opened file as "<base>_2".
class TSPT2Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TSPT2Frm(QWidget *parent = nullptr);
    ~TSPT2Frm() override;

    // Empties the window, fills the lists and shows it modally; the workbook
    // is let go afterwards.
    void Execute();

    void FormCreate();
    void SpeedButton1Click();
    void ComboBox1Change();
    bool ComboBox1KeyPress(int key);
    void SpeedButton2Click();
    void RListDblClick();
    void SpeedButton5Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // What the open button does once a file is chosen.
    void OpenWorkbook(const QString &fileName);
    TExcel *Workbook() const { return m_excel.get(); }
    PairingLists &Lists() { return *m_lists; }
    // The open dialog; tests answer it with a file name ("" for Cancel).
    std::function<QString()> ChooseFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CloseWorkbook();

    std::unique_ptr<PairingLists> m_lists;
    std::unique_ptr<TExcel> m_excel;
    QString m_fileName;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr;
};
