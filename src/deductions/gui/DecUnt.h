#pragma once

#include <QDialog>

class HeadingPanel;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// "ตรวจสอบเงินติดลบ . . .": lists the payable persons whose net pay is negative
// or zero and can cut one chosen expense column of the negative ones so that a
// chosen minimum remains.  The main window makes it for each use.
class TDecFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TDecFrm(QWidget *parent = nullptr);

    QComboBox *columnList() const { return PCombo; }
    QLineEdit *minimumEdit() const { return MEdit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();

    HeadingPanel *Panel2 = nullptr;
    QComboBox *PCombo = nullptr;
    QLineEdit *MEdit = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
