// The main window's salary-step promotion and salary-card commands: the
// promotion run with its two helpers, the card tab's entry dialog, deletes and
// orders, and the entry for everybody whose salary changed.  What they change
// is worked out in the pay records' core; here the questions are asked and the
// lists brought up to date.

#include "payrecords/gui/MainUnt.h"

#include "ui_MainUnt.h"

#include "foundation/reading/CountRules.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "payrecords/CardBatch.h"
#include "payrecords/CardOrders.h"
#include "payrecords/Promotion.h"
#include "payrecords/SalaryCardRules.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "payrecords/gui/BatchQuestions.h"
#include "payrecords/gui/CarUnt.h"
#include "payrecords/gui/OrdUnt.h"

#include <QMessageBox>

#include <stdexcept>

namespace {

TDatFrm &cardData()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

bool hasRow(const db::Dataset &list)
{
    return list.isOpen() && !list.isEmpty();
}

// Called after commands that change cards through the connection, which the open lists would not
// show until read again.
void refreshCardLists(TDatFrm &dm)
{
    for (db::Dataset *list : {&dm.C1cTbl, &dm.C2cTbl})
        if (list->isOpen())
            list->refresh();
}

} // namespace

// ---------------------------------------------------------------- promotion

void TMainFrm::WirePromotionPanel()
{
    // The signal comes only with a change, so the handler is called once by hand to bring the
    // month and year boxes into step with the check box at the start.
    connect(ui->XCheck, &QCheckBox::toggled, this, [this] { XCheckClick(); });
    XCheckClick();
}

void TMainFrm::XCheckClick()
{
    // The month and year serve the cards alone. BitBtn33Click reads the year under the same
    // condition, so a disabled box is never checked.
    const bool cards = ui->XCheck->isChecked();
    ui->MCombo->setEnabled(cards);
    ui->EBud->setEnabled(cards);
}

void TMainFrm::BitBtn33Click()
{
    // The cards' year is read before the question: the cards are never written
    // for a year nobody typed (a year of 0 is this year to the date routine).
    std::optional<std::int64_t> budgetYear;
    // Without cards the year stays unset and its box is not read; with cards a refused year ends
    // the command before anything is asked or written.
    if (ui->XCheck->isChecked()) {
        budgetYear = ReadCountBox(ui->EBud, BuddhistYearRule(), QStringLiteral("ปีงบประมาณ"), {},
                                  QStringLiteral("เลื่อนขั้นเงินเดือน"));
        if (!budgetYear)
            return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะสั่งเลื่อนขั้นเงินเดือนตามที่ระบุไว้ในข้อ 1. และ 2. ใช่หรือไม่ ?")))
        return;
    if (!SavePendingPerson())
        return;
    TDatFrm &dm = cardData();
    PromotionOptions options;
    options.cards = ui->XCheck->isChecked();
    // The combo counts from 0 and months from 1, so index 9 gives month 10.
    options.month = ui->MCombo->currentIndex() + 1;
    // 0 is passed only when no cards are asked for, since with cards an unset year has already
    // ended the command.
    options.budgetYear = budgetYear ? int(*budgetYear) : 0;
    options.rCheck = ui->RCheck->isChecked();
    QStringList errors;
    try {
        // The progress window ends with the try block, before the list of errors is shown.
        BatchProgressWindow progress(this);
        errors = PromotionRun(dm.ZConnect, options, progress.progress());
    } catch (...) {
        // The same call is made after a run that succeeds; here it comes before the exception goes
        // on, as a failed run may have changed what the window shows.
        SComboChange();
        throw;
    }
    {
        TMesFrm mesFrm(this);
        mesFrm.ShowList(errors);
    }
    if (options.cards)
        refreshCardLists(dm);
    SComboChange();
    const QString done = QStringLiteral("ทำการเลื่อนขั้นเงินเดือนเสร็จแล้ว");
    // The check of the month's amounts is the monthly tax page's command.
    if (!HasCommand(QStringLiteral("BitBtn14")))
        InfoBox(this, done);
    else if (ConfirmBox(this, done + QStringLiteral("\nตรวจสอบเงินเดือนเพื่อรับรองภาษีด้วยหรือไม่ ?")))
        RunCommand(QStringLiteral("BitBtn14"));
    DComboChange();
}

void TMainFrm::BitBtn38Click()
{
    // The person being typed is saved first, so that the count the question
    // names is of what is stored.
    if (!SavePendingPerson())
        return;
    TDatFrm &dm = cardData();
    const QString nobody = QStringLiteral("ไม่มีผู้ใดมีกำหนดการเลื่อนขั้น");
    // This count is for the question and for stopping early when there is nobody to change. The
    // closing message uses the number ClearPromotionChoices returns, which tells what was really
    // cleared.
    const std::int64_t persons = CountPromotionChoices(dm.ZConnect);
    if (TellNobodyToChange(this, persons, nobody))
        return;
    if (!ConfirmPersons(this, QStringLiteral("ยืนยันยกเลิกกำหนดการเลื่อนขั้นของทุกคน"), persons,
                        QStringLiteral(" เพื่อกำหนดใหม่ใช่หรือไม่ ?")))
        return;
    const std::int64_t changed = ClearPromotionChoices(dm.ZConnect);
    ReloadPersonList(-1);
    TellPersonsChanged(this, QStringLiteral("ยกเลิกกำหนดการเลื่อนขั้นเสร็จแล้ว"), changed, nobody);
}

void TMainFrm::BitBtn39Click()
{
    if (!ConfirmBox(this, QStringLiteral("โปรแกรมจะนำอัตราปัจจุบันมาบันทึกในอัตราเก่า\n"
                                         "การดำเนินการนี้ จะดำเนินการให้หมดทุกคนในแฟ้มข้อมูล\n"
                                         "ยืนยันจะดำเนินการต่อไปใช่หรือไม่ ?")))
        return;
    // Saved so that the rates still being typed are among those copied. It can wait until after
    // the question here, since the question names no count.
    if (!SavePendingPerson())
        return;
    TDatFrm &dm = cardData();
    CopyCurrentToOld(dm.ZConnect);
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("ดำเนินการเสร็จแล้ว"));
}

