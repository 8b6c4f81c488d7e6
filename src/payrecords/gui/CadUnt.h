#pragma once

#include <QDialog>

namespace Ui {
class TCadFrm;
}
struct CardConditions;
struct BackPayConditions;

// The conditions of "เพิ่มทุกคนโดยกำหนดเงื่อนไข": the card entry for everybody
// (card mode) or the back-pay list for everybody (back-pay mode).  The main
// window's commands do the work with what it gives back.
class TCadFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCadFrm(QWidget *owner);
    ~TCadFrm() override;

    // Today's dates, empty texts, the mode's kind and filters; true only when
    // closed with "บันทึก".
    bool Execute(bool CardMode);
    // The values as the card entry for everybody reads them.
    CardConditions cardConditions() const;
    // The values as the back-pay list for everybody reads them.
    BackPayConditions backPayConditions() const;

    void TComboChange();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();

    Ui::TCadFrm *ui;
};
