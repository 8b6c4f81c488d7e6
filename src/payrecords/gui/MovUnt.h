#pragma once

#include <QDialog>

namespace Ui {
class TMovFrm;
}
class TMainFrm;

// Moves the main window's current person to another unit, sub-unit and plan,
// at a chosen position or at the end of that list.  Created by the main
// window's command for one run and freed after it.
class TMovFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TMovFrm(TMainFrm *main);
    ~TMovFrm() override;

    void FormActivate();
    void DComboChange();
    void CheckBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    Ui::TMovFrm *ui;
    TMainFrm *m_main;
};
