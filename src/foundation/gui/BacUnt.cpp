/*
 * Copies a database file out to a place the user picks, or back in from one. The constructor
 * builds the widgets, FormCreate sets their starting state, and SelectedClick fits the action
 * button to the chosen direction. BitBtn1Click does the work: it reads the year if one is wanted,
 * asks for confirmation, has a file chosen and hands both paths to BackupFile or RestoreFile. A
 * failed check or a cancelled dialog returns with the window still open; once a copy was tried,
 * the window closes as accepted or rejected by whether the file was copied.
 */
#include "foundation/gui/BacUnt.h"

#include "foundation/BackupRestore.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/reading/CountRules.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

const QString FileFilter = QStringLiteral("File Database(s). (*.fdb);;All File(s). (*.*)");

QString runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &proposed)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Reading needs a file that is already there; saving takes a new name as well.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(FileFilter);
    // A name typed without an extension gets this one: "copy" comes back as "copy.fdb".
    dialog.setDefaultSuffix(QStringLiteral("fdb"));
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
    // An empty string stands for a cancelled dialog, and BitBtn1Click stops on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Where the file dialogs start: the user's documents, not the program's folder.
QString proposedPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may give no documents folder, or the path of one that was not created yet; the home
    // folder stands in for both.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(name);
}

} // namespace

// The host is kept by reference and has to outlive the window. The widgets belong to their Qt
// parents and go with the window.
TBacFrm::TBacFrm(BackupHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("BacFrm"));
    setFixedSize(368, 121);

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"));
    CheckBox1 = new QCheckBox(QStringLiteral("สำรองแฟ้มข้อมูลภาษี ปี"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Sized to its text before it is placed: its height centres it on the strip, and its width
    // sets where the year box begins, 2 pixels past its right edge.
    CheckBox1->adjustSize();
    CheckBox1->move(4, (Panel1->height() - CheckBox1->height()) / 2);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(4);
    DeclareYearBox(Edit1, false, QStringLiteral("ปีภาษี"));
    Edit1->setGeometry(CheckBox1->x() + CheckBox1->width() + 2, 5, 42, 24);
    BitBtn2 = CreateStripButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), width() - 84);
    BitBtn1 = CreateStripButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("บันทึก"), width() - 168);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Panel2 = new HeadingPanel(QStringLiteral("กำหนดเงื่อนไขการสำรองข้อมูล .-"), 0, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Takes the height the button strip leaves, so Panel1 has to exist by now.
    Panel2->setGeometry(0, 0, width(), height() - Panel1->height());

    Selected = new QGroupBox(QStringLiteral("เลือกวิธีการสำรองข้อมูล .-"), Panel2);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->setGeometry(8, 24, width() - 16, Panel2->height() - 28);
    auto *layout = new QHBoxLayout(Selected);
    layout->setContentsMargins(8, 2, 8, 2);
    m_group = new QButtonGroup(this);
    const QString texts[2] = {QStringLiteral("สำรองข้อมูลลงดิสค์"), QStringLiteral("เรียกข้อมูลจากดิสค์")};
    for (int i = 0; i < 2; ++i) {
        m_items[i] = new QRadioButton(texts[i], Selected);
        m_items[i]->setObjectName(QStringLiteral("Selected%1").arg(i));
        layout->addWidget(m_items[i]);
        // The button's index is its id: 0 copies out to disk, 1 reads back from it. SelectedClick
        // and BitBtn1Click test for these numbers, so the order of the texts must stay.
        m_group->addButton(m_items[i], i);
    }
    // idClicked comes from the user's clicks alone, not from a button checked in code, so
    // FormCreate calls SelectedClick itself.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { SelectedClick(); });

    // Set as plain members, so a caller can put its own functions in their place once the window
    // is built.
    chooseOpenFile = [this](const QString &proposed) { return runFileDialog(this, QFileDialog::AcceptOpen, proposed); };
    chooseSaveFile = [this](const QString &proposed) { return runFileDialog(this, QFileDialog::AcceptSave, proposed); };

    // Runs after the widgets exist, since it writes to the year box, the check box and the action
    // button.
    FormCreate();
    SetRoundedCorners(this);
}

void TBacFrm::FormCreate()
{
    Edit1->setText(QString::number(backup::DefaultTaxYear(CurrentDate())));
    CheckBox1->setChecked(false);
    // The check box starts unchecked, so setting it to false emits no toggled signal and
    // CheckBox1Click does not run; the year box is disabled here instead.
    Edit1->setEnabled(false);
    SelectedClick();
}

