// The editors of the direct-pay window: the paying unit and province boxes
// with slj6.dat, the LOAN items and the combined channels.

#include "banking/gui/SljUnt.h"

#include "ui_SljUnt.h"

#include "banking/DirectPayEdits.h"
#include "banking/Slj6File.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/UiUtil.h"

#include <QCursor>
#include <QMenu>

namespace {

// A LOAN item's number and code live in its JList line under these roles. The visible text is only
// made from them, so saving never has to read it back.
constexpr int ItemNumberRole = Qt::UserRole;
constexpr int ItemCodeRole = Qt::UserRole + 1;

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Gives an empty text for a row out of range, such as the -1 of a list without a current row, so
// callers test the text alone.
QString lineAt(const QListWidget *list, int row)
{
    return row >= 0 && row < list->count() ? list->item(row)->text() : QString();
}

// The one-item menu of a list, naming the line double-clicked.
void popUpDelete(const QListWidget *list, QMenu *menu)
{
    const QString line = lineAt(list, list->currentRow());
    if (line.isEmpty())
        return;
    menu->actions().at(0)->setText(QStringLiteral("ลบช่อง ") + quoted(line));
    menu->popup(QCursor::pos());
}

// A box shows the entry chosen, or the remembered text without a chosen entry.
void showChoice(QComboBox *box, const Slj6Choice &choice)
{
    // The index goes first: choosing one rewrites the edit text, which would wipe a remembered
    // text set before it.
    box->setCurrentIndex(choice.index);
    if (choice.index < 0)
        box->setEditText(choice.text);
}

} // namespace

// ---------------------------------------------------------------- paying unit and province

void TSljFrm::LoadSlj6Lists()
{
    // Both boxes are refilled from the file, then each is set to the choice remembered under
    // Slj_x. Where none is remembered, the configured code and name joined by "#" stand in for it.
    const Slj6Lists lists = ReadSlj6Lists(Slj6Path());
    ui->ComboBox5->clear();
    ui->ComboBox5->addItems(lists.units);
    ui->ComboBox6->clear();
    ui->ComboBox6->addItems(lists.provinces);
    const QString sector = QStringLiteral("Slj_x");
    showChoice(ui->ComboBox5,
               ChooseSlj6Entry(lists.units,
                               config().ReadString(sector, QStringLiteral("Depart"),
                                                   CfgDepartmentCode + QLatin1Char('#') + CfgCompany),
                               CfgDepartmentCode));
    showChoice(ui->ComboBox6,
               ChooseSlj6Entry(lists.provinces,
                               config().ReadString(sector, QStringLiteral("Province"),
                                                   CfgProvinceCode + QLatin1Char('#') + CfgProvince),
                               CfgProvinceCode));
}

// Serves both boxes. The two choices are stored as a pair, so a change in one also writes the
// other as it reads now.
void TSljFrm::ComboBox5Change()
{
    // Kept as read; while either box is empty or holds a code that is none
    // (typing is under way) the remembered choice stays, and the files
    // refuse the box.
    const TypedValue unit = EntryOfBox(ui->ComboBox5);
    const TypedValue province = EntryOfBox(ui->ComboBox6);
    if (unit.taken() && province.taken() && !unit.text.isEmpty() && !province.text.isEmpty())
        StorePayingUnitChoice(data(), unit.text, province.text);
}

// Tag 0 adds a paying unit, any other tag a province. The code is asked for and checked before the
// name, and nothing reaches the file until both are given.
void TSljFrm::SpeedButton12Click(int tag)
{
    const Slj6Kind kind = tag == 0 ? Slj6Kind::PayingUnit : Slj6Kind::Province;
    const Slj6KindTexts texts = Slj6Texts(kind);
    QString code;
    if (!prompts().inputText(texts.title, texts.codePrompt, code, BoxKind::Code,
                             CodeBoxRule(Slj6CodeRule(kind, false))))
        code.clear();
    // A cancelled code prompt arrives here as an empty code, so the same check decides on it.
    if (const QString refusal = Slj6CodeRefusal(kind, code); !refusal.isEmpty()) {
        prompts().showError(refusal);
        return;
    }
    QString name;
    if (!prompts().inputText(texts.title, texts.namePrompt, name, BoxKind::Text) || name.isEmpty())
        return;
    const QString entry = AddSlj6Entry(Slj6Path(), kind, code, name);
    // Reading the file again puts the boxes back on the remembered choice, so the new entry can be
    // selected only after this.
    LoadSlj6Lists();
    QComboBox *box = kind == Slj6Kind::PayingUnit ? ui->ComboBox5 : ui->ComboBox6;
    box->setCurrentIndex(box->findText(entry));
    // Sets the text as well, so the box shows the entry even if findText did not match it and gave
    // -1.
    box->setEditText(entry);
    prompts().showInfo(QStringLiteral("เพิ่มข้อมูลเสร็จแล้ว"));
}

