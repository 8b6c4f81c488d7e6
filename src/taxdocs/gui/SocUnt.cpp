/*
 * Gathers the employer's details, the period and the staff types for the Social Security Office's
 * file, shows the totals of the chosen persons and writes the file. Execute fills the boxes,
 * computes the totals and runs the window; each click on a staff-type box computes them again
 * through Choice. SpeedButton1Click does the writing: it refuses zero wages and unreadable citizen
 * IDs, takes Header, asks for a path, stores the settings, then builds and saves. m_wage links the
 * two halves, set by CheckBox1Click and tested before writing.
 */
#include "taxdocs/gui/SocUnt.h"

#include "ui_SocUnt.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"
#include "foundation/workbook/WorkbookFile.h"
#include "taxdocs/gui/WindowParts.h"

#include <QFileDialog>
#include <QLineEdit>

#include <array>
#include <iterator>
#include <stdexcept>

namespace {

// Two decimals are forced, so 1234.5 shows as 1,234.50; the count of persons has its own pattern
// without decimals.
const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");

} // namespace

TSocFrm::TSocFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new Ui::TSocFrm)
{
    ui->setupUi(this);
    // The Social Security Office's numbers: the employer's account, the
    // branch, the kind of establishment.
    DeclareCodeBox(ui->Edit1, EmployerNumberRule());
    DeclareCodeBox(ui->Edit2, SocialSecurityBranchRule());
    DeclareTextBox(ui->Edit3);
    DeclareYearBox(ui->Edit4, false, QStringLiteral("ประจำงวด พ.ศ."));
    {
        // Declared as a rate, not as money; Header takes the value from the amount part of what is
        // read.
        AmountRule rate;
        rate.kind = AmountKind::Rate;
        DeclareAmountBox(ui->Edit5, rate);
    }
    DeclareCodeBox(ui->Edit6, DigitCode(QStringLiteral("รหัสสถานประกอบการ"), 1, 1, false));
    setObjectName(QStringLiteral("SocFrm"));
    // Has to follow setupUi, because it connects and styles the widgets created there.
    FormCreate();
}

TSocFrm::~TSocFrm()
{
    // Frees just the holder of the pointers; the widgets are children of the dialog and go with
    // it.
    delete ui;
}

