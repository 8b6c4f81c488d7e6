// The main window's commands on person records: adding, deleting, finding,
// moving and ordering persons, pay status, first-half salary, one fund rate
// for all, the ID check, the rows of the record's lists and the web-slip
// log-ins.  What they change is worked out in the pay records' core; here the
// questions are asked and the lists brought up to date.

#include "payrecords/gui/MainUnt.h"

#include "ui_MainUnt.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/SelUnt.h"
#include "payrecords/IdCheck.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/PersonLists.h"
#include "payrecords/PersonScope.h"
#include "payrecords/SlipLogins.h"
#include "payrecords/gui/BatchQuestions.h"
#include "payrecords/gui/DowUnt.h"
#include "payrecords/gui/FinUnt.h"
#include "payrecords/gui/MovUnt.h"

#include <QAction>
#include <QMenu>

#include <stdexcept>

namespace {

TDatFrm &personData()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

// The person list with a person on it.
bool hasPerson()
{
    return DatFrm && DatFrm->SalTbl.isOpen() && !DatFrm->SalTbl.isEmpty();
}

bool hasRow(const db::Dataset &list)
{
    return list.isOpen() && !list.isEmpty();
}

QString personText(const char *field)
{
    return personData().SalTbl.field(QLatin1String(field)).asString();
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Pay status names by FSTATUS.
QString statusName(int status)
{
    return status == 1 ? QStringLiteral("งดเบิกจ่าย") : QStringLiteral("เบิกจ่ายปกติ");
}

// The progress window of a batch, as the core reports to it.
BatchProgress progressOn(TProFrm &window)
{
    return BatchProgress{[&window](const QString &title) { window.SetTitle(title); },
                         [&window](int count) { window.SetMax(count); }, [&window] { window.StepIt(); }};
}

// Deletes the current row of one of the record's lists once the user agrees,
// and reads the list again.
void deleteRowAsked(QWidget *parent, db::Dataset &list, const QString &question)
{
    if (!ConfirmBox(parent, question))
        return;
    list.remove();
    list.refresh();
}

// The first item of the list that begins with text; the list stays as it is
// when none does.
void selectItemStartingWith(QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

// ---------------------------------------------------------------- scope

QString TMainFrm::LComboText() const
{
    return ui->LCombo->currentText();
}

QString TMainFrm::DComboText() const
{
    return ui->DCombo->currentText();
}

QString TMainFrm::SComboText() const
{
    return ui->SCombo->currentText();
}

void TMainFrm::ShowScope(const QString &plan, const QString &unit, const QString &subUnit)
{
    selectItemStartingWith(ui->LCombo, plan);
    selectItemStartingWith(ui->DCombo, unit);
    DComboChange();
    selectItemStartingWith(ui->SCombo, subUnit);
    SComboChange();
}

// ---------------------------------------------------------------- adding and deleting

void TMainFrm::BitBtn1Click()
{
    TDatFrm &dm = personData();
    db::Dataset &persons = dm.SalTbl;
    if (!persons.isOpen())
        return;
    if (!SavePendingPerson())
        return;
    ui->Page1->setCurrentIndex(0);
    NextItemNum = persons.recordCount() + 1;
    persons.append();
    persons.field(QStringLiteral("DCODE")).setString(ScopeDCode);
    persons.field(QStringLiteral("SCODE")).setString(ScopeSCode);
    persons.field(QStringLiteral("LCODE")).setString(ScopeLCode);
    persons.field(QStringLiteral("ITEMNUM")).setCurrency(Currency::baht(NextItemNum));
    persons.field(QStringLiteral("PTYPE")).setString(StaffTypeItems().value(0));
    persons.field(QStringLiteral("SAVRATE")).setCurrency(CfgKBK);
    // The refresh after the post finds the new person by the last ID issued.
    RelocateMode = 3;
    ui->DBEdit1->setFocus();
}

void TMainFrm::BitBtn2Click()
{
    if (!hasPerson() || !SavePendingPerson())
        return;
    action(QStringLiteral("MenuItem68"))->setText(QStringLiteral("ลบ ") + quoted(personText("FullName")));
    action(QStringLiteral("MenuItem69"))
        ->setText(QStringLiteral("ลบทุกคนในหน่วยย่อย ") + quoted(ItemText(ui->SCombo->currentText())));
    popup(QStringLiteral("MPop"));
}

void TMainFrm::MenuItem68Click()
{
    if (!hasPerson())
        return;
    TDatFrm &dm = personData();
    db::Dataset &persons = dm.SalTbl;
    const std::int64_t id = persons.field(QStringLiteral("ID")).asInteger();
    if (id == 0) {
        ErrorBox(this, QStringLiteral("แฟ้มข้อมูลอยู่ระหว่างการเพิ่มหรือแก้ไข ควรบันทึกข้อมูลก่อนแล้วจึงลบข้อมูล"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะลบข้อมูลของ ") + PersonNameText(PersonOfListRow(persons))
                              + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    const Currency place = persons.field(QStringLiteral("ITEMNUM")).asCurrency();
    dm.DeletePersonCascade(id);
    dm.RefreshSalTbl();
    dm.RenumberItems(ItemCode(ui->DCombo->currentText()), ItemCode(ui->SCombo->currentText()),
                     ItemCode(ui->LCombo->currentText()));
    dm.RefreshSalTbl();
    // The person who took the deleted one's place, else the first.
    if (!persons.locate(QStringLiteral("ITEMNUM"), place))
        persons.first();
    ui->DBGrid1->setFocus();
}

void TMainFrm::MenuItem69Click()
{
    if (!hasPerson())
        return;
    // Under "all units" the list is every person of the plan, not a sub-unit.
    if (ItemCode(ui->DCombo->currentText()) == AllUnitsCode()) {
        ErrorBox(this, QStringLiteral("ขณะนี้แสดงข้อมูลทุกหน่วย ไม่สามารถลบทุกคนในหน่วยย่อยได้"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะลบข้อมูลทุกคนในหน่วยย่อยนี้ใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = personData();
    try {
        DeletePersons(dm, ListedPersonIds(dm.SalTbl));
    } catch (...) {
        dm.RefreshSalTbl();
        throw;
    }
    dm.RefreshSalTbl();
}

// ---------------------------------------------------------------- finding, moving, ordering

void TMainFrm::BitBtn5Click()
{
    TDatFrm &dm = personData();
    if (!SavePendingPerson())
        return;
    QString dCode, sCode, lCode;
    std::int64_t id = 0;
    {
        TFinFrm finFrm(this);
        if (!finFrm.Execute(dCode, sCode, lCode, id))
            return;
    }
    ShowScope(lCode, dCode, sCode);
    if (dm.SalTbl.locate(QStringLiteral("ID"), id))
        return;
    if (!ConfirmBox(this, QStringLiteral("ค้นหาข้อมูลไม่พบ [") + dCode + QLatin1Char('-') + sCode + QLatin1Char('-')
                              + lCode
                              + QStringLiteral("]  อาจเป็นข้อมูลขยะในระบบโปรดตรวจสอบหรือ\n"
                                               "ลบข้อมูลนี้ออกจากระบบ  ต้องการจะลบข้อมูลใช่หรือไม่ ?")))
        return;
    // The person's own rows go with it, so nothing is left behind unreachable.
    dm.DeletePersonCascade(id);
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("ลบข้อมูลเสร็จแล้ว"));
}

bool TMainFrm::SavePendingPerson()
{
    UpdateFocusedControl();
    return PostShowingFault(personData().SalTbl);
}

void TMainFrm::BitBtn3Click()
{
    if (!hasPerson() || !SavePendingPerson())
        return;
    TMovFrm movFrm(this);
    movFrm.exec();
}

void TMainFrm::BitBtn4Click()
{
    if (!hasPerson() || !SavePendingPerson())
        return;
    TDowFrm dowFrm(this);
    dowFrm.exec();
}

// ---------------------------------------------------------------- pay

void TMainFrm::MenuItem32Click(int status)
{
    if (!hasPerson())
        return;
    db::Dataset &persons = personData().SalTbl;
    const QString name = PersonNameText(PersonOfListRow(persons));
    if (persons.field(QStringLiteral("FSTATUS")).asInteger() == status) {
        InfoBox(this, name + QStringLiteral(" ถูกกำหนด") + statusName(status) + QStringLiteral("ไว้แล้ว"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะกำหนดสถานะ") + statusName(status) + QStringLiteral("ให้กับ ") + name
                              + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    persons.edit();
    persons.field(QStringLiteral("FSTATUS")).setInteger(status);
    PostShowingFault(persons);
}

void TMainFrm::SpeedButton9Click()
{
    if (!hasPerson())
        return;
    TDatFrm &dm = personData();
    db::Dataset &persons = dm.SalTbl;
    Currency value;
    if (!persons.field(QStringLiteral("REC11")).asCurrency().isZero()) {
        if (!ConfirmBox(this, QStringLiteral("ยกเลิกเงินเดือนครึ่งแรกที่กำหนดไว้ใช่หรือไม่ ?")))
            return;
    } else {
        if (!ConfirmBox(this, QStringLiteral("นำยอดคงเหลือโอนมาใส่ให้เงินเดือนครึ่งแรกใช่หรือไม่ ?")))
            return;
        value = FirstHalfSalary(persons.field(QStringLiteral("P_TOTAL3")).asCurrency());
    }
    try {
        SetFirstHalfSalary(dm.ZConnect, persons, value);
    } catch (const ConvertError &e) {
        ErrorBox(this, e.message());
        return;
    }
    dm.RefreshSalTbl();
}

void TMainFrm::ChangeFundRateForAll(int category, Currency rate)
{
    // The rate reaches every member of the office, not the scope listed: an
    // empty list, or an office with nobody, is told "(0 ราย)" as any batch.
    TDatFrm &dm = personData();
    std::int64_t changed = 0;
    try {
        changed = SetFundRateForAll(dm.ZConnect, category, rate);
    } catch (const ConvertError &e) {
        ErrorBox(this, e.message());
        return;
    }
    dm.RefreshSalTbl();
    const QString shown = quoted(PlainMoneyText(rate) + QLatin1Char('%'));
    // Only members whose rate differs are changed: saying "done" over nobody
    // would hide that the rate reached no one.
    TellPersonsChanged(this, QStringLiteral("เปลี่ยนเป็นอัตรา ") + shown + QStringLiteral(" ให้กับทุกคนเสร็จแล้ว"), changed,
                       QStringLiteral("สมาชิกทุกคนมีอัตรา ") + shown
                           + QStringLiteral(" อยู่แล้ว หรือไม่มีสมาชิกในประเภทที่เลือก"));
}

void TMainFrm::MenuItem41Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะตรวจสอบเลขประจำตัวประชาชานทุกคนใช่หรือไม่ ?\n"
                                         "เลขบัญชีธนาคารจะตรวจได้เฉพาะธนาคารที่มีเลขบัญชี 10 หลักเท่านั้น")))
        return;
    QStringList lines;
    {
        TProFrm progress(this);
        progress.SetTitle(QStringLiteral("ตรวจสอบเลขประชาชน"));
        progress.show();
        lines = IdCheckLines(personData().ZConnect, progressOn(progress));
    }
    TMesFrm mesFrm(this);
    mesFrm.ShowList(lines);
}

// ---------------------------------------------------------------- rows of the record's lists

void TMainFrm::MenuItem14Click()
{
    db::Dataset &contracts = personData().InsTbl;
    if (hasRow(contracts))
        deleteRowAsked(this, contracts,
                       QStringLiteral("ยืนยันจะลบเลขสัญญาของรายจ่าย ") + contracts.field(QStringLiteral("PayName")).asString()
                           + QStringLiteral("\nเลขสัญญา ") + contracts.field(QStringLiteral("INSURENO")).asString()
                           + QStringLiteral(" ใช่หรือไม่ ?"));
}

void TMainFrm::MenuItem45Click()
{
    db::Dataset &notes = personData().RmkTbl;
    if (hasRow(notes))
        deleteRowAsked(this, notes,
                       QStringLiteral("ยืนยันจะลบบันทึกช่วยจำวันที่ ") + notes.field(QStringLiteral("XNAME")).asString()
                           + QStringLiteral(" ใช่หรือไม่ ?"));
}

void TMainFrm::MenuItem56Click()
{
    db::Dataset &records = personData().CopTbl;
    if (hasRow(records))
        deleteRowAsked(this, records,
                       QStringLiteral("ยืนยันจะลบ ") + quoted(records.field(QStringLiteral("PAYNAME")).asString())
                           + QStringLiteral(" ใช่หรือไม่ ?"));
}

// ---------------------------------------------------------------- web-slip log-ins

void TMainFrm::MenuItem140Click()
{
    if (!hasPerson())
        return;
    TDatFrm &dm = personData();
    db::Dataset &persons = dm.SalTbl;
    // The user name is made from the citizen ID as it reads, never from one that does not.
    if (const TypedValue pid = ReadStoredCode(personText("PID"), CitizenIdRule(false)); !pid.taken()) {
        ErrorBox(this, pid.problem + QStringLiteral(" ไม่สามารถกำหนด Username ได้ โปรดแก้ไขเลขประชาชนก่อน"));
        return;
    }
    if (!TrimBlanks(personText("USERNAME")).isEmpty()
        && !ConfirmBox(this, QStringLiteral("มีการกำหนด Username และ Password ไว้ก่อนแล้ว ต้องการกำหนดใหม่ใช่หรือไม่ ?")))
        return;
    if (!persons.isEditing())
        persons.edit();
    persons.field(QStringLiteral("USERNAME")).setString(SlipUserName(personText("PID")));
    persons.field(QStringLiteral("PASSWORD")).setString(MakeSlipPassword(true));
    if (PostShowingFault(persons))
        dm.RefreshSalTbl();
}

void TMainFrm::MenuItem141Click()
{
    if (!ConfirmBox(this, QStringLiteral("โปรแกรมจะใช้ 6 หลักท้ายเลขประชาชนเป็น Username และสุ่ม Password 6 หลักให้ทุกคน "
                                         "ยืนยันจะตั้งรหัสหรือไม่ ?")))
        return;
    const QString title = QStringLiteral("สร้างรหัสเปิดสลิ๊ป");
    int whom = 1;
    if (!SelectOption(title, QStringLiteral("สร้างใหม่ให้กับทุกคน"), QStringLiteral("สร้างเฉพาะคนที่ยังไม่ได้สร้างไว้"),
                      whom, this))
        return;
    int alphabet = 0;
    if (!SelectOption(title, QStringLiteral("ใช้ตัวเลข 6 หลักอย่างเดียว"),
                      QStringLiteral("ผสมตัวเลขและตัวอักษร 6 ตัวอักษร"), alphabet, this))
        return;
    TDatFrm &dm = personData();
    {
        TProFrm progress(this);
        progress.SetTitle(title);
        progress.show();
        // Without a choice the existing log-ins are kept and digits are used.
        MakeLoginsForAll(dm.ZConnect, whom != 0, alphabet != 1, progressOn(progress));
    }
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("สร้าง Username และ Password เสร็จแล้ว"));
}

void TMainFrm::MenuItem144Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะยกเลิกรหัสให้กับทุกคนใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = personData();
    ClearLoginsForAll(dm.ZConnect);
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("ยกเลิกให้กับทุกคนเสร็จแล้ว"));
}
