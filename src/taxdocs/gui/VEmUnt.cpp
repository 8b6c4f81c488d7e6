/*
 * Takes the details of payments to contractors and either writes the ".vpd" file or starts the
 * printing of certificates. Execute keeps the mode and refills the controls; SpeedButton1Click
 * then goes to WriteFile or opens a menu whose two items lead to MenuItem1Click. Printing hands
 * its answers on through the globals ReportOption and ReportOption2, which are set before
 * PrintByCode is called. Details supplies the values of the boxes to the file and, through VEmFrm,
 * to the form 4235 report.
 */
#include "taxdocs/gui/VEmUnt.h"

#include "ui_VEmUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ReportDispatcher.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/gui/WindowParts.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <stdexcept>

// While this is null, the default contractor source of RegisterTaxdocsReports hands out empty
// details.
TVEmFrm *VEmFrm = nullptr;

namespace {

// Execute reads the payment type under this pair of names and WriteFile stores it there; both must
// use the same pair for the text to be proposed again.
const QString Sector = QStringLiteral("VEMP");
const QString TypesItem = QStringLiteral("TYPES");

} // namespace

TVEmFrm::TVEmFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new Ui::TVEmFrm)
{
    ui->setupUi(this);
    DeclareTextBoxes({ui->Edit1, ui->Edit2});
    DeclareYearBox(ui->Edit3);
    setObjectName(QStringLiteral("VEmFrm"));
    FormCreate();
}

TVEmFrm::~TVEmFrm()
{
    delete ui;
}

void TVEmFrm::FormCreate()
{
    ColourButtonStrip(ui->Panel2);
    SetGlyph(29, ui->SpeedButton2);
    m_saveD = MakeFileDialog(this, QStringLiteral("SaveD"), true, QStringLiteral("vpd"),
                             {QStringLiteral("Web Tax(s). (*.vpd)"), QStringLiteral("All File(s). (*.*)")});
    m_openD = MakeFileDialog(
        this, QStringLiteral("OpenD"), false, QStringLiteral("jpg"),
        {QStringLiteral("JPeg File(s). (*.jpg)"), QStringLiteral("Portable Network Graphic(s). (*.png)")},
        QStringLiteral("เลือกไฟล์ลายเซ็นต์"));

    m_xPop = new QMenu(this);
    m_xPop->setObjectName(QStringLiteral("XPop"));
    // Without a text for now: SpeedButton1Click writes the current person's name into it each time
    // before the menu opens.
    m_menuItem1 = m_xPop->addAction(QString());
    m_menuItem1->setObjectName(QStringLiteral("MenuItem1"));
    QAction *everybody = m_xPop->addAction(QStringLiteral("พิมพ์ทุกคนตามเงื่อนไข"));
    everybody->setObjectName(QStringLiteral("MenuItem2"));
    connect(m_menuItem1, &QAction::triggered, this, [this] { MenuItem1Click(0); });
    connect(everybody, &QAction::triggered, this, [this] { MenuItem1Click(1); });

    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    MoveFocusOnEnter(this, {ui->Edit1, ui->Edit2, ui->Date1, ui->CheckBox1, ui->CheckBox2, ui->ComboBox1, ui->Edit3});
    // PrnFrm is looked up at the call, not here, so the print window may be created later; without
    // one the call does nothing.
    PrintByCode = [](int code) {
        if (PrnFrm)
            PrnFrm->PrintByCode(code);
    };
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetRoundedCorners(this);
}

TDatFrm &TVEmFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the contractors' window needs the data module");
    return *DatFrm;
}

TConfig &TVEmFrm::config() const
{
    return data().Config();
}

void TVEmFrm::Execute(int mode)
{
    // Decides later what SpeedButton1Click does. There too, a mode other than 1 means writing the
    // file, in step with the button's picture and text set below.
    m_mode = mode;
    const TDateTime today = Today();
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    ui->Edit1->setText(config().ReadString(Sector, TypesItem, QStringLiteral("จ้างเหมาบริการ")));
    ui->Edit2->clear();
    ui->Date1->SetDate(today);
    ui->CheckBox1->setChecked(false);
    ui->CheckBox2->setChecked(true);
    FillMonthCombo(ui->ComboBox1, month);
    ui->Edit3->setText(QString::number(year));
    if (mode == 1) {
        SetGlyph(24, ui->SpeedButton1);
        ui->SpeedButton1->setText(QStringLiteral("พิมพ์"));
    } else {
        SetGlyph(30, ui->SpeedButton1);
        ui->SpeedButton1->setText(QStringLiteral("บันทึก"));
    }
    ui->Edit1->setFocus();
    CentreOnScreen(this);
    exec();
}