void TSocFrm::FormCreate()
{
    ColourButtonStrip(ui->Panel2);
    SetGlyph(30, ui->SpeedButton1);
    SetGlyph(29, ui->SpeedButton2);
    m_save = MakeFileDialog(this, QStringLiteral("Save"), true, QStringLiteral("txt"),
                            {QStringLiteral("Text File(s). (*.txt)"), QStringLiteral("All File(s). (*.*)")});

    // The clicked signal comes from the user and not from setChecked, so Execute can set the four
    // boxes without four computations and must ask for the totals itself.
    for (QCheckBox *box : {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4})
        connect(box, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(ui->Date1, &TCustomPlioDateTimePicker::OnChange, this, [this] { Date1Change(); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    MoveFocusOnEnter(this, {ui->Edit1, ui->Edit2, ui->Edit3, ui->Date1, ui->ComboBox1, ui->Edit4, ui->Edit5,
                            ui->Edit6, ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4});
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetRoundedCorners(this);
}

// Turns an absent data module into a logic_error instead of a null dereference.
TDatFrm &TSocFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the social-security file needs the data module");
    return *DatFrm;
}

void TSocFrm::Execute()
{
    ui->Edit1->setText(CfgSocialCode);
    // Branch "000001" is proposed when none has been stored.
    ui->Edit2->setText(data().Config().ReadString(QStringLiteral("SOCIAL"), QStringLiteral("BRANCH"),
                                                  QStringLiteral("000001")));
    ui->Edit3->setText(CfgCompany);
    // The pattern drops trailing zeros: a rate of 5 shows as "5", 4.75 as "4.75".
    ui->Edit5->setText(FormatFloat(QStringLiteral("0.####"), CfgGOVEN));
    ui->Edit6->setText(QStringLiteral("9"));
    ui->CheckBox1->setChecked(true);
    ui->CheckBox2->setChecked(true);
    ui->CheckBox3->setChecked(false);
    ui->CheckBox4->setChecked(true);
    const TDateTime today = Today();
    ui->Date1->SetDate(today);
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    // The months must be in the combo before Date1Change selects one by its index.
    FillMonthCombo(ui->ComboBox1, month);
    // Needed here because setChecked above sends no click; it also replaces the m_wage of an
    // earlier computation.
    CheckBox1Click();
    Date1Change();
    ui->Edit1->setFocus();
    CentreOnScreen(this);
    exec();
}

// Read from the boxes at each call, so the totals, the citizen ID check and the file follow the
// same ticks.
SocialSecurityChoice TSocFrm::Choice() const
{
    SocialSecurityChoice c;
    c.governmentEmployees = ui->CheckBox1->isChecked();
    c.temporaryEmployees = ui->CheckBox2->isChecked();
    c.everyType = ui->CheckBox3->isChecked();
    c.insuredOnly = ui->CheckBox4->isChecked();
    return c;
}

std::optional<SocialSecurityHeader> TSocFrm::Header()
{
    // Each box read by its kind, in the order the officer fills them, before
    // the file is asked for: the file's name and header carry the values read
    // (Arabic digits, an account without its dashes), never the text typed.
    QLineEdit *const boxes[] = {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6};
    std::array<TypedValue, std::size(boxes)> read;
    // The first refused box ends the reading; the boxes after it are not looked at.
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<TypedValue> value = ReadTypedBox(boxes[i], {}, QStringLiteral("สร้างไฟล์"));
        if (!value)
            return std::nullopt;
        read[i] = *value;
    }
    // The names follow the order of boxes above, so a box added or moved there has to be added or
    // moved here too.
    const auto &[account, branch, employer, year, rate, kind] = read;
    SocialSecurityHeader h;
    h.kind = kind.text;
    h.account = account.text;
    h.branch = branch.text;
    h.payDate = ui->Date1->Date();
    // Index 0 is month 1. Month and year come from their own controls, not from payDate, so the
    // period may differ from the pay date.
    h.month = ui->ComboBox1->currentIndex() + 1;
    h.year = static_cast<int>(year.number);
    h.employer = employer.text;
    h.rate = rate.amount;
    return h;
}

void TSocFrm::CheckBox1Click()
{
    const SocialSecurityTotals totals = SocialSecurityTotalsOf(data(), Choice());
    ui->Label18->setText(FormatFloat(QStringLiteral("###,###,###"), Currency::baht(totals.count)));
    // Kept for SpeedButton1Click, which writes no file while it is zero.
    m_wage = totals.wage;
    ui->Label19->setText(FormatFloat(MoneyPattern, totals.wage));
    ui->Label20->setText(FormatFloat(MoneyPattern, totals.contribution));
    // The contribution is shown twice and the total is its double: 750.00 and 750.00 give
    // 1,500.00.
    ui->Label21->setText(ui->Label20->text());
    ui->Label22->setText(FormatFloat(MoneyPattern, totals.contribution * 2));
}

// Overwrites a month or year the officer set by hand, so a differing period has to be entered
// after the pay date. Month 1 to 12 becomes index 0 to 11.
void TSocFrm::Date1Change()
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(ui->Date1->Date(), year, month, day);
    ui->ComboBox1->setCurrentIndex(month - 1);
    ui->Edit4->setText(QString::number(year));
}

void TSocFrm::SpeedButton1Click()
{
    if (m_wage.isZero()) {
        ErrorBox(this, QStringLiteral("มีข้อผิดพลาดในการคำนวณ ลองคำนวณใหม่"));
        return;
    }
    // Every person whose citizen ID does not read, at once, before anything is asked.
    if (const QStringList unread = SocialSecurityUnreadIds(data(), Choice()); !unread.isEmpty()) {
        TMesFrm list(this);
        list.ShowList(RefusalListLines(unread));
        return;
    }
    const std::optional<SocialSecurityHeader> read = Header();
    if (!read)
        return;
    const SocialSecurityHeader &header = *read;
    // The proposed name uses the values as read, which is why Header comes before the dialog.
    m_save->selectFile(SocialSecurityFileName(header.account, header.branch, header.month, header.year));
    if (m_save->exec() != QDialog::Accepted || m_save->selectedFiles().isEmpty())
        return;
    const QString path = m_save->selectedFiles().constFirst();
    TConfig &config = data().Config();
    // Stored as soon as a path is chosen, so the branch, company and account are kept even when
    // the build below reports problems.
    config.WriteString(QStringLiteral("SOCIAL"), QStringLiteral("BRANCH"), header.branch);
    StoreCompany(config, header.employer);
    StoreEmployerNumber(config, header.account);

    const SocialSecurityFile file = BuildSocialSecurityFile(data(), header, Choice());
    // One problem is enough to write nothing; the officer gets the list and the window stays open
    // for another try.
    if (!file.problems.isEmpty()) {
        TMesFrm list(this);
        list.ShowList(RefusalListLines(file.problems));
        return;
    }
    workbook::SaveFileAtomically(path, file.bytes);
    InfoBox(this, QStringLiteral("บันทึกข้อมูลใน \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}

void TSocFrm::SpeedButton2Click()
{
    reject();
}
