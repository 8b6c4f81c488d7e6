// The reward rows of the direct-pay window (page "สำหรับเงินรางวัล/เงินเพิ่มค่าครองชีพ"
// and its editor "เพิ่ม/แก้ไขเงินรางวัล") and the reward file.

#include "banking/gui/SljUnt.h"

#include "ui_SljUnt.h"

#include "banking/RewardFile.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/BoxDeclaration.h"

#include <QSignalBlocker>

namespace {

// Empty for a cell that holds no item, so callers need no null check.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

void TSljFrm::AppendRewardRow()
{
    AppendCheckRow(ui->BGrid, 3);
}

// The editor page in place of the list page, or the list page back.
void TSljFrm::ShowRewardEditor(bool editing)
{
    QTabWidget *pages = ui->PageControl3;
    pages->setTabVisible(pages->indexOf(ui->TabSheet8), editing);
    pages->setTabVisible(pages->indexOf(ui->TabSheet7), !editing);
    pages->setCurrentWidget(editing ? ui->TabSheet8 : ui->TabSheet7);
    if (editing)
        ui->Edit12->setFocus();
    else
        ui->BGrid->setFocus();
}

void TSljFrm::SpeedButton7Click()
{
    // No row is added yet: BitBtn3Click adds it when the entry is stored, so leaving the editor by
    // BitBtn7 leaves the grid as it was.
    BonusAddMode = true;
    ui->Edit12->clear();
    ui->Edit13->clear();
    ui->ComboBox4->setCurrentIndex(-1);
    ShowRewardEditor(true);
}

void TSljFrm::BGridDblClick()
{
    const int row = ui->BGrid->currentRow();
    if (ui->BGrid->rowCount() == 0 || row < 0)
        return;
    // The row to edit is the grid's current row, which BitBtn3Click looks up again when it stores.
    BonusAddMode = false;
    ui->Edit12->setText(cellText(ui->BGrid, row, 1));
    // A pick-list: a column that is no longer a line leaves it empty.
    ui->ComboBox4->setCurrentIndex(ui->ComboBox4->findText(cellText(ui->BGrid, row, 2)));
    ui->Edit13->setText(cellText(ui->BGrid, row, 3));
    ShowRewardEditor(true);
}

void TSljFrm::BitBtn3Click()
{
    // Blank boxes are refused together before the code is read, so one message covers all three.
    if (ui->ComboBox4->currentText().isEmpty() || ui->Edit12->text().isEmpty() || BoxIsBlank(ui->Edit13)) {
        prompts().showError(QStringLiteral("ใส่ข้อมูลไม่ครบทุกช่องไม่สามารถบันทึกได้"));
        return;
    }
    // The row keeps the code read, in Arabic digits, for every file made of it.
    const std::optional<TypedValue> code = ReadBox(ui->Edit13, QStringLiteral("บันทึก"));
    if (!code)
        return;
    QTableWidget *grid = ui->BGrid;
    if (BonusAddMode) {
        AppendRewardRow();
        // The new row is made current, and the lines below then fill a new row and an edited one
        // in the same way.
        grid->setCurrentCell(grid->rowCount() - 1, 1);
    }
    BonusAddMode = false;
    if (const int row = grid->currentRow(); row >= 0) {
        grid->item(row, 1)->setText(ui->Edit12->text());
        grid->item(row, 2)->setText(ui->ComboBox4->currentText());
        grid->item(row, 3)->setText(code->text);
    }
    ShowRewardEditor(false);
}

void TSljFrm::BitBtn7Click()
{
    ShowRewardEditor(false);
}

void TSljFrm::SpeedButton8Click()
{
    QTableWidget *grid = ui->BGrid;
    const int row = grid->currentRow();
    if (grid->rowCount() == 0 || row < 0)
        return;
    if (!prompts().confirm(QStringLiteral("ต้องการลบ \"") + cellText(grid, row, 1) + QStringLiteral("\" ใช่หรือไม่ ?")))
        return;
    grid->removeRow(row);
    // The first row becomes current, not the neighbour of the deleted one. The settings change
    // only when the window closes and StoreRewardRows runs.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 1);
}

// Keeps at most one reward ticked by clearing the others. Each clearing changes an item and calls
// this method again, so m_tickingRewards turns those inner calls away; without it they would clear
// the officer's tick too.
void TSljFrm::BGridCheckboxToggled(int row)
{
    if (m_tickingRewards)
        return;
    m_tickingRewards = true;
    QTableWidget *grid = ui->BGrid;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (r != row)
            grid->item(r, 0)->setCheckState(Qt::Unchecked);
    m_tickingRewards = false;
}

void TSljFrm::SpeedButton11Click()
{
    const std::optional<TypedValue> year = ReadBox(ui->Edit11, QStringLiteral("สร้างไฟล์"));
    if (!year)
        return;
    RewardRequest request;
    request.year = static_cast<int>(year->number);
    // The box counts from 0, so its first entry is month 1.
    request.month = ui->ComboBox3->currentIndex() + 1;
    request.departmentUnit = ui->Edit14->text();
    request.divisionUnit = ui->Edit15->text();
    request.onlyWithAmount = ui->CheckBox1->isChecked();
    const QTableWidget *grid = ui->BGrid;
    // The first ticked row is taken. Without one the request goes on with its row as it was made,
    // and MakeRewardFile deals with that.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->checkState() == Qt::Checked) {
            request.row = BonusRow{cellText(grid, r, 1), cellText(grid, r, 2), cellText(grid, r, 3)};
            break;
        }
    // The boxes are read at the click, so the file follows what the window shows, saved or not.
    MakeRewardFile(data(), m_scope, request, prompts());
}
