#include "payrecords/gui/OptUnt.h"

#include "ui_OptUnt.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "payrecords/OfficeSettings.h"
#include "payrecords/gui/SettingsDialogParts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QLineEdit>
#include <QShowEvent>

#include <array>
#include <optional>
#include <stdexcept>

namespace {

const QString NoLogo = QStringLiteral("None");

// The contribution rates and amounts (Edit12, Edit13, Edit14, Edit16, Edit17):
// their settings of sector System and how their boxes are read.
struct RateSetting
{
    const char *item;
    AmountKind kind;
    // 0 means no limit (TConfig::ReadLimit).
    bool limit = false;
};
constexpr std::array<RateSetting, 5> RateSettings{{{"KBK", AmountKind::Percent},
                                                   {"KSJ", AmountKind::Percent},
                                                   {"GOVEN", AmountKind::Percent},
                                                   {"GOVEN RATE", AmountKind::Amount, true},
                                                   {"GOVEN LOW", AmountKind::Amount, true}}};

// The numbers the agencies gave the office (Edit4, Edit7, Edit8, Edit9,
// Edit10), by their settings.
struct CodeSetting
{
    const char *sector;
    const char *item;
};
constexpr std::array<CodeSetting, 5> CodeSettings{{{"System", "Department Code"},
                                                   {"Tax", "10 Digit"},
                                                   {"Tax", "13 Digit"},
                                                   {"System", "Social Code"},
                                                   {"System", "Bank Number"}}};

AmountRule rateRule(const RateSetting &setting)
{
    AmountRule rule;
    rule.kind = setting.kind;
    // A rate stored empty reads as 0: a cleared box means just that.  A limit
    // stored empty reads as its default, so a cleared one is asked for: no
    // limit is a 0 typed.
    rule.blankAllowed = !setting.limit;
    return rule;
}

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the office settings need the data module");
    return *DatFrm;
}

// The stored text of a code setting the start found to be no such number, or
// none: TConfig::ReadCode noted it.
std::optional<QString> unreadCode(const CodeSetting &setting)
{
    return dataModule().Config().UnreadText(QLatin1String(setting.sector), QLatin1String(setting.item));
}

} // namespace

TOptFrm::TOptFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TOptFrm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("OptFrm"));
    DeclareTextBoxes({ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit5, ui->Edit6, ui->Edit11, ui->Edit15,
                      ui->ComboBox1});
    // The forms print a tax number one digit a box and the Revenue
    // Department's files take it as digits: dashes typed between them are
    // dropped, Thai digits kept as Arabic; empty is an office without one.
    for (const auto &[box, digits] : {std::pair{ui->Edit7, 10}, std::pair{ui->Edit8, 13}})
        DeclareCodeBox(box, OfficeTaxIdRule(digits));
    DeclareCodeBox(ui->Edit4, PayingUnitCodeRule());
    DeclareCodeBox(ui->Edit9, EmployerNumberRule(true));
    DeclareCodeBox(ui->Edit10, BankAccountRule(true, QStringLiteral("เลขบัญชีธนาคาร")));
    {
        const std::array<QLineEdit *, 5> boxes = rateBoxes();
        for (std::size_t k = 0; k < boxes.size(); ++k)
            DeclareAmountBox(boxes[k], rateRule(RateSettings[k]));
    }
    FormCreate();
}

TOptFrm::~TOptFrm()
{
    delete ui;
}

