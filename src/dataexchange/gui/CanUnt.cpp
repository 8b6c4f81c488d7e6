/*
 * Sets the ticked income and expense columns to 0 for the persons who hold money in them. The
 * boxes are made once, and Execute gives them their captions and clears them at each showing. The
 * OK button turns the ticks into column numbers, counts the persons concerned, asks, and only then
 * writes. The lists of numbers made from the ticks serve both the count and the write, so the two
 * speak of the same columns.
 */
#include "dataexchange/gui/CanUnt.h"

#include "dataexchange/BulkColumns.h"
#include "dataexchange/gui/DialogButtons.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "payrecords/gui/BatchQuestions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TCanFrm::TCanFrm(QWidget *owner) : QDialog(owner)
{
    FormCreate();
}

// Boxes are appended in number order, because IncomeBox and ExpenseBox find box n at position n -
// 1. Object names run on from one panel to the other: income has CheckBox1 to 10, expenses 11 to
// 44.
void TCanFrm::FormCreate()
{
    setObjectName(QStringLiteral("TCanFrm"));
    setWindowTitle(QStringLiteral("ยกเลิกเงิน"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ให้ทำเครื่องหมายหน้ารายการที่ต้องการยกเลิกเงินให้เป็นศูนย์ .-"), this));
    auto *panels = new QHBoxLayout;
    auto *incomePanel = new HeadingPanel(QStringLiteral("ยกเลิกรายรับ .-"), 1, this);
    incomePanel->setObjectName(QStringLiteral("Panel1"));
    auto *incomeGrid = new QGridLayout(incomePanel);
    incomeGrid->setContentsMargins(10, 34, 10, 10);
    for (int n = 1; n <= 10; ++n) {
        auto *box = new QCheckBox(incomePanel);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        incomeGrid->addWidget(box, n - 1, 0);
        m_income.push_back(box);
    }
    auto *expensePanel = new HeadingPanel(QStringLiteral("ยกเลิกรายจ่าย .-"), 5, this);
    expensePanel->setObjectName(QStringLiteral("Panel2"));
    auto *expenseGrid = new QGridLayout(expensePanel);
    expenseGrid->setContentsMargins(10, 34, 10, 10);
    for (int k = 1; k <= 34; ++k) {
        auto *box = new QCheckBox(expensePanel);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(10 + k));
        // Fills three columns of at most 12 boxes, downwards: k = 12 lands in row 11 of column 0,
        // k = 13 in row 0 of column 1, k = 34 in row 9 of column 2.
        expenseGrid->addWidget(box, (k - 1) % 12, (k - 1) / 12);
        m_expense.push_back(box);
    }
    panels->addWidget(incomePanel);
    panels->addWidget(expensePanel, 1);
    layout->addLayout(panels);
    layout->addWidget(new QLabel(
        QStringLiteral("การยกเลิกข้อมูลโปรแกรมจะยกเลิกข้อมูลเฉพาะในช่องที่เลือกให้เป็น 0 (ศูนย์) ทุกคน"), this));
    AddDialogButtons(this, layout, "BitBtn1", QStringLiteral("ดำเนินการ"), &TCanFrm::BitBtn1Click, "BitBtn2", &TCanFrm::BitBtn2Click);
}

// Captions are read again at each showing and old ticks removed, so a choice from an earlier run
// cannot be carried out by mistake. Income box 1 shows IncomeColumns[2]; the first income column
// has no box.
void TCanFrm::Label()
{
    for (int n = 1; n <= 10; ++n) {
        QCheckBox *box = IncomeBox(n);
        box->setText(IncomeColumns[n + 1].Caption);
        box->setChecked(false);
        box->setEnabled(!box->text().trimmed().isEmpty());
    }
    for (int k = 1; k <= 34; ++k) {
        QCheckBox *box = ExpenseBox(k);
        box->setText(ExpenseCaptions[k]);
        box->setChecked(false);
        // PAY2 is worked out from the fund rate, never stored by hand.
        box->setEnabled(k != 2 && !box->text().trimmed().isEmpty());
    }
}

void TCanFrm::Execute()
{
    Label();
    exec();
}

// Every return before ZeroColumns leaves the window open with its ticks, so the officer can mend
// the choice and try again.
void TCanFrm::BitBtn1Click()
{
    std::vector<int> income;
    std::vector<int> expense;
    for (int n = 1; n <= 10; ++n)
        if (IncomeBox(n)->isChecked())
            income.push_back(n + 1);
    for (int k = 1; k <= 34; ++k)
        if (ExpenseBox(k)->isChecked())
            expense.push_back(k);
    if (ZeroingAssignments(income, expense).isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกช่องรายการที่ต้องการยกเลิกเงิน"));
        return;
    }
    // The persons who hold money in the chosen columns are counted before any
    // question, which names them; nobody is told instead of asked about.
    const QString nobody = QStringLiteral("ไม่มีผู้ใดมีเงินในรายการที่เลือก");
    const std::int64_t persons = CountZeroingPersons(DatFrm->ZConnect, income, expense);
    if (TellNobodyToChange(this, persons, nobody))
        return;
    // These three expense columns hold a number of slips, not an amount, so ticking one of them
    // brings a question of its own before the general one.
    const bool counts = ExpenseBox(3)->isChecked() || ExpenseBox(4)->isChecked() || ExpenseBox(5)->isChecked();
    if (counts
        && !ConfirmBox(this, QStringLiteral("ช่องรายจ่าย ") + ExpenseCaptions[3] + QStringLiteral(", ")
                                 + ExpenseCaptions[4] + QStringLiteral(" และ ") + ExpenseCaptions[5]
                                 + QStringLiteral(" เป็นการกำหนดจำนวนใบ ต้องการยกเลิกด้วยหรือไม่ ?")))
        return;
    if (!ConfirmPersons(this, QStringLiteral("ยืนยันจะยกเลิกเงินในรายการที่เลือก"), persons, QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    const std::int64_t changed = ZeroColumns(DatFrm->ZConnect, income, expense);
    // The table is reread before the result is told, so the new zeros are loaded by the time the
    // window closes.
    DatFrm->RefreshSalTbl();
    TellPersonsChanged(this, QStringLiteral("ยกเลิกเงินเสร็จแล้ว"), changed, nobody);
    accept();
}

void TCanFrm::BitBtn2Click()
{
    reject();
}
