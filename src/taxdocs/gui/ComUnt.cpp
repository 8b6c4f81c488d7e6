/*
 * Runs a dialog that copies amounts of chosen kinds from one month to another. Each of five lines
 * joins a check box, a source month and a target month through one index, and ticking the box
 * enables its two months. Execute clears all lines before showing the window. The OK handler
 * gathers the lines, refuses incomplete ones, asks for confirmation, copies under a progress
 * window, and then refreshes the salary table and reports the problems.
 */
#include "taxdocs/gui/ComUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/UiUtil.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "taxdocs/TaxMonthCopy.h"
#include "taxdocs/gui/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The order is part of the logic: position i here is also position i in m_checks and in the
// CopyLines given to the copy, so a caption moved alone would label another amount.
const char *const LineCaptions[5] = {"เงินเดือน", "เงินจ่ายควบ", "ภาษี", "ตกเบิก", "กบข./กสจ."};

} // namespace

TComFrm::TComFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ComFrm"));
    setWindowTitle(QStringLiteral("เปรียบเทียบเพื่อโอนข้อมูล"));
    resize(470, 250);

    Panel2 = CreateRunStrip(this, QStringLiteral("Panel2"), BitBtn1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    Panel1 = new HeadingPanel(QStringLiteral("กำหนดรายละเอียด .-"), 13, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    for (int i = 0; i < 5; ++i) {
        const int top = 30 + i * 30;
        auto *check = new QCheckBox(QString::fromUtf8(LineCaptions[i]), Panel1);
        check->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        // The Tag counts from 1 and CheckBox1Click takes the 1 off again, so a box without a Tag
        // reads as 0 and falls outside the lines.
        check->setProperty("Tag", i + 1);
        check->setGeometry(16, top, 110, 24);
        connect(check, &QCheckBox::toggled, this, [this, check] { CheckBox1Click(check); });
        m_checks[static_cast<std::size_t>(i)] = check;

        auto *source = new QComboBox(Panel1);
        source->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        source->setGeometry(130, top, 120, 24);
        auto *label = new QLabel(QStringLiteral("ใส่ค่าให้เดือน"), Panel1);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setGeometry(258, top, 80, 24);
        auto *target = new QComboBox(Panel1);
        target->setObjectName(QStringLiteral("ComboBox%1").arg(i + 6));
        target->setGeometry(336, top, 120, 24);
        // Sources take places 0 to 4 and targets 5 to 9. The second line (i = 1) thus holds places
        // 1 and 6, named ComboBox2 and ComboBox7.
        m_combos[static_cast<std::size_t>(i)] = source;
        m_combos[static_cast<std::size_t>(i + 5)] = target;
    }
    m_note = new QLabel(QStringLiteral("(รายการไหนไม่แทนค่าไม่ต้องทำเครื่องหมายหน้ารายการนั้น)"), Panel1);
    m_note->setObjectName(QStringLiteral("Label6"));
    m_note->setGeometry(16, 182, 440, 22);
    FormCreate();
}

void TComFrm::FormCreate()
{
    SetRoundedCorners(this);
}

void TComFrm::Execute()
{
    // The combos are disabled here directly, because unticking a box that is already unticked
    // emits no toggled signal and CheckBox1Click would not run.
    for (QComboBox *combo : m_combos) {
        FillMonthCombo(combo, 1);
        // Index -1 takes back any month chosen by the fill, so the user has to pick both months of
        // a ticked line.
        combo->setCurrentIndex(-1);
        combo->setEnabled(false);
    }
    for (QCheckBox *check : m_checks)
        check->setChecked(false);
    CentreOnScreen(this);
    exec();
}

void TComFrm::CheckBox1Click(QCheckBox *sender)
{
    const int line = sender->property("Tag").toInt() - 1;
    if (line < 0 || line > 4)
        return;
    m_combos[static_cast<std::size_t>(line)]->setEnabled(sender->isChecked());
    m_combos[static_cast<std::size_t>(line + 5)]->setEnabled(sender->isChecked());
}

void TComFrm::BitBtn1Click()
{
    // Index 0 becomes month 1, and a combo with nothing chosen (-1) becomes month 0, which is how
    // a missing month reaches the check below.
    CopyLines lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = {m_checks[i]->isChecked(), m_combos[i]->currentIndex() + 1, m_combos[i + 5]->currentIndex() + 1};
    // Tested before the question is asked. On refusal the window stays open with the choices as
    // they were.
    if (CopyLinesIncomplete(lines)) {
        ErrorBox(this, QStringLiteral("มีการเลือกรายการแต่กำหนดเดือนไม่ครบ โปรดตรวจสอบ"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะอ่านค่าข้อมูลตามที่กำหนดใช้หรือไม่ ?")))
        return;
    // Declared outside the block because the problems are shown after the progress window has been
    // destroyed at its closing brace.
    QStringList problems;
    {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("กำลังตรวจสอบ"));
        problems = CopyMonthAmounts(DatFrm->ZConnect, CopyPairs(lines), progress);
    }
    // Runs whether or not problems came back, so the table is read again after a copy that was
    // only partly done. The dialog itself stays open for another copy.
    DatFrm->RefreshSalTbl();
    TellDone(this, QStringLiteral("ดำเนินการเสร็จแล้ว"), problems);
}

void TComFrm::BitBtn2Click()
{
    reject();
}

void TComFrm::resizeEvent(QResizeEvent *event)
{
    PlaceStripDialog(this, Panel1, Panel2, BitBtn1, BitBtn2);
    QDialog::resizeEvent(event);
}
