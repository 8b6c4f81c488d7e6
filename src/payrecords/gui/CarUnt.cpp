/*
 * Adds or edits one entry of a person's salary card. EditId, -1 for a new entry, must be set
 * before the window is shown: showEvent leads to FormActivate, which fills the boxes from the
 * person's row in SalTbl or from the stored entry. FillAdditions then switches on the addition
 * boxes that the income columns call for. Saving reads all amounts first, asks, hands a CardEntry
 * to SaveCardEntry and refreshes the lists. NeedsInit links showing and closing, so the boxes are
 * filled once per opening.
 */
#include "payrecords/gui/CarUnt.h"

#include "ui_CarUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "payrecords/CardEntry.h"
#include "payrecords/SalaryCardRules.h"
#include "payrecords/gui/EnterKey.h"

#include <QLineEdit>

#include <array>
#include <optional>
#include <stdexcept>

namespace {

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the card entry needs the data module");
    return *DatFrm;
}

// Reads from the row SalTbl stands on, so the cursor must be on the card's person.
QString personText(const char *field)
{
    return dataModule().SalTbl.field(QLatin1String(field)).asString();
}

QString NoAdditionText()
{
    return QStringLiteral("ไม่ระบุเป็นจ่ายควบ");
}

// The card lists may be closed while this window is in use; those are left closed.
void refreshIfOpen(db::Dataset &list)
{
    if (list.isOpen())
        list.refresh();
}

} // namespace

TCarFrm::TCarFrm(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TCarFrm)
{
    ui->setupUi(this);
    DeclareTextBoxes({ui->Edit10, ui->Edit1, ui->Edit3, ui->Edit4, ui->Edit5});
    // A blank box is passed over before any is read (an addition then keeps
    // its value); the rate is refused blank.  The extra amount's label follows
    // the rate's unit on one line.
    DeclareAmountBox(ui->Edit2, AmountRule{});
    DeclareAmountBox(ui->Edit11, AmountRule{}, QStringLiteral("เบิกเพิ่มเดือนละ"));
    for (QLineEdit *box : {ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9})
        DeclareAmountBox(box, AmountRule{});
    setObjectName(QStringLiteral("CarFrm"));
    FormCreate();
}

TCarFrm::~TCarFrm()
{
    delete ui;
}