void TOptFrm::FormCreate()
{
    SetGlyph(30, ui->BitBtn1);
    SetGlyph(29, ui->BitBtn2);
    SetGlyph(14, ui->SButton);
    StyleButtonStrip(ui->Panel1);
    m_oDialog = new QFileDialog(this);
    m_oDialog->setObjectName(QStringLiteral("ODialog"));
    m_oDialog->setFileMode(QFileDialog::ExistingFile);
    m_oDialog->setDefaultSuffix(QStringLiteral("bmp"));
    m_oDialog->setNameFilters({QStringLiteral("Picture File(s). (*.bmp *.jpg *.png)"),
                               QStringLiteral("All File(s). (*.*)")});

    // Edit1KeyPress: every box of the three panels moves on with Enter (the
    // logo picker's own boxes keep theirs).
    QList<QWidget *> boxes;
    for (QWidget *panel : {static_cast<QWidget *>(ui->Panel2), static_cast<QWidget *>(ui->Panel3),
                           static_cast<QWidget *>(ui->Panel4)})
        for (QLineEdit *e : panel->findChildren<QLineEdit *>())
            boxes << e;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        boxes << findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n));
    boxes << ui->ComboBox1;
    boxes.removeAll(nullptr);
    MoveOnWithEnter(boxes);

    connect(ui->CheckBox12, &QCheckBox::toggled, this, [this] { CheckBox12Click(); });
    connect(ui->SButton, &QToolButton::clicked, this, [this] { SButtonClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TOptFrm::showEvent(QShowEvent *event)
{
    // Filled once as the window opens: coming back from the logo picker or a
    // question keeps what the officer has typed.
    if (!event->spontaneous())
        FormActivate();
    QDialog::showEvent(event);
}

void TOptFrm::SelectPrintFont()
{
    FillFontCombo(ui->ComboBox1);
    // A face this computer lacks is still the office's print font (fontconfig
    // stands in for it when printing): it stays chosen under its own name, so
    // that saving keeps it.
    if (ui->ComboBox1->currentIndex() < 0 && !CfgPrintFont.isEmpty()) {
        ui->ComboBox1->insertItem(0, CfgPrintFont);
        ui->ComboBox1->setCurrentIndex(0);
    }
}

void TOptFrm::FormActivate()
{
    const OfficeSettings s = OfficeSettingsFromGlobals();
    SelectPrintFont();
    ui->Edit1->setText(s.company);
    ui->Edit2->setText(s.address);
    ui->Edit3->setText(s.departmentName);
    ui->Edit4->setText(s.departmentCode);
    ui->Edit5->setText(s.province);
    ui->Edit6->setText(s.ministry);
    ui->Edit7->setText(s.tax10Digit);
    ui->Edit8->setText(s.tax13Digit);
    ui->Edit9->setText(s.socialCode);
    ui->Edit10->setText(s.bankNumber);
    ui->Edit11->setText(s.bankName);
    ui->Edit15->setText(s.bookNumber);
    // A rate stored as a text that is no amount was read as its default; its
    // box shows what is stored, so that the officer sees what to mend.
    TConfig &config = dataModule().Config();
    const std::array<Currency, 5> rates{s.kbk, s.ksj, s.goven, s.govenRate, s.govenLow};
    const std::array<QLineEdit *, 5> boxes = rateBoxes();
    for (std::size_t k = 0; k < boxes.size(); ++k)
        boxes[k]->setText(config.UnreadText(QStringLiteral("System"), QLatin1String(RateSettings[k].item))
                              .value_or(PlainMoneyText(rates[k])));
    ui->CheckBox1->setChecked(s.kbkFlag);
    ui->CheckBox2->setChecked(s.ksjFlag);
    ui->CheckBox3->setChecked(s.goven1Flag);
    ui->CheckBox4->setChecked(s.goven2Flag);
    ui->CheckBox5->setChecked(s.publicId);
    ui->CheckBox6->setChecked(s.bankId);
    ui->CheckBox7->setChecked(s.printPay);
    ui->CheckBox8->setChecked(s.print);
    ui->CheckBox9->setChecked(s.convertUtf8);
    ui->CheckBox10->setChecked(s.employee);
    ui->CheckBox11->setChecked(s.backupPay);
    ui->CheckBox12->setChecked(s.calcAuto);
    CheckBox12Click();
    MarkUnreadCodes();
    m_logoFile = s.logoFile;
    ShowLogo();
}

void TOptFrm::CheckBox12Click()
{
    // Contributions read in from a file are not computed: their rules do not apply.
    const bool computed = !ui->CheckBox12->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
                                                      ui->CheckBox10})
        w->setEnabled(computed);
    // Every box is read at saving: one the save would refuse (a stored text
    // that is no amount) stays open, or the office could never save again.
    const std::array<QLineEdit *, 5> boxes = rateBoxes();
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const bool refused = !ReadDeclaredText(boxes[k], TypedTextOf(boxes[k])).taken();
        boxes[k]->setEnabled(computed || refused);
    }
}

std::array<QLineEdit *, 5> TOptFrm::codeBoxes() const
{
    return {ui->Edit4, ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10};
}

void TOptFrm::MarkUnreadCodes()
{
    // A number kept by an older program that its box would refuse shows as
    // stored, marked, with what is wrong: the officer mends it when he has the
    // right one, and meanwhile saves the other settings.
    const std::array<QLineEdit *, 5> boxes = codeBoxes();
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // The stored text is what the box was given; its problem is told by
        // the rule the box is declared with.
        const std::optional<QString> unread = unreadCode(CodeSettings[k]);
        const std::optional<BoxDeclaration> declared = DeclarationOf(boxes[k]);
        boxes[k]->setStyleSheet(unread ? QStringLiteral("QLineEdit { background: #FFE0E0; }") : QString());
        boxes[k]->setToolTip(unread && declared
                                 ? ReadTypedText(declared->kind, declared->rule, *unread).problem
                                       + QStringLiteral(" กรุณาพิมพ์") + CodeWanted(declared->rule.code)
                                 : QString());
    }
}


