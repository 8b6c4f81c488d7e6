#pragma once

#include <QDialog>

#include <vector>

struct CooperativeFileRow;
class QAction;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QMenu;
class QPushButton;

// "สร้างไฟล์ส่งกรมบัญชีกลาง": the cooperative deduction file of one expense
// column, as a text file (comma-separated or 110-character records) or as a
// workbook.
class TCoxFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCoxFrm(QWidget *parent = nullptr);

    void Execute();

    void SpeedButton1Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void SpeedButton2Click();

    // What the two menu items do once the save dialog has given a name.
    void WriteTextFile(const QString &path);
    void WriteWorkbook(const QString &path);

    QFileDialog *TextDialog() const { return m_sdText; }
    QFileDialog *ExcelDialog() const { return m_sdExcel; }
    QMenu *PopupMenu() const { return PopupMenu1; }

private:
    void FormCreate();
    // The chosen column (6..34), or 0 after telling the user none is chosen.
    int ChosenColumn();
    // The member-number width, or 0 after telling the user why the box is refused.
    int ChosenWidth();
    void writeTextFile(const QString &path, int column, int width);
    // What the window says once a file is saved, with the rows due that were
    // not written (their member numbers being none) in the same message.
    static QString SavedText();

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QFileDialog *m_sdText = nullptr;
    QFileDialog *m_sdExcel = nullptr;
};
