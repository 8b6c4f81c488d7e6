#pragma once

#include <QDialog>

class HeadingPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "คำนวณเงินสะสมใหม่": recomputes one month's fund contribution (A3 + month)
// of every person.  The main window creates it for one use; CalFrm points at
// it while it exists.  It writes no setting.
class TCalFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCalFrm(QWidget *parent = nullptr);
    ~TCalFrm() override;

    // No month chosen, the box and the ceiling from System/"GOVEN 2 Flag" and
    // System/"GOVEN RATE", then shown modally.
    void Execute();

    // Handlers.
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();

    HeadingPanel *Panel2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

extern TCalFrm *CalFrm;
