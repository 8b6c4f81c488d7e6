/*
 * Asks for the program's password and reports whether the entry was accepted. Execute fetches the
 * stored password, runs the window modally and returns the flag the button handlers leave in
 * m_accepted. The OK handler checks the entry against both the stored and the recovery password,
 * and a wrong entry keeps the window open for another try. m_stored carries the password from
 * Execute to the handler and back to the caller.
 */
#include "foundation/gui/LogUnt.h"

#include "foundation/Config.h"
#include "foundation/PasswordCheck.h"
#include "foundation/db/DbTypes.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TLogFrm::TLogFrm(TConfig &config, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_config(config)
{
    setObjectName(QStringLiteral("LogFrm"));
    setFixedSize(259, 135);

    Panel2 = CreateButtonStrip(this, QStringLiteral("Panel2"));
    BitBtn2 = CreateStripButton(Panel2, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), width() - 84);
    // Places count from the right edge: 259 - 168 = 91 here and 259 - 84 = 175 for the other
    // button, which leaves 4 pixels between two buttons 80 wide.
    BitBtn1 = CreateStripButton(Panel2, QStringLiteral("BitBtn1"), QStringLiteral("เข้าใช้"), width() - 168);
    SetButtonGlyph(BitBtn1, GlyphAccept);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    Panel1 = new HeadingPanel(QStringLiteral("ลงชื่อเข้าใช้โปรแกรม .-"), 2, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel takes the height the strip leaves, 135 - 34 = 101, so the strip has to exist
    // first.
    Panel1->setGeometry(0, 0, width(), height() - Panel2->height());

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 26, 70, 70);
    Image1->setScaledContents(true);
    Image1->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-password")).pixmap(70, 70));

    Label1 = new QLabel(QStringLiteral("ใส่รหัสเปิดโปรแกรม .-"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(84, 26, 170, 20);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(84, 48, 165, 24);
    Edit1->setEchoMode(QLineEdit::Password);
    DeclareTextBox(Edit1);
    // Character 35 is '#', shown for each typed letter.
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));

    Label2 = new QLabel(QStringLiteral("(การใช้ครั้งแรกจะยังไม่มีรหัส)"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(84, 76, 170, 20);
    Label2->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));

    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    SetRoundedCorners(this);
}

bool TLogFrm::Execute(QString &password)
{
    // Esc closes the dialog without passing through BitBtn2Click, so the refusal must already
    // stand here.
    m_accepted = false;
    const std::optional<QString> stored = StoredPasswordToCheck(m_config, password);
    // The message belongs to the parent, as this window is not on the screen yet.
    if (!stored) {
        // Without the stored password no entry can be checked, so none passes.
        ErrorBox(parentWidget(), StoredPasswordUnreadableText());
        return false;
    }
    m_stored = *stored;
    Edit1->clear();
    CentreOnScreen(this);
    Edit1->setFocus();
    exec();
    // Written on cancel too; after an accepted entry it may be the newly stored form.
    password = m_stored;
    return m_accepted;
}

void TLogFrm::BitBtn1Click()
{
    const QString entry = Edit1->text();
    QString recovery;
    try {
        recovery = ReadRecoveryPassword(m_config);
    } catch (const db::DbError &) {
        // Without the settings table there is no recovery password to try.
    }
    const LoginMatch match = CheckLogin(entry, m_stored, recovery);
    if (match == LoginMatch::None) {
        ErrorBox(this, QStringLiteral("ใส่รหัสไม่ถูกต้อง โปรดตรวจสอบ"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // Only a match with the plain form is stored again; an entry accepted in another way leaves
    // m_stored alone.
    if (match == LoginMatch::StoredPlain) {
        try {
            m_stored = StorePassword(m_config, entry);
        } catch (const db::DbError &) {
            // The entry was right; the old form stays and is replaced at a later log-in.
        }
    }
    // Execute returns this flag and ignores the result code of exec.
    m_accepted = true;
    accept();
}

void TLogFrm::BitBtn2Click()
{
    m_accepted = false;
    reject();
}
