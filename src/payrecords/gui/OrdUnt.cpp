/*
 * Collects one salary-card order from the boxes and hands it to WriteOrders with the data module's
 * connection. Execute resets the controls before each modal run, so one dialog object can serve
 * repeatedly. Saving asks first, fills a CardOrder, writes it under a progress window and then
 * reads the open card lists again. A refusal leaves the dialog open with the entries as typed,
 * while the second button only rejects.
 */
#include "payrecords/gui/OrdUnt.h"

#include "ui_OrdUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/CardOrders.h"
#include "payrecords/SalaryCardRules.h"
#include "payrecords/gui/EnterKey.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <stdexcept>

namespace {

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the order dialog needs the data module");
    return *DatFrm;
}

} // namespace

TOrdFrm::TOrdFrm(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TOrdFrm)
{
    ui->setupUi(this);
    DeclareTextBoxes({ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4});
    setObjectName(QStringLiteral("OrdFrm"));
    FormCreate();
}

TOrdFrm::~TOrdFrm()
{
    delete ui;
}

void TOrdFrm::FormCreate()
{
    SetGlyph(GlyphSave, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    // BitBtn1Click takes the staff type back out of these texts through ItemCode, so each must
    // keep its number in front of the two dots.
    ui->ComboBox1->addItems({QStringLiteral("1..ข้าราชการ"), QStringLiteral("2..พนักงานราชการ"),
                             QStringLiteral("3..ลูกจ้างประจำ"), QStringLiteral("4..ลูกจ้างชั่วคราว"),
                             QStringLiteral("5..ข้าราชการการเมือง"), QStringLiteral("6..ข้าราชการท้องถิ่น"),
                             QStringLiteral("7..ประเภทอื่น")});
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Edit1KeyPress: Enter moves on to the next box.
    new EnterMovesOn(this, {ui->Edit1, ui->FDate1, ui->ComboBox1, ui->Edit3, ui->Edit4, ui->FDate2, ui->Edit2},
                     [this] { focusNextChild(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int TOrdFrm::Execute()
{
    for (QLineEdit *e : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4})
        e->clear();
    // Index -1 means no staff type is chosen; BitBtn1Click then leaves order.staffType as
    // CardOrder initialises it.
    ui->ComboBox1->setCurrentIndex(-1);
    const TDateTime today = CurrentDate();
    ui->FDate1->SetDate(today);
    ui->FDate2->SetDate(today);
    ui->CheckBox1->setChecked(false);
    return exec();
}

void TOrdFrm::BitBtn1Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกคำสั่งลงบัตรเงินเดือนใช่หรือไม่ ?")))
        return;
    CardOrder order;
    order.number = ui->Edit1->text();
    order.date = ui->FDate1->Date();
    if (ui->ComboBox1->currentIndex() >= 0)
        order.staffType = ProgramTextInt(ItemCode(ui->ComboBox1->currentText()));
    order.fromLevel = ui->Edit3->text();
    order.toLevel = ui->Edit4->text();
    order.remark = ui->Edit2->text();
    order.append = ui->CheckBox1->isChecked();
    TDatFrm &dm = dataModule();
    int settled = 0;
    try {
        // The progress window belongs to the try block, so a CardRefusal destroys it before the
        // error box opens. Other exceptions pass on to the caller.
        BatchProgressWindow progress(this);
        settled = WriteOrders(dm.ZConnect, order, progress.progress());
    } catch (const CardRefusal &refusal) {
        ErrorBox(this, refusal.text());
        return;
    }
    if (settled == 0)
        InfoBox(this, QStringLiteral("ไม่มีข้อมูลในบัตรตามที่กำหนดเพื่อบันทึกเลขที่คำสั่ง"));
    // WriteOrders gets the connection, not these datasets, so the lists must be read again to show
    // the new orders. A closed list stays closed.
    for (db::Dataset *list : {&dm.C1cTbl, &dm.C2cTbl})
        if (list->isOpen())
            list->refresh();
    InfoBox(this, QStringLiteral("บันทึกคำสั่งเสร็จแล้ว"));
    accept();
}

void TOrdFrm::BitBtn2Click()
{
    reject();
}
