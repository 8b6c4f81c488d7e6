/*
 * Moves the person on the current row of the shared person list to a typed position, by handing
 * the move to ReorderCurrentPerson. Every showing refills the labels and the box from that row and
 * from the main window's combo texts, so nothing typed is kept from an earlier showing. Confirming
 * reads the box, asks, reorders, reloads the list and then finds the person again by ID. The row
 * is read afresh at each step, so the list must stay on the same person while the dialog is open.
 */
#include "payrecords/gui/DowUnt.h"

#include "ui_DowUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/PersonPlace.h"
#include "payrecords/gui/MainUnt.h"

#include <stdexcept>

namespace {

db::Dataset &persons()
{
    if (!DatFrm)
        throw std::logic_error("ordering persons needs the data module");
    return DatFrm->SalTbl;
}

Currency itemNum()
{
    return persons().field(QStringLiteral("ITEMNUM")).asCurrency();
}

} // namespace

TDowFrm::TDowFrm(TMainFrm *main)
    : QDialog(main)
    , ui(new Ui::TDowFrm)
    , m_main(main)
{
    ui->setupUi(this);
    {
        // The box is declared with the kind of amount alone; BitBtn1Click reads it against
        // PositionRule, which also takes the connection.
        AmountRule position;
        position.kind = AmountKind::Position;
        DeclareAmountBox(ui->Edit1, position);
    }
    setObjectName(QStringLiteral("DowFrm"));
    FormCreate();
}

TDowFrm::~TDowFrm()
{
    delete ui;
}

void TDowFrm::FormCreate()
{
    SetGlyph(GlyphSave, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TDowFrm::showEvent(QShowEvent *event)
{
    // Filled before the base class handles the event, so the dialog comes up with the current
    // person's values.
    FormActivate();
    QDialog::showEvent(event);
}

void TDowFrm::FormActivate()
{
    ui->Label5->setText(persons().field(QStringLiteral("FullName")).asString());
    ui->Label6->setText(m_main->DComboText());
    ui->Label7->setText(m_main->SComboText());
    ui->Edit1->setText(PlainMoneyText(itemNum()));
}

void TDowFrm::BitBtn1Click()
{
    db::Dataset &list = persons();
    const Currency current = itemNum();
    // The position is read before the question, which then quotes the number
    // read rather than whatever was typed.
    const RefusedPerson person = PersonOfListRow(list);
    const std::optional<Currency> target = ReadAmountBox(ui->Edit1, PositionRule(DatFrm->ZConnect), {}, person);
    // A refused position leaves the dialog open with nothing changed.
    if (!target)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะเลื่อนลำดับ ") + PersonNameText(person)
                              + QStringLiteral("\nจาก ") + PlainMoneyText(current) + QStringLiteral(" ไปลำดับ ")
                              + PlainMoneyText(*target) + QStringLiteral("\n ใช่หรือไม่ ?")))
        return;
    // Taken before the reorder and reload, after which the list may stand on another row; locate
    // uses it to return to the person moved.
    const std::int64_t id = list.field(QStringLiteral("ID")).asInteger();
    ReorderCurrentPerson(*DatFrm, ReorderValue(current, *target),
                         {ItemCode(m_main->DComboText()), ItemCode(m_main->SComboText()),
                          ItemCode(m_main->LComboText())});
    DatFrm->RefreshSalTbl();
    list.locate(QStringLiteral("ID"), id);
    InfoBox(this, QStringLiteral("เลื่อนลำดับเสร็จแล้ว"));
    accept();
}

void TDowFrm::BitBtn2Click()
{
    reject();
}
