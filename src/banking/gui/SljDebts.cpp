// The creditor debt rows of the direct-pay window (page "รายละเอียดหนี้สินแยกเจ้าหนี้ - DEBT")
// and the DEBT files.

#include "banking/gui/SljUnt.h"

#include "ui_SljUnt.h"

#include "banking/DebtFile.h"
#include "banking/DirectPayEdits.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/BoxDeclaration.h"

#include <QCursor>
#include <QMenu>

// Each DebtRow takes columns 1 to 4 in the order column, debt code, creditor code and creditor
// name. The tick is left out, and a free row comes along as a row of empty texts.
QList<DebtRow> TSljFrm::DebtRows() const
{
    QList<DebtRow> rows;
    const QTableWidget *grid = ui->DebtGrid;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append({grid->item(r, 1)->text(), grid->item(r, 2)->text(), grid->item(r, 3)->text(),
                     grid->item(r, 4)->text()});
    return rows;
}

void TSljFrm::StoreDebtList()
{
    StoreDebtRows(data(), DebtRows());
}

// One button with two roles, told apart by the page on show: on the list it opens an empty editor
// and stops, on the editor it stores what was typed.
void TSljFrm::SpeedButton5Click()
{
    if (ui->PageControl2->currentWidget() != ui->TabSheet5) {
        ShowDebtList(false);
        ui->Edit8->clear();
        ui->Edit9->clear();
        ui->Edit10->clear();
        ui->ComboBox2->setCurrentIndex(-1);
        DebtEditRow = -1;
        ui->ComboBox2->setFocus();
        return;
    }
    const std::optional<TypedValue> debtCode = ReadBox(ui->Edit8, QStringLiteral("บันทึก"));
    if (!debtCode)
        return;
    QTableWidget *grid = ui->DebtGrid;
    int target = DebtEditRow;
    // A new debt fills the last row when that is free, and otherwise gets a row of its own. The
    // grid must hold at least one row here, since the last one is read unchecked.
    if (target < 0) {
        if (!grid->item(grid->rowCount() - 1, 1)->text().isEmpty())
            AppendDebtRow();
        target = grid->rowCount() - 1;
    }
    // Storing clears the tick, for an edited row as well, so the officer ticks it again before
    // printing.
    grid->item(target, 0)->setCheckState(Qt::Unchecked);
    grid->item(target, 1)->setText(ui->ComboBox2->currentText());
    grid->item(target, 2)->setText(PadLeftZeros(debtCode->text, 5));
    grid->item(target, 3)->setText(ui->Edit9->text());
    grid->item(target, 4)->setText(ui->Edit10->text());
    ShowDebtList(true);
    StoreDebtList();
    DebtEditRow = -1;
}

void TSljFrm::DebtGridDblClick()
{
    QTableWidget *grid = ui->DebtGrid;
    const int row = grid->currentRow();
    if (row < 0 || grid->item(row, 1)->text().isEmpty())
        return;
    // The next store writes back to this row instead of adding one.
    DebtEditRow = row;
    // A pick-list: a column that is no longer a line leaves it empty.
    ui->ComboBox2->setCurrentIndex(ui->ComboBox2->findText(grid->item(row, 1)->text()));
    ui->Edit8->setText(grid->item(row, 2)->text());
    ui->Edit9->setText(grid->item(row, 3)->text());
    ui->Edit10->setText(grid->item(row, 4)->text());
    ShowDebtList(false);
}

void TSljFrm::SpeedButton4Click()
{
    QTableWidget *grid = ui->DebtGrid;
    const int row = grid->currentRow();
    if (row < 0 || grid->item(row, 1)->text().isEmpty())
        return;
    if (!prompts().confirm(QStringLiteral("ต้องการลบ \"") + grid->item(row, 1)->text()
                           + QStringLiteral("\" ใช่หรืไม่ ?")))
        return;
    grid->removeRow(row);
    // The grid never stays without a row, because SpeedButton5Click reads its last one.
    if (grid->rowCount() == 0)
        AppendDebtRow();
    // A lone free row is not a debt, so an empty list is stored for it.
    const bool onlyAFreeRow = grid->rowCount() == 1 && grid->item(0, 1)->text().isEmpty();
    StoreDebtRows(data(), onlyAFreeRow ? QList<DebtRow>() : DebtRows());
}

void TSljFrm::SpeedButton6Click()
{
    DebtPop->popup(QCursor::pos());
}

// One ticked row is enough to print. Without a print callback set, the click does nothing.
void TSljFrm::SpeedButton10Click()
{
    const QTableWidget *grid = ui->DebtGrid;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->checkState() == Qt::Checked) {
            if (m_printByCode)
                m_printByCode(12);
            return;
        }
    prompts().showError(NoDebtItemTickedText());
}

QList<DebtGridRow> TSljFrm::DebtGridRows() const
{
    QList<DebtGridRow> grid;
    const QList<DebtRow> rows = DebtRows();
    // DebtRows keeps the grid's order, so index r names the same row in both.
    for (int r = 0; r < rows.size(); ++r)
        grid.append({rows.at(r), ui->DebtGrid->item(r, 0)->checkState() == Qt::Checked});
    return grid;
}

// The tag comes from the menu: 0 for the DEBT.txt item, 1 for the Excel item.
void TSljFrm::MenuItem8Click(int tag)
{
    const QList<DebtGridRow> grid = DebtGridRows();
    MakeDebtFile(data(), m_scope, ui->Label25->text(), grid, tag == 1, prompts());
}
