/*
 * Loads the signer's details from the settings into a modal dialog and writes them back on saving.
 * Execute fills the controls and m_pictureFile, the two speed buttons change only that path and
 * its preview, and BitBtn1Click gathers everything, writes it and accepts. Closing the dialog any
 * other way stores nothing, and the next Execute overwrites whatever was left in the controls.
 */
#include "registers/gui/SigUnt.h"

#include "ui_SigUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/Utility.h"
#include "registers/SignerSettings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>

#include <stdexcept>

TSigFrm *SigFrm = nullptr;

TSigFrm::TSigFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TSigFrm)
{
    ui->setupUi(this);
    // The signing date is printed as the signer writes it ("   มกราคม 2568"
    // leaves the day to the pen).
    DeclareTextBoxes({ui->Edit1, ui->Edit3});
    setObjectName(QStringLiteral("SigFrm"));
    FormCreate();
}

TSigFrm::~TSigFrm()
{
    delete ui;
}

void TSigFrm::FormCreate()
{
    SetGlyph(30, ui->BitBtn1);
    SetGlyph(14, ui->SpeedButton1);
    SetGlyph(11, ui->SpeedButton2);
    m_odd = new QFileDialog(this, QStringLiteral("Open Signal Picture File."));
    m_odd->setObjectName(QStringLiteral("ODD"));
    m_odd->setFileMode(QFileDialog::ExistingFile);
    m_odd->setNameFilters({QStringLiteral("Picture support(s). (*.jpg, *.png, *.bmp) (*.bmp *.jpg *.png)"),
                           QStringLiteral("All File (*.*)")});
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The window follows its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Throws rather than dereference a null DatFrm, so the data module must exist before Execute or
// BitBtn1Click runs.
TConfig &TSigFrm::config() const
{
    if (!DatFrm)
        throw std::logic_error("the signer's settings need the data module");
    return DatFrm->Config();
}

void TSigFrm::ShowPicture(const QString &path)
{
    ui->Image1->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
    ui->Label6->setText(path);
}

bool TSigFrm::Execute()
{
    const SignerSettings signer = ReadSignerSettings(config());
    ui->Memo1->setPlainText(signer.positions.join(QLatin1Char('\n')));
    m_pictureFile = signer.picture;
    ui->Edit1->setText(signer.name);
    ui->Edit3->setText(signer.date);
    ui->Image1->clear();
    // A missing file keeps its path, shown in Label6 without a preview, and saving writes that
    // path back. An existing file whose name IsSignaturePictureName refuses is replaced by the
    // text "None", which a save then stores.
    if (!m_pictureFile.isEmpty() && QFileInfo::exists(m_pictureFile)) {
        if (IsSignaturePictureName(m_pictureFile))
            ui->Image1->setPixmap(QPixmap(m_pictureFile));
        else
            m_pictureFile = QStringLiteral("None");
    }
    ui->Label6->setText(m_pictureFile);
    CentreOnScreen(this);
    return exec() == QDialog::Accepted;
}

void TSigFrm::SpeedButton1Click()
{
    // The file dialog starts in the folder of the current picture, with that file selected.
    if (!m_pictureFile.isEmpty()) {
        const QFileInfo current(m_pictureFile);
        m_odd->setDirectory(current.absolutePath());
        m_odd->selectFile(current.fileName());
    }
    if (m_odd->exec() != QDialog::Accepted || m_odd->selectedFiles().isEmpty())
        return;
    const QString chosen = m_odd->selectedFiles().constFirst();
    // The second name filter lists all files, so the extension is checked here; a refused choice
    // leaves the current picture and preview as they were.
    if (!IsSignaturePictureName(chosen)) {
        ErrorBox(this, QStringLiteral("ส่วนขยายของไฟล์ที่เลือกไม่ใช่ไฟล์รูปภาพที่ต้องการ"));
        return;
    }
    m_pictureFile = chosen;
    ShowPicture(m_pictureFile);
}

void TSigFrm::SpeedButton2Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะยกเลิกรูปลายเซ็นต์ใช่หรือไม่ ?")))
        return;
    // Only the dialog's copy is cleared; the settings keep the old picture until BitBtn1Click
    // writes them.
    m_pictureFile.clear();
    ShowPicture(QString());
}

void TSigFrm::BitBtn1Click()
{
    SignerSettings signer;
    signer.picture = m_pictureFile;
    signer.name = ui->Edit1->text();
    signer.positions = MemoLines(ui->Memo1->toPlainText());
    signer.date = ui->Edit3->text();
    WriteSignerSettings(config(), signer);
    accept();
}
