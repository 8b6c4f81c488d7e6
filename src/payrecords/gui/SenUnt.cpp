/*
 * Gathers the arrears choices and posts them into a month's pay records through PostArrears.
 * Showing the dialog takes the working month, expense captions and tax rate from the data module
 * and globals. The save button reads the controls once into ArrearsOptions, puts its questions,
 * posts under a progress window, and then refreshes the person list and the arrears list.
 */
#include "payrecords/gui/SenUnt.h"

#include "ui_SenUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "foundation/gui/UiUtil.h"
#include "payrecords/Arrears.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <stdexcept>

namespace {

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the arrears posting needs the data module");
    return *DatFrm;
}

} // namespace

TSenFrm::TSenFrm(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TSenFrm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("SenFrm"));
    FormCreate();
}

TSenFrm::~TSenFrm()
{
    delete ui;
}

void TSenFrm::FormCreate()
{
    SetGlyph(GlyphSave, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    ui->Check1->setChecked(true);
    ui->Check2->setChecked(true);
    connect(ui->Check2, &QCheckBox::toggled, this, [this] { Check2Change(); });
    connect(ui->Check3, &QCheckBox::toggled, this, [this] { Check3Change(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TSenFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSenFrm::FormActivate()
{
    m_workingMonth = dataModule().PayMonth;
    FillMonthCombo(ui->MCombo, m_workingMonth);
    ui->KCombo->clear();
    // The list starts at expense column 6, so index 0 stands for column 6 and index 28 for column
    // 34; options() adds the same 6 back.
    for (int n = 6; n <= 34; ++n)
        ui->KCombo->addItem(ExpenseCaptions[n]);
    ui->KCombo->setCurrentIndex(-1);
    ui->Check3->setText(QStringLiteral("หักในอัตรา ") + FormatFloat(QStringLiteral("0.####"), CfgTaxPay)
                        + QStringLiteral(" %"));
}

// Check3 (fixed rate) may be on only while Check2 (deduct tax) is on. Clearing Check2 clears
// Check3, and ticking Check3 ticks Check2. The two handlers cannot loop, because toggled is
// emitted only on a real change.
void TSenFrm::Check2Change()
{
    if (!ui->Check2->isChecked())
        ui->Check3->setChecked(false);
}

void TSenFrm::Check3Change()
{
    if (ui->Check3->isChecked())
        ui->Check2->setChecked(true);
}

ArrearsOptions TSenFrm::options() const
{
    ArrearsOptions o;
    o.month = ui->MCombo->currentIndex() + 1;
    o.deductFund = ui->Check1->isChecked();
    // Column 0 means none chosen. BitBtn1Click refuses it only when the target month is the
    // working month.
    o.expenseColumn = ui->KCombo->currentIndex() >= 0 ? ui->KCombo->currentIndex() + 6 : 0;
    o.deductTax = ui->Check2->isChecked();
    o.fixedRate = ui->Check3->isChecked();
    o.taxRate = CfgTaxPay;
    o.raiseSalary = ui->Check4->isChecked();
    o.clearFirst = ui->CCheck->isChecked();
    o.workingMonth = dataModule().PayMonth;
    o.rounding = KbkRounding::FromGlobals();
    return o;
}

void TSenFrm::BitBtn1Click()
{
    const ArrearsOptions o = options();
    if (!ConfirmBox(this, QStringLiteral("การส่งข้อมูลตกเบิกควรดำเนินการหลังทำรายการรับ-จ่ายเสร็จแล้ว "
                                         "ยืนยันจะส่งข้อมูลเข้ารายการรับ-จ่ายใช่หรือไม่ ?")))
        return;
    // Month 1 gets an extra question: the fund and reserve tax cannot be carried into the
    // tax-certificate tab, and the user is told to correct this in the following month.
    if (o.month == 1
        && !ConfirmBox(this, QStringLiteral("โปรแกรมไม่สามารถนำ กบข. และภาษีสำรองเข้าแท๊ปรับรองภาษีได้ "
                                            "ควรทำการแก้ไขในเดือนถัดไป ต้องการจะนำข้อมูลเข้าหรือไม่ ?")))
        return;
    if (o.month == m_workingMonth && o.expenseColumn == 0) {
        InfoBox(this, QStringLiteral("ยังไม่ได้ระบุช่องรายจ่ายสำหรับการนำเข้า"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกตกเบิกเข้ารายรับ-จ่ายใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = dataModule();
    db::Dataset &list = dm.BacTbl;
    // The list's controls stay off while its records are posted. A failure must switch them on
    // again before the exception goes on, or the list would stay frozen.
    list.disableControls();
    try {
        BatchProgressWindow progress(this);
        PostArrears(dm.ZConnect, dm.Config(), o, progress.progress());
    } catch (...) {
        list.enableControls();
        throw;
    }
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("บันทึกเสร็จแล้ว"));
    // Refreshed while the controls are still off, so they come back on with the new rows already
    // read.
    if (list.isOpen())
        list.refresh();
    list.enableControls();
    accept();
}

void TSenFrm::BitBtn2Click()
{
    reject();
}
