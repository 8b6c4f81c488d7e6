/*
 * Sets normal payment or suspension for everybody who holds one chosen position or belongs to one
 * chosen plan. Execute puts the window in its starting state, and RadioGroup1Click keeps the
 * label, the panel's colour tag and the list in step with the kind of choice. The OK button turns
 * the chosen list entry into a code, counts whom the change would reach, asks, and then writes
 * under a progress window. The same kind, code and status go to both the count and the write.
 */
#include "dataexchange/gui/StaUnt.h"

#include "dataexchange/BulkColumns.h"
#include "dataexchange/gui/DialogButtons.h"
#include "deductions/gui/WindowProgress.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/ProUnt.h"
#include "payrecords/gui/BatchQuestions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TStaFrm::TStaFrm(QWidget *owner) : QDialog(owner)
{
    FormCreate();
}

void TStaFrm::FormCreate()
{
    setObjectName(QStringLiteral("TStaFrm"));
    setWindowTitle(QStringLiteral("ตั้งค่าสถานะเบิก/งดจ่าย"));
    const WindowPanel window = AddWindowPanel(this, QStringLiteral("เลือกสถานะเบิกจ่ายปกติหรืองดจ่าย .-"), PositionTag);
    HeadingPanel *panel = window.panel;
    m_panel = panel;
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 36, 16, 12);
    // The two pairs of radio buttons sit in separate group boxes. Buttons with the same parent
    // exclude each other, so in one box the choice of a status would clear the choice of position
    // or plan.
    auto *kind = new QGroupBox(QStringLiteral("ระบุประเภทข้อมูลตรวจสอบ .-"), panel);
    kind->setObjectName(QStringLiteral("RadioGroup1"));
    auto *kindLayout = new QVBoxLayout(kind);
    m_byPosition = new QRadioButton(QStringLiteral("กำหนดทุกคนตามตำแหน่ง"), kind);
    m_byPlan = new QRadioButton(QStringLiteral("กำหนดทุกคนตามแผนงาน"), kind);
    m_byPosition->setObjectName(QStringLiteral("RadioButton1"));
    m_byPlan->setObjectName(QStringLiteral("RadioButton2"));
    kindLayout->addWidget(m_byPosition);
    kindLayout->addWidget(m_byPlan);
    inner->addWidget(kind);
    auto *row = new QHBoxLayout;
    m_label = new QLabel(QStringLiteral("ตำแหน่ง"), panel);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_list = new QComboBox(panel);
    m_list->setObjectName(QStringLiteral("ComboBox1"));
    row->addWidget(m_label);
    row->addWidget(m_list, 1);
    inner->addLayout(row);
    auto *status = new QGroupBox(QStringLiteral("เงื่อนการสั่งงาน .-"), panel);
    auto *statusLayout = new QVBoxLayout(status);
    m_paid = new QRadioButton(QStringLiteral("ให้เบิกจ่ายตามปกติ"), status);
    m_suspended = new QRadioButton(QStringLiteral("งดเบิกจ่ายในเดือนนี้"), status);
    m_paid->setObjectName(QStringLiteral("RadioButton3"));
    m_suspended->setObjectName(QStringLiteral("RadioButton4"));
    statusLayout->addWidget(m_paid);
    statusLayout->addWidget(m_suspended);
    inner->addWidget(status);
    // One connection is enough: the two buttons exclude each other, so a switch in either
    // direction toggles this one.
    connect(m_byPosition, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    AddDialogButtons(this, window.below, "SpeedButton1", QStringLiteral("ตกลง"), &TStaFrm::SpeedButton1Click, "SpeedButton2", &TStaFrm::SpeedButton2Click);
}

void TStaFrm::Execute()
{
    m_byPosition->setChecked(true);
    m_paid->setChecked(true);
    // Called directly because setChecked sends no toggled signal when the button is checked
    // already, as on a second opening after a run by position. The list would then keep its old
    // rows and selection.
    RadioGroup1Click();
    exec();
}

// Replaces the list's contents with a fresh query, code first and name second. SpeedButton1Click
// later takes the code back out of the entry's text, so the order of the two columns matters
// there.
void TStaFrm::RadioGroup1Click()
{
    const bool byPlan = m_byPlan->isChecked();
    m_label->setText(byPlan ? QStringLiteral("แผนงาน") : QStringLiteral("ตำแหน่ง"));
    m_panel->setTag(byPlan ? PlanTag : PositionTag);
    if (byPlan)
        FillComboFromSql(DatFrm->ZConnect, QStringLiteral("select LCODE, NAME from TB_PLAN order by LCODE"), m_list,
                         {QStringLiteral("LCODE"), QStringLiteral("NAME")});
    else
        FillComboFromSql(DatFrm->ZConnect, QStringLiteral("select PCODE, NAME from TB_POSITION order by PCODE"),
                         m_list, {QStringLiteral("PCODE"), QStringLiteral("NAME")});
}

void TStaFrm::SpeedButton1Click()
{
    const bool byPlan = m_byPlan->isChecked();
    // The stored status is 1 for suspended and 0 for normal payment, and the wording of the
    // messages is taken from the matching radio button.
    const int status = m_suspended->isChecked() ? 1 : 0;
    const QString statusText = status ? m_suspended->text() : m_paid->text();
    const QString key = ItemCode(m_list->currentText());
    // With nothing chosen the key would be empty and reach every person
    // without a code: on a new office, everybody.
    if (m_list->currentIndex() < 0 || TrimBlanks(key).isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือก") + m_label->text() + QStringLiteral(" กรุณาเลือกก่อน"));
        m_list->setFocus();
        return;
    }
    const QString q = QStringLiteral("\"");
    const QString chosen = q + m_label->text() + ItemText(m_list->currentText()) + q;
    // Two numbers come back: reached tells whether the choice holds anybody whose status can be
    // set, and changing how many of them do not have this status yet.
    const PayStatusCount persons = CountPayStatusPersons(DatFrm->ZConnect, byPlan, key, status);
    // The text separates the two ways of having nothing to do: nobody can be set at all, or
    // everybody has the status already. It is worded before the run and used again for the closing
    // message.
    const QString nobody = persons.reached == 0
                               ? QStringLiteral("ไม่มีผู้ใดใน ") + chosen + QStringLiteral(" ที่กำหนดสถานะได้")
                               : QStringLiteral("ทุกคนใน ") + chosen + QStringLiteral(" ถูกกำหนด") + statusText
                                     + QStringLiteral("ไว้แล้ว");
    if (TellNobodyToChange(this, persons.changing, nobody))
        return;
    if (!ConfirmPersons(this, QStringLiteral("กำหนดให้") + statusText + QStringLiteral(" สำหรับ ") + chosen,
                        persons.changing, QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    {
        // The block limits the life of the progress window, so it is gone before the closing
        // message appears.
        TProFrm progress(this);
        progress.SetTitle(QStringLiteral("รอสักครู่"));
        progress.show();
        // Changed() reports this number afterwards. A cancelled or refused run returns earlier and
        // leaves the value of the run before.
        m_changed = SetPayStatusFor(DatFrm->ZConnect, byPlan, key, status, WindowProgress(progress));
    }
    TellPersonsChanged(this, QStringLiteral("ดำเนินการเสร็จแล้ว"), m_changed, nobody);
    accept();
}

void TStaFrm::SpeedButton2Click()
{
    reject();
}
