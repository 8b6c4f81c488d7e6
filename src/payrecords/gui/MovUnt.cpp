/*
 * Moves the person on the main window's current row to another district, school and plan. Each
 * showing copies the main window's three selections into labels as the place being left, resets
 * the position and refills the target lists. Saving reads the position, asks for confirmation,
 * hands both places to MoveCurrentPerson, then either switches the main window to the destination
 * or reloads the old list. The data module must exist before the window is constructed, since
 * construction already binds a field display to it.
 */
#include "payrecords/gui/MovUnt.h"

#include "ui_MovUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/PersonPlace.h"
#include "payrecords/gui/MainUnt.h"

#include <stdexcept>

namespace {

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("moving a person needs the data module");
    return *DatFrm;
}

} // namespace

// main is both the Qt parent and the source of the current selections; it is used without a null
// check, so it must be a real window.
TMovFrm::TMovFrm(TMainFrm *main)
    : QDialog(main)
    , ui(new Ui::TMovFrm)
    , m_main(main)
{
    ui->setupUi(this);
    {
        AmountRule position;
        position.kind = AmountKind::Position;
        DeclareAmountBox(ui->Edit1, position);
    }
    setObjectName(QStringLiteral("MovFrm"));
    FormCreate();
}

TMovFrm::~TMovFrm()
{
    delete ui;
}

void TMovFrm::FormCreate()
{
    SetGlyph(GlyphSave, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    ui->DBText2->SetDataSource(&dataModule().SalSrc);
    // With typing disabled, the text ItemCode later takes a code from is a list entry.
    for (QComboBox *combo : {ui->DCombo, ui->SCombo, ui->LCombo})
        combo->setEditable(false);
    // activated fires only on a user's choice, not when code fills the list, so FormActivate calls
    // DComboChange itself.
    connect(ui->DCombo, &QComboBox::activated, this, [this] { DComboChange(); });
    connect(ui->CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TMovFrm::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TMovFrm::FormActivate()
{
    TDatFrm &dm = dataModule();
    ui->Label8->setText(m_main->DComboText());
    ui->Label9->setText(m_main->SComboText());
    ui->Label10->setText(m_main->LComboText());
    ui->Edit1->setText(QStringLiteral("1"));
    {
        // The signal is held back and the handler called once below: setChecked(false) on a box
        // already clear would emit nothing, leaving Edit1's state unset.
        const QSignalBlocker quiet(ui->CheckBox1);
        ui->CheckBox1->setChecked(false);
    }
    ui->CheckBox3->setChecked(dm.Config().ReadBool(QStringLiteral("System"), QStringLiteral("DispSwap"), true));
    CheckBox1Change();
    FillComboFromSql(dm.ZConnect, QStringLiteral("select LCODE, NAME from TB_PLAN order by LCODE asc"), ui->LCombo,
                     {QStringLiteral("LCODE"), QStringLiteral("NAME")});
    FillComboFromSql(dm.ZConnect, QStringLiteral("select DCODE, NAME from TB_DISTRICT order by DCODE asc"),
                     ui->DCombo, {QStringLiteral("DCODE"), QStringLiteral("NAME")});
    DComboChange();
}

void TMovFrm::DComboChange()
{
    if (ui->DCombo->currentIndex() < 0)
        return;
    FillComboFromSql(dataModule().ZConnect,
                     QStringLiteral("select SCODE, NAME from TB_SCHOOL where DCODE = ? order by SCODE asc"),
                     ui->SCombo, {QStringLiteral("SCODE"), QStringLiteral("NAME")},
                     {ItemCode(ui->DCombo->currentText())});
}

void TMovFrm::CheckBox1Change()
{
    // Ticking puts 9999 in the box and locks it; unticking unlocks it but leaves 9999 there, not
    // the earlier number.
    const bool atEnd = ui->CheckBox1->isChecked();
    ui->Edit1->setEnabled(!atEnd);
    if (atEnd)
        ui->Edit1->setText(QStringLiteral("9999"));
}

void TMovFrm::BitBtn1Click()
{
    TDatFrm &dm = dataModule();
    db::Dataset &persons = dm.SalTbl;
    const RefusedPerson person = PersonOfListRow(persons);
    const std::optional<Currency> position = ReadAmountBox(ui->Edit1, PositionRule(dm.ZConnect), {}, person);
    if (!position)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะย้าย ") + PersonNameText(person)
                              + QStringLiteral("\nไปยังสังกัดใหม่ ใช่หรือไม่ ?")))
        return;
    // The ID is taken before the move, because reloading the list can change the current row;
    // locate needs it afterwards.
    const std::int64_t id = persons.field(QStringLiteral("ID")).asInteger();
    const PersonPlace to{ItemCode(ui->DCombo->currentText()), ItemCode(ui->SCombo->currentText()),
                         ItemCode(ui->LCombo->currentText())};
    const PersonPlace from{ItemCode(ui->Label8->text()), ItemCode(ui->Label9->text()),
                           ItemCode(ui->Label10->text())};
    MoveCurrentPerson(dm, to, MoveTargetValue(*position), from);
    // The choice is stored only after the move returns, so a cancelled or throwing move leaves the
    // setting as it was.
    const bool showDestination = ui->CheckBox3->isChecked();
    dm.Config().WriteBool(QStringLiteral("System"), QStringLiteral("DispSwap"), showDestination);
    if (showDestination) {
        m_main->ShowScope(ui->LCombo->currentText(), ui->DCombo->currentText(), ui->SCombo->currentText());
        persons.locate(QStringLiteral("ID"), id);
    } else {
        dm.RefreshSalTbl();
    }
    InfoBox(this, QStringLiteral("ย้ายสำเร็จแล้ว"));
    accept();
}

void TMovFrm::BitBtn2Click()
{
    reject();
}