// ---------------------------------------------------------------- lists

bool TSljFrm::FindColumnUse(const QString &columnText, QString &where)
{
    // The leading "::" calls the free function; without it the method would call itself.
    return ::FindColumnUse(config(), columnText, where);
}

// Refreshes m_itemLines and what is built from it. Run it after a change to the channels and
// before ShowLoanItems, which looks its items up in m_itemLines.
void TSljFrm::FillColumnLists()
{
    const DirectPaySettings settings = DirectPaySettings::Read(config());
    m_itemLines = ItemLines(settings.channels);
    ui->SList->clear();
    ui->SList->addItems(m_itemLines);
    ui->ListBox1->clear();
    // Channels are numbered from 1 while the list of settings counts from 0, so channel 1 is
    // at(0).
    for (int k = 1; k <= settings.channels.size(); ++k)
        ui->ListBox1->addItem(ChannelLine(k, settings.channels.at(k - 1).name));
    // A LOAN item's line follows its channel's name.
    for (int row = 0; row < ui->JList->count(); ++row) {
        QListWidgetItem *item = ui->JList->item(row);
        // Only the text is made anew; number and code stay in their roles, so a later save writes
        // the same items.
        item->setText(LoanItemLine({item->data(ItemNumberRole).toInt(), item->data(ItemCodeRole).toString()},
                                   m_itemLines));
    }
}

void TSljFrm::FillDebtColumns(const QList<DirectPayChannel> &channels)
{
    ui->ComboBox2->clear();
    ui->ComboBox2->addItems(DebtColumnLines(channels));
    // Adding lines to an empty combo box can select the first one; -1 leaves the choice to the
    // officer.
    ui->ComboBox2->setCurrentIndex(-1);
}

// The channel counts from 1. The list is emptied before the range is checked, so 0 (no line
// selected) or a number past the end leaves it empty.
void TSljFrm::ShowChannelItems(int channel)
{
    ui->ListBox2->clear();
    const DirectPaySettings settings = DirectPaySettings::Read(config());
    if (channel < 1 || channel > settings.channels.size())
        return;
    for (const QString &member : settings.channels.at(channel - 1).members) {
        if (member.isEmpty())
            continue;
        // The column's caption as it is now.
        const int column = ProgramTextInt(member.section(QLatin1Char(' '), 0, 0));
        ui->ListBox2->addItem(column >= 1 && column <= 34 ? ColumnLine(column) : member);
    }
    if (ui->ListBox2->count() > 0)
        ui->ListBox2->setCurrentRow(0);
}

// ---------------------------------------------------------------- LOAN items

void TSljFrm::ShowLoanItems(const QList<LoanItem> &items)
{
    // Needs m_itemLines up to date, so FillColumnLists comes first. An item left out here is also
    // missing from LoanItems, and the next save writes the list without it.
    ui->JList->clear();
    for (const LoanItem &loan : items) {
        // An item whose column or channel is gone is no longer shown.
        if (ItemLine(loan.number, m_itemLines).isEmpty())
            continue;
        auto *item = new QListWidgetItem(LoanItemLine(loan, m_itemLines));
        item->setData(ItemNumberRole, loan.number);
        item->setData(ItemCodeRole, loan.code);
        ui->JList->addItem(item);
    }
    ShowLoanItemCount();
}

void TSljFrm::ShowLoanItemCount()
{
    ui->Label10->setText(QLatin1Char('(') + QString::number(ui->JList->count()) + QStringLiteral(" รายการ)"));
}

