#pragma once

#include <QDialog>

namespace Ui {
class TPayFrm;
}
class QCheckBox;
class QLineEdit;

// The names of the eleven income and 34 expense columns, the income columns
// that count for the tax reserve and the half-month salary option.  It shows
// the loaded captions each time it opens; only "บันทึก" writes them.  However
// it closes, the person list is read again so that it shows the captions in
// force.
class TPayFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TPayFrm(QWidget *parent = nullptr);
    ~TPayFrm() override;

    // The caption box of income column n (1..11) and of expense column n (1..34).
    QLineEdit *IncomeEdit(int n) const;
    QLineEdit *ExpenseEdit(int n) const;
    // The tax-reserve box of income column n (1..10).
    QCheckBox *ReserveBox(int n) const;

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    Ui::TPayFrm *ui;
};
