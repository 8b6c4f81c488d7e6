/*
 * Edits or adds one cooperative record for the person on whom the data module's SalTbl stands.
 * Execute fills the boxes, from CopTbl when an existing record is asked for, and runs the window
 * modally. The save button reads the boxes into one entry, checks it, asks for confirmation and
 * stores it under m_id, where -1 stands for a new record. The window closes itself only after a
 * successful save; a refusal or an error leaves it open with what was typed.
 */
#include "deductions/gui/CopUnt.h"

#include "deductions/CooperativeRecords.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/PaymoraApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Turns a missing data module into an exception instead of a null dereference, so callers can use
// the reference without a check.
TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the cooperative window needs the data module");
    return *DatFrm;
}

// Two decimals and no thousands separators, so the text can be edited in the box and read back:
// 1250.5 becomes 1250.50.
QString plainAmount(const db::Dataset &records, const char *field)
{
    return FormatFloat(QStringLiteral("0.00"), records.field(QLatin1String(field)).asCurrency());
}

} // namespace

TCopFrm::TCopFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CopFrm"));
    setWindowTitle(QStringLiteral("เพิ่ม/แก้ไขระเบียนสหกรณ์"));
    FormCreate();
}

void TCopFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *panel = new HeadingPanel(QStringLiteral("เพิ่ม/แก้ไขระเบียนสหกรณ์"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);
    outer->addWidget(panel);

    LName = new QLabel(panel);
    LName->setObjectName(QStringLiteral("LName"));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    ComboBox1->setMaxVisibleItems(20);
    const char *names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
    // Addresses of the members, so that the loop below creates each box directly in its field.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (int i = 0; i < 5; ++i) {
        *edits[i] = new QLineEdit(panel);
        (*edits[i])->setObjectName(QLatin1String(names[i]));
        (*edits[i])->setFixedWidth(140);
        // Edit1 holds a member number, which is treated as text and stays left-aligned; the four
        // amounts line up on the right.
        if (i > 0)
            (*edits[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The member's number at the cooperative: digits, as the file pads them;
    // COPID holds ten.
    Edit1->setMaxLength(10);
    DeclareCodeBox(Edit1, CooperativeMemberRule(), QStringLiteral("เลขสมาชิก"));
    {
        // A part the member does not pay is left blank.
        AmountRule part;
        part.blankAllowed = true;
        // Box k belongs to caption k of CooperativeAmountCaptions. The labels further down take
        // the same array, so a message about a box names it as the window does. BitBtn1Click reads
        // the boxes in this order too.
        const std::array<QLineEdit *, 4> parts{Edit2, Edit3, Edit4, Edit5};
        for (std::size_t k = 0; k < parts.size(); ++k)
            DeclareAmountBox(parts[k], part, CooperativeAmountCaptions()[k]);
    }
    CheckBox1 = new QCheckBox(QStringLiteral("ปรับปรุงในช่องรายจ่ายด้วย"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    int r = 0;
    grid->addWidget(LName, r++, 0, 1, 2);
    const std::array<QString, 4> &amounts = CooperativeAmountCaptions();
    const QString captions[] = {QStringLiteral("ชื่อช่องรายจ่าย"), QStringLiteral("เลขสมาชิก"), amounts[0], amounts[1],
                                amounts[2], amounts[3]};
    QWidget *fields[] = {ComboBox1, Edit1, Edit2, Edit3, Edit4, Edit5};
    for (int i = 0; i < 6; ++i) {
        auto *caption = new QLabel(captions[i], panel);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, r, 0);
        // r moves on only here, after the caption has been placed, so both stand in the same row.
        grid->addWidget(fields[i], r++, 1, Qt::AlignLeft);
        // The six fields pass Enter on to the next control through eventFilter; CheckBox1 is not
        // among them.
        fields[i]->installEventFilter(this);
    }
    grid->addWidget(CheckBox1, r++, 1);

    QFrame *strip = CreateButtonStrip(this, QStringLiteral("Panel2"));
    strip->setFixedHeight(34);
    outer->addWidget(strip);
    BitBtn1 = CreateStripButton(strip, QStringLiteral("BitBtn1"), QStringLiteral("บันทึก"), 150);
    BitBtn2 = CreateStripButton(strip, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 240);
    SetButtonGlyph(BitBtn1, GlyphSave);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    // Keeps Enter from pressing a button by default, since Enter is meant to move through the
    // fields.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The window is reused, so every box, the list and the tick are reset before a record is loaded.
// SalTbl has to stand on the right person beforehand: the name shown here and the identity saved
// later both come from its current row.
void TCopFrm::Execute(std::int64_t recordId)
{
    TDatFrm &dm = dataModule();
    m_id = recordId;
    LName->setText(dm.SalTbl.field(QStringLiteral("FullName")).asString());
    ComboBox1->clear();
    ComboBox1->addItems(CooperativeColumnLines());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEnabled(true);
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        edit->clear();
    db::Dataset &records = dm.CopTbl;
    // A successful locate also moves CopTbl to the record, and the fields below are read from that
    // row.
    if (recordId != -1 && records.isOpen() && records.locate(QStringLiteral("ID"), db::Value(recordId))) {
        // PAYNO becomes a list position by subtracting the first cooperative column: a record two
        // columns after the first gets index 2, the third line. This holds only while
        // CooperativeColumnLines lists the columns without gaps, in ascending order from
        // FirstCooperativeColumn.
        ComboBox1->setCurrentIndex(static_cast<int>(records.field(QStringLiteral("PAYNO")).asInteger())
                                   - FirstCooperativeColumn);
        ComboBox1->setEnabled(false);
        Edit1->setText(records.field(QStringLiteral("COPID")).asString());
        Edit2->setText(plainAmount(records, "CAPITAL"));
        Edit3->setText(plainAmount(records, "DEBT"));
        Edit4->setText(plainAmount(records, "DEPOSIT"));
        Edit5->setText(plainAmount(records, "TARIFF"));
    }
    CheckBox1->setChecked(false);
    CentreOnScreen(this);
    exec();
}

// Collects the entry first and touches the database only once every box has been accepted. Both
// questions can be declined without anything being written.
void TCopFrm::BitBtn1Click()
{
    if (ComboBox1->currentIndex() < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกช่องระเบียนสหกรณ์"));
        return;
    }
    TDatFrm &dm = dataModule();
    CooperativeEntry entry;
    entry.column = ProgramTextInt(ItemCode(ComboBox1->currentText()));
    entry.columnCaption = ItemText(ComboBox1->currentText());
    // The person comes from SalTbl, not from the cooperative record, so SalTbl must not move while
    // the window is open.
    entry.salId = dm.SalTbl.field(QStringLiteral("ID")).asInteger();
    entry.pid = dm.SalTbl.field(QStringLiteral("PID")).asString();
    entry.name = dm.SalTbl.field(QStringLiteral("NAME")).asString();
    entry.setExpense = CheckBox1->isChecked();
    // Every box read by its declaration: a refusal names the person and the
    // box, and the focus goes back to it.
    const RefusedPerson person{entry.pid, entry.name};
    const std::optional<TypedValue> member = ReadTypedBox(Edit1, person);
    if (!member)
        return;
    // Taken as text, not as a number, so leading zeros are not lost here.
    entry.memberNumber = member->text;
    std::array<Currency, 4> parts;
    const std::array<QLineEdit *, 4> boxes{Edit2, Edit3, Edit4, Edit5};
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const std::optional<TypedValue> part = ReadTypedBox(boxes[k], person);
        if (!part)
            return;
        parts[k] = part->amount;
    }
    // The order of Edit2 to Edit5, the same as that of the captions.
    entry.amounts = {parts[0], parts[1], parts[2], parts[3]};
    try {
        // A total the pay column cannot carry is told before any question.
        RefuseCooperativeAmounts(entry);
        // Only a new record is looked up by person and column. If one already exists, the user
        // either agrees to update it or goes back to the window.
        if (m_id == -1) {
            if (const auto existing = FindCooperativeRecord(dm.ZConnect, entry.salId, entry.column)) {
                if (!ConfirmBox(this, QStringLiteral("ตรวจสอบพบมีข้อมูลระเบียนของผู้นี้อยู่แล้ว "
                                                     "จะให้โปรแกรมอัพเดรทข้อมูลที่มีอยู่หรือไม่ ?")))
                    return;
                // From here on the save is an update of the record found. If the next question is
                // declined, m_id keeps this value, so pressing save again does not ask about the
                // existing record a second time.
                m_id = *existing;
                // m_id now belongs to a record of this column; a different choice in the list
                // would write that record under another column.
                ComboBox1->setEnabled(false);
            }
        }
        if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
            return;
        if (!SaveCooperativeRecord(dm.ZConnect, m_id, entry)) {
            ErrorBox(this, QStringLiteral("มีข้อผิดพลาดในการบันทึกข้อมูล ให้ทดลองกับมาแก้ไขใหม่"));
            return;
        }
        // SalTbl is reloaded only when the tick asked for the expense column to be written as
        // well; CopTbl is reloaded after every save, provided it is open.
        if (entry.setExpense)
            dm.RefreshSalTbl();
        if (dm.CopTbl.isOpen())
            dm.CopTbl.refresh();
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    accept();
}

void TCopFrm::BitBtn2Click()
{
    reject();
}

// Key presses of the watched fields go to ComboBox1KeyPress first; true means the key is used up
// and the field never sees it.
bool TCopFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && ComboBox1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TCopFrm::ComboBox1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}