// The order of the lines is the order of the items, which is why moving a line and saving is
// enough to reorder them.
QList<LoanItem> TSljFrm::LoanItems() const
{
    QList<LoanItem> items;
    for (int row = 0; row < ui->JList->count(); ++row) {
        const QListWidgetItem *item = ui->JList->item(row);
        items.append({item->data(ItemNumberRole).toInt(), item->data(ItemCodeRole).toString()});
    }
    return items;
}

void TSljFrm::SaveLoanItems()
{
    ::SaveLoanItems(data(), LoanItems());
}

void TSljFrm::SpeedButton1Click()
{
    // A list can keep a current line that is not selected. Such a line counts as none: row is -1,
    // the text is empty, and LoanItemRefusal judges that.
    const int row = ui->SList->currentItem() && ui->SList->currentItem()->isSelected() ? ui->SList->currentRow() : -1;
    const QString line = lineAt(ui->SList, row);
    // The refusal also gets the number of items already listed, and it comes before the code is
    // asked for.
    if (const QString refusal = LoanItemRefusal(config(), line, ui->JList->count()); !refusal.isEmpty()) {
        prompts().showError(refusal);
        return;
    }
    QString code;
    if (prompts().inputText(QStringLiteral("ข้อมูลจ่ายตรง"),
                            QStringLiteral("ใส่รหัสรายจ่ายของ ") + quoted(line) + QStringLiteral(" (5 หลัก)"), code,
                            BoxKind::Code, CodeBoxRule(DirectPayCodeRule(QStringLiteral("รหัสรายจ่าย"), true)))
        && !code.isEmpty()) {
        // Item numbers start at 3 for the first line of SList: row 0 gives 3 and row 2 gives 5. A
        // change to the lines ahead of a channel therefore changes its number.
        const LoanItem loan{row + 3, LoanCodeText(code)};
        auto *item = new QListWidgetItem(LoanItemLine(loan, m_itemLines));
        item->setData(ItemNumberRole, loan.number);
        item->setData(ItemCodeRole, loan.code);
        ui->JList->addItem(item);
    }
    // Reached after a cancelled prompt too; the list is then saved as it stands.
    ShowLoanItemCount();
    SaveLoanItems();
}

// One menu serves every line, so its texts are written for the current line just before it opens.
void TSljFrm::JListDblClick()
{
    const int row = ui->JList->currentRow();
    if (row < 0)
        return;
    const QString text = QStringLiteral("ช่อง ") + quoted(lineAt(ui->JList, row));
    QAction *up = DPop->findChild<QAction *>(QStringLiteral("MenuItem17"));
    QAction *down = DPop->findChild<QAction *>(QStringLiteral("MenuItem18"));
    up->setText(QStringLiteral("เลื่อน") + text + QStringLiteral(" ขึ้น"));
    // The first line cannot go up, nor the last one down; with a single line both moves are
    // disabled.
    up->setEnabled(row > 0);
    down->setText(QStringLiteral("เลื่อน") + text + QStringLiteral(" ลง"));
    down->setEnabled(row < ui->JList->count() - 1);
    DPop->findChild<QAction *>(QStringLiteral("MenuItem5"))->setText(QStringLiteral("ลบ") + text);
    DPop->popup(QCursor::pos());
}