void TBacFrm::SelectedClick()
{
    // With neither button chosen checkedId() is -1, so the window opens with the save text and
    // glyph.
    const bool restore = m_group->checkedId() == 1;
    BitBtn1->setText(restore ? QStringLiteral("อ่าน") : QStringLiteral("บันทึก"));
    SetButtonGlyph(BitBtn1, restore ? GlyphFolder : GlyphSave);
}

void TBacFrm::CheckBox1Click()
{
    Edit1->setEnabled(CheckBox1->isChecked());
}

void TBacFrm::BitBtn1Click()
{
    const bool taxYear = CheckBox1->isChecked();
    // A blank year gets its own message, ahead of the general refusal ReadTypedBox would word.
    if (taxYear && BoxIsBlank(Edit1)) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้ระบุปีภาษีที่ต้องการสำรองข้อมูล"));
        Edit1->setFocus();
        return;
    }
    // The copy's name carries the year read, whichever digits it was typed in.
    QString year;
    if (taxYear) {
        // ReadTypedBox tells a refusal itself and puts the focus back, so there is nothing more to
        // say on return. The deed in its sentence follows the chosen direction.
        const std::optional<TypedValue> read = ReadTypedBox(
            Edit1, {}, m_group->checkedId() == 1 ? QStringLiteral("เรียกข้อมูล") : QStringLiteral("สำรองข้อมูล"));
        if (!read)
            return;
        year = read->text;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะสำรองข้อมูลใช่หรือไม่ ?")))
        return;
    const int choice = m_group->checkedId();
    // No radio button is chosen at the start, and checkedId() then gives -1.
    if (choice < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกวิธีการสำรองข้อมูล"));
        return;
    }

    const QString name = taxYear ? backup::TaxYearDatabaseName(year) : backup::LiveDatabaseName();
    // The program's side of the copy: the target when restoring, the source when backing up.
    const QString inFolder = QDir(m_host.appDir()).filePath(name);
    backup::CopyResult result;
    if (choice == 1) {
        // Restoring under an open tax copy would put the file behind the
        // connection's back or reopen the copy instead of the restored data.
        if (m_host.taxYearCopyOpen()) {
            ErrorBox(this, QStringLiteral("ต้องปิดแฟ้มข้อมูลสำรองภาษีก่อนถึงจะสามารถเรียกข้อมูลได้"));
            return;
        }
        // An unset function counts as a cancelled dialog; calling an empty std::function would
        // throw.
        const QString chosen = chooseOpenFile ? chooseOpenFile(proposedPath(name)) : QString();
        if (chosen.isEmpty())
            return;
        // Override cursors stack, so each one set needs its own restore. It is set after the file
        // dialog has closed, and covers the copy alone.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = backup::RestoreFile(m_host, chosen, inFolder, !taxYear);
        QApplication::restoreOverrideCursor();
    } else {
        const QString chosen = chooseSaveFile ? chooseSaveFile(proposedPath(name)) : QString();
        if (chosen.isEmpty())
            return;
        if (taxYear) {
            // This bars only the backup of a tax copy; the live database can be backed up while a
            // tax copy is open.
            if (m_host.taxYearCopyOpen()) {
                ErrorBox(this, QStringLiteral("ต้องปิดแฟ้มข้อมูลสำรองภาษีก่อนถึงจะสามารถสำรองข้อมูลภาษีได้"));
                return;
            }
            // The tax year's file has to be in the program's folder already: this window copies it
            // and does not make it.
            if (!QFile::exists(inFolder)) {
                ErrorBox(this, QStringLiteral("ไม่พบไฟล์สำรองภาษี ต้องทำการสำรองภาษีไว้ก่อน"));
                return;
            }
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = backup::BackupFile(m_host, inFolder, chosen, !taxYear);
        QApplication::restoreOverrideCursor();
    }

    // Once a copy was tried the window has done its part either way: kept open
    // after a failure it would only offer the same copy again.
    if (!result.error.isEmpty())
        ErrorBox(this, result.error);
    // Tested apart from the error, so a result that carries both an error and a finished copy
    // shows both messages and still accepts.
    if (result.copied) {
        InfoBox(this, QStringLiteral("สำรองข้อมูลเสร็จแล้ว"));
        accept();
    } else {
        reject();
    }
}
