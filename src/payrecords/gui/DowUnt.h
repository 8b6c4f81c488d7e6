#pragma once

#include <QDialog>

namespace Ui {
class TDowFrm;
}
class TMainFrm;

// Moves the main window's current person to another position of the list
// the main window shows.  Created by the main window's command for one run and
// freed after it.
class TDowFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TDowFrm(TMainFrm *main);
    ~TDowFrm() override;

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    Ui::TDowFrm *ui;
    TMainFrm *m_main;
};
