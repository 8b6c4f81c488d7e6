/*
 * Shows the column captions and options held in the globals and writes them to the configuration
 * on confirmation. The controls are found by numbered object names, so the designer file and the
 * lookup methods must agree on the numbering. Each program-made show reloads the controls, and
 * both accept and reject pass through done, which refreshes the person list last.
 */
#include "payrecords/gui/PayUnt.h"

#include "ui_PayUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/ColumnCaptions.h"
#include "payrecords/gui/SettingsDialogParts.h"

#include <QShowEvent>

#include <stdexcept>

TPayFrm::TPayFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TPayFrm)
{
    ui->setupUi(this);
    // The columns' captions.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        DeclareTextBox(box);
    setObjectName(QStringLiteral("PayFrm"));
    FormCreate();
}

TPayFrm::~TPayFrm()
{
    delete ui;
}

void TPayFrm::FormCreate()
{
    SetGlyph(30, ui->BitBtn1);
    SetGlyph(29, ui->BitBtn2);
    StyleButtonStrip(ui->Panel1);
    QList<QWidget *> boxes;
    for (int n = 1; n <= 11; ++n)
        boxes << IncomeEdit(n);
    for (int n = 1; n <= 34; ++n)
        boxes << ExpenseEdit(n);
    // The eleventh check box is the half-month option, not a tax-reserve box; it joins the list
    // only so that Enter works there too.
    for (int n = 1; n <= 11; ++n)
        boxes << findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n));
    MoveOnWithEnter(boxes);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit *TPayFrm::IncomeEdit(int n) const
{
    // Column 11, the first-half salary, came last to the window.
    return findChild<QLineEdit *>(n == 11 ? QStringLiteral("Edit45") : QStringLiteral("Edit%1").arg(n));
}

// Expense boxes follow the first ten income boxes: column 1 is Edit11 and column 34 is Edit44.
// Edit45 is left for income column 11.
QLineEdit *TPayFrm::ExpenseEdit(int n) const
{
    return findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(10 + n));
}

QCheckBox *TPayFrm::ReserveBox(int n) const
{
    return findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n));
}

void TPayFrm::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; reloading then would wipe out unsaved typing.
    if (!event->spontaneous())
        FormActivate();
    QDialog::showEvent(event);
}

void TPayFrm::FormActivate()
{
    const ColumnCaptions c = ColumnCaptionsFromGlobals();
    for (int n = 1; n <= 11; ++n)
        IncomeEdit(n)->setText(c.incomes[n].Caption);
    for (int n = 1; n <= 10; ++n)
        ReserveBox(n)->setChecked(c.incomes[n].TaxReserve);
    ui->CheckBox11->setChecked(c.halfMonth);
    for (int n = 1; n <= 34; ++n)
        ExpenseEdit(n)->setText(c.expenses[n]);
}

void TPayFrm::BitBtn1Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    if (!DatFrm)
        throw std::logic_error("the column captions need the data module");
    // Captions count from 1, so slot 0 keeps its initial value, as does the tax-reserve flag of
    // income 11, which has no box.
    ColumnCaptions c;
    for (int n = 1; n <= 11; ++n)
        c.incomes[n].Caption = IncomeEdit(n)->text();
    for (int n = 1; n <= 10; ++n)
        c.incomes[n].TaxReserve = ReserveBox(n)->isChecked();
    c.halfMonth = ui->CheckBox11->isChecked();
    for (int n = 1; n <= 34; ++n)
        c.expenses[n] = ExpenseEdit(n)->text();
    WriteColumnCaptions(DatFrm->Config(), c);
    InfoBox(this, QStringLiteral("บันทึกเสร็จแล้ว"));
    accept();
}

void TPayFrm::BitBtn2Click()
{
    reject();
}

// The refresh comes after the dialog is hidden, and after BitBtn1Click has written the captions.
// Cancelling takes the same path.
void TPayFrm::done(int result)
{
    QDialog::done(result);
    FormClose();
}

void TPayFrm::FormClose()
{
    if (DatFrm)
        DatFrm->RefreshSalTbl();
}
