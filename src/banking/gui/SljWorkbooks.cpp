// The workbooks of the LOAN page (SLJ.6, SRJ.7, the LOAN layout) and the
// printed direct-pay reports of the print menu.

#include "banking/gui/SljUnt.h"

#include "ui_SljUnt.h"

#include "banking/DirectPayWorkbooks.h"
#include "banking/Slj6Workbook.h"
#include "banking/gui/Slj6Download.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/DatUnt.h"

DirectPayChoices TSljFrm::Choices() const
{
    DirectPayChoices choices;
    for (int row = 0; row < ui->JList->count(); ++row)
        choices.items.append(ParseLoanItemLine(ui->JList->item(row)->text()));
    choices.month = ui->MCombo->currentIndex() + 1;
    choices.monthText = ui->MCombo->currentText();
    const TypedValue year = DeclaredValue(ui->Edit1, TypedTextOf(ui->Edit1));
    choices.year = year.taken() ? static_cast<int>(year.number) : 0;
    choices.yearProblem = year.problem;
    choices.department = ui->Edit4->text();
    choices.ministry = ui->Edit5->text();
    // The codes as read; a box whose code is none keeps its text, and its
    // refusal stops whatever would take it.
    const std::pair<QComboBox *, QString *> entries[] = {{ui->ComboBox5, &choices.payingUnit},
                                                         {ui->ComboBox6, &choices.province}};
    for (const auto &[box, entry] : entries) {
        const TypedValue read = EntryOfBox(box);
        *entry = read.taken() ? read.text : TypedTextOf(box);
        if (!read.taken() && choices.entryProblem.isEmpty()) {
            choices.entryBox = DeclaredCaption(box);
            choices.entryProblem = read.problem;
        }
    }
    choices.debtItems = DebtExportItems(DebtGridRows());
    choices.scope = m_scope;
    choices.staffTypeText = ui->Label25->text();
    return choices;
}

void TSljFrm::MenuItem10Click()
{
    if (!LoanYear())
        return;
    MakeSlj6Workbook(data(), Choices(), Today(), prompts(),
                     [this](const QString &path) { FetchSlj6File(path, this); });
}

void TSljFrm::MenuItem15Click()
{
    if (!LoanYear())
        return;
    MakeSrj7Workbook(data(), Choices(), prompts());
}

void TSljFrm::MenuItem11Click()
{
    MakeLoanLayoutWorkbook(data(), Choices(), Today(), prompts());
}

void TSljFrm::MenuItem6Click(int tag)
{
    if (m_printByCode)
        m_printByCode(tag);
}
