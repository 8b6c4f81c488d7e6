/*
 * Gives everybody the same promotion remark, either a step picked from the list or a percentage
 * typed in the box. The controls are built once by the constructor, and showing the window clears
 * both choices. Saving takes the step first and looks at the percentage only when no step is
 * chosen, then counts the persons the remark would change, asks for confirmation, writes,
 * refreshes through DatFrm and closes. Each early return comes before the write and leaves the
 * window open with the officer's input.
 */
#include "dataexchange/gui/SalUnt.h"

#include "dataexchange/BulkColumns.h"
#include "dataexchange/gui/DialogButtons.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/gui/DialogParts.h"
#include "payrecords/gui/BatchQuestions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TSalFrm::TSalFrm(QWidget *owner) : QDialog(owner)
{
    FormCreate();
}

void TSalFrm::FormCreate()
{
    setObjectName(QStringLiteral("TSalFrm"));
    setWindowTitle(QStringLiteral("กำหนดการเลื่อนขั้น . . ."));
    const WindowPanel window = AddWindowPanel(this, QStringLiteral("กำหนดเงื่อนไข .-"), 1);
    HeadingPanel *panel = window.panel;
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 36, 16, 12);
    inner->addWidget(new QLabel(QStringLiteral("กรณีใช้บัญชีเลื่อนขั้น ให้ทุกคนเลื่อนขั้น"), panel));
    m_steps = new QComboBox(panel);
    m_steps->setObjectName(QStringLiteral("ComboBox1"));
    m_steps->addItems({QStringLiteral("1..เลื่อน 0.5 ขั้น"), QStringLiteral("2..เลื่อน 1 ขั้น"),
                       QStringLiteral("3..เลื่อน 1.5 ขั้น"), QStringLiteral("4..เลื่อน 2 ขั้น"),
                       QStringLiteral("5..ไม่เลื่อนขั้นเงินเดือน")});
    inner->addWidget(m_steps);
    auto *row = new QHBoxLayout;
    auto *percentLabel = new QLabel(QStringLiteral("กรณีเลื่อนขั้นเป็นเปอร์เซ็นต์ ให้ทุกคนเลื่อน"), panel);
    row->addWidget(percentLabel);
    m_percent = new QLineEdit(panel);
    m_percent->setObjectName(QStringLiteral("Edit1"));
    percentLabel->setBuddy(m_percent);
    {
        // The column's own limit is known once the database is open, at the reading.
        AmountRule percent;
        percent.kind = AmountKind::Percent;
        percent.blankAllowed = true;
        DeclareAmountBox(m_percent, percent);
    }
    row->addWidget(m_percent);
    row->addWidget(new QLabel(QStringLiteral("เปอร์เซ็นต์"), panel));
    inner->addLayout(row);
    inner->addWidget(new QLabel(QStringLiteral("(การดำเนินการในส่วนนี้ โปรแกรมเพียงหมายเหตุการเลื่อนขั้นไว้เท่านั้น)"), panel));
    AddDialogButtons(this, window.below, "BitBtn1", QStringLiteral("บันทึก"), &TSalFrm::BitBtn1Click, "BitBtn2", &TSalFrm::BitBtn2Click);
}

// Resetting happens at showing and not in the constructor, so a window object that is kept and
// shown again also starts with no step and 0 percent.
void TSalFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSalFrm::FormActivate()
{
    m_steps->setCurrentIndex(-1);
    m_percent->setText(QStringLiteral("0"));
}

void TSalFrm::BitBtn1Click()
{
    // Index -1, as FormActivate leaves it, gives an empty text, and that empty text marks the
    // percentage case in everything below.
    const QString step = m_steps->currentIndex() >= 0 ? m_steps->currentText() : QString();
    // The percent is written for everybody: one that is no number, negative or
    // beyond what UPSALPER holds is refused before the question, so that the
    // officer never confirms a value that is then turned away.  A blank box
    // counts as 0.
    Currency percent;
    // A chosen step wins: the percentage box is then neither read nor checked, and percent keeps
    // its default value.
    if (step.isEmpty()) {
        AmountRule rule;
        rule.kind = AmountKind::Percent;
        rule.blankAllowed = true;
        rule.limit = StoredAmountLimit(DatFrm->ZConnect, QStringLiteral("TB_SALARY"), QStringLiteral("UPSALPER"));
        const std::optional<Currency> typed = ReadAmountBox(m_percent, rule);
        if (!typed)
            return;
        percent = *typed;
    }
    // A freshly shown window has no step and 0 in the box, so pressing save at once ends here.
    if (step.isEmpty() && percent.isZero()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้ระบุเงื่อนไขการเลื่อนขั้นเงินเดือน"));
        m_percent->setFocus();
        return;
    }
    // Persons whose remark is this one already are not counted: the question
    // and the closing message name those it changes.
    const QString nobody = QStringLiteral("ทุกคนมีหมายเหตุการเลื่อนขั้นตามที่กำหนดนี้อยู่แล้ว หรือไม่มีผู้ใดในแฟ้มข้อมูล");
    // The count takes the same step and percent as the write below. Change both together, or the
    // question names a different number of persons than the write reaches.
    const std::int64_t persons = CountPromotionRemarkPersons(DatFrm->ZConnect, step, percent);
    if (TellNobodyToChange(this, persons, nobody))
        return;
    if (!ConfirmPersons(this, QStringLiteral("ยืนยันหมายเหตุการเลื่อนขั้นตามที่กำหนดไว้"), persons,
                        QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    const std::int64_t written = WritePromotionRemark(DatFrm->ZConnect, step, percent);
    // The number comes from the write itself, which can differ from the earlier count if records
    // changed while the question stood open.
    TellPersonsChanged(this, QStringLiteral("ดำเนินการหมายเหตุการเลื่อนขั้นเสร็จแล้ว"), written, nobody);
    DatFrm->RefreshSalTbl();
    accept();
}

void TSalFrm::BitBtn2Click()
{
    reject();
}
