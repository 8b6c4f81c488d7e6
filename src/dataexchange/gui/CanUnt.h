#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;

// "ยกเลิกเงิน": chosen income and expense columns set to 0 for everybody.
class TCanFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCanFrm(QWidget *owner);

    // Labels and clears the boxes (PAY2 and boxes without a caption disabled), shows the window modally.
    void Execute();

    void BitBtn1Click();
    void BitBtn2Click();

    // Box n (1..10) is REC(n + 1); box k of the expenses is PAYk.
    QCheckBox *IncomeBox(int n) const { return m_income[static_cast<std::size_t>(n - 1)]; }
    QCheckBox *ExpenseBox(int k) const { return m_expense[static_cast<std::size_t>(k - 1)]; }

private:
    void FormCreate();
    void Label();

    std::vector<QCheckBox *> m_income;
    std::vector<QCheckBox *> m_expense;
};
