#pragma once

#include <QDialog>

namespace Ui {
class TMonFrm;
}

// The fixed monthly amounts of expense columns 3, 4 and 5 (one unit each),
// under the columns' own captions.  A small borderless window with rounded
// corners; only "บันทึก" writes the amounts.
class TMonFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TMonFrm(QWidget *parent = nullptr);
    ~TMonFrm() override;

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    Ui::TMonFrm *ui;
};
