/*
 * Collects the conditions for a batch over everybody and changes no data itself. One window serves
 * two modes: Execute sets titles, visible boxes and starting values, then runs it modally. After
 * it returns true the caller reads cardConditions or backPayConditions, whichever fits the mode;
 * both read the live boxes, so the window must still exist and not have been reopened.
 */
#include "payrecords/gui/CadUnt.h"

#include "ui_CadUnt.h"

#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/BackPayList.h"
#include "payrecords/CardBatch.h"
#include "payrecords/gui/EnterKey.h"

TCadFrm::TCadFrm(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TCadFrm)
{
    ui->setupUi(this);
    DeclareTextBoxes({ui->Edit1, ui->Edit2, ui->Edit3});
    setObjectName(QStringLiteral("CadFrm"));
    FormCreate();
}

TCadFrm::~TCadFrm()
{
    delete ui;
}

void TCadFrm::FormCreate()
{
    SetGlyph(GlyphSave, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    ui->TCombo->addItems({QStringLiteral("1..ตกเบิก หรือเบิกเพิ่ม"), QStringLiteral("2..เลื่อนขั้นปกติ")});
    ui->ComboBox1->addItems({QStringLiteral("0..ทุกประเภท"), QStringLiteral("1..ข้าราชการ"),
                             QStringLiteral("2..พนักงานราชการ"), QStringLiteral("3..ลูกจ้างประจำ"),
                             QStringLiteral("4..ลูกจ้างชั่วคราว")});
    ui->Edit1->setMaxLength(30);
    ui->Edit2->setMaxLength(100);
    connect(ui->TCombo, &QComboBox::currentIndexChanged, this, [this] { TComboChange(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // TComboKeyPress: Enter moves on to the next box.
    new EnterMovesOn(this, {ui->TCombo, ui->FDate1, ui->FDate2, ui->Edit1, ui->FDate3, ui->Edit3, ui->Edit2, ui->ComboBox1},
                     [this] { focusNextChild(); });
    // The window keeps to the size its layout asks for, so it shrinks and grows as Execute hides
    // or shows the filter boxes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Resets every box on each call, so nothing typed in an earlier showing carries over. The mode
// decides only the texts, the preset kind and which filters are visible.
bool TCadFrm::Execute(bool CardMode)
{
    if (CardMode) {
        setWindowTitle(QStringLiteral("เพิ่มข้อมูลลงบัตรเงินเดือน"));
        ui->Label1->setText(QStringLiteral("กรณีเป็นรายการเลื่อนขั้นปกติ จะใช้อัตราเงินเดือนปัจจุบันในการบันทึก "
                                           "กรณีเป็นตกเบิกจะใช้ส่วนต่างอัตราเก่ากับอัตราปัจจุบันบันทึก"));
    } else {
        setWindowTitle(QStringLiteral("สร้างรายการตกเบิก"));
        ui->Label1->setText(QStringLiteral("โปรแกรมจะสร้างรายการให้เฉพาะผู้ที่มีเงินเดือนเก่าและใหม่ไม่เท่ากัน "
                                           "โดยทุกคนมีระยะเวลาที่เท่ากัน"));
    }
    // Index 1 is the normal step, index 0 back pay. The officer can still change the kind
    // afterwards.
    ui->TCombo->setCurrentIndex(CardMode ? 1 : 0);
    // The card mode has no filters; the remark then stands where the level filter would.
    for (QWidget *w : {static_cast<QWidget *>(ui->Label7), static_cast<QWidget *>(ui->Edit3),
                       static_cast<QWidget *>(ui->Label8), static_cast<QWidget *>(ui->Label9),
                       static_cast<QWidget *>(ui->ComboBox1)})
        w->setVisible(!CardMode);
    ui->Edit3->clear();
    ui->ComboBox1->setCurrentIndex(0);
    // The date is read once, so the three boxes agree even when midnight passes in between.
    const TDateTime today = CurrentDate();
    ui->FDate1->SetDate(today);
    ui->FDate2->SetDate(today);
    ui->FDate3->SetDate(today);
    ui->Edit1->clear();
    ui->Edit2->clear();
    // Setting the index above signals only when it really changes; this call brings the end date
    // box in line in either case.
    TComboChange();
    return exec() == QDialog::Accepted;
}

CardConditions TCadFrm::cardConditions() const
{
    CardConditions c;
    // The kind is the item's index from 0, one less than the number its caption begins with.
    c.kind = ui->TCombo->currentIndex();
    c.start = ui->FDate1->Date();
    c.end = ui->FDate2->Date();
    c.orderNumber = ui->Edit1->text();
    c.orderDate = ui->FDate3->Date();
    c.remark = ui->Edit2->text();
    return c;
}

// The remark and the kind are not handed over here, as BackPayConditions is filled only from the
// filters, the dates and the order number.
BackPayConditions TCadFrm::backPayConditions() const
{
    BackPayConditions c;
    // The staff type comes from the item's text through ItemCode, so the captions filled in
    // FormCreate are part of the rule and cannot be reworded freely.
    c.staffType = ItemCode(ui->ComboBox1->currentText());
    c.level = ui->Edit3->text();
    c.orderNumber = ui->Edit1->text();
    c.start = ui->FDate1->Date();
    c.end = ui->FDate2->Date();
    c.orderDate = ui->FDate3->Date();
    return c;
}

void TCadFrm::TComboChange()
{
    // Only kind 0 covers a period with an end. The disabled box keeps its date, and both condition
    // methods still pass it on.
    ui->FDate2->setEnabled(ui->TCombo->currentIndex() == 0);
}

void TCadFrm::BitBtn1Click()
{
    accept();
}

void TCadFrm::BitBtn2Click()
{
    reject();
}