void TCarFrm::FormCreate()
{
    SetGlyph(GlyphSave, ui->BitBtn1);
    SetGlyph(GlyphRemove, ui->BitBtn2);
    ui->ComboBox1->addItems({QStringLiteral("1..ตกเบิก หรือเบิกเพิ่ม"), QStringLiteral("2..เลื่อนขั้นปกติ หรือบรรจุใหม่")});
    db::DataSource *person = &dataModule().SalSrc;
    ui->DBText3->SetDataSource(person);
    ui->DBText4->SetDataSource(person);
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // ComboBox1KeyPress: Enter moves on to the next box.
    new EnterMovesOn(this,
                     {ui->ComboBox1, ui->Edit10, ui->Edit1, ui->Edit2, ui->Edit11, ui->Edit6, ui->Edit7, ui->Edit8,
                      ui->Edit9, ui->Edit3, ui->FDate1, ui->FDate2, ui->Edit4, ui->FDate3, ui->Edit5},
                     [this] { focusNextChild(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    NeedsInit = true;
}

QLineEdit *TCarFrm::additionBox(int n) const
{
    // n runs from 1 to 4 as on the form; at() throws for anything else instead of reading past the
    // array.
    return std::array<QLineEdit *, 4>{ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9}.at(static_cast<std::size_t>(n - 1));
}

QLabel *TCarFrm::additionLabel(int n) const
{
    return std::array<QLabel *, 4>{ui->Label15, ui->Label16, ui->Label17, ui->Label18}.at(
        static_cast<std::size_t>(n - 1));
}

void TCarFrm::showEvent(QShowEvent *event)
{
    // Filled before the base class handles the event, so the window does not appear with the
    // values of the previous entry.
    FormActivate();
    QDialog::showEvent(event);
}

// accept and reject both end here, so saving and cancelling alike ask for a refill. EditId is left
// as it is.
void TCarFrm::done(int result)
{
    // FormCloseQuery: the next showing starts from fresh values.
    NeedsInit = true;
    QDialog::done(result);
}

void TCarFrm::FormActivate()
{
    // A show event also comes when a minimised window is restored; the flag keeps that from wiping
    // what has been typed.
    if (!NeedsInit)
        return;
    NeedsInit = false;
    if (EditId == -1)
        FillNewEntry();
    else
        FillFrontRow();
    const TDateTime today = CurrentDate();
    ui->FDate1->SetDate(today);
    ui->FDate2->SetDate(today);
    // All four additions are switched off first, because FillAdditions only switches boxes on and
    // the flagged columns may have become fewer since the last showing.
    for (int n = 1; n <= 4; ++n) {
        additionBox(n)->setEnabled(false);
        additionLabel(n)->setText(NoAdditionText());
        additionLabel(n)->setEnabled(false);
    }
    ui->Edit11->clear();
    ui->Edit11->setEnabled(false);
    ui->CheckBox1->setChecked(false);
    // Must come after the reset loop, which would otherwise disable the boxes and overwrite the
    // captions set here.
    FillAdditions();
}

// Proposes the person's present level, rate and position as the new entry. The addition boxes are
// emptied here and filled later by FillAdditions.
void TCarFrm::FillNewEntry()
{
    ui->FDate3->SetDate(CurrentDate());
    ui->Edit1->setText(personText("PATH1"));
    ui->Edit2->setText(PlainMoneyText(dataModule().SalTbl.field(QStringLiteral("P_SALARY")).asCurrency()));
    ui->Edit3->setText(ItemText(personText("POSIT")));
    ui->Edit10->setText(personText("FULLPATH"));
    for (QLineEdit *e : {ui->Edit4, ui->Edit5, ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9})
        e->clear();
    ui->ComboBox1->setCurrentIndex(1);
    ui->ComboBox1->setEnabled(true);
    // The combo box is connected through activated, which fires only on the user's own choice, so
    // the handler is called by hand after the index is set.
    ComboBox1Change();
}

void TCarFrm::FillFrontRow()
{
    // When no stored row is found for EditId, a default CardFrontRow fills the boxes instead of an
    // exception stopping the window.
    const CardFrontRow front = ReadCardFront(dataModule().ZConnect, EditId).value_or(CardFrontRow{});
    ui->FDate3->SetDate(ThaiStrToDate(front.orderDate));
    ui->Edit1->setText(front.level);
    ui->Edit2->setText(AmountTextOrEmpty(front.rate));
    ui->Edit3->setText(ItemText(front.position));
    ui->Edit4->setText(front.orderNumber);
    ui->Edit5->setText(front.remark);
    for (int n = 1; n <= 4; ++n)
        additionBox(n)->setText(AmountTextOrEmpty(front.additions.at(static_cast<std::size_t>(n - 1))));
    // Flag value 1 selects the normal step; any other value counts as back pay. The kind of a
    // stored entry is then locked.
    ui->ComboBox1->setCurrentIndex(front.flags == 1 ? 1 : 0);
    ui->ComboBox1->setEnabled(false);
    ui->Edit10->setText(front.fullLevel);
}

// The boxes of the first four income columns that become card additions; a
// flagged column takes its box even at 0, which a new entry then leaves empty.
void TCarFrm::FillAdditions()
{
    int n = 0;
    // Boxes are handed out in column order, not by column number: with only columns 3 and 6
    // flagged, box 1 takes REC3 and box 2 takes REC6. A fifth flagged column gets no box.
    for (int c = 2; c <= 11 && n < 4; ++c) {
        if (!IncomeColumns[c].TaxReserve)
            continue;
        ++n;
        additionLabel(n)->setText(IncomeColumns[c].Caption);
        additionLabel(n)->setEnabled(true);
        additionBox(n)->setEnabled(true);
        // A stored entry keeps the additions FillFrontRow has put in; only a new one takes the
        // person's present amounts.
        if (EditId == -1)
            additionBox(n)->setText(
                AmountTextOrEmpty(dataModule().SalTbl.field(QStringLiteral("REC%1").arg(c)).asCurrency()));
    }
}

// The end date and the extra amount per month belong to back pay alone. Their contents stay when
// the boxes are disabled.
void TCarFrm::ComboBox1Change()
{
    const bool backPay = ui->ComboBox1->currentIndex() == 0;
    ui->FDate2->setEnabled(backPay);
    ui->Edit11->setEnabled(backPay);
}

// Nothing is written until every box has been read and the question answered with yes. Each early
// return leaves the window open with the typed values in place.
void TCarFrm::BitBtn1Click()
{
    // The rate, the extra amount and the additions, read as every box reads an
    // amount and before the question; a box left blank stays blank (an
    // addition then keeps its value).  A refusal names the card's person.
    std::array<QString, 6> amounts;
    // The order is fixed: 0 is the rate, 1 the extra amount, 2 to 5 the additions. The entry below
    // is filled by these positions, so the two must change together.
    const std::array<QLineEdit *, 6> boxes{ui->Edit2, ui->Edit11, additionBox(1), additionBox(2), additionBox(3),
                                           additionBox(4)};
    const db::Dataset &person = dataModule().SalTbl;
    const RefusedPerson whose{person.field(QStringLiteral("PID")).asString(),
                              person.field(QStringLiteral("NAME")).asString()};
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // The rate is what the card records: a blank one is refused with the
        // other boxes' refusals, not written as 0.
        if (BoxIsBlank(boxes[k]) && !(boxes[k] == ui->Edit2 && boxes[k]->isEnabled()))
            continue;
        if (!boxes[k]->isEnabled()) {
            // A box the officer cannot reach is never refused; what it shows
            // counts only when its declaration reads it as an amount.
            const TypedValue shown = ReadDeclaredText(boxes[k], TypedTextOf(boxes[k]));
            if (shown.taken() && !shown.blank)
                amounts[k] = PlainMoneyText(shown.amount);
            continue;
        }
        // No value means the amount was refused, and the whole save stops at that box; later boxes
        // are not read.
        const std::optional<Currency> typed = ReadDeclaredAmount(boxes[k], whose);
        if (!typed)
            return;
        amounts[k] = PlainMoneyText(*typed);
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลลงบัตรเงินเดือนใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = dataModule();
    CardEntry entry;
    entry.editId = EditId;
    entry.personId = dm.SalTbl.field(QStringLiteral("ID")).asInteger();
    entry.kind = ui->ComboBox1->currentIndex();
    entry.fullLevel = ui->Edit10->text();
    entry.level = ui->Edit1->text();
    entry.rateText = amounts[0];
    entry.extraText = amounts[1];
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // Shifted by the two amounts in front: addition 1 is amounts[2], addition 4 is amounts[5].
        // A blank box passes on an empty text, not a zero.
        entry.additionTexts.at(i) = amounts.at(i + 2);
        // The enabled state goes along with the text, so a box left blank can be told from one
        // that no income column uses.
        entry.additionEnabled.at(i) = additionBox(n)->isEnabled();
    }
    entry.position = ui->Edit3->text();
    entry.start = ui->FDate1->Date();
    entry.end = ui->FDate2->Date();
    entry.orderNumber = ui->Edit4->text();
    entry.orderDate = ui->FDate3->Date();
    entry.remark = ui->Edit5->text();
    entry.addToTax = ui->CheckBox1->isChecked();
    // Only a CardRefusal is handled here: its text is shown, the cursor goes to the box it names,
    // and the window stays open. Any other exception passes to the caller.
    try {
        SaveCardEntry(dm.ZConnect, entry);
    } catch (const CardRefusal &refusal) {
        ErrorBox(this, refusal.text());
        if (refusal.box() == CardRefusal::Box::ExtraAmount)
            ui->Edit11->setFocus();
        else if (refusal.box() == CardRefusal::Box::Rate)
            ui->Edit2->setFocus();
        else if (refusal.box() == CardRefusal::Box::Period)
            ui->FDate2->setFocus();
        return;
    }
    // Reached only after a successful save, so the open card lists pick up the new or changed
    // entry.
    refreshIfOpen(dm.C1cTbl);
    refreshIfOpen(dm.C2cTbl);
    // The person's own row is read again only when the entry was to be added to the tax figures.
    if (entry.addToTax)
        dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
    accept();
}

void TCarFrm::BitBtn2Click()
{
    reject();
}