// Reads the controls as they stand at the call. The month and the year of Edit3 are not among the
// details: WriteFile uses them just to name the file.
ContractorDetails TVEmFrm::Details() const
{
    ContractorDetails d;
    d.paymentType = ui->Edit1->text();
    d.claimNumber = ui->Edit2->text();
    d.claimDate = ui->Date1->Date();
    d.governmentEmployees = ui->CheckBox1->isChecked();
    d.temporaryEmployees = ui->CheckBox2->isChecked();
    return d;
}

void TVEmFrm::SpeedButton1Click()
{
    if (m_mode != 1) {
        WriteFile();
        return;
    }
    QString name;
    // DatFrm is tested directly because data() would throw; with no person to name, the menu still
    // opens with empty quotes.
    if (DatFrm && DatFrm->SalTbl.isOpen() && !DatFrm->SalTbl.isEmpty())
        name = DatFrm->SalTbl.field(QStringLiteral("FullName")).asString();
    m_menuItem1->setText(QStringLiteral("พิมพ์เฉพาะ \"") + name + QStringLiteral("\""));
    // popup returns at once; the choice arrives later through the triggered connections made in
    // FormCreate.
    m_xPop->popup(QCursor::pos());
}

void TVEmFrm::WriteFile()
{
    // The file is named by the year read ("๒๕๖๙" is 2569), before it is asked for.
    const std::optional<TypedValue> year = ReadTypedBox(ui->Edit3, {}, QStringLiteral("สร้างไฟล์"));
    if (!year)
        return;
    m_saveD->selectFile(VpdFileName(ui->ComboBox1->currentIndex() + 1, static_cast<int>(year->number)));
    if (m_saveD->exec() != QDialog::Accepted || m_saveD->selectedFiles().isEmpty())
        return;
    const QString path = m_saveD->selectedFiles().constFirst();
    const ContractorDetails details = Details();
    // With neither staff type ticked the file takes in everybody, so that case alone is confirmed
    // first.
    if (!details.governmentEmployees && !details.temporaryEmployees
        && !ConfirmBox(this, QStringLiteral("ต้องการสร้างไฟล์ข้อมูลทั้งหมดทุกคนใช่หรือไม่ ?")))
        return;
    const VpdFile file = BuildVpdFile(data(), details);
    // A count of zero writes no file, yet the payment type is still stored and the window still
    // closes.
    if (file.count == 0) {
        ErrorBox(this, QStringLiteral("ไม่มีข้อมูลสร้างไฟล์ตามข้อกำหนด โปรดตรวจสอบ"));
    } else {
        workbook::SaveFileAtomically(path, file.bytes);
        InfoBox(this, QStringLiteral("สร้างไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว"));
    }
    // Reached only after a build: a refused year, a cancelled dialog or a "no" above returns
    // earlier and leaves the stored type as it was.
    config().WriteString(Sector, TypesItem, ui->Edit1->text());
    accept();
}

void TVEmFrm::MenuItem1Click(int tag)
{
    // Cleared first so that a signature chosen for an earlier print is not carried over. It
    // becomes 1 only when a picture is picked below; a cancelled dialog prints without one.
    ReportOption2 = 0;
    if (ConfirmBox(this, QStringLiteral("ใส่ลายเซ็นต์ในแบบพิมพ์ด้วยหรือไม่ ?"))) {
        const QString picture = config().ReadString(QStringLiteral("Signal"), QStringLiteral("Picture"), QString());
        // The stored picture is proposed only while its file still exists; otherwise the selection
        // is cleared.
        if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
            m_openD->setDirectory(QFileInfo(picture).absolutePath());
            m_openD->selectFile(QFileInfo(picture).fileName());
        } else {
            m_openD->selectFile(QString());
        }
        if (m_openD->exec() == QDialog::Accepted && !m_openD->selectedFiles().isEmpty()) {
            // The path travels in the settings, while ReportOption2 says only that a picture was
            // chosen. The next print proposes the same picture.
            config().WriteString(QStringLiteral("Signal"), QStringLiteral("Picture"),
                                 m_openD->selectedFiles().constFirst());
            ReportOption2 = 1;
        }
    }
    // Must be set before the call, which carries nothing but the report code.
    ReportOption = tag;
    PrintByCode(31);
}

void TVEmFrm::SpeedButton2Click()
{
    reject();
}
