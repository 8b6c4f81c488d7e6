/*
 * Changes the password asked for at start-up. Each time the window is shown the boxes are emptied
 * and the first one is set up by whether a password exists. Saving checks the old password, then
 * that both new entries agree, then asks before storing an empty one; a failed check leaves the
 * window open. Only after the store succeeds does the caller's copy of the setting change.
 * Database errors from any of these steps end up in the button handler.
 */
#include "foundation/gui/PasUnt.h"

#include "foundation/Config.h"
#include "foundation/PasswordCheck.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/ErrorText.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void maskInput(QLineEdit *edit, bool on)
{
    edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace

// Both references are kept, so the configuration and the caller's password text must outlive the
// window.
TPasFrm::TPasFrm(TConfig &config, QString &cfgPassword, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_config(config)
    , m_cfgPassword(cfgPassword)
{
    setObjectName(QStringLiteral("PasFrm"));
    setWindowTitle(QStringLiteral("ตั้งค่ารหัสเปิดโปรแกรม . . ."));
    setFixedSize(233, 126);

    // The label and edit parameters are references to the member pointers, so each call fills in
    // two members.
    auto row = [this](const char *labelName, const QString &text, const char *editName, int top,
                      QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setGeometry(8, top + 2, 80, 20);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setGeometry(92, top, 133, 24);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
        maskInput(edit, true);
    };
    row("Label1", QStringLiteral("รหัสเก่า"), "Edit1", 4, Label1, Edit1);
    row("Label2", QStringLiteral("รหัสใหม่"), "Edit2", 32, Label2, Edit2);
    row("Label3", QStringLiteral("ทวนรหัสใหม่"), "Edit3", 60, Label3, Edit3);
    // Needs all three boxes, so it follows the last row.
    DeclareTextBoxes({Edit1, Edit2, Edit3});

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"));
    BitBtn2 = CreateStripButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), width() - 84);
    BitBtn1 = CreateStripButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("บันทึก"), width() - 168);
    SetButtonGlyph(BitBtn1, GlyphSave);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Cancel goes straight to reject and writes nothing.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TPasFrm::showEvent(QShowEvent *event)
{
    // Runs on every showing, so nothing typed earlier is left in a window that is opened again.
    QDialog::showEvent(event);
    FormActivate();
}

void TPasFrm::FormActivate()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    // A password that cannot be read counts as set: the old one is asked for.
    const std::optional<QString> stored = StoredPasswordToCheck(m_config, m_cfgPassword);
    const bool passwordSet = !stored || !stored->isEmpty();
    // With no password set, the box carries a notice instead of an entry: it is unmasked to be
    // readable and disabled so that it cannot be changed.
    maskInput(Edit1, passwordSet);
    Edit1->setEnabled(passwordSet);
    if (passwordSet) {
        Edit1->setFocus();
    } else {
        Edit1->setText(QStringLiteral("ยังไม่ได้กำหนดรหัส"));
        Edit2->setFocus();
    }
}

void TPasFrm::BitBtn1Click()
{
    try {
        save();
    } catch (const db::DbError &e) {
        // The loaded value stays as it was; the window stays open.
        ErrorBox(this, db::ShownText(e));
    }
}

void TPasFrm::save()
{
    // Read again at each attempt and not remembered from the time the window was shown.
    const std::optional<QString> stored = StoredPasswordToCheck(m_config, m_cfgPassword);
    if (!stored) {
        ErrorBox(this, StoredPasswordUnreadableText());
        return;
    }
    // With no password set, the first box still holds the notice, and that text is passed along
    // with the empty stored value. Unlike at log-in, a database error while reading the recovery
    // password stops the whole attempt.
    if (!OldPasswordAccepted(Edit1->text(), *stored, ReadRecoveryPassword(m_config))) {
        ErrorBox(this, QStringLiteral("รหัสเปิดโปรแกรมเดิมไม่ถูกต้อง"));
        Edit1->setFocus();
        return;
    }
    if (Edit2->text() != Edit3->text()) {
        ErrorBox(this, QStringLiteral("รหัสใหม่ทั้งสองครั้งไม่ตรงกัน"));
        // Both new entries are cleared, as either may hold the typing error; the old password
        // stays and need not be typed again.
        Edit2->clear();
        Edit3->clear();
        Edit2->setFocus();
        return;
    }
    // An empty new password passes the comparison above, so it is confirmed here; answering No
    // returns to the open window with nothing stored.
    if (Edit2->text().isEmpty()
        && !ConfirmBox(this, QStringLiteral("ไม่ได้กำหนดรหัสเปิดโปรแกรมไว้ ต้องการบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    // If StorePassword throws, the assignment, the message and the closing are all skipped.
    m_cfgPassword = StorePassword(m_config, Edit2->text());
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว จะมีผลในการเปิดใช้โปรแกรมครั้งต่อไป"));
    accept();
}
