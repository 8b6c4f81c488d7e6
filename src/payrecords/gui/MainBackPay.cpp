// The main window's back-pay tab: the list with its totals and detail panel,
// adding and deleting entries, and what is sent on from the list (salary
// cards, current rates, the form 4111 workbook, the arrears posting).  The
// work is done in the pay records' core; here the questions are asked and the
// lists brought up to date.

#include "payrecords/gui/MainUnt.h"

#include "ui_MainUnt.h"

#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/SelUnt.h"
#include "payrecords/BackPay.h"
#include "payrecords/BackPayCards.h"
#include "payrecords/BackPayList.h"
#include "payrecords/CardBatch.h"
#include "payrecords/Form4111Workbook.h"
#include "payrecords/SalaryCardRules.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "payrecords/gui/BidUnt.h"
#include "payrecords/gui/CadUnt.h"
#include "payrecords/gui/GroupedHeader.h"
#include "payrecords/gui/SenUnt.h"

#include <QFileDialog>
#include <QMenu>

#include <stdexcept>

namespace {

TDatFrm &backPayData()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

// A closed list counts as having no row, and isOpen is tested before the list is asked whether it
// is empty.
bool listed(const db::Dataset &list)
{
    return list.isOpen() && !list.isEmpty();
}

QString entryName(const db::Dataset &list)
{
    return list.field(QStringLiteral("FULLNAME")).asString();
}

} // namespace

void TMainFrm::CreateBackPayMenus()
{
    // The SPop menu must exist before this runs, as the submenu is made its child and inserted in
    // front of its MenuItem21 entry.
    QMenu *send = m_menus.value(QStringLiteral("SPop"));
    auto *form = new QMenu(QStringLiteral("ส่งข้อมูลแบบ 4111 ไป MS Excel"), send);
    form->setObjectName(QStringLiteral("Form4111Menu"));
    const char *const items[] = {"ทั้งหมดทุกรายการ", "เฉพาะข้าราชการ", "เฉพาะพนักงานราชการ", "เฉพาะลูกจ้างประจำ",
                                 "เฉพาะลูกจ้างชั่วคราว"};
    // The tag is the position in items: 0 for every entry, 1 to 4 for one kind of staff. It is
    // stored as the action's data, and MenuItem22Click hands such a tag on to the workbook
    // unchanged, so the order of the texts matters. Tag 0 has the plain object name, while tag 3
    // is named MenuItem22Tag3.
    for (int tag = 0; tag <= 4; ++tag) {
        QAction *a = form->addAction(QString::fromUtf8(items[tag]));
        a->setObjectName(tag == 0 ? QStringLiteral("MenuItem22") : QStringLiteral("MenuItem22Tag%1").arg(tag));
        a->setData(tag);
    }
    send->insertMenu(action(QStringLiteral("MenuItem21")), form);
}