void TSljFrm::MenuItem5Click()
{
    const int row = ui->JList->currentRow();
    if (row < 0)
        return;
    // The question names the line, and nothing is touched until it is answered with yes.
    if (!prompts().confirm(QStringLiteral("ยืนยันลบ ") + quoted(lineAt(ui->JList, row)) + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    // takeItem hands the line over to the caller, so it has to be deleted here.
    delete ui->JList->takeItem(row);
    SaveLoanItems();
    ShowLoanItemCount();
}

// The tag is the step: -1 moves the line up, 1 moves it down. From row 2 a tag of -1 leads to row
// 1; a step past either end is ignored.
void TSljFrm::MenuItem17Click(int tag)
{
    const int row = ui->JList->currentRow();
    const int to = row + tag;
    if (row < 0 || to < 0 || to >= ui->JList->count())
        return;
    QListWidgetItem *item = ui->JList->takeItem(row);
    // The target counts in the list without the taken line. Moving A down in A, B, C leaves B, C,
    // and inserting at 1 gives B, A, C.
    ui->JList->insertItem(to, item);
    SelectListItem(ui->JList, to);
    SaveLoanItems();
}

// ---------------------------------------------------------------- combined channels

void TSljFrm::Edit7Change()
{
    ui->SpeedButton2->setEnabled(!ui->Edit7->text().isEmpty());
}

void TSljFrm::SpeedButton2Click()
{
    const QString name = ui->Edit7->text();
    if (name.isEmpty())
        return;
    // The number returned counts from 1, hence the row channel - 1 below. FillColumnLists empties
    // ListBox1, so the new line can be selected only after it.
    const int channel = AddChannel(data(), name);
    FillColumnLists();
    ui->Edit7->clear();
    ui->SpeedButton2->setEnabled(false);
    ui->ListBox1->setCurrentRow(channel - 1);
    ShowChannelItems(channel);
}

void TSljFrm::ComboBox1Change()
{
    ui->SpeedButton3->setEnabled(ui->ComboBox1->currentIndex() >= 0);
}

void TSljFrm::SpeedButton3Click()
{
    // Without a selected channel the row is -1 and the number 0. AddChannelMember gets that as it
    // is, and any refusal it returns is shown.
    const int channel = ui->ListBox1->currentRow() + 1;
    const QString line = ui->ComboBox1->currentIndex() >= 0 ? ui->ComboBox1->currentText() : QString();
    if (const QString refusal = AddChannelMember(data(), channel, line); !refusal.isEmpty()) {
        prompts().showError(refusal);
        return;
    }
    // Shows the members as the settings now hold them, not as the box had them.
    ShowChannelItems(channel);
    ui->ComboBox1->setCurrentIndex(-1);
    ui->SpeedButton3->setEnabled(false);
}

void TSljFrm::ListBox1Click()
{
    ShowChannelItems(ui->ListBox1->currentRow() + 1);
}

void TSljFrm::ListBox1DblClick()
{
    popUpDelete(ui->ListBox1, L1Pop);
}

void TSljFrm::ListBox2DblClick()
{
    popUpDelete(ui->ListBox2, L2Pop);
}

void TSljFrm::MenuItem3Click()
{
    const int channel = ui->ListBox1->currentRow() + 1;
    const QString line = lineAt(ui->ListBox1, channel - 1);
    if (line.isEmpty())
        return;
    // A channel still sent under a code is refused before the question.
    if (QString where; FindColumnUse(line, where)) {
        prompts().showError(ChannelUsedText(line, where));
        return;
    }
    if (!prompts().confirm(QStringLiteral("ยืนยันจะลบ ") + quoted(line) + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    // The deletion itself can still refuse after the officer agreed; the lists then stay as they
    // are.
    if (const QString refusal = DeleteChannel(data(), channel); !refusal.isEmpty()) {
        prompts().showError(refusal);
        return;
    }
    // First of the two, because ShowLoanItems matches the items against the m_itemLines renewed
    // here.
    FillColumnLists();
    // The LOAN items after the channel were renumbered with it.
    ShowLoanItems(DirectPaySettings::Read(config()).loanItems);
    // The first channel is shown after a deletion, and the member list is emptied when no channel
    // is left.
    if (ui->ListBox1->count() > 0) {
        ui->ListBox1->setCurrentRow(0);
        ShowChannelItems(1);
    } else {
        ui->ListBox2->clear();
    }
}

void TSljFrm::MenuItem4Click()
{
    const int channel = ui->ListBox1->currentRow() + 1;
    const int row = ui->ListBox2->currentRow();
    const QString line = lineAt(ui->ListBox2, row);
    if (channel < 1 || line.isEmpty())
        return;
    if (!prompts().confirm(QStringLiteral("ยืนยันจะยกเลิกช่อง ") + quoted(line) + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    // The line leaves the list first, so what remains in ListBox2 is exactly the new membership
    // that is stored.
    delete ui->ListBox2->takeItem(row);
    QStringList members;
    for (int i = 0; i < ui->ListBox2->count(); ++i)
        members << ui->ListBox2->item(i)->text();
    StoreChannelMembers(data(), channel, members);
    // Reads the stored members back, which also selects the first one again.
    ShowChannelItems(channel);
}
