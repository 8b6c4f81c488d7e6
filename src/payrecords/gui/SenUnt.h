#pragma once

#include <QDialog>

namespace Ui {
class TSenFrm;
}
struct ArrearsOptions;

// "ส่งเงินตกเบิกเข้าบัญชีรับ-จ่าย": posts the back-pay list into a month's
// pay records, with the fund, the tax and the raised salary on request.
class TSenFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSenFrm(QWidget *owner);
    ~TSenFrm() override;

    void FormActivate();
    void Check2Change();
    void Check3Change();
    void BitBtn1Click();
    void BitBtn2Click();

    // The options as the controls give them.
    ArrearsOptions options() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    Ui::TSenFrm *ui;
    int m_workingMonth = 1;
};