void TMainFrm::SetUpBackPayGrid(TDatFrm &dm)
{
    using C = DatasetTableModel::Column;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui->DBGrid5->SetDataSource(&dm.BacSrc);
    ui->DBGrid5->SetColumns({C{QStringLiteral("PID"), QStringLiteral("เลขประชาชน"), centre, 110},
                             C{QStringLiteral("FULLNAME"), QStringLiteral("ชื่อ - นามสกุล"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                             C{QStringLiteral("O_PATH"), QStringLiteral("ระดับ"), centre, 50},
                             C{QStringLiteral("O_RATE"), QStringLiteral("อัตรา"), right, 75},
                             C{QStringLiteral("N_PATH"), QStringLiteral("ระดับ"), centre, 50},
                             C{QStringLiteral("N_RATE"), QStringLiteral("อัตรา"), right, 75},
                             C{QStringLiteral("ST_NAME"), QStringLiteral("ตั้งแต่"), centre, 75},
                             C{QStringLiteral("ED_NAME"), QStringLiteral("ถึง"), centre, 75},
                             C{QStringLiteral("P_PRICE"), QStringLiteral("ตกเบิก"), right, 90}});
    // A second call finds the grouped header already in place and reuses it; the cast gives null
    // for a plain header, which is then replaced.
    auto *header = qobject_cast<GroupedHeader *>(ui->DBGrid5->horizontalHeader());
    if (!header) {
        header = new GroupedHeader(ui->DBGrid5);
        header->setObjectName(QStringLiteral("GroupedHeader"));
        ui->DBGrid5->setHorizontalHeader(header);
    }
    // Each entry is first column, number of columns and title, counted in the column list above: 2
    // and 3 are O_PATH and O_RATE, 4 and 5 are N_PATH and N_RATE, 6 and 7 are ST_NAME and ED_NAME.
    // Adding or moving a column there means changing these numbers too.
    header->setGroups({{2, 2, QStringLiteral("อัตราเดิม")}, {4, 2, QStringLiteral("อัตราใหม่")},
                       {6, 2, QStringLiteral("ระหว่างวันที่")}});
    ShowBackPayTotals();
}

void TMainFrm::ShowBackPayTotals()
{
    // Returns quietly without a data module, where the commands throw through backPayData.
    if (!DatFrm)
        return;
    const BackPayTotals totals = BackPayTotalsOf(DatFrm->BacTbl);
    const QString pattern = QStringLiteral("###,###,###,##0.00");
    ui->Label351->setText(totals.countText());
    ui->Label353->setText(FormatMoneyAs(pattern, totals.price));
    ui->Label355->setText(FormatMoneyAs(pattern, totals.kbk));
}

// ---------------------------------------------------------------- adding

void TMainFrm::BitBtn27Click()
{
    TDatFrm &dm = backPayData();
    // With no person listed the entry keeps the text it had, and MenuItem39Click then does
    // nothing.
    if (QAction *first = action(QStringLiteral("MenuItem39")); first && listed(dm.SalTbl))
        first->setText(QStringLiteral("เพิ่มรายการของ ") + dm.SalTbl.field(QStringLiteral("FullName")).asString()
                       + QStringLiteral(" เข้ารายการตกเบิก"));
    popup(QStringLiteral("XPop"));
}

void TMainFrm::MenuItem39Click()
{
    TDatFrm &dm = backPayData();
    if (!listed(dm.SalTbl))
        return;
    const QString name = PersonNameText(PersonOfListRow(dm.SalTbl));
    if (!ConfirmBox(this, QStringLiteral("ต้องการเพิ่ม ") + name + QStringLiteral("\nเข้ารายการตกเบิกใช่หรือไม่ ?")))
        return;
    // The entry is made from the current row of the person list and today's date. The refresh
    // comes before BitBtn40Run so that the new row is in the list when its ID is looked for.
    const std::int64_t id = InsertBackPayEntry(dm.ZConnect, NewBackPayEntry(dm.SalTbl, Today()));
    dm.BacTbl.refresh();
    BitBtn40Run(id);
}

void TMainFrm::MenuItem40Click()
{
    BackPayConditions conditions;
    {
        // The block ends the dialog before the long run starts, so the conditions are copied out
        // of it first. Execute(false) goes with backPayConditions, and Execute(true) in
        // MenuItem38Click with cardConditions.
        TCadFrm cadFrm(this);
        if (!cadFrm.Execute(false))
            return;
        conditions = cadFrm.backPayConditions();
    }
    MenuItem40Run(conditions);
}

void TMainFrm::MenuItem40Run(const BackPayConditions &conditions)
{
    // The list is built through the connection, from what is stored, so a person still being
    // edited is saved first; if that does not succeed, nothing is built.
    if (!SavePendingPerson())
        return;
    TDatFrm &dm = backPayData();
    db::Dataset &persons = dm.SalTbl;
    // The current person is remembered for the reload, with -1 when no person is listed.
    const std::int64_t id = listed(persons) ? persons.field(QStringLiteral("ID")).asInteger() : -1;
    persons.disableControls();
    try {
        BatchProgressWindow progress(this);
        BuildBackPayList(dm.ZConnect, conditions, progress.progress());
    } catch (...) {
        // A failed run reloads the person list as a finished one does, so the controls disabled
        // above are not simply left behind, and the exception then goes on to the caller.
        ReloadPersonList(id);
        throw;
    }
    ReloadPersonList(id);
    dm.BacTbl.refresh();
    InfoBox(this, QStringLiteral("สร้างรายการตกเบิกเสร็จเรียบร้อยแล้ว"));
}

void TMainFrm::MenuItem38Click()
{
    CardConditions conditions;
    {
        // The dialog is gone before MenuItem38Run asks its own question and starts writing.
        TCadFrm cadFrm(this);
        if (!cadFrm.Execute(true))
            return;
        conditions = cadFrm.cardConditions();
    }
    MenuItem38Run(conditions);
}

// ---------------------------------------------------------------- deleting

void TMainFrm::BitBtn28Click()
{
    db::Dataset &list = backPayData().BacTbl;
    if (!listed(list))
        return;
    if (QAction *first = action(QStringLiteral("MenuItem17")))
        first->setText(QStringLiteral("ลบ \"") + entryName(list) + QLatin1Char('"'));
    popup(QStringLiteral("APop"));
}

void TMainFrm::MenuItem17Click()
{
    db::Dataset &list = backPayData().BacTbl;
    if (!listed(list))
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะลบรายการของ ") + entryName(list) + QStringLiteral("\nใช่หรือไม่ ?")))
        return;
    // Removes the current row of BacTbl, the one whose name the question gave; the refresh then
    // reads the list again.
    list.remove();
    list.refresh();
}

void TMainFrm::MenuItem18Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะยกเลิกรายการทั้งหมดออกจากบัญชีตกเบิกใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = backPayData();
    // The list is closed while its rows are deleted through the connection. It is reopened on
    // failure too, before the exception goes on, so the tab is not left with a closed list.
    dm.BacTbl.close();
    try {
        DeleteAllBackPay(dm.ZConnect);
    } catch (...) {
        dm.BacTbl.open();
        throw;
    }
    dm.BacTbl.open();
}

// ---------------------------------------------------------------- sending on

void TMainFrm::MenuItem19Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลลงบัตรใช่หรือไม่ ?\n(สามารถบันทึกข้อมูลได้เพียงครั้งเดียว)")))
        return;
    TDatFrm &dm = backPayData();
    BackPayCardResult result;
    {
        // The block takes the progress window away before any message is shown; the result is
        // declared outside it to outlive it.
        BatchProgressWindow progress(this);
        result = PostBackPayToCards(dm.ZConnect, progress.progress());
    }
    // Refused entries end the command here: the reason and the list of entries are shown, and
    // neither the refresh nor the message of success below is reached.
    if (!result.refused.isEmpty()) {
        ErrorBox(this, PeriodRefusedText());
        TMesFrm mesFrm(this);
        mesFrm.ShowList(result.refused);
        return;
    }
    dm.BacTbl.refresh();
    // The card lists may be closed at this point, so just the open ones are read again.
    for (db::Dataset *cards : {&dm.C1cTbl, &dm.C2cTbl})
        if (cards->isOpen())
            cards->refresh();
    InfoBox(this, QStringLiteral("บันทึกข้อมูลลงบัตรเสร็จแล้ว"));
}

