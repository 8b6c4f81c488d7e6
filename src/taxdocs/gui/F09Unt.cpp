/*
 * Edits the five remarks of form 4109 in a modal dialog and tells the caller whether they were
 * saved. Showing the window loads the stored remarks into the edits. The OK button asks for
 * confirmation, saves through the data module and sets m_accepted, which Execute returns once the
 * window closes. Any other way out leaves the flag false.
 */
#include "taxdocs/gui/F09Unt.h"

#include "foundation/DatUnt.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "taxdocs/Form4109.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TF09Frm::TF09Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F09Frm"));
    setWindowTitle(QStringLiteral("บันทึกหมายเหตุ 4109"));

    Panel2 = new HeadingPanel(QStringLiteral("ใส่รายละเอียด .-"), 13, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *form = new QFormLayout(Panel2);
    form->setContentsMargins(16, 32, 16, 12);
    const char *const labels[] = {"เลื่อน 0.5 ขั้น", "เลื่อน 1 ขั้น", "เลื่อน 1.5 ขั้น", "เลื่อน 2 ขั้น", "ไม่เลื่อนขั้น"};
    // The labels, m_edits and the arrays passed to and from the remark routines share one order,
    // so edit 0 holds the remark for the half-step raise and edit 4 the one for no raise.
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        QLineEdit *edit = new QLineEdit(Panel2);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setMinimumWidth(260);
        // Room for the marks above and below Thai letters.
        edit->setMinimumHeight(edit->fontMetrics().height() + 10);
        // The filter sees key presses before the edit does, which lets Enter move the focus
        // without a subclass of QLineEdit.
        edit->installEventFilter(this);
        auto *label = new QLabel(QString::fromUtf8(labels[i]), Panel2);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_edits[i] = edit;
        DeclareTextBox(edit);
    }

    auto *strip = CreateButtonStrip(this, QStringLiteral("Panel1"));
    strip->setFixedHeight(34);
    BitBtn1 = CreateStripButton(strip, QStringLiteral("BitBtn1"), QStringLiteral("ตกลง"), 0);
    BitBtn2 = CreateStripButton(strip, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 0);
    auto *buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(8, 2, 8, 2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(strip);
    // Keeps the window at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TF09Frm::FormCreate()
{
    SetButtonGlyph(BitBtn1, GlyphAccept);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        // Buttons in a QDialog are auto-default from the start. With that on, Enter could press
        // one of them.
        button->setAutoDefault(false);
        button->setFixedSize(80, 30);
    }
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

bool TF09Frm::Execute()
{
    // Cleared before showing, so closing the window from its title bar also returns false.
    m_accepted = false;
    CentreOnScreen(this);
    exec();
    return m_accepted;
}

void TF09Frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The edits are filled on showing, not in the constructor, so they hold the remarks as stored
    // at that moment and replace any text left in the boxes.
    FormActivate();
}

void TF09Frm::FormActivate()
{
    const std::array<QString, 5> remarks = StepRaiseRemarks();
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(remarks[i]);
    m_edits[0]->setFocus();
}

bool TF09Frm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here; neither the edit nor the dialog then sees the Enter key.
    if (Edit1KeyPress(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TF09Frm::Edit1KeyPress(QObject *edit, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit *>(edit))
        return false;
    // The cast is valid only because the test above has let through nothing but KeyPress events.
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Qt has two codes for this key: Key_Return on the main keyboard and Key_Enter on the keypad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

void TF09Frm::BitBtn1Click()
{
    // A refusal returns to the open dialog with the typed text kept and nothing written.
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    if (!DatFrm)
        throw std::logic_error("the remarks of form 4109 need the data module");
    std::array<QString, 5> remarks;
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        remarks[i] = m_edits[i]->text();
    // Saving comes before the flag and accept(). If it throws, neither runs and m_accepted stays
    // false.
    SaveStepRaiseRemarks(DatFrm->Config(), DatFrm->ZConnect, remarks);
    m_accepted = true;
    accept();
}

void TF09Frm::BitBtn2Click()
{
    m_accepted = false;
    reject();
}