// ---------------------------------------------------------------- salary cards

void TMainFrm::MenuItem37Click()
{
    TDatFrm &dm = cardData();
    // The row is tested first, so with no person listed no save is attempted.
    if (!hasRow(dm.SalTbl) || !SavePendingPerson())
        return;
    TCarFrm carFrm(this);
    carFrm.EditId = -1;
    carFrm.exec();
}

void TMainFrm::DBGrid3DblClick()
{
    TDatFrm &dm = cardData();
    // Both a front row and a person are needed: the dialog changes the row named by EditId.
    if (!hasRow(dm.C1cTbl) || !hasRow(dm.SalTbl))
        return;
    TCarFrm carFrm(this);
    carFrm.EditId = dm.C1cTbl.field(QStringLiteral("ID")).asInteger();
    carFrm.exec();
}

void TMainFrm::MenuItem15Click()
{
    TDatFrm &dm = cardData();
    db::Dataset &front = dm.C1cTbl;
    if (!hasRow(front))
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะลบรายการคำสั่งที่ ") + front.field(QStringLiteral("ORDSTR")).asString()
                              + QStringLiteral(" ใช่หรือไม่ ?\n(โปรแกรมจะลบรายการหลังบัตรที่เกี่ยวข้องกับรายการนี้ให้ด้วย)")))
        return;
    // Deleted through the core and not through the list, because the back rows that belong to this
    // front row go with it; both card lists are therefore read again.
    DeleteCardFront(dm.ZConnect, front.field(QStringLiteral("ID")).asInteger());
    refreshCardLists(dm);
}

void TMainFrm::MenuItem16Click()
{
    db::Dataset &back = cardData().C2cTbl;
    if (!hasRow(back))
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะลบรายการหลังบัตรที่เลือกใช่หรือไม่ ?")))
        return;
    // Only the selected back row goes. The front list is not affected, so the back list alone is
    // refreshed.
    back.remove();
    back.refresh();
}

void TMainFrm::BitBtn26Click()
{
    TOrdFrm ordFrm(this);
    ordFrm.Execute();
}

void TMainFrm::MenuItem38Run(const CardConditions &conditions)
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    if (!SavePendingPerson())
        return;
    TDatFrm &dm = cardData();
    db::Dataset &persons = dm.SalTbl;
    // The reload needs the person to return to, so the ID is taken before the run; -1 stands for
    // no person listed.
    const std::int64_t id = hasRow(persons) ? persons.field(QStringLiteral("ID")).asInteger() : -1;
    persons.disableControls();
    // Tells a finished run from a refused one. After a CardRefusal it stays false, so the refusal
    // is shown, the person list is still reloaded below, and both the message of success and the
    // refresh of the card lists are skipped.
    bool written = false;
    try {
        BatchProgressWindow progress(this);
        AddCardEntriesForAll(dm.ZConnect, conditions, progress.progress());
        written = true;
    } catch (const CardRefusal &refusal) {
        // The progress window has already been destroyed when this handler runs, so it does not
        // stand beside the message.
        ErrorBox(this, refusal.text());
    } catch (...) {
        // Other exceptions leave the function here and never reach the reload below, so they need
        // one of their own.
        ReloadPersonList(id);
        throw;
    }
    if (written) {
        QMessageBox box(QMessageBox::Question, ProgramTitle(), QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"), QMessageBox::Ok,
                        this);
        box.exec();
    }
    ReloadPersonList(id);
    if (written)
        refreshCardLists(dm);
}