std::array<QLineEdit *, 5> TOptFrm::rateBoxes() const
{
    return {ui->Edit12, ui->Edit13, ui->Edit14, ui->Edit16, ui->Edit17};
}

void TOptFrm::ShowLogo()
{
    ui->Label20->setText(m_logoFile.isEmpty() ? NoLogo : m_logoFile);
    ui->Image1->hide();
    ui->Image1->clear();
    if (!m_logoFile.isEmpty() && QFileInfo::exists(m_logoFile)) {
        ui->Image1->setPixmap(QPixmap(m_logoFile));
        ui->Image1->show();
    }
}

void TOptFrm::SButtonClick()
{
    if (!m_logoFile.isEmpty()) {
        int index = -1;
        if (SelectOption(QStringLiteral("ไฟล์ LOGO"), QStringLiteral("ยกเลิกไฟล์ LOGO ที่กำหนดไว้"),
                         QStringLiteral("กำหนดไฟล์ LOGO ใหม่"), index, this)
            && index == 0) {
            m_logoFile.clear();
            ShowLogo();
            return;
        }
    }
    if (m_logoFile.isEmpty()) {
        m_oDialog->setDirectory(dataModule().AppDir());
        m_oDialog->selectFile(QString());
    } else {
        const QFileInfo current(m_logoFile);
        m_oDialog->setDirectory(current.absolutePath());
        m_oDialog->selectFile(current.fileName());
    }
    if (m_oDialog->exec() != QDialog::Accepted || m_oDialog->selectedFiles().isEmpty())
        return;
    m_logoFile = m_oDialog->selectedFiles().constFirst();
    ShowLogo();
}

void TOptFrm::BitBtn1Click()
{
    // The numbers the forms and the agencies' files take as digits: each is
    // read by its box's rule and refused naming the box before the question;
    // the digits read are what is kept.
    std::array<QString, 5> codes;
    const std::array<QLineEdit *, 5> boxes = codeBoxes();
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // One an older program kept, left as it is, stays as it is stored
        // (the start told it): it never stops the other settings being saved.
        if (const std::optional<QString> unread = unreadCode(CodeSettings[k]); unread && *unread == TypedTextOf(boxes[k])) {
            codes[k] = *unread;
            continue;
        }
        const std::optional<TypedValue> read = ReadTypedBox(boxes[k]);
        if (!read)
            return;
        codes[k] = read->text;
    }
    // The rates and amounts every contribution is worked out from: each is read
    // as the imports read an amount, refused naming its box before the question.
    std::array<Currency, 5> rates;
    const std::array<QLineEdit *, 5> rateBoxes = this->rateBoxes();
    for (std::size_t k = 0; k < rateBoxes.size(); ++k) {
        const std::optional<Currency> typed = ReadAmountBox(rateBoxes[k], rateRule(RateSettings[k]));
        if (!typed)
            return;
        rates[k] = *typed;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกแก้ไขข้อมูลใช่หรือไม่ ?")))
        return;
    OfficeSettings s;
    s.company = ui->Edit1->text();
    s.address = ui->Edit2->text();
    s.departmentName = ui->Edit3->text();
    s.departmentCode = codes[0];
    s.province = ui->Edit5->text();
    s.ministry = ui->Edit6->text();
    s.tax10Digit = codes[1];
    s.tax13Digit = codes[2];
    s.socialCode = codes[3];
    s.bankNumber = codes[4];
    s.bankName = ui->Edit11->text();
    s.bookNumber = ui->Edit15->text();
    s.logoFile = m_logoFile;
    s.kbk = rates[0];
    s.ksj = rates[1];
    s.goven = rates[2];
    s.govenRate = rates[3];
    s.govenLow = rates[4];
    s.kbkFlag = ui->CheckBox1->isChecked();
    s.ksjFlag = ui->CheckBox2->isChecked();
    s.goven1Flag = ui->CheckBox3->isChecked();
    s.goven2Flag = ui->CheckBox4->isChecked();
    s.publicId = ui->CheckBox5->isChecked();
    s.bankId = ui->CheckBox6->isChecked();
    s.printPay = ui->CheckBox7->isChecked();
    s.print = ui->CheckBox8->isChecked();
    s.convertUtf8 = ui->CheckBox9->isChecked();
    s.employee = ui->CheckBox10->isChecked();
    s.backupPay = ui->CheckBox11->isChecked();
    s.calcAuto = ui->CheckBox12->isChecked();
    s.printFont = ui->ComboBox1->currentText();
    WriteOfficeSettings(dataModule().Config(), s);
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
    accept();
}

void TOptFrm::BitBtn2Click()
{
    reject();
}