void TMainFrm::MenuItem43Click()
{
    // Starts at -1 so that closing the question without a choice can be told from option 0; both a
    // cancel and a missing choice end the command.
    int option = -1;
    if (!SelectOption(QStringLiteral("ปรับปรุงเงินเดือนจากตกเบิก"), QStringLiteral("เฉพาะผู้ที่ตกเบิกมากกว่าเงินเดือนปัจจุบัน"),
                      QStringLiteral("ทุกรายการไม่ต้องตรวจสอบ"), option, this)
        || option < 0)
        return;
    TDatFrm &dm = backPayData();
    {
        BatchProgressWindow progress(this);
        // Option 0 passes true, which limits the change to people whose back-pay rate is above
        // their current salary; option 1 passes false and takes every entry unchecked.
        WriteNewRates(dm.ZConnect, option == 0, progress.progress());
    }
    InfoBox(this, QStringLiteral("ดำเนินการเสร็จแล้ว"));
    dm.RefreshSalTbl();
}

void TMainFrm::MenuItem22Click(int tag)
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะส่งข้อมูลตกเบิกไป MS Excel ใช่หรือไม่ ?")))
        return;
    // AskForm4111File, when set, supplies the name in place of the file dialog. Otherwise the
    // lambda is called on the spot by the parentheses after its body. An empty name from either
    // means that no file was chosen and ends the command.
    const QString chosen = AskForm4111File ? AskForm4111File() : [this] {
        QFileDialog dialog(this, QStringLiteral("Save MS Excel to"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xls"));
        dialog.setNameFilters({QStringLiteral("MS Excel(s). (*.xls *.xlsx)"), QStringLiteral("All File(s). (*.*)")});
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }();
    if (chosen.isEmpty())
        return;
    TDatFrm &dm = backPayData();
    const Form4111Head head = Form4111HeadOn(Today());
    // The file is written under the name worked out here, and the closing message quotes this
    // name, not the one chosen.
    const QString file = Form4111FileName(chosen);
    {
        BatchProgressWindow progress(this);
        BatchProgress steps = progress.progress();
        steps.title(QStringLiteral("ส่งตกเบิกไป MS Excel"));
        SaveForm4111Workbook(dm.BacTbl, tag, head, file, steps);
    }
    InfoBox(this, QStringLiteral("สร้างไฟล์ \"") + file + QStringLiteral("\" เสร็จแล้ว"));
}

void TMainFrm::MenuItem21Click()
{
    TSenFrm senFrm(this);
    senFrm.exec();
}

// ---------------------------------------------------------------- search

void TMainFrm::BitBtn40Click()
{
    std::int64_t id = 0;
    bool chosen = false;
    {
        // The dialog is freed before the list moves; id is used only when a row was chosen.
        TBidFrm bidFrm(this);
        chosen = bidFrm.Execute(id);
    }
    if (chosen)
        BitBtn40Run(id);
}

void TMainFrm::BitBtn40Run(std::int64_t id)
{
    db::Dataset &list = backPayData().BacTbl;
    // A closed list is passed over. MenuItem39Click also ends here, with the ID of the entry it
    // has just inserted.
    if (list.isOpen())
        list.locate(QStringLiteral("ID"), id);
}
